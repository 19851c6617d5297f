// A short monkey from every screen class the game registers: each launch
// starts on that screen, and any assertion, crash or sanitizer report fails
// the test with the script that replays it. QUENNA_MONKEY_EVENTS sets the
// events a screen (default 2000); QUENNA_MONKEY_SEED the seed (default 1).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "engine/platform/headless/Monkey.h"

namespace {

long long setting(const char* name, long long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    return *end == '\0' && value > 0 ? value : fallback;
}

std::vector<std::string> screenClasses() {
    std::vector<std::string> names;
    for (const auto& [name, make] : makeGameHooks().scenes)
        names.push_back(name);
    return names;
}

// The monkey's data folder, removed with what it holds when the test ends.
class MonkeyFromEveryScreen : public testing::TestWithParam<std::string> {
protected:
    MonkeyFromEveryScreen() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quenna-qa-monkey-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            data_ = pattern;
    }
    ~MonkeyFromEveryScreen() override {
        std::error_code ignored;
        if (!data_.empty())
            std::filesystem::remove_all(data_, ignored);
    }
    std::filesystem::path data_;
};

TEST_P(MonkeyFromEveryScreen, PlaysWithoutAFault) {
    ASSERT_FALSE(data_.empty());
    engine::headless::RunnerOptions options;
    options.dataDirectory = data_.string();
    options.monkeyEvents = setting("QUENNA_MONKEY_EVENTS", 2000);
    options.seed = static_cast<long>(setting("QUENNA_MONKEY_SEED", 1));
    options.monkeyFrom = GetParam();
    std::ostringstream out, errors;
    const int status = engine::headless::runMonkey(options, makeGameHooks(), {}, out, errors);
    EXPECT_EQ(status, 0) << errors.str() << out.str();
    EXPECT_NE(out.str().find("  " + GetParam() + " "), std::string::npos) << out.str();
    std::cout << out.str();
}

INSTANTIATE_TEST_SUITE_P(Screens, MonkeyFromEveryScreen, testing::ValuesIn(screenClasses()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
