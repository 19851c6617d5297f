#pragma once

#include "app/Screen.h"

// Bath time, the first task of the birth chapter.
// The chapter's screen comes later; for now the screen is empty and only
// the back key works, leading to BirthScene.
class BathScene : public Screen<BathScene> {
public:
    static constexpr std::string_view kScreenName = "BathScene";

    bool init() override;
    void onBackKey() override;
};
