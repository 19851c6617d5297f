#pragma once

#include "app/Screen.h"

// The makeup screen, the first task of the wedding chapter.
// The chapter's screen comes later; for now the screen is empty and only
// the back key works, leading to PurposalScene.
class MakeupScene : public Screen<MakeupScene> {
public:
    static constexpr std::string_view kScreenName = "MakeupScene";

    bool init() override;
    void onBackKey() override;
};
