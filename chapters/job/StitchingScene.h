#pragma once

#include "app/Screen.h"

// Machine stitching, the job chapter's last screen.
// The chapter's screen comes later; for now the screen is empty, and only the back key works,
// leading to SelectionScene.
class StitchingScene : public Screen<StitchingScene> {
public:
    static constexpr std::string_view kScreenName = "StitchingScene";

    bool init() override;
    void onBackKey() override;
};
