#pragma once

#include "app/Screen.h"

// The ironing screen, with the pattern marking and cutting.
// The chapter's screen comes later; for now the screen is empty and its back key does nothing.
class IronScene : public Screen<IronScene> {
public:
    static constexpr std::string_view kScreenName = "IronScene";

    // The shirt design picked, 1 or 2; kept across visits.
    static int designNum;

    bool init() override;
    void onBackKey() override;
};
