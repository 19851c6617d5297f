#pragma once

#include "app/Screen.h"

// The writing lesson, the first task of the school chapter.
// The chapter's screen comes later; for now the screen is empty and only
// the back key works, leading to SelectionScene.
class ClassScene : public Screen<ClassScene> {
public:
    static constexpr std::string_view kScreenName = "ClassScene";

    bool init() override;
    void onBackKey() override;
};
