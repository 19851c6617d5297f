/*
 * Finds values in a property list by scanning a dictionary's direct children for a key and taking
 * the element that follows.
 */
#include "tools/quenna-assets/PropertyListReader.h"

namespace assetpack {

pugi::xml_node topDictionary(const pugi::xml_document& document) {
    return document.child("plist").child("dict");
}

pugi::xml_node dictionaryValue(pugi::xml_node dictionary, std::string_view key) {
    for (pugi::xml_node child = dictionary.first_child(); child; child = child.next_sibling()) {
        if (std::string_view(child.name()) == "key" && child.child_value() == key) {
            // The first matching key wins. Text or comments before the value are skipped, and a
            // key with nothing after it yields an empty node.
            pugi::xml_node value = child.next_sibling();
            while (value && value.type() != pugi::node_element) {
                value = value.next_sibling();
            }
            return value;
        }
    }
    return {};
}

std::optional<std::string> dictionaryString(pugi::xml_node dictionary, std::string_view key) {
    const pugi::xml_node value = dictionaryValue(dictionary, key);
    // An empty node has an empty name, so an absent key ends here too.
    if (std::string_view(value.name()) != "string") {
        return std::nullopt;
    }
    return std::string(value.child_value());
}

}  // namespace assetpack
