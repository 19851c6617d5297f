#include "engine/platform/desktop/DesktopHostBridge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A stand-in for xdg-open: a script that appends its argument count and each
// argument, one a line, to a record file. A shell between the bridge and the
// launcher would split or expand the address before it got here.
class DesktopHostBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quenna-host-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        record = directory / "record";
        launcher = writeLauncher("launcher", "");
    }
    void TearDown() override { fs::remove_all(directory); }

    // `before` runs in the launcher before it records anything.
    fs::path writeLauncher(const std::string& name, const std::string& before) {
        const fs::path path = directory / name;
        std::ofstream script(path);
        script << "#!/bin/sh\n"
               << before << "\n"
               << "{ printf '%s\\n' \"$#\"; for argument in \"$@\"; do printf '%s\\n' "
                  "\"$argument\"; done; } >> '"
               << record.string() << "'\n";
        script.close();
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    std::string recorded() const {
        std::ifstream file(record);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path directory;
    fs::path record;
    fs::path launcher;
};

TEST_F(DesktopHostBridgeTest, WebAddressesReachTheLauncherAsOneVerbatimArgument) {
    const std::vector<std::string> addresses = {
        "https://example.com/",
        "HTTP://Example.com/Page",
        "hTTpS://example.com/a",
        "https://example.com/?a=1&b=$(id)",
        "https://example.com/`id`;x|cat>out&&echo*",
        R"(https://example.com/'"\$HOME)",
        "https://example.com/gr\u00fc\u00dfe",
    };
    engine::DesktopHostBridge bridge(launcher.string());
    std::string expected;
    for (const std::string& address : addresses) {
        bridge.openURL(address);
        bridge.waitForLaunchers();  // one at a time, so the record keeps their order
        expected += "1\n" + address + "\n";
    }
    EXPECT_EQ(recorded(), expected);
}

TEST_F(DesktopHostBridgeTest, AnythingButAWebAddressIsRefused) {
    const std::vector<std::string> refused = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/",
        "mailto:someone@example.com",
        "; rm -rf ~",
        "https://example.com/a b",
        "https://example.com/\n--help",
        "https://example.com/\t",
        std::string("https://example.com/\0x", 22),
        "https://example.com/\x7f",
        "https://",
        "http:/example.com",
        "httpsx://example.com",
        " https://example.com/",
        "-https://example.com/",
    };
    engine::DesktopHostBridge bridge(launcher.string());
    for (const std::string& address : refused)
        bridge.openURL(address);
    bridge.waitForLaunchers();
    EXPECT_FALSE(fs::exists(record)) << recorded();
}

// The launcher may run as long as the browser does: the game must go on.
TEST_F(DesktopHostBridgeTest, OpeningDoesNotWaitForTheLauncher) {
    const fs::path gate = directory / "gate";
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    const fs::path waiting = writeLauncher("waiting", "read line < '" + gate.string() + "'");
    engine::DesktopHostBridge bridge(waiting.string());

    bridge.openURL("https://example.com/");  // would never return if it waited

    // Opened read-write so this never blocks; the line stays in the pipe
    // until the launcher reads it.
    const int gateWriter = open(gate.c_str(), O_RDWR);
    ASSERT_GE(gateWriter, 0);
    ASSERT_EQ(write(gateWriter, "go\n", 3), 3);
    bridge.waitForLaunchers();
    close(gateWriter);
    EXPECT_EQ(recorded(), "1\nhttps://example.com/\n");
}

TEST_F(DesktopHostBridgeTest, AMissingLauncherIsReportedNotFatal) {
    engine::DesktopHostBridge missing((directory / "no-such-launcher").string());
    missing.openURL("https://example.com/");
    missing.waitForLaunchers();

    engine::DesktopHostBridge notOnPath("quenna-no-such-launcher");
    notOnPath.openURL("https://example.com/");
    notOnPath.waitForLaunchers();
}

}  // namespace
