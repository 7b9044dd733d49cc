/*
 * Resolves template names to parsed templates and caches the ones that load. Find is re-entered
 * while a template is being parsed, because its objects may place further templates from this same
 * library; loading_ holds the chain of names in progress and exposes cycles and excessive depth.
 * Require wraps Find and turns its error text into an exception.
 */
#include "engine/scene/TemplateLibrary.hpp"

#include <algorithm>

#include "engine/object/SceneSource.hpp"
#include "engine/scene/ObjectListReader.hpp"
#include "engine/scene/Template.hpp"
#include "engine/util/ScopeExit.hpp"

namespace bw {

// The empty Source carries no text, which Find reports as a missing template.
TemplateLibrary::TemplateLibrary() : TemplateLibrary([](const std::string&) { return Source{}; }) {}

TemplateLibrary::TemplateLibrary(Reader reader) : reader_(std::move(reader)) {}

bool TemplateLibrary::IsValidName(std::string_view name) {
    return !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string_view::npos;
}

TemplateLibrary::Lookup TemplateLibrary::Find(std::string_view name) {
    // Checked before anything else, so a name such as "../x" does not reach the reader.
    if (!IsValidName(name)) return {nullptr, "\"" + std::string(name) + "\" is not a template name"};
    if (auto it = loaded_.find(name); it != loaded_.end()) return {it->second, {}};
    // With a, b and c being read, a request for b reports "b -> c -> b"; a is left out as it only
    // leads to the cycle.
    if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
        std::string chain;
        for (auto it = std::find(loading_.begin(), loading_.end(), name); it != loading_.end(); ++it)
            chain += *it + " -> ";
        return {nullptr, "templates include each other: " + chain + std::string(name)};
    }

    // Each level of placement is a level of recursion here and when building.
    if (loading_.size() >= kMaxNesting)
        return {nullptr, "templates placed inside each other more than " + std::to_string(kMaxNesting) +
                             " deep (from " + loading_.front() + ")"};

    const std::string key(name);
    Source source = reader_(key);
    if (!source.text)
        return {nullptr,
                "no template \"" + key + "\"" + (source.label.empty() ? "" : " (no " + source.label + ")")};

    loading_.push_back(key);
    // Runs on a throw as well. A name left behind by a failed load would make the next request for
    // it look like a cycle.
    ScopeExit pop([this] { loading_.pop_back(); });
    TemplateRef parsed = Template::Parse(*source.text, source.label, *this);
    if (parsed->Name() != key)
        ObjectListReader::Fail(source.label, ObjectListReader::FieldSite("name"),
                               ObjectListReader::Quote(parsed->Name()) + " does not match the file name " +
                                   ObjectListReader::Quote(key));
    // Reached only after parsing and the name check succeed, so a failed load is not cached and
    // the next request reads the source again.
    loaded_.emplace(key, parsed);
    return {parsed, {}};
}

TemplateRef TemplateLibrary::Require(std::string_view name) {
    Lookup lookup = Find(name);
    if (!lookup.found) throw SceneLoadError(lookup.error);
    return lookup.found;
}

}  // namespace bw
