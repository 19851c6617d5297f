#pragma once

#include "app/Screen.h"

// The tool matching game, the first task of the college chapter.
// The chapter's screen comes later; for now the screen is empty and only
// the back key works, leading to CollegeIntroScene.
class MatchToolGame : public Screen<MatchToolGame> {
public:
    static constexpr std::string_view kScreenName = "MatchToolGame";

    bool init() override;
    void onBackKey() override;
};
