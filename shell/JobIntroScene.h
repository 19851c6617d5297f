#pragma once

#include "app/Screen.h"
#include "engine/base/Math.h"

namespace engine {
class Sprite;
}  // namespace engine

// The job chapter's title card: the title drops in and after 4 s the tailor
// shop opens; taps cannot skip it.
class JobIntroScene : public Screen<JobIntroScene> {
public:
    static constexpr std::string_view kScreenName = "JobIntroScene";
    static constexpr float kCardDuration = 4;

    bool init() override;

    void onBackKey() override;
    void changeScene();

private:
    engine::Size winSize;
    engine::Sprite* background = nullptr;
    engine::Sprite* title = nullptr;
};
