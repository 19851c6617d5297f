// Memory over tours of every screen class, each measured in a process of its
// own so that one figure's peak is not another's:
//   * the peak while one screen shows, entered from the main menu (each
//     screen alone: its need);
//   * the peak over a tour of every screen, and the memory in use after the
//     first tour against after the twentieth;
// for the placeholder pack and for a pack of the same pictures three times
// as large each way (made once in the temporary folder). Memory is the
// resident set, which on llvmpipe holds the textures too, and the heap in
// use (what malloc hands out, whatever it keeps from the system).
//
//   MemoryTourBench                    all of it, as a table
//   MemoryTourBench --single NAME DIR  one screen's peak (a child's job)
//   MemoryTourBench --tours N DIR      N tours (a child's job)
#include <malloc.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/screens/ScreenSession.h"

extern char** environ;

namespace {

using screens_bench::ScreenSession;

const std::filesystem::path kAssets = QUENNA_DEFAULT_ASSETS;
const std::filesystem::path kData = std::filesystem::temp_directory_path() / "quenna-bench-memory";
const std::filesystem::path kLargePack =
    std::filesystem::temp_directory_path() / "quenna-bench-large-pack-x3";
// A second and a half a screen: the memory a screen change frees goes back to the
// system a second after the change.
constexpr int kFramesPerScreen = 90;
constexpr int kLargeScale = 3;

double statusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::strtod(line.c_str() + prefix.size(), nullptr) / 1024.0;
    }
    return 0;
}

double heapInUseMiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

bool visit(ScreenSession& session, const std::string& screen) {
    if (!session.enter(screen) || session.runningScreen() != screen)
        return false;
    for (int frame = 0; frame < kFramesPerScreen; ++frame)
        session.frame();
    return true;
}

int runSingle(const std::string& screen, const std::filesystem::path& assets) {
    ScreenSession session(assets, kData);
    session.recording = false;
    if (!session.hasRenderer() || !session.launchToMainMenu() || !visit(session, screen))
        return 1;
    std::printf("peak %.1f heap %.1f\n", statusMiB("VmHWM"), heapInUseMiB());
    return 0;
}

int runTours(int tours, const std::filesystem::path& assets) {
    ScreenSession session(assets, kData);
    session.recording = false;
    if (!session.hasRenderer() || !session.launchToMainMenu())
        return 1;
    const std::vector<std::string> screens = session.screenNames();
    for (int tour = 1; tour <= tours; ++tour) {
        for (const std::string& screen : screens) {
            if (!visit(session, screen))
                return 1;
        }
        // Back where a tour starts, so each tour ends in the same state.
        if (!visit(session, "MainScene"))
            return 1;
        if (tour == 1 || tour == tours) {
            std::printf("tour %d peak %.1f rss %.1f heap %.1f\n", tour, statusMiB("VmHWM"),
                        statusMiB("VmRSS"), heapInUseMiB());
        }
    }
    return 0;
}

// Runs this program again with `arguments`; its standard output.
std::string runChild(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    argv.push_back(self.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[512];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    if (spawned == 0)
        waitpid(child, &status, 0);
    return spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string();
}

double field(const std::string& text, const std::string& name, size_t from = 0) {
    const size_t at = text.find(name + " ", from);
    return at == std::string::npos ? -1 : std::strtod(text.c_str() + at + name.size() + 1, nullptr);
}

// Every picture of the pack scaled up `kLargeScale` times each way (nearest
// neighbour, fast compression); every other file copied as it is.
bool makeLargePack() {
    if (std::filesystem::exists(kLargePack / ".complete"))
        return true;
    std::error_code error;
    std::filesystem::remove_all(kLargePack, error);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets)) {
        if (!entry.is_regular_file())
            continue;
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), kAssets);
        const std::filesystem::path target = kLargePack / relative;
        std::filesystem::create_directories(target.parent_path());
        if (entry.path().extension() != ".png") {
            std::filesystem::copy_file(entry.path(), target);
            continue;
        }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, entry.path().c_str()))
            return false;
        image.format = PNG_FORMAT_RGBA;
        std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
            return false;
        const png_uint_32 width = image.width * kLargeScale;
        const png_uint_32 height = image.height * kLargeScale;
        std::vector<png_byte> large(static_cast<size_t>(width) * height * 4);
        for (png_uint_32 y = 0; y < height; ++y) {
            for (png_uint_32 x = 0; x < width; ++x) {
                std::memcpy(
                    &large[(static_cast<size_t>(y) * width + x) * 4],
                    &pixels[(static_cast<size_t>(y / kLargeScale) * image.width + x / kLargeScale) *
                            4],
                    4);
            }
        }
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        FILE* out = std::fopen(target.c_str(), "wb");
        if (!out || setjmp(png_jmpbuf(png))) {
            if (out)
                std::fclose(out);
            png_destroy_write_struct(&png, &info);
            return false;
        }
        png_init_io(png, out);
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (png_uint_32 y = 0; y < height; ++y)
            png_write_row(png, &large[static_cast<size_t>(y) * width * 4]);
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
    }
    std::ofstream(kLargePack / ".complete") << "made\n";
    return true;
}

void report(const std::string& title, const std::filesystem::path& assets,
            const std::vector<std::string>& screens) {
    std::printf("\n%s (%s)\n", title.c_str(), assets.c_str());
    double largestPeak = 0, largestHeap = 0;
    std::string largestScreen;
    for (const std::string& screen : screens) {
        const std::string single = runChild({"--single", screen, assets.string()});
        const double peak = field(single, "peak");
        const double heap = field(single, "heap");
        std::printf("  %-22s peak %8.1f MiB  heap %8.1f MiB\n", screen.c_str(), peak, heap);
        if (peak > largestPeak) {
            largestPeak = peak;
            largestScreen = screen;
        }
        largestHeap = std::max(largestHeap, heap);
    }
    const std::string tours = runChild({"--tours", "20", assets.string()});
    const size_t last = tours.find("tour 20");
    const double tourPeak = field(tours, "peak");
    const double rss1 = field(tours, "rss"), rss20 = field(tours, "rss", last);
    const double heap1 = field(tours, "heap"), heap20 = field(tours, "heap", last);
    std::printf("  largest single screen: %s, peak %.1f MiB\n", largestScreen.c_str(), largestPeak);
    std::printf("  peak over one tour: %.1f MiB (%.1f MiB over the largest screen)\n", tourPeak,
                tourPeak - largestPeak);
    std::printf(
        "  after 1 tour: rss %.1f MiB heap %.1f MiB; after 20: rss %.1f MiB heap %.1f MiB"
        "; 20 against 1: rss %.3fx heap %.3fx\n",
        rss1, heap1, rss20, heap20, rss20 / rss1, heap20 / heap1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--single") == 0)
        return runSingle(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "--tours") == 0)
        return runTours(std::atoi(argv[2]), argv[3]);
    std::vector<std::string> screens;
    {
        ScreenSession names(kAssets, kData);
        screens = names.screenNames();
    }
    report("placeholder pack", kAssets, screens);
    if (!makeLargePack()) {
        std::fprintf(stderr, "the large pack could not be made in %s\n", kLargePack.c_str());
        return 1;
    }
    report("large pack, every picture x3 each way", kLargePack, screens);
    return 0;
}
