/*
 * Splits the XML form of a bitmap font into records by way of pugixml. Child elements of the font
 * root become records, except that list elements are opened and their own child elements taken
 * instead. Attributes become the fields in document order, and the offsets that pugixml keeps are
 * turned into line numbers for messages.
 */
#include <algorithm>
#include <cstring>
#include <pugixml.hpp>

#include "engine/assets/FontRecords.h"

namespace engine {
namespace {

// The elements under <font> that hold a list of entries rather than being one.
bool isList(const pugi::xml_node& node) {
    const char* name = node.name();
    return std::strcmp(name, "pages") == 0 || std::strcmp(name, "chars") == 0 ||
           std::strcmp(name, "kernings") == 0;
}

class LineCounter {
public:
    explicit LineCounter(std::string_view text) : text_(text) {}

    int lineAt(ptrdiff_t offset) const {
        const size_t end = std::min(text_.size(), offset < 0 ? size_t{0} : size_t(offset));
        return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + end, '\n'));
    }

private:
    std::string_view text_;
};

FontRecord recordOf(const pugi::xml_node& node, const LineCounter& lines) {
    FontRecord record;
    record.tag = node.name();
    record.place = "line " + std::to_string(lines.lineAt(node.offset_debug()));
    for (const pugi::xml_attribute& attribute : node.attributes())
        record.fields.emplace_back(attribute.name(), attribute.value());
    return record;
}

}  // namespace

std::optional<std::vector<FontRecord>> readXmlFontRecords(std::string_view text,
                                                          std::string* error) {
    const LineCounter lines(text);
    pugi::xml_document document;
    // load_buffer parses a copy of its own, so the text stays intact for counting lines.
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        *error = "line " + std::to_string(lines.lineAt(parsed.offset)) +
                 ": bad XML: " + parsed.description();
        return std::nullopt;
    }
    const pugi::xml_node font = document.document_element();
    if (std::strcmp(font.name(), "font") != 0) {
        *error = "XML without a <font> element";
        return std::nullopt;
    }
    std::vector<FontRecord> records;
    for (const pugi::xml_node& node : font.children()) {
        if (node.type() != pugi::node_element)
            continue;
        // A list element's own attributes, such as a count, are dropped.
        if (!isList(node)) {
            records.push_back(recordOf(node, lines));
            continue;
        }
        for (const pugi::xml_node& entry : node.children()) {
            if (entry.type() == pugi::node_element)
                records.push_back(recordOf(entry, lines));
        }
    }
    return records;
}

}  // namespace engine
