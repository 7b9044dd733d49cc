/*
 * Finds scene files by name, path or build index, and hands their text to SceneFile::Parse
 * together with the shared template library. Both Prepare overloads only settle which file is
 * meant and end in Load, which reads the file anew each time. Failures found here are thrown as
 * SceneLoadError with the file or the requested scene in the message. The build index map is made
 * on the first request by number and kept from then on.
 */
#include "engine/scene/FileSceneSource.hpp"

#include <algorithm>
#include <climits>
#include <system_error>
#include <vector>

#include "engine/scene/FieldCodec.hpp"
#include "engine/scene/ObjectListReader.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/util/TextFile.hpp"

namespace fs = std::filesystem;

namespace bw {

namespace {

// Gives no text when the path is not a regular file, which lets each caller choose its own
// message; a failure while reading is rethrown as SceneLoadError.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    try {
        return TextFile::Read(path);
    } catch (const TextFile::Error& e) {
        throw SceneLoadError(e.what());
    }
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Refuses separators and a leading '.', so that a name joined to the scenes folder names a file
// directly inside it.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace

FileSceneSource::FileSceneSource(fs::path contentDir) : content_(std::move(contentDir)) {
    const fs::path templatesDir = content_ / "templates";
    // The folder is captured by value, so the loader does not refer back to this object. A missing
    // template file is passed on as a source without text instead of throwing here.
    templates_ = std::make_unique<TemplateLibrary>([templatesDir](const std::string& name) {
        const fs::path file = templatesDir / (name + ".json");
        return TemplateLibrary::Source{file.generic_string(), ReadFile(file)};
    });
}

std::shared_ptr<const PreparedScene> FileSceneSource::Prepare(std::string_view nameOrPath) {
    std::string_view name = nameOrPath;
    if (name.rfind("Scenes/", 0) == 0) name.remove_prefix(7);

    if (name.find('/') != std::string_view::npos || EndsWith(name, ".json")) {
        std::error_code error;
        const fs::path path{std::string(nameOrPath)};
        // The path is tried as given, with any "Scenes/" still on it. If no such file exists,
        // control falls through to the lookup by name, so "Scenes/c1.json" can still mean c1 in
        // the content folder.
        if (fs::is_regular_file(path, error)) {
            const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
            // A bare file name has no parent path, so "." stands for it in the comparison. If the
            // folders cannot be compared the result is false and Load skips the name check.
            return Load(path, fs::equivalent(parent, ScenesDir(), error));
        }
    }
    if (EndsWith(name, ".json")) name.remove_suffix(5);
    const fs::path file = ScenesDir() / (std::string(name) + ".json");
    std::error_code error;
    if (!IsPlainName(name) || !fs::is_regular_file(file, error))
        throw SceneLoadError("unknown scene \"" + std::string(nameOrPath) + "\" (no " +
                             file.generic_string() + ")");
    return Load(file, true);
}

std::shared_ptr<const PreparedScene> FileSceneSource::Prepare(int buildIndex) {
    if (!byBuildIndex_) {
        // Only the build indices are read here; each scene is checked in full when it is loaded.
        std::map<int, fs::path> found;
        std::vector<fs::path> files;
        std::error_code error;
        for (fs::directory_iterator it(ScenesDir(), error), end; !error && it != end; it.increment(error))
            if (it->path().extension() == ".json") files.push_back(it->path());
        // Directory order is unspecified; sorting makes the file blamed for a bad or repeated
        // index the same on every run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string label = file.generic_string();
            const std::optional<std::string> text = ReadFile(file);
            if (!text) throw SceneLoadError(label + ": cannot be read");
            const nlohmann::ordered_json json = ObjectListReader::ParseText(*text, label);
            if (!json.is_object())
                ObjectListReader::Fail(label, {}, "expected a JSON object at the top, got " + JsonKind(json));
            auto index = json.find("buildIndex");
            if (index == json.end()) continue;
            // The range is tested as long long before narrowing to int: 2147483648 is refused here
            // and never reaches get<int>().
            if (!index->is_number_integer() || index->get<long long>() < 0 ||
                index->get<long long>() > INT_MAX)
                ObjectListReader::Fail(label, ObjectListReader::FieldSite("buildIndex"),
                                       "expected an integer 0 or more, got " + JsonText(*index));
            const int value = index->get<int>();
            // emplace leaves an existing entry alone, so on a repeat `at` still names the earlier
            // file for the message.
            auto [at, fresh] = found.emplace(value, file);
            if (!fresh)
                throw SceneLoadError(at->second.generic_string() + " and " + label +
                                     " both have build index " + std::to_string(value));
        }
        // Stored only after the whole scan succeeds; if a file fails, the map stays unset and the
        // next call scans again.
        byBuildIndex_ = std::move(found);
    }
    auto it = byBuildIndex_->find(buildIndex);
    if (it == byBuildIndex_->end())
        throw SceneLoadError("no scene has build index " + std::to_string(buildIndex) + " (in " +
                             ScenesDir().generic_string() + ")");
    return Load(it->second, true);
}

std::shared_ptr<const PreparedScene> FileSceneSource::Load(const fs::path& file, bool inScenesFolder) {
    const std::string label = file.generic_string();
    const std::optional<std::string> text = ReadFile(file);
    if (!text) throw SceneLoadError(label + ": cannot be read");
    std::shared_ptr<const SceneFile> scene = SceneFile::Parse(*text, label, *templates_);
    // For c1.json in the scenes folder the scene must be named "c1". Files read from elsewhere may
    // carry any name.
    if (inScenesFolder && scene->Name() != file.stem().string())
        ObjectListReader::Fail(label, ObjectListReader::FieldSite("name"),
                               ObjectListReader::Quote(scene->Name()) + " does not match the file name " +
                                   ObjectListReader::Quote(file.stem().string()));
    return scene;
}

}  // namespace bw
