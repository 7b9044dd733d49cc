#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace bw {

// The per-user folder for the store, the analytics record and other files the game writes:
// the override (--data-dir) if set, else $XDG_DATA_HOME/brindlewick, else
// ~/.local/share/brindlewick. An XDG_DATA_HOME that is empty or relative is ignored, as the XDG
// base directory rules ask.
class DataFolder {
public:
    static constexpr std::string_view kAppFolder = "brindlewick";

    DataFolder() = delete;

    // The folder (not created) by the rule above, from the current environment and override.
    static std::filesystem::path Path();
    // Path(), created with its parents when missing; throws std::filesystem::filesystem_error
    // when it cannot be made.
    static std::filesystem::path Ensure();

    // The rule itself, for given environment values (null: unset).
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& override,
                                         const char* xdgDataHome, const char* home);

    // Set at start-up from the command line, before anything reads the folder.
    static void SetOverride(std::filesystem::path folder);
    static void ClearOverride();
    static std::optional<std::filesystem::path> Override();
};

}  // namespace bw
