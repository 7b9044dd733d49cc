#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bw {

// The store's memory of bought non-consumables, one small JSON file in the data folder:
//   {"owned": ["premium"]}
// Written whole to a temporary file and renamed over the old one, so a crash leaves either the old
// or the new list. A missing file is an empty list; an unreadable one is logged and read as empty.
class OwnedProductsFile {
public:
    OwnedProductsFile() = delete;

    static constexpr const char* kFileName = "store.json";

    static std::vector<std::string> Read(const std::filesystem::path& path);
    // False (and a warning) when the file cannot be written.
    static bool Write(const std::filesystem::path& path, const std::vector<std::string>& owned);
};

}  // namespace bw
