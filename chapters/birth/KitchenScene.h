#pragma once

#include "app/Screen.h"

// The kitchen, the birth chapter's hub: the baby is fed here.
// The chapter's screen comes later; for now the screen is empty, and only the back key works,
// leading to SelectionScene.
class KitchenScene : public Screen<KitchenScene> {
public:
    static constexpr std::string_view kScreenName = "KitchenScene";

    // What crosses screens: the preparations done and the feeding's two pick-ups.
    static bool eggFlag;
    static bool eggFlag1;
    static bool milkFlag;
    static bool milksakeFlag;
    static int nextCount;
    static bool TissFlag;
    static bool banFlag;

    bool init() override;
    void onBackKey() override;
};
