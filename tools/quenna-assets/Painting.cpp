/*
 * Paints placeholder pictures straight into an image's RGBA bytes. For a card, the name is hashed,
 * the hash picks the fill colour, and the fill colour decides the border and ink; the label is
 * then sized to the rectangle and drawn with the pixel font. Rectangles reach the pixels through
 * fillRect, which clips and overwrites instead of blending, so later steps cover earlier ones. No
 * state is kept between calls, so the same name and size give the same picture.
 */
#include "tools/quenna-assets/Painting.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/quenna-assets/PixelFont.h"

namespace assetpack {

namespace {

// Names stay readable without swamping what is drawn over a large picture.
constexpr int kLargestLabelScale = 4;

Rgba fromHsv(double hue, double saturation, double value) {
    const double chroma = value * saturation;
    const double sector = std::fmod(hue / 60.0, 6.0);
    const double rising = chroma * (1.0 - std::fabs(std::fmod(sector, 2.0) - 1.0));
    double r = 0;
    double g = 0;
    double b = 0;
    switch (static_cast<int>(sector)) {
        case 0:
            r = chroma, g = rising;
            break;
        case 1:
            r = rising, g = chroma;
            break;
        case 2:
            g = chroma, b = rising;
            break;
        case 3:
            g = rising, b = chroma;
            break;
        case 4:
            r = rising, b = chroma;
            break;
        default:
            r = chroma, b = rising;
            break;
    }
    // Raises the three channels equally so that the strongest one ends up at exactly value.
    const double lift = value - chroma;
    const auto channel = [lift](double part) {
        return static_cast<uint8_t>(std::lround((part + lift) * 255.0));
    };
    return {channel(r), channel(g), channel(b), 255};
}

// Returns at least one part, so callers may use back(): "a/b" gives "a" and "b", "a/" gives "a"
// and an empty part, and an empty name gives one empty part. The parts are views into name and
// must not outlive it.
std::vector<std::string_view> splitAtSlashes(std::string_view name) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = name.find('/', start);
        if (slash == std::string_view::npos) {
            parts.push_back(name.substr(start));
            return parts;
        }
        parts.push_back(name.substr(start, slash - start));
        start = slash + 1;
    }
}

// Largest integer scale at which `lines` fit in width x height, or 0.
int fittingScale(const std::vector<std::string_view>& lines, int width, int height) {
    size_t longest = 0;
    bool descends = false;
    for (const std::string_view line : lines) {
        longest = std::max(longest, line.size());
        descends = descends || std::any_of(line.begin(), line.end(), hasDescender);
    }
    // The last line needs no full advance, only its own height, which is the taller cell when a
    // character in the label reaches below the baseline.
    const int textRows = static_cast<int>(lines.size() - 1) * kLineAdvance +
                         (descends ? kGlyphCellHeight : kGlyphCapHeight);
    // Glyphs share one advance, so a run of 'x' measures the longest line whatever its letters
    // are.
    const int textColumns = textWidth(std::string(longest, 'x'), 1);
    // When every line is empty the width is 0, and returning here avoids dividing by it.
    if (textColumns == 0) {
        return 0;
    }
    return std::min({width / textColumns, height / textRows, kLargestLabelScale});
}

void writeLabel(engine::Image& image, PixelRect rect, std::string_view name, Rgba ink) {
    // A sixteenth of the shorter side, but at least 2: a 64 by 64 card gets a margin of 4 and 56
    // pixels of room each way, while a 4 by 4 card has no room and stays unlabelled.
    const int margin = std::max(2, std::min(rect.width, rect.height) / 16);
    const int roomWidth = rect.width - 2 * margin;
    const int roomHeight = rect.height - 2 * margin;
    if (roomWidth <= 0 || roomHeight <= 0) {
        return;
    }
    std::vector<std::string_view> lines = splitAtSlashes(name);
    int scale = fittingScale(lines, roomWidth, roomHeight);
    // A path too big even at scale 1 is retried with its last part alone, which names the file
    // itself.
    if (scale == 0 && lines.size() > 1) {
        lines = {lines.back()};
        scale = fittingScale(lines, roomWidth, roomHeight);
    }
    if (scale == 0) {
        return;
    }
    const int blockHeight =
        (static_cast<int>(lines.size()) - 1) * kLineAdvance * scale + kGlyphCapHeight * scale;
    int top = rect.y + (rect.height - blockHeight) / 2;
    for (const std::string_view line : lines) {
        // Each line is centred by its own width, so short folder names sit in the middle above
        // longer ones.
        const int left = rect.x + (rect.width - textWidth(line, scale)) / 2;
        drawText(image, left, top, line, scale, ink);
        top += kLineAdvance * scale;
    }
}

}  // namespace

uint32_t nameHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the hash between platforms. The multiplication wraps modulo 2^32, as the
        // hash requires.
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    return hash;
}

Rgba colourForName(std::string_view name) {
    const uint32_t hash = nameHash(name);
    const double hue = static_cast<double>(hash % 360);
    // Shifted hash bits vary the tone between names that share a hue. Saturation stays within 0.45
    // to 0.80 and value within 0.70 to 0.95.
    const double saturation = 0.45 + static_cast<double>((hash >> 9) % 36) / 100.0;
    const double value = 0.70 + static_cast<double>((hash >> 17) % 26) / 100.0;
    return fromHsv(hue, saturation, value);
}

Rgba darker(Rgba colour) {
    // The product is computed as int, so 255 * 3 does not wrap before the division gives 153.
    const auto shade = [](uint8_t channel) { return static_cast<uint8_t>(channel * 3 / 5); };
    return {shade(colour.r), shade(colour.g), shade(colour.b), colour.a};
}

Rgba contrastingInk(Rgba colour) {
    // The weights add up to 1000, which keeps luma within 0 to 255. The colour (153, 204, 102)
    // gives 177 and so gets dark ink.
    const int luma = (299 * colour.r + 587 * colour.g + 114 * colour.b) / 1000;
    return luma > 140 ? Rgba{25, 25, 25, 255} : Rgba{255, 255, 255, 255};
}

engine::Image blankImage(int width, int height) {
    engine::Image image;
    image.width = width;
    image.height = height;
    // Widening the first factor makes the whole product size_t, so large pictures do not overflow
    // int.
    image.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    return image;
}

void fillRect(engine::Image& image, PixelRect rect, Rgba colour) {
    // Clipping to the image keeps the index below in bounds; a rectangle wholly outside gives an
    // empty loop. Right and bottom are exclusive.
    const int left = std::max(rect.x, 0);
    const int top = std::max(rect.y, 0);
    const int right = std::min(rect.x + rect.width, image.width);
    const int bottom = std::min(rect.y + rect.height, image.height);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            uint8_t* const pixel = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
            pixel[3] = colour.a;
        }
    }
}

void drawFrameBorder(engine::Image& image, PixelRect rect, Rgba colour) {
    fillRect(image, {rect.x, rect.y, rect.width, 1}, colour);
    fillRect(image, {rect.x, rect.y + rect.height - 1, rect.width, 1}, colour);
    fillRect(image, {rect.x, rect.y, 1, rect.height}, colour);
    fillRect(image, {rect.x + rect.width - 1, rect.y, 1, rect.height}, colour);
}

void paintCard(engine::Image& image, PixelRect rect, std::string_view name) {
    const Rgba fill = colourForName(name);
    fillRect(image, rect, fill);
    drawFrameBorder(image, rect, darker(fill));
    writeLabel(image, rect, name, contrastingInk(fill));
}

void paintDisc(engine::Image& image) {
    const double centreX = image.width / 2.0;
    const double centreY = image.height / 2.0;
    const double radius = std::min(centreX, centreY);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Measured from the pixel's centre, hence the 0.5, in units of the radius. The radius
            // is half the shorter side, so the spot stays round in an oblong image.
            const double distance = std::hypot(x + 0.5 - centreX, y + 0.5 - centreY) / radius;
            const double strength = std::clamp(1.0 - distance, 0.0, 1.0);
            // This equals 255 * (1 - distance squared) inside the spot: 255 at the centre, 191
            // halfway out and 0 from the edge on.
            const auto alpha =
                static_cast<uint8_t>(std::lround(255.0 * strength * (2.0 - strength)));
            fillRect(image, {x, y, 1, 1}, {255, 255, 255, alpha});
        }
    }
}

}  // namespace assetpack
