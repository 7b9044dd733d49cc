#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/ObjectDescription.hpp"
#include "engine/scene/TemplateRef.hpp"

namespace bw {

// The checked objects of one scene or template file, in file order.
struct ObjectList {
    std::string label;  // the file, for messages
    std::vector<ObjectDescription> objects;
    std::unordered_map<std::string, std::size_t> ids;
    // Every template the file names in fields, so that building needs no lookups.
    std::map<std::string, TemplateRef, std::less<>> templates;
    // What building the list makes, counting the objects of placed templates: the number of objects
    // and the levels of the deepest parent chain (1 for roots only).
    std::size_t builtCount = 0;
    std::size_t builtDepth = 0;

    std::optional<std::size_t> Find(std::string_view id) const;
    // The description that holds the object's components: for a template instance, the template's
    // root (followed through templates placed as roots).
    const ObjectDescription& Effective(std::size_t index) const;
};

}  // namespace bw
