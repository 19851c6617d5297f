#pragma once

#include "app/Screen.h"

// Milkshake making, a kitchen preparation.
// The chapter's screen comes later; for now the screen is empty, and only the back key works,
// leading to KitchenScene.
class MilkShakeMakingScene : public Screen<MilkShakeMakingScene> {
public:
    static constexpr std::string_view kScreenName = "MilkShakeMakingScene";

    bool init() override;
    void onBackKey() override;
};
