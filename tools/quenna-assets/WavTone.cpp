/*
 * Builds a complete WAV file in memory: a 44-byte header, then 4410 samples of a faded sine. The
 * sizes in the header are computed from the constants before any sample is written, so the loop
 * must append exactly kDataBytes.
 */
#include "tools/quenna-assets/WavTone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "tools/quenna-assets/Painting.h"

namespace assetpack {

namespace {

void appendLittleEndian(std::string& out, uint32_t value, int bytes) {
    // Lowest byte first: 8856 (0x2298) in 4 bytes gives 98 22 00 00. More than 4 bytes would shift
    // past the width of value.
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

}  // namespace

int toneFrequencyFor(std::string_view name) {
    return 330 + static_cast<int>(nameHash(name) % 551);
}

std::string wavTone(int frequency) {
    constexpr int kBytesPerSample = 2;
    constexpr uint32_t kDataBytes = kToneSamples * kBytesPerSample;
    constexpr int kFadeSamples = kToneSampleRate / 100;  // 10 ms, so the tone does not click
    std::string wav = "RIFF";
    // Counts everything after this field: 36 remaining header bytes plus 8820 of data.
    appendLittleEndian(wav, 36 + kDataBytes, 4);
    wav += "WAVEfmt ";
    appendLittleEndian(wav, 16, 4);  // format chunk size
    appendLittleEndian(wav, 1, 2);   // PCM
    appendLittleEndian(wav, 1, 2);   // mono
    appendLittleEndian(wav, kToneSampleRate, 4);
    appendLittleEndian(wav, kToneSampleRate * kBytesPerSample, 4);
    appendLittleEndian(wav, kBytesPerSample, 2);
    appendLittleEndian(wav, 16, 2);  // bits per sample
    wav += "data";
    appendLittleEndian(wav, kDataBytes, 4);
    for (int i = 0; i < kToneSamples; ++i) {
        // Distance to the nearer end, so one formula fades both in and out: 0 at either end, half
        // volume at 110, full from 220.
        const int edge = std::min(i, kToneSamples - 1 - i);
        const double envelope = std::min(1.0, static_cast<double>(edge) / kFadeSamples);
        const double wave = std::sin(2.0 * std::numbers::pi * frequency * i / kToneSampleRate);
        const auto sample = static_cast<int16_t>(std::lround(wave * envelope * 12000.0));
        appendLittleEndian(wav, static_cast<uint16_t>(sample), 2);
    }
    return wav;
}

}  // namespace assetpack
