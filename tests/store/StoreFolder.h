/*
 * Gives a test a private directory on the real file system and a way to look at it without going
 * through a store. The constructor makes the directory and the destructor deletes it, so the
 * object's scope bounds the life of the files and any store opened there should end first. The
 * path helpers build names under the directory, while reading, writing and listing go straight to
 * the disk.
 */
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"

// A fresh writable directory for a store under the system's temporary
// folder, removed with its contents when the test ends.
class StoreFolder {
public:
    StoreFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "quenna-store-XXXXXX";
        // mkdtemp replaces the six X's inside the string itself, so `pattern` holds the real name
        // only after the call, and `path_` is taken from it afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        path_ = pattern;
    }
    ~StoreFolder() {
        std::error_code ignored;
        // A test may have made the folder read-only, and entries cannot be removed from a
        // directory its owner cannot write. The error_code overloads keep a failed cleanup from
        // throwing out of the destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    std::filesystem::path storeFile() const { return path_ / engine::KeyValueStore::kFileName; }
    // The first damaged copy's name; later ones add ".2", ".3" ...
    std::filesystem::path damagedFile() const { return storeFile().string() + ".damaged"; }
    std::filesystem::path damagedFile(int number) const {
        if (number == 1)
            return damagedFile();
        return damagedFile().string() + "." + std::to_string(number);
    }
    // The names in the folder that start with `prefix`, sorted.
    std::vector<std::string> namesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            const std::string name = entry.path().filename().string();
            if (name.compare(0, prefix.size(), prefix) == 0)
                names.push_back(name);
        }
        // directory_iterator gives names in no fixed order; sorting lets a test compare whole
        // lists.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Temporary files a write left behind.
    std::vector<std::string> temporaryFiles() const { return namesStartingWith("store.txt.tmp"); }

    std::string read(const std::filesystem::path& file) const {
        std::ifstream stream(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), {});
    }
    void write(const std::filesystem::path& file, std::string_view bytes) const {
        std::ofstream(file, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
};
