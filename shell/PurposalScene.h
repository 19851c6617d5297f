#pragma once

#include "app/Screen.h"
#include "engine/base/Math.h"

namespace engine {
class Sprite;
}  // namespace engine

// The wedding chapter's title card: the proposal, a blinking shine, the
// answer fading in after 3 s; after 6 s the makeup screen opens. Taps cannot
// skip it.
class PurposalScene : public Screen<PurposalScene> {
public:
    static constexpr std::string_view kScreenName = "PurposalScene";
    static constexpr float kCardDuration = 6;

    bool init() override;

    void onBackKey() override;
    void changeScene();

private:
    engine::Size winSize;
    engine::Sprite* background = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* shine = nullptr;
    engine::Sprite* answerYes = nullptr;
};
