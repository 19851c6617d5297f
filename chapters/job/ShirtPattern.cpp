#include "chapters/job/ShirtPattern.h"

#include "engine/base/Log.h"

namespace {

const char* designFolder(int design) {
    return design == 1 ? "tailoringscene/cut peace" : "tailoringscene/cut peace2";
}

// The one piece kept in a folder spelt without its "e".
constexpr int kMisfiledDesign = 2;
constexpr int kMisfiledColour = 9;
constexpr int kMisfiledPiece = 1;

// Design 1, then design 2. Chalk line K lies over the corner that stroke K
// traces: bottom right, top right, top left, bottom left.
constexpr ShirtPatternLayout kLayouts[2] = {
    {{322.17f, 539},
     {320.65f, 538.06f},
     {{224, 712}, {445, 712}, {225, 371}, {446, 371}},
     {{446, 371}, {445, 712}, {224, 712}, {225, 371}}},
    {{319.17f, 529},
     {320, 529},
     {{224, 711}, {445, 711}, {225, 371}, {446, 371}},
     {{446, 371}, {445, 711}, {224, 711}, {225, 371}}},
};

}  // namespace

std::string colourShirtPicture(int design, int colour) {
    return engine::formatString("%s/%d/shirt.png", designFolder(design), colour);
}

std::string piecePicture(int design, int colour, int piece) {
    if (design == kMisfiledDesign && colour == kMisfiledColour && piece == kMisfiledPiece)
        return "tailoringscene/cut peac2/9/1.png";
    return engine::formatString("%s/%d/%d.png", designFolder(design), colour, piece);
}

std::string outlineShirtPicture(int design) {
    return engine::formatString("%s/shirt.png", designFolder(design));
}

std::string chalkLinePicture(int design, int line) {
    return engine::formatString("%s/chokfull  piont/%d.png", designFolder(design), line);
}

const ShirtPatternLayout& shirtPatternLayout(int design) {
    return kLayouts[design == 1 ? 0 : 1];
}
