#pragma once

#include "app/Screen.h"

// The cloth roll choice, the first task of the job chapter.
// The chapter's screen comes later; for now the screen is empty and only
// the back key works, leading to JobIntroScene.
class TailorScene : public Screen<TailorScene> {
public:
    static constexpr std::string_view kScreenName = "TailorScene";

    // The colour number of the roll picked last, 1 to 10; kept across visits.
    static int colorSelected;

    bool init() override;
    void onBackKey() override;
};
