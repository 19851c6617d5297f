#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

// Looks up values in a parsed XML property list.
namespace assetpack {

// The <dict> directly under <plist>, or an empty node.
pugi::xml_node topDictionary(const pugi::xml_document& document);
// The value element after <key>KEY</key> in `dictionary`, or an empty node.
pugi::xml_node dictionaryValue(pugi::xml_node dictionary, std::string_view key);
// The text of a <string> value, or nothing when absent or of another type.
std::optional<std::string> dictionaryString(pugi::xml_node dictionary, std::string_view key);

}  // namespace assetpack
