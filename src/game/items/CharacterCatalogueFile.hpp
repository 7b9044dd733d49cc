#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/items/CharacterDataScriptAble.hpp"

namespace bw {

using CharacterList = std::vector<std::shared_ptr<const CharacterDataScriptAble>>;

// A bad character catalogue file; the message names the file and the entry at fault.
class CharacterCatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads character catalogues: JSON files in the items folder (content/items unless told otherwise)
// holding { "characters": [ { "id": 0, "name": "...", ... }, ... ] } with the members of
// CharacterDataScriptAble::Values. Every member must be present with its type; unknown members are
// refused, so a misspelt price cannot silently read as 0. Main thread only.
class CharacterCatalogueFile {
public:
    CharacterCatalogueFile() = delete;

    static void SetFolder(std::filesystem::path folder);
    static const std::filesystem::path& Folder();

    // NAME.json in the folder. Throws CharacterCatalogueError.
    static CharacterList Load(std::string_view name);
    // The catalogue in `text`; `label` names it in messages.
    static CharacterList Parse(std::string_view text, const std::string& label);
};

}  // namespace bw
