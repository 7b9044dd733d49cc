#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/TemplateRef.hpp"

namespace bw {

// Loads templates by name, checks them once and keeps them. Main thread only.
class TemplateLibrary {
public:
    static constexpr std::size_t kMaxNesting = 64;

    // Where a template's text comes from: `label` names the file for messages; `text` is empty
    // when there is no such template.
    struct Source {
        std::string label;
        std::optional<std::string> text;
    };
    using Reader = std::function<Source(const std::string& name)>;

    // A library without templates: every name is unknown.
    TemplateLibrary();
    explicit TemplateLibrary(Reader reader);

    struct Lookup {
        TemplateRef found;
        std::string error;  // why there is nothing, when `found` is null
    };
    // The template `name`, loading it on first use. A missing template or a cycle of templates
    // naming each other is answered with an error text, for the caller to say where it was named;
    // a template file with an error of its own throws SceneLoadError naming that file.
    Lookup Find(std::string_view name);
    // As Find, but throws SceneLoadError for a missing template too (for game code).
    TemplateRef Require(std::string_view name);

    // Whether `name` can name a template file: not empty, no path separators, not starting with '.'.
    static bool IsValidName(std::string_view name);

private:
    Reader reader_;
    std::map<std::string, TemplateRef, std::less<>> loaded_;
    std::vector<std::string> loading_;  // names being read, outermost first
};

}  // namespace bw
