/*
 * Turns an item number into the path of its sound file, by way of the item's row in a voice table.
 */
#include "chapters/wedding/VoiceLines.h"

namespace {

const char* soundOf(Voice voice) {
    switch (voice) {
        case Voice::Cool:
            return "sounds/cool.wav";
        case Voice::Awesome:
            return "sounds/awesome.wav";
        case Voice::Love:
            return "sounds/love it.mp3";
        case Voice::Pretty:
            return "sounds/pretty make up.wav";
        case Voice::Haircut:
            return "sounds/perfect haircut.wav";
        case Voice::Gorgeous:
            return "sounds/gorgeous dresses.wav";
        case Voice::None:
            break;
    }
    return nullptr;
}

}  // namespace

const char* voiceLineFor(const VoiceTable& table, int number) {
    if (number < 1 || number > 2 * kVoiceRows)
        return nullptr;
    // Integer division pairs the numbers: 1 and 2 give row 0, 15 and 16 give row 7.
    return soundOf(table[(number - 1) / 2]);
}
