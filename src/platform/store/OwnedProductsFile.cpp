/*
 * Loads and saves the list of owned product ids as one JSON object, turning file trouble into an
 * empty list or a false result plus a warning.
 */
#include "platform/store/OwnedProductsFile.hpp"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/log/DebugLog.hpp"

namespace bw {

std::vector<std::string> OwnedProductsFile::Read(const std::filesystem::path& path) {
    std::vector<std::string> owned;
    std::ifstream in(path);
    if (!in) return owned;
    try {
        const nlohmann::json file = nlohmann::json::parse(in);
        // A missing "owned" key throws here and is handled like broken JSON; entries that are not
        // strings are skipped.
        for (const auto& id : file.at("owned"))
            if (id.is_string()) owned.push_back(id.get<std::string>());
    } catch (const std::exception& e) {
        DebugLog::Warning("{}: the store's purchases cannot be read ({}); none are restored", path.string(),
                          e.what());
        owned.clear();
    }
    return owned;
}

bool OwnedProductsFile::Write(const std::filesystem::path& path, const std::vector<std::string>& owned) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream out(temporary, std::ios::trunc);
        out << nlohmann::json{{"owned", owned}}.dump() << '\n';
        // Flushing first lets the check see a failed write, which would otherwise surface only in
        // the destructor, unnoticed.
        out.flush();
        if (!out) {
            DebugLog::Warning("{}: the store's purchases cannot be written", temporary.string());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        DebugLog::Warning("{}: the store's purchases cannot be written ({})", path.string(), error.message());
        return false;
    }
    return true;
}

}  // namespace bw
