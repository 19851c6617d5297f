#include "chapters/job/StitchPaths.h"

#include <algorithm>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Node.h"

namespace {

// Design 1.
constexpr StitchStep kFirstSeamOfDesign1[] = {
    {0, {229.17f, 557.94f}}, {1.8f, {236.67f, 492.31f}}, {1, {252.5f, 437}},
    {1, {278.33f, 386.38f}}, {1, {241.67f, 380.75f}},    {0, {254.17f, 391.06f}},
    {2, {261.67f, 284.19f}}, {1, {292.5f, 262.63f}},     {1.5f, {333.33f, 280.44f}},
};
constexpr StitchStep kSecondSeamOfDesign1[] = {
    {0.7f, {361.33f, 264.44f}}, {1, {393.33f, 270.44f}}, {2.5f, {418.33f, 336.44f}},
    {1, {381.33f, 337.44f}},    {1, {385.33f, 319.44f}}, {1, {377.33f, 307.44f}},
    {2, {374.33f, 382.44f}},    {3, {430.33f, 497.44f}},
};
constexpr StitchStep kThirdSeamOfDesign1[] = {
    {5, {470.33f, 692.44f}},
    {2.8f, {507.33f, 787.44f}},
    {2.5f, {327.33f, 762.44f}},
};
constexpr StitchStep kFourthSeamOfDesign1[] = {
    {5.5f, {176.33f, 753.44f}},
    {3, {222.33f, 661.44f}},
    {3, {230.33f, 537.44f}},
};

// Design 2.
constexpr StitchStep kFirstSeamOfDesign2[] = {
    {2, {231.6f, 456.49f}},  {1, {208.27f, 477.12f}},    {0.6f, {192.44f, 477.12f}},
    {2, {242.44f, 380.56f}}, {2, {254.94f, 283.99f}},    {1, {283.27f, 257.74f}},
    {1, {316.6f, 275.56f}},  {0.6f, {319.94f, 289.62f}}, {0.5f, {324.1f, 278.37f}},
};
constexpr StitchStep kSecondSeamOfDesign2[] = {
    {0.7f, {354.5f, 274.31f}}, {0.6f, {354.5f, 256.5f}},   {1.5f, {404.5f, 268.69f}},
    {3, {420.33f, 348.38f}},   {2.5f, {382.83f, 404.63f}}, {2.5f, {427, 492.75f}},
};
constexpr StitchStep kThirdSeamOfDesign2[] = {
    {5, {474.5f, 707.44f}},
    {2.8f, {513.67f, 776.81f}},
    {5.5f, {331.17f, 762.75f}},
};
constexpr StitchStep kFourthSeamOfDesign2[] = {
    {5.5f, {186.17f, 755.25f}},
    {1.5f, {207.83f, 684}},
    {3.5f, {224.5f, 546.19f}},
};

// By design, then by the order in which the seams are sewn. The seams are
// not sewn in their own order: the first path stitches seam 2.
const StitchPath kStitchPaths[2][kSeamCount] = {
    {
        {std::nullopt, kFirstSeamOfDesign1, 2, 14},
        {std::nullopt, kSecondSeamOfDesign1, 1, 14},
        {std::nullopt, kThirdSeamOfDesign1, 3, 14},
        {std::nullopt, kFourthSeamOfDesign1, 4, 13},
    },
    {
        {engine::Vec2{228.27f, 546.49f}, kFirstSeamOfDesign2, 2, 14},
        {std::nullopt, kSecondSeamOfDesign2, 1, 14},
        {std::nullopt, kThirdSeamOfDesign2, 3, 14},
        {std::nullopt, kFourthSeamOfDesign2, 4, 13},
    },
};

}  // namespace

float StitchPath::duration() const {
    float seconds = 0;
    for (const StitchStep& step : steps)
        seconds += step.seconds;
    return seconds;
}

const StitchPath& stitchPath(int pathNumber, int design) {
    const int designRow = design == 1 ? 0 : 1;
    const int pathColumn = std::clamp(pathNumber, 1, kSeamCount) - 1;
    return kStitchPaths[designRow][pathColumn];
}

engine::Action* playStitchPath(engine::Node* shirt, const StitchPath& path,
                               engine::FiniteTimeAction* atEnd) {
    if (path.start)
        shirt->setPosition(*path.start);
    std::vector<engine::FiniteTimeAction*> parts;
    parts.reserve(path.steps.size() + 1);
    for (const StitchStep& step : path.steps)
        parts.push_back(engine::MoveTo::create(step.seconds, step.target));
    if (atEnd)
        parts.push_back(atEnd);
    return shirt->runAction(engine::Sequence::create(parts));
}
