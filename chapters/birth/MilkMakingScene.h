#pragma once

#include "app/Screen.h"

// Milk bottle making, a kitchen preparation.
// The chapter's screen comes later; for now the screen is empty, and only the back key works,
// leading to KitchenScene.
class MilkMakingScene : public Screen<MilkMakingScene> {
public:
    static constexpr std::string_view kScreenName = "MilkMakingScene";

    bool init() override;
    void onBackKey() override;
};
