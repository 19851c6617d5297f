#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One entry of a bitmap font file, whatever its form: a tag (`info`,
// `common`, `page`, `char`, `kerning`, `distanceField`, ...) and its fields
// as text, as the text form writes them. The binary form's numbers are
// given as decimal text, so that every form is checked by the same rules.
struct FontRecord {
    std::string tag;
    std::vector<std::pair<std::string, std::string>> fields;
    std::string place;  // where it stands in the file, for messages: "line 3"

    const std::string* find(std::string_view key) const;
};

// Each reader splits one form into records, in file order. A file that
// cannot be split gives nothing, with the place and reason in `error`.
std::optional<std::vector<FontRecord>> readTextFontRecords(std::string_view text,
                                                           std::string* error);
std::optional<std::vector<FontRecord>> readXmlFontRecords(std::string_view text,
                                                          std::string* error);
std::optional<std::vector<FontRecord>> readBinaryFontRecords(std::string_view bytes,
                                                             std::string* error);

}  // namespace engine
