// play_pixel_check DATA_DIR CHECKS: after a play, compares the screenshots it
// wrote into DATA_DIR at chosen design points. One check a line of CHECKS
// (`#` starts a comment):
//
//   is FILE X Y R G B A [TOLERANCE]       the pixel shows this colour
//   same FILE OTHER X Y [TOLERANCE]       both pictures agree there
//   differs FILE OTHER X Y [TOLERANCE]    they differ there in some channel
//
// X Y is a point of the 640 x 960 design space (origin bottom-left), mapped
// onto the picture whatever its size; TOLERANCE is per channel (default 8).
// Exit status: 0 every check holds, 1 one fails (all are reported), 2 a bad
// line or an unreadable picture.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/PngCodec.h"

namespace {

constexpr int kDefaultTolerance = 8;
constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 960;

struct Pixel {
    int r, g, b, a;
};

// Decodes each picture at most once, however many checks name it. A failed load is kept as an
// empty optional, so its error is printed once and the file is not tried again.
class Pictures {
public:
    explicit Pictures(std::string folder) : folder_(std::move(folder)) {}

    // Gives null for a picture that could not be decoded. The pointer stays valid as long as this
    // object, because inserting into a std::map does not move the entries already there.
    const engine::Image* get(const std::string& name) {
        auto found = loaded_.find(name);
        if (found == loaded_.end())
            found = loaded_.emplace(name, load(folder_ + "/" + name)).first;
        return found->second ? &*found->second : nullptr;
    }

private:
    static std::optional<engine::Image> load(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        // A file that cannot be opened is not told apart here: it gives an empty vector, and
        // decodePng gets zero bytes.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
        std::string error;
        std::optional<engine::Image> image = engine::decodePng(bytes.data(), bytes.size(), &error);
        if (!image)
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return image;
    }

    std::string folder_;
    std::map<std::string, std::optional<engine::Image>> loaded_;
};

// Design y grows upwards and picture rows grow downwards, hence the flip. In a 1280 x 1920 picture
// the point (320, 240) is column 320 * 1280 / 640 = 640 and row (960 - 240) * 1920 / 960 = 1440.
// Points inside have 0 <= x < 640 and 0 < y <= 960: y = 960 is the top row, while y = 0 lands one
// row below the last and gives nullopt.
std::optional<Pixel> pixelAt(const engine::Image& image, float x, float y) {
    // floor, not a bare cast, which would round -0.5 to column 0 and let a point left of the
    // picture pass.
    const int column = static_cast<int>(std::floor(x * image.width / kDesignWidth));
    const int row =
        static_cast<int>(std::floor((kDesignHeight - y) * image.height / kDesignHeight));
    if (column < 0 || column >= image.width || row < 0 || row >= image.height)
        return std::nullopt;
    // Four bytes a pixel, rows packed without padding: column 3 of row 2 in a 640 wide picture
    // starts at (2 * 640 + 3) * 4 = 5132. Widening row first keeps the product out of int.
    const size_t at = (static_cast<size_t>(row) * image.width + column) * 4;
    return Pixel{image.pixels[at], image.pixels[at + 1], image.pixels[at + 2],
                 image.pixels[at + 3]};
}

// The limit is inclusive and alpha counts like the colours, so tolerance 0 asks for four equal
// channels.
bool near(const Pixel& p, const Pixel& q, int tolerance) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
           std::abs(p.b - q.b) <= tolerance && std::abs(p.a - q.a) <= tolerance;
}

std::string text(const Pixel& p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) +
           ", " + std::to_string(p.a) + ")";
}

// Fails lets the run go on to the next line; Bad ends it.
enum class Outcome { Holds, Fails, Bad };

// Judges one line already stripped of its comment. The reason is also filled in when the check
// holds, and main prints it only for the other outcomes.
Outcome check(const std::string& line, Pictures& pictures, std::string& why) {
    std::istringstream words(line);
    std::string kind, file;
    words >> kind >> file;
    const engine::Image* picture = pictures.get(file);
    if (!picture) {
        why = "cannot read " + file;
        return Outcome::Bad;
    }
    if (kind == "is") {
        float x, y;
        Pixel wanted;
        int tolerance = kDefaultTolerance;
        if (!(words >> x >> y >> wanted.r >> wanted.g >> wanted.b >> wanted.a)) {
            why = "expected: is FILE X Y R G B A [TOLERANCE]";
            return Outcome::Bad;
        }
        // The tolerance is optional: with no word left the extraction fails before it touches the
        // variable, so the default stays. The stream's state is not looked at again.
        words >> tolerance;
        const std::optional<Pixel> shown = pixelAt(*picture, x, y);
        if (!shown) {
            why = "the point lies outside " + file;
            return Outcome::Bad;
        }
        why = "shows " + text(*shown) + ", wanted " + text(wanted);
        return near(*shown, wanted, tolerance) ? Outcome::Holds : Outcome::Fails;
    }
    if (kind == "same" || kind == "differs") {
        std::string otherFile;
        float x, y;
        int tolerance = kDefaultTolerance;
        if (!(words >> otherFile >> x >> y)) {
            why = "expected: " + kind + " FILE OTHER X Y [TOLERANCE]";
            return Outcome::Bad;
        }
        words >> tolerance;
        const engine::Image* other = pictures.get(otherFile);
        if (!other) {
            why = "cannot read " + otherFile;
            return Outcome::Bad;
        }
        // The point is mapped onto each picture by itself, so the two may differ in size.
        const std::optional<Pixel> first = pixelAt(*picture, x, y);
        const std::optional<Pixel> second = pixelAt(*other, x, y);
        if (!first || !second) {
            why = "the point lies outside a picture";
            return Outcome::Bad;
        }
        why = file + " shows " + text(*first) + ", " + otherFile + " " + text(*second);
        const bool agree = near(*first, *second, tolerance);
        // One comparison serves both kinds. With (10, 20, 30, 255) against (10, 20, 40, 255) and
        // tolerance 8, blue is off by 10, so agree is false: "same" fails and "differs" holds.
        return agree == (kind == "same") ? Outcome::Holds : Outcome::Fails;
    }
    why = "unknown check \"" + kind + "\"";
    return Outcome::Bad;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR CHECKS\n", argv[0]);
        return 2;
    }
    std::ifstream checks(argv[2]);
    if (!checks) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 2;
    }
    Pictures pictures(argv[1]);
    int status = 0;
    std::string line;
    // Counting in the loop header keeps the reported number right when a blank or comment line is
    // skipped.
    for (int number = 1; std::getline(checks, line); ++number) {
        const size_t comment = line.find('#');
        if (comment != std::string::npos)
            line.erase(comment);
        // The \r makes an empty line with a Windows line ending count as blank.
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::string why;
        switch (check(line, pictures, why)) {
            case Outcome::Holds:
                break;
            case Outcome::Fails:
                std::fprintf(stderr, "%s:%d: fails: %s: %s\n", argv[2], number, line.c_str(),
                             why.c_str());
                status = status == 2 ? 2 : 1;
                break;
            case Outcome::Bad:
                std::fprintf(stderr, "%s:%d: %s\n", argv[2], number, why.c_str());
                // Checks below a bad line are not run, and 2 replaces the 1 of failures reported
                // before it.
                return 2;
        }
    }
    return status;
}
