/*
 * Makes parent folders and writes and reads whole files, reporting failure by return value.
 * Writing does not create the folder, so makeParentFolders has to come first when it may not exist
 * yet.
 */
#include "tools/quenna-assets/FileIo.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace assetpack {

// Folders that already exist are no error, so this can be called before each write.
bool makeParentFolders(const std::filesystem::path& file, std::string* error) {
    std::error_code failure;
    std::filesystem::create_directories(file.parent_path(), failure);
    if (failure) {
        *error = "cannot make the folder of \"" + file.string() + "\": " + failure.message();
        return false;
    }
    return true;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error) {
    // The suffix is added to the whole name, "a.png" to "a.png.tmp", which keeps both names in one
    // folder for the rename.
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so the one test below covers a failed open,
        // write or flush.
        out.close();
        if (!out) {
            *error = "cannot write \"" + temporary.string() + "\"";
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code failure;
    std::filesystem::rename(temporary, path, failure);
    if (failure) {
        *error = "cannot rename \"" + temporary.string() + "\": " + failure.message();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& path) {
    std::error_code failure;
    // Some platforms let a folder be opened as a stream, so the type is tested first.
    if (!std::filesystem::is_regular_file(path, failure)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace assetpack
