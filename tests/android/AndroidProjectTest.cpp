// The Android project's files agree with each other and with the code that
// reaches into them: the activity the manifest launches is the Java class
// the game's host calls name, the page opener is where the engine looks for
// it, the library SDL loads is the one CMake builds, and every resource the
// manifest names exists. A mismatch here builds an APK that dies at launch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <pugixml.hpp>
#include <regex>
#include <string>
#include <vector>

#include "app/Host.h"
#include "engine/platform/HostBridge.h"

namespace {

// These paths start from a build-time macro rather than from the test's working directory. Each
// uses the one before it, so their order matters: globals in one source are initialised from top
// to bottom.
const std::filesystem::path kRepository = QUENNA_SOURCE_DIR;
const std::filesystem::path kApp = kRepository / "android/app";
const std::filesystem::path kResources = kApp / "src/main/res";

// A file that cannot be opened gives an empty string, not an error, which is why callers check for
// emptiness where a missing file needs a clear message. Binary mode keeps the bytes unconverted.
std::string readText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The first group of `pattern` in `text`, if it matches.
std::optional<std::string> firstMatch(const std::string& text, const std::string& pattern) {
    // The match holds iterators into the text, so the group is copied out as a string. The search
    // may hit anywhere in the text; patterns that must cover all of it carry their own anchors.
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(pattern)))
        return std::nullopt;
    return match[1].str();
}

// Turns the slashes of a JNI class path into the dots of a Java name: a/b/Main becomes a.b.Main.
// The argument is a copy, so it can be edited in place.
std::string dotted(std::string classPath) {
    std::replace(classPath.begin(), classPath.end(), '/', '.');
    return classPath;
}

// The Java source that should hold a class, by its JNI class path.
std::filesystem::path javaSource(const std::filesystem::path& sourceRoot,
                                 const std::string& classPath) {
    return sourceRoot / (classPath + ".java");
}

// Loads the manifest and the Gradle script anew for each test. The assertions in SetUp are fatal,
// so when either cannot be read the test body does not run.
class AndroidProjectTest : public testing::Test {
protected:
    void SetUp() override {
        const pugi::xml_parse_result parsed =
            manifest.load_file((kApp / "src/main/AndroidManifest.xml").c_str());
        ASSERT_TRUE(parsed) << parsed.description();
        gradle = readText(kApp / "build.gradle");
        ASSERT_FALSE(gradle.empty());
    }

    // Both the action and the category must stand in the same intent filter; one in each of two
    // filters does not count. When no activity qualifies, the result is an empty node, which tests
    // as false. The node points into the manifest member and is valid only while that document is
    // loaded.
    pugi::xml_node launcherActivity() const {
        for (pugi::xml_node activity :
             manifest.child("manifest").child("application").children("activity")) {
            for (pugi::xml_node filter : activity.children("intent-filter")) {
                // pugixml does not resolve XML namespaces: "android:name" is compared as plain
                // text, prefix included.
                const bool main = filter.find_child_by_attribute("action", "android:name",
                                                                 "android.intent.action.MAIN");
                const bool launcher = filter.find_child_by_attribute(
                    "category", "android:name", "android.intent.category.LAUNCHER");
                if (main && launcher)
                    return activity;
            }
        }
        return {};
    }

    // True when "@type/name" names a resource of the app.
    static bool resourceExists(const std::string& reference) {
        // "@mipmap/ic_launcher" splits into the type mipmap and the name ic_launcher. The second
        // pattern must reach the end of the text, so a name with a dot in it does not match and
        // counts as absent.
        const std::optional<std::string> type = firstMatch(reference, "^@(\\w+)/");
        const std::optional<std::string> name = firstMatch(reference, "^@\\w+/(\\w+)$");
        if (!type || !name)
            return false;
        // Strings and colours are looked up as entries inside the XML files of the values folder,
        // by element name and name attribute, because they have no file named after them there.
        if (*type == "string" || *type == "color") {
            for (const auto& file : std::filesystem::directory_iterator(kResources / "values")) {
                pugi::xml_document values;
                if (values.load_file(file.path().c_str()) &&
                    values.child("resources")
                        .find_child_by_attribute(type->c_str(), "name", name->c_str()))
                    return true;
            }
            return false;
        }
        for (const auto& folder : std::filesystem::directory_iterator(kResources)) {
            const std::string folderName = folder.path().filename().string();
            // Takes the plain folder and its qualified variants: mipmap accepts mipmap and
            // mipmap-anydpi-v26. The added hyphen keeps out a folder whose name merely starts with
            // the same letters. rfind from position 0 is a starts-with test.
            if (folderName != *type && folderName.rfind(*type + "-", 0) != 0)
                continue;
            // One file in one matching folder is enough; the resource need not exist for every
            // density.
            for (const char* extension : {".xml", ".png", ".webp"}) {
                if (std::filesystem::exists(folder.path() / (*name + extension)))
                    return true;
            }
        }
        return false;
    }

    pugi::xml_document manifest;
    std::string gradle;
};

TEST_F(AndroidProjectTest, TheLauncherActivityIsTheGamesHostActivity) {
    const pugi::xml_node activity = launcherActivity();
    ASSERT_TRUE(activity) << "no activity with the MAIN action and LAUNCHER category";
    const std::optional<std::string> space = firstMatch(gradle, "namespace\\s+'([\\w.]+)'");
    ASSERT_TRUE(space);
    std::string name = activity.attribute("android:name").value();
    // A leading dot is short for the Gradle namespace: with namespace a.b, ".Main" becomes
    // "a.b.Main". A full name is compared as it stands.
    if (!name.empty() && name.front() == '.')
        name = *space + name;
    EXPECT_EQ(name, dotted(Host::kGameActivityClassPath));
    EXPECT_STREQ(activity.attribute("android:screenOrientation").value(), "portrait");
    EXPECT_STREQ(activity.attribute("android:exported").value(), "true");

    const std::string source =
        readText(javaSource(kApp / "src/main/java", Host::kGameActivityClassPath));
    ASSERT_FALSE(source.empty()) << "no Java source for " << Host::kGameActivityClassPath;
    // If the source has no package line the left side is an empty optional, which is unequal to
    // any string, so the check fails instead of reading a missing value.
    EXPECT_EQ(firstMatch(source, "package\\s+([\\w.]+);"), *space);
    EXPECT_TRUE(
        std::regex_search(source, std::regex("class\\s+Quennavale\\s+extends\\s+SDLActivity")));
}

TEST_F(AndroidProjectTest, ThePageOpenerIsWhereTheEngineLooksAndIsPackaged) {
    const std::filesystem::path javaRoot = kRepository / "engine/platform/java";
    const std::string source = readText(javaSource(javaRoot, engine::kEngineActivityClassPath));
    ASSERT_FALSE(source.empty()) << "no Java source for " << engine::kEngineActivityClassPath;
    EXPECT_NE(source.find("public static void openURL(String"), std::string::npos);
    // The opener lives outside the app's own source folder, so its source could exist and still be
    // left out of the APK. This looks for its folder in the Gradle script.
    EXPECT_NE(gradle.find("'engine/platform/java'"), std::string::npos)
        << "the Gradle build does not compile the engine's Java";
}

TEST_F(AndroidProjectTest, SdlLoadsTheLibraryCMakeBuilds) {
    const std::string activity =
        readText(javaSource(kApp / "src/main/java", Host::kGameActivityClassPath));
    // Captures the text between the braces of the array that getLibraries returns, such as "SDL2",
    // "game". No closing brace may come before the array, so the match cannot run on into a later
    // method.
    const std::optional<std::string> libraries =
        firstMatch(activity, "getLibraries\\(\\)\\s*\\{[^}]*\\{([^}]*)\\}");
    ASSERT_TRUE(libraries);
    // SDL calls SDL_main in the last library it loads.
    const std::optional<std::string> last = firstMatch(*libraries, "\"(\\w+)\"\\s*$");
    ASSERT_TRUE(last);
    const std::string native = readText(kRepository / "android/native/CMakeLists.txt");
    // The name found in the Java source is put into both patterns, so renaming the library in just
    // one of the three places fails here.
    EXPECT_TRUE(std::regex_search(native, std::regex("add_library\\(" + *last + " SHARED")));
    EXPECT_TRUE(std::regex_search(gradle, std::regex("targets\\s+'" + *last + "'")));
    EXPECT_NE(libraries->find("\"SDL2\""), std::string::npos);
}

// Gathers references from the manifest and then from the launcher icon's XML, because the manifest
// names the icon but not the images the icon is made of.
TEST_F(AndroidProjectTest, EveryResourceTheManifestNamesExists) {
    std::vector<std::string> references;
    const auto collect = [&](const pugi::xml_node& node) {
        for (const pugi::xml_attribute attribute : node.attributes()) {
            const std::string value = attribute.value();
            // Framework resources, written "@android:...", are not part of the app's folders and
            // would be reported missing, so they are left out.
            if (value.rfind("@", 0) == 0 && value.rfind("@android:", 0) != 0)
                references.push_back(value);
        }
    };
    for (const pugi::xpath_node& node : manifest.select_nodes("//*"))
        collect(node.node());
    pugi::xml_document icon;
    ASSERT_TRUE(icon.load_file((kResources / "mipmap-anydpi-v26/ic_launcher.xml").c_str()));
    for (const pugi::xpath_node& node : icon.select_nodes("//*"))
        collect(node.node());
    // Without a lower bound, a selection that found nothing would leave the loop below empty and
    // the test would pass.
    EXPECT_GE(references.size(), 4u);
    for (const std::string& reference : references)
        EXPECT_TRUE(resourceExists(reference)) << reference;
}

}  // namespace
