#pragma once

#include <string>
#include <string_view>

// Placeholder sounds: a short sine tone as a 16-bit PCM mono WAV file.
namespace assetpack {

constexpr int kToneSampleRate = 22050;
constexpr int kToneSamples = kToneSampleRate / 5;  // 0.2 s

// Between 330 and 880 Hz, picked by the name's hash so that sounds differ.
int toneFrequencyFor(std::string_view name);
std::string wavTone(int frequency);

}  // namespace assetpack
