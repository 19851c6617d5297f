#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads the text form of a bitmap font description: lines of a tag followed
// by key=value fields, values optionally in double quotes.
namespace assetpack {

struct FntLine {
    std::string tag;  // info, common, page, chars, char, kernings, kerning
    std::map<std::string, std::string> fields;

    // The field as a whole number; nothing when absent or not a number.
    std::optional<int> number(const std::string& key) const;
};

// Nothing, with the reason in `error`, on a line that cannot be split.
std::optional<std::vector<FntLine>> parseFntText(std::string_view text, std::string* error);

}  // namespace assetpack
