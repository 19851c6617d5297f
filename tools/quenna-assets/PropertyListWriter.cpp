/*
 * Builds the document as one growing string, one indented line per call. The constructor opens the
 * top dictionary, callers then alternate key() with a value or a nested dictionary, and finish()
 * closes what is open. The order is not checked, so a key without a value goes out as it is.
 */
#include "tools/quenna-assets/PropertyListWriter.h"

#include <charconv>

namespace assetpack {

PropertyListWriter::PropertyListWriter()
    : text_(
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
          "<plist version=\"1.0\">\n"
          "<dict>\n") {}

void PropertyListWriter::line(std::string_view text) {
    text_.append(static_cast<size_t>(depth_) * 4, ' ');
    text_ += text;
    text_ += '\n';
}

void PropertyListWriter::key(std::string_view name) {
    line("<key>" + escapeXml(name) + "</key>");
}

void PropertyListWriter::string(std::string_view value) {
    line("<string>" + escapeXml(value) + "</string>");
}

void PropertyListWriter::integer(long long value) {
    line("<integer>" + std::to_string(value) + "</integer>");
}

void PropertyListWriter::real(double value) {
    line("<real>" + formatNumber(value) + "</real>");
}

void PropertyListWriter::boolean(bool value) {
    line(value ? "<true/>" : "<false/>");
}

void PropertyListWriter::beginDictionary() {
    line("<dict>");
    ++depth_;
}

void PropertyListWriter::endDictionary() {
    // Stepping back first puts the closing tag level with its opening tag: opened at depth 1, both
    // get 4 spaces and the content 8.
    --depth_;
    line("</dict>");
}

std::string PropertyListWriter::finish() {
    // Stops at 1 because the top dictionary's own tags are written without indentation.
    while (depth_ > 1) {
        endDictionary();
    }
    return text_ + "</dict>\n</plist>\n";
}

std::string escapeXml(std::string_view text) {
    std::string escaped;
    // A single pass never escapes its own output: "a<b&c" becomes "a&lt;b&amp;c".
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
                break;
        }
    }
    return escaped;
}

std::string formatNumber(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator, so the end comes from result.ptr. The longest shortest-form
    // double takes 24 characters, within the 32.
    return std::string(buffer, result.ptr);
}

}  // namespace assetpack
