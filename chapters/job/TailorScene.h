#pragma once

#include "app/Screen.h"

// The cloth roll choice, the first task of the job chapter.
// The chapter's screen comes later; for now the screen is empty and only
// the back key works, leading to JobIntroScene.
class TailorScene : public Screen<TailorScene> {
public:
    static constexpr std::string_view kScreenName = "TailorScene";

    bool init() override;
    void onBackKey() override;
};
