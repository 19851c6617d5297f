#pragma once

#include "app/Screen.h"

// Egg boiling, a kitchen preparation.
// The chapter's screen comes later; for now the screen is empty, and only the back key works,
// leading to KitchenScene.
class EggBoilScene : public Screen<EggBoilScene> {
public:
    static constexpr std::string_view kScreenName = "EggBoilScene";

    bool init() override;
    void onBackKey() override;
};
