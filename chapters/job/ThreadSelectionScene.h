#pragma once

#include "app/Screen.h"

// Thread choice for the stitching.
// The chapter's screen comes later; for now the screen is empty, and only the back key works,
// leading to TailorScene.
class ThreadSelectionScene : public Screen<ThreadSelectionScene> {
public:
    static constexpr std::string_view kScreenName = "ThreadSelectionScene";

    // The thread number of the spool picked last, 1 to 10.
    static int threadSelected;

    bool init() override;
    void onBackKey() override;
};
