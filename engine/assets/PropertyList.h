#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One value of an XML property list: a dictionary, an array, or a scalar
// (string, integer, real, boolean, data; a date is kept as its text).
class PlistValue {
public:
    enum class Type { kString, kInteger, kReal, kBoolean, kData, kArray, kDictionary };

    static PlistValue makeString(std::string text);
    static PlistValue makeInteger(int64_t number);
    static PlistValue makeReal(double number);
    static PlistValue makeBoolean(bool value);
    static PlistValue makeData(std::vector<uint8_t> bytes);
    static PlistValue makeArray();
    static PlistValue makeDictionary();

    Type type() const { return type_; }
    bool isDictionary() const { return type_ == Type::kDictionary; }
    bool isArray() const { return type_ == Type::kArray; }

    // Scalars. `asNumber` reads integers, reals, and strings that hold a
    // whole number text; `asBool` reads booleans and the integers 0 and 1.
    std::optional<std::string> asString() const;
    std::optional<double> asNumber() const;
    std::optional<bool> asBool() const;
    const std::vector<uint8_t>& data() const { return data_; }

    // Arrays and dictionaries: entries in file order. `keyAt` is for
    // dictionaries only.
    size_t size() const { return children_.size(); }
    const PlistValue& at(size_t index) const { return children_.at(index); }
    const std::string& keyAt(size_t index) const { return keys_.at(index); }
    // The dictionary entry for `key`, or null (also when this is no dictionary).
    const PlistValue* find(std::string_view key) const;

    // Dictionary reads with a fallback for absent keys and values of
    // another type.
    std::string stringFor(std::string_view key, std::string fallback = {}) const;
    double numberFor(std::string_view key, double fallback = 0) const;
    bool boolFor(std::string_view key, bool fallback = false) const;

    void append(PlistValue value);                   // arrays
    bool insert(std::string key, PlistValue value);  // dictionaries; false for a repeated key

private:
    Type type_ = Type::kString;
    std::string text_;
    int64_t integer_ = 0;
    double real_ = 0;
    bool boolean_ = false;
    std::vector<uint8_t> data_;
    std::vector<std::string> keys_;
    std::vector<PlistValue> children_;
};

// Parses an XML property list (`<plist>` holding one value). On malformed
// input returns nothing and says what and where in `error`.
std::optional<PlistValue> parsePropertyList(const uint8_t* data, size_t size, std::string* error);

}  // namespace engine
