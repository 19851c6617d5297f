#pragma once

#include <string>
#include <string_view>

// Writes an XML property list whose top level is one dictionary.
namespace assetpack {

class PropertyListWriter {
public:
    PropertyListWriter();

    void key(std::string_view name);
    void string(std::string_view value);
    void integer(long long value);
    void real(double value);
    void boolean(bool value);
    void beginDictionary();
    void endDictionary();

    // Closes the top dictionary and the document.
    std::string finish();

private:
    void line(std::string_view text);

    std::string text_;
    int depth_ = 1;
};

std::string escapeXml(std::string_view text);
// Shortest text that reads back as the same double ("0.3", "-1", "770").
std::string formatNumber(double value);

}  // namespace assetpack
