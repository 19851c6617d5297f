/*
 * Turns the bytes of an XML property list into a tree of PlistValue objects and answers queries on
 * that tree. pugixml parses the whole buffer first; Reader then walks its nodes recursively,
 * checking structure as it builds values from the leaves up. A failure travels up as an empty
 * optional, while its message waits in the Reader until parsePropertyList copies it out. The
 * Reader also keeps the raw bytes, because pugixml reports offsets and the messages give line
 * numbers.
 */
#include "engine/assets/PropertyList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

#include "engine/assets/Base64.h"
#include "engine/assets/DecimalNumbers.h"

namespace engine {
namespace {

// Deeper documents are refused: the reader and the value tree recurse.
constexpr int kMaximumDepth = 64;

// The result is a view into the caller's characters, so it must not outlive them. Text made of
// blanks alone gives an empty view.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

// The whole trimmed text must be one number that fits 64 bits: " +12 " gives 12, while "12px",
// blank text and "9223372036854775808" give nothing. The plus sign is removed by hand because
// std::from_chars does not accept one.
std::optional<int64_t> parseInteger(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int64_t number = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

// Follows the same whole-text rule as parseInteger and also refuses infinities and NaN, so callers
// get finite numbers. PlistValue::asNumber uses it too, for numbers stored as strings.
std::optional<double> parseReal(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double number = 0;
    const auto [end, failure] = readDecimal(text.data(), text.data() + text.size(), number);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

// Walks the parsed nodes and remembers the first error. It does not own the bytes it is given;
// they must stay alive as long as it may report a failure.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // Picks the conversion by element name. The value inside <plist> has depth 1 and containers
    // pass depth + 1 to their children, so a value at level 64 is still read and one at level 65
    // is refused.
    std::optional<PlistValue> read(const pugi::xml_node& node, int depth) {
        if (depth > kMaximumDepth) {
            return fail(node, "nested deeper than " + std::to_string(kMaximumDepth) + " levels");
        }
        const std::string_view name = node.name();
        if (name == "dict")
            return readDictionary(node, depth);
        if (name == "array")
            return readArray(node, depth);
        if (name == "true" || name == "false") {
            // The parse flags keep blank text that is an element's sole child, so even "<true>
            // </true>" counts as having content.
            if (!node.first_child().empty())
                return fail(node, "<" + std::string(name) + "/> has content");
            return PlistValue::makeBoolean(name == "true");
        }
        // Containers have returned by now, so what is left must hold plain text. Without this
        // check, "<string>a<b/></string>" would be read as "a" and the inner element silently
        // lost.
        if (node.find_child(
                [](const pugi::xml_node& child) { return child.type() == pugi::node_element; })) {
            return fail(node, "<" + std::string(name) + "> holds elements");
        }
        // An element without text gives an empty string here, so "<string/>" is a valid empty
        // string, while an empty <integer> fails in parseInteger. The view points into the pugixml
        // document and is copied before it is stored.
        const std::string_view text = node.text().get();
        if (name == "string" || name == "date")
            return PlistValue::makeString(std::string(text));
        if (name == "integer") {
            const std::optional<int64_t> number = parseInteger(text);
            if (!number)
                return fail(node, "bad integer \"" + std::string(text) + "\"");
            return PlistValue::makeInteger(*number);
        }
        if (name == "real") {
            const std::optional<double> number = parseReal(text);
            if (!number)
                return fail(node, "bad real \"" + std::string(text) + "\"");
            return PlistValue::makeReal(*number);
        }
        if (name == "data") {
            std::string base64Error;
            std::optional<std::vector<uint8_t>> bytes = decodeBase64(text, &base64Error);
            if (!bytes)
                return fail(node, "bad <data>: " + base64Error);
            return PlistValue::makeData(std::move(*bytes));
        }
        return fail(node, "unknown element <" + std::string(name) + ">");
    }

    const std::string& error() const { return error_; }

    // Returns std::nullopt so that a caller can record the error and leave in a single return
    // statement, whatever optional type it gives back.
    std::nullopt_t fail(const pugi::xml_node& node, const std::string& message) {
        return failAt(node.offset_debug(), message);
    }

    // The first message wins. Callers higher up the recursion just pass the empty result on, and a
    // later report could not replace the more precise one.
    std::nullopt_t failAt(ptrdiff_t offset, const std::string& message) {
        if (error_.empty())
            error_ = "line " + std::to_string(lineAt(offset)) + ": " + message;
        return std::nullopt;
    }

private:
    int lineAt(ptrdiff_t offset) const {
        const size_t end = std::min(size_, offset < 0 ? size_t{0} : static_cast<size_t>(offset));
        return 1 + static_cast<int>(std::count(data_, data_ + end, uint8_t{'\n'}));
    }

    // Text between elements of a container must be blank.
    bool checkOnlyElements(const pugi::xml_node& container) {
        for (const pugi::xml_node& child : container.children()) {
            const pugi::xml_node_type type = child.type();
            if (type == pugi::node_element || type == pugi::node_comment)
                continue;
            if ((type == pugi::node_pcdata || type == pugi::node_cdata) &&
                trimmed(child.value()).empty()) {
                continue;
            }
            fail(container, "text inside <" + std::string(container.name()) + ">");
            return false;
        }
        return true;
    }

    // One bad item fails the whole array; no partial array is returned.
    std::optional<PlistValue> readArray(const pugi::xml_node& node, int depth) {
        if (!checkOnlyElements(node))
            return std::nullopt;
        PlistValue array = PlistValue::makeArray();
        for (const pugi::xml_node& child : node.children()) {
            // What is skipped here has already passed checkOnlyElements, so no text with content
            // is lost.
            if (child.type() != pugi::node_element)
                continue;
            std::optional<PlistValue> item = read(child, depth + 1);
            if (!item)
                return std::nullopt;
            array.append(std::move(*item));
        }
        return array;
    }

    // Consumes elements in pairs, a <key> and then its value. For key "a", integer 1, key "b", key
    // "c", it stores "a" and then fails because "b" is followed by another key.
    std::optional<PlistValue> readDictionary(const pugi::xml_node& node, int depth) {
        if (!checkOnlyElements(node))
            return std::nullopt;
        PlistValue dictionary = PlistValue::makeDictionary();
        pugi::xml_node child = nextElement(node.first_child());
        while (child) {
            if (std::strcmp(child.name(), "key") != 0) {
                return fail(child, "<" + std::string(child.name()) + "> in <dict> without a <key>");
            }
            // The key's text is not trimmed, so blanks around a name are part of it.
            std::string key = child.text().get();
            const pugi::xml_node valueNode = nextElement(child.next_sibling());
            if (!valueNode)
                return fail(child, "key \"" + key + "\" has no value");
            // Checked before read, which would otherwise report an unknown element <key> instead
            // of naming the key that lacks a value.
            if (std::strcmp(valueNode.name(), "key") == 0) {
                return fail(valueNode, "key \"" + key + "\" has no value");
            }
            std::optional<PlistValue> value = read(valueNode, depth + 1);
            if (!value)
                return std::nullopt;
            // insert leaves the first entry in place and returns false, which makes a repeated key
            // fail the whole document.
            if (!dictionary.insert(key, std::move(*value))) {
                return fail(child, "key \"" + key + "\" appears twice");
            }
            child = nextElement(valueNode.next_sibling());
        }
        return dictionary;
    }

    // Accepts a null node and returns one when no element is left; that null ends the loop in
    // readDictionary.
    static pugi::xml_node nextElement(pugi::xml_node node) {
        while (node && node.type() != pugi::node_element)
            node = node.next_sibling();
        return node;
    }

    const uint8_t* data_;
    size_t size_;
    std::string error_;
};

}  // namespace

// Like the other make functions, sets the type and the one field that belongs to it; the remaining
// fields keep their defaults. Readers must therefore check type_ before they trust a field.
PlistValue PlistValue::makeString(std::string text) {
    PlistValue value;
    value.type_ = Type::kString;
    value.text_ = std::move(text);
    return value;
}

PlistValue PlistValue::makeInteger(int64_t number) {
    PlistValue value;
    value.type_ = Type::kInteger;
    value.integer_ = number;
    return value;
}

PlistValue PlistValue::makeReal(double number) {
    PlistValue value;
    value.type_ = Type::kReal;
    value.real_ = number;
    return value;
}

PlistValue PlistValue::makeBoolean(bool flag) {
    PlistValue value;
    value.type_ = Type::kBoolean;
    value.boolean_ = flag;
    return value;
}

PlistValue PlistValue::makeData(std::vector<uint8_t> bytes) {
    PlistValue value;
    value.type_ = Type::kData;
    value.data_ = std::move(bytes);
    return value;
}

PlistValue PlistValue::makeArray() {
    PlistValue value;
    value.type_ = Type::kArray;
    return value;
}

PlistValue PlistValue::makeDictionary() {
    PlistValue value;
    value.type_ = Type::kDictionary;
    return value;
}

std::optional<std::string> PlistValue::asString() const {
    if (type_ != Type::kString)
        return std::nullopt;
    return text_;
}

// Integers beyond 2^53 may be rounded on the way to double: 9007199254740993 becomes
// 9007199254740992.
std::optional<double> PlistValue::asNumber() const {
    switch (type_) {
        case Type::kInteger:
            return static_cast<double>(integer_);
        case Type::kReal:
            return real_;
        case Type::kString:
            return parseReal(text_);
        default:
            return std::nullopt;
    }
}

// Integers other than 0 and 1 give nothing instead of counting as true, so boolFor uses its
// fallback for a stored 2.
std::optional<bool> PlistValue::asBool() const {
    if (type_ == Type::kBoolean)
        return boolean_;
    if (type_ == Type::kInteger && (integer_ == 0 || integer_ == 1))
        return integer_ == 1;
    return std::nullopt;
}

// Searches linearly; keys_ and children_ run in parallel, so one index serves both. The returned
// pointer goes stale when a later insert makes children_ reallocate.
const PlistValue* PlistValue::find(std::string_view key) const {
    if (type_ != Type::kDictionary)
        return nullptr;
    for (size_t index = 0; index < keys_.size(); ++index) {
        if (keys_[index] == key)
            return &children_[index];
    }
    return nullptr;
}

// A stored empty string is a value and wins over the fallback. In the same way, numberFor returns
// a stored 0 and boolFor a stored false.
std::string PlistValue::stringFor(std::string_view key, std::string fallback) const {
    const PlistValue* value = find(key);
    std::optional<std::string> text = value ? value->asString() : std::nullopt;
    return text ? std::move(*text) : std::move(fallback);
}

double PlistValue::numberFor(std::string_view key, double fallback) const {
    const PlistValue* value = find(key);
    return value ? value->asNumber().value_or(fallback) : fallback;
}

bool PlistValue::boolFor(std::string_view key, bool fallback) const {
    const PlistValue* value = find(key);
    return value ? value->asBool().value_or(fallback) : fallback;
}

// Adds a child without a key, so using it on a dictionary would break the pairing of keys_ and
// children_ that find relies on.
void PlistValue::append(PlistValue value) {
    children_.push_back(std::move(value));
}

// Both vectors must grow together, in the same order, to keep each key at the index of its value.
bool PlistValue::insert(std::string key, PlistValue value) {
    if (find(key) != nullptr)
        return false;
    keys_.push_back(std::move(key));
    children_.push_back(std::move(value));
    return true;
}

std::optional<PlistValue> parsePropertyList(const uint8_t* data, size_t size, std::string* error) {
    Reader reader(data, size);
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single);
    std::optional<PlistValue> value;
    if (!parsed) {
        reader.failAt(parsed.offset, std::string("bad XML: ") + parsed.description());
    } else if (const pugi::xml_node root = document.document_element();
               std::strcmp(root.name(), "plist") != 0) {
        reader.failAt(root ? root.offset_debug() : 0, "no <plist> element");
    } else {
        // The children are counted before any is read, so a surplus value is reported even when
        // the first one is itself malformed.
        std::vector<pugi::xml_node> values;
        bool stray = false;
        for (const pugi::xml_node& node : root.children()) {
            if (node.type() == pugi::node_element)
                values.push_back(node);
            if (node.type() == pugi::node_pcdata && !trimmed(node.value()).empty())
                stray = true;
        }
        if (values.empty()) {
            reader.fail(root, "<plist> holds no value");
        } else if (values.size() > 1 || stray) {
            reader.fail(root, "<plist> holds more than one value");
        } else {
            value = reader.read(values.front(), 1);
        }
    }
    // On success the caller's error string is left untouched, and a null error pointer is allowed.
    if (!value && error)
        *error = reader.error();
    return value;
}

}  // namespace engine
