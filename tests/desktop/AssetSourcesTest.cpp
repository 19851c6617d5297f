// The asset reading interface on each backend it has here: folders, SDL's
// file streams over a folder, and SDL streams over a package of bytes held
// in memory, standing in for the phone's package assets (SDL reaches those
// through the same stream calls). Every backend must give the loaders the
// same files and refuse the same things.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/AssetSource.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/platform/desktop/SdlAssetSource.h"

namespace {

using engine::SdlAssetSource;
using Bytes = std::vector<uint8_t>;
using Package = std::map<std::string, Bytes>;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A stream over no bytes: SDL_RWFromConstMem refuses a size of 0, but a
// package may well hold an empty file.
SDL_RWops* emptyStream() {
    // SDL_AllocRW only allocates the structure, so all five callbacks are set before the stream is
    // handed out: SDL calls straight through these pointers. None of the lambdas captures
    // anything, which is what lets them convert to plain C function pointers.
    SDL_RWops* stream = SDL_AllocRW();
    stream->size = [](SDL_RWops*) -> Sint64 { return 0; };
    stream->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return 0; };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    // Closing a stream goes through this callback, so it is the one place that frees what
    // SDL_AllocRW allocated. Returning 0 tells SDL that the close succeeded.
    stream->close = [](SDL_RWops* self) {
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}

// Opens the files of an in-memory package as SDL opens a phone's package
// assets: by their exact relative path, folders not being files.
SdlAssetSource::Opener packageOpener(const Package& package) {
    // The package is captured by reference, so it must outlive the opener and each stream opened
    // from it. The lookup is by exact key: "ui/folder" finds nothing although
    // "ui/folder/inside.txt" is there, which is how a folder comes to look like a missing file.
    return [&package](const std::string& path) -> SDL_RWops* {
        const auto file = package.find(path);
        if (file == package.end()) {
            // A null stream with the SDL error set is how SDL's own open calls report failure, so
            // the source above sees the same thing from this opener as from real files.
            SDL_SetError("no asset %s", path.c_str());
            return nullptr;
        }
        // Must come before the call below, which would return null for a size of 0 and make an
        // empty file look like a missing one.
        if (file->second.empty())
            return emptyStream();
        // The stream reads the map's bytes in place, without copying them, and closing it does not
        // free them.
        return SDL_RWFromConstMem(file->second.data(), static_cast<int>(file->second.size()));
    };
}

// A folder that exists as long as its object does: made by the constructor, removed with
// everything in it by the destructor.
class TemporaryFolder {
public:
    TemporaryFolder() {
        // The process id keeps test programs running side by side apart, and the object's address
        // keeps two folders alive in one process apart.
        path_ = std::filesystem::temp_directory_path() /
                ("quenna-asset-sources-" + std::to_string(::getpid()) + "-" +
                 std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(path_);
    }
    ~TemporaryFolder() {
        // The overload taking an error code does not throw when removal fails; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would share the path, and whichever object was destroyed first would delete the files
    // under the other.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const Bytes& bytes) const {
        // An output stream does not create folders, so the parents are made first: writing
        // "ui/folder/inside.txt" makes both ui and ui/folder.
        const std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file when write returns. With no bytes the file is still created, which "ui/empty.bin"
        // relies on.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path path_;
};

// The same files behind each backend.
const Package kFiles = {
    {"ui/menu.png", bytesOf("menu picture")},
    {"ui/folder/inside.txt", bytesOf("inside")},
    {"ui/empty.bin", {}},
    {"ten.bin", Bytes(10, 7)},
};

// One value of the test parameter. Each maker is offered both the folder and the package and uses
// the one it needs, so the fixture can build any backend the same way.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<engine::AssetSource>(const TemporaryFolder&, const Package&)>
        make;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Backend. It makes a failure show the backend's name instead of the raw bytes of the struct.
void PrintTo(const Backend& backend, std::ostream* out) {
    *out << backend.name;
}

const Backend kBackends[] = {
    {"folder",
     [](const TemporaryFolder& folder, const Package&) {
         return std::make_unique<engine::FolderAssetSource>(folder.path());
     }},
    {"SDL files",
     [](const TemporaryFolder& folder, const Package&) {
         return std::make_unique<SdlAssetSource>(
             SdlAssetSource::fileOpener(folder.path().string() + "/"));
     }},
    {"SDL package in memory",
     [](const TemporaryFolder&, const Package& package) {
         return std::make_unique<SdlAssetSource>(packageOpener(package));
     }},
};

// Sets the same files behind the backend under test. The folder is written for the in-memory
// package too, which ignores it.
class AssetSources : public testing::TestWithParam<Backend> {
protected:
    AssetSources() {
        for (const auto& [name, bytes] : kFiles)
            folder_.write(name, bytes);
        // The package opener keeps a reference to kFiles, which is sound because kFiles is a
        // namespace constant that outlives the fixture.
        roots_.addSource(GetParam().make(folder_, kFiles));
    }

    // Declared before roots_, so it is destroyed after it: the sources are gone before their
    // folder is removed.
    TemporaryFolder folder_;
    engine::AssetRoots roots_;
};

// In "ui//./folder/../menu.png" the doubled slash and the dot drop out and ".." cancels folder,
// leaving "ui/menu.png". The package opener matches exact keys only, so there the test passes only
// if the path is cleaned before the opener is asked.
TEST_P(AssetSources, ReadWholeFilesByCleanedPaths) {
    const struct {
        const char* asked;
        const char* file;
    } cases[] = {
        {"ui/menu.png", "ui/menu.png"},
        {"/ui/menu.png", "ui/menu.png"},
        {"ui//./folder/../menu.png", "ui/menu.png"},
        {"ui/folder/inside.txt", "ui/folder/inside.txt"},
        {"ui/empty.bin", "ui/empty.bin"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.asked);
        std::string error;
        EXPECT_TRUE(roots_.contains(testCase.asked));
        // For "ui/empty.bin" this expects a successful read of no bytes, not a refusal.
        EXPECT_EQ(roots_.readFile(testCase.asked, &error), kFiles.at(testCase.file)) << error;
    }
}

// Each refusal must also say why, matched as a part of the error text. "../ten.bin" is refused for
// leaving the root even though a ten.bin lies in the root itself.
TEST_P(AssetSources, RefuseWhatIsNoUsableFile) {
    const struct {
        const char* path;
        size_t limit;
        const char* reason;
    } cases[] = {
        {"absent.png", 100, "not found"},  {"ui/folder", 100, "not found"},
        {"ui", 100, "not found"},          {"ten.bin", 9, "limit"},
        {"../ten.bin", 100, "climbs out"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.path);
        std::string error;
        EXPECT_FALSE(roots_.readFile(testCase.path, &error, testCase.limit));
        EXPECT_NE(error.find(testCase.reason), std::string::npos) << error;
    }
    // contains has to agree with readFile that a folder is no file, or a caller could be told that
    // a path exists and then fail to read it.
    EXPECT_FALSE(roots_.contains("ui/folder"));
    std::string error;
    // The limit is inclusive: the ten bytes are refused at a limit of 9 in the table above and
    // read whole at 10.
    EXPECT_EQ(roots_.readFile("ten.bin", &error, 10), kFiles.at("ten.bin")) << error;
}

INSTANTIATE_TEST_SUITE_P(Backends, AssetSources, testing::ValuesIn(kBackends),
                         [](const testing::TestParamInfo<Backend>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "SDL package in memory" becomes "SDLpackageinmemory".
                             // Names must stay distinct after the spaces are gone.
                             std::string name = info.param.name;
                             std::erase(name, ' ');
                             return name;
                         });

// Reads a real folder into the map form that packageOpener serves. Keys are relative to the folder
// and use forward slashes, the form in which the loaders ask for files.
Package packageOf(const std::filesystem::path& folder) {
    Package package;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // The recursive walk yields folders as well; only files become entries.
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        package[entry.path().lexically_relative(folder).generic_string()] =
            Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return package;
}

// The loaders see a package exactly as they see the folder it was made of:
// an atlas finds its texture beside it, and the frames come out the same.
TEST(AssetSourcesForLoaders, AnAtlasLoadsFromThePackageAsFromItsFolder) {
    // Lives to the end of the test, outside the block of the engine whose source refers to it.
    const Package package = packageOf(QUENNA_ASSET_FIXTURES);
    ASSERT_TRUE(package.contains("twins-format3.plist"));
    // Turns what was loaded into plain strings, one for each frame found and one for the texture
    // size, so two runs can be compared after their engines are gone.
    const auto loadFrames = [](engine::Engine& engine) {
        engine.setLogsToStandardError(false);
        EXPECT_TRUE(engine.spriteFrameCache().addSpriteFramesWithFile("twins-format3.plist"));
        std::vector<std::string> frames;
        for (const char* name : {"hat.png", "cap.png", "leaf.png", "star.png"}) {
            const engine::SpriteFrame* frame = engine.spriteFrameCache().spriteFrameByName(name);
            EXPECT_NE(frame, nullptr) << name;
            if (frame) {
                const engine::Rect rect = frame->rect();
                frames.push_back(
                    std::string(name) + " " + std::to_string(rect.origin.x) + "," +
                    std::to_string(rect.origin.y) + " " + std::to_string(rect.size.width) + "x" +
                    std::to_string(rect.size.height) + (frame->rotated() ? " rotated" : ""));
            }
        }
        // The test itself never asks for "twins.png" to be loaded, so finding it in the cache
        // shows that loading the atlas brought it in.
        const engine::Texture2D* texture = engine.textureCache().textureForKey("twins.png");
        EXPECT_NE(texture, nullptr);
        if (texture)
            frames.push_back(std::to_string(texture->pixelsWide()) + "x" +
                             std::to_string(texture->pixelsHigh()));
        return frames;
    };

    std::vector<std::string> fromFolder, fromPackage;
    {
        // Each run has an engine of its own, so the package run cannot pass on frames or textures
        // cached by the folder run.
        engine::Engine engine;
        engine.assetRoots().setRoots({QUENNA_ASSET_FIXTURES});
        fromFolder = loadFrames(engine);
    }
    {
        engine::Engine engine;
        engine.assetRoots().addSource(std::make_unique<SdlAssetSource>(packageOpener(package)));
        fromPackage = loadFrames(engine);
    }
    // Four frames and one texture size make 5. Without this check two runs that both loaded
    // nothing would compare as equal.
    EXPECT_EQ(fromPackage.size(), 5u);
    EXPECT_EQ(fromPackage, fromFolder);
}

// A phone's sources may be several: the first that holds a path wins.
TEST(AssetSourcesInOrder, TheFirstSourceHoldingAPathWins) {
    // "ui/menu.png" is in both sources with different bytes, so the content read tells which
    // source answered; the other path can only come from the second.
    const Package package = {{"ui/menu.png", bytesOf("from the package")},
                             {"ui/only-package.png", bytesOf("only in the package")}};
    TemporaryFolder folder;
    folder.write("ui/menu.png", bytesOf("from the folder"));
    engine::AssetRoots roots;
    // The order of the addSource calls is the order of precedence, so swapping these two lines
    // would change the first result below.
    roots.addSource(std::make_unique<engine::FolderAssetSource>(folder.path()));
    roots.addSource(std::make_unique<SdlAssetSource>(packageOpener(package)));
    std::string error;
    EXPECT_EQ(roots.readFile("ui/menu.png", &error), bytesOf("from the folder"));
    EXPECT_EQ(roots.readFile("ui/only-package.png", &error), bytesOf("only in the package"));
}

}  // namespace
