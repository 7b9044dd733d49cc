#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/scene/ObjectList.hpp"

namespace bw {

class TemplateLibrary;

// Reads the object format shared by scene and template files and checks all of it, so that building
// the result cannot fail. Every problem throws one SceneLoadError naming the file, the object id and
// the field.
class ObjectListReader {
public:
    // The engine walks object trees recursively, and each placed template is built in full.
    static constexpr std::size_t kMaxHierarchyDepth = 256;
    static constexpr std::size_t kMaxBuiltObjects = std::size_t{1} << 20;

    // Parses JSON text. Syntax errors give the line and column; a key given twice in one JSON object
    // is an error too, as one of the two values would be silently lost.
    static nlohmann::ordered_json ParseText(std::string_view text, const std::string& label);

    // Reads the value of a file's "objects" key.
    static ObjectList Read(const nlohmann::ordered_json& objects, const std::string& label,
                           TemplateLibrary& templates);

    // Throws unless `file` is a JSON object whose keys are all in `allowed`.
    static void CheckTopLevel(const nlohmann::ordered_json& file, const std::string& label,
                              std::initializer_list<std::string_view> allowed);

    // Throws SceneLoadError "LABEL: SITE: MESSAGE" (no SITE part when it is empty).
    [[noreturn]] static void Fail(const std::string& label, const std::string& site,
                                  const std::string& message);
    // "object \"id\", field \"name\"" and "field \"name\"".
    static std::string ObjectSite(std::string_view id, std::string_view field = {});
    static std::string FieldSite(std::string_view field);
    // Ids and keys come from the file: quoted as JSON strings, quotes or control characters in them
    // cannot garble a message.
    static std::string Quote(std::string_view text);
};

}  // namespace bw
