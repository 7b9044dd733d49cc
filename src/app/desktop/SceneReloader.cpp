/*
 * Reloads the running scene from disk on request and puts up an error overlay if that fails.
 * Reload takes down the overlay of the previous try, prepares the scene with a new source, and
 * hands source and scene to the engine once preparing has succeeded. shown_ and lastError_ carry
 * the outcome from one call to the next.
 */
#include "app/desktop/SceneReloader.hpp"

#include <memory>

#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/SceneSource.hpp"
#include "engine/scene/FileSceneSource.hpp"
#include "engine/scene/Template.hpp"
#include "engine/ui/Text.hpp"

namespace bw {

SceneReloader::SceneReloader(Engine& engine, std::filesystem::path contentDir)
    : engine_(engine), contentDir_(std::move(contentDir)) {}

bool SceneReloader::Reload() {
    if (GameObject* old = shown_.Get()) engine_.Destroy(*old);
    shown_ = Ref<GameObject>();
    // A fresh source reads the templates again too; it replaces the engine's only when the scene
    // loads, so that a broken file changes nothing.
    auto source = std::make_shared<FileSceneSource>(contentDir_);
    const std::string path = engine_.ActiveScene().Path();
    try {
        // A scene without a path is looked up by its name.
        std::shared_ptr<const PreparedScene> prepared =
            source->Prepare(path.empty() ? engine_.ActiveScene().Name() : path);
        engine_.SetSceneSource(source);
        engine_.LoadScene(prepared);
    } catch (const SceneLoadError& e) {
        lastError_ = e.what();
        DebugLog::Error("F5: the scene was not reloaded: {}", lastError_);
        ShowError();
        return false;
    }
    lastError_.clear();
    DebugLog::Log("F5: reloading {}", path);
    return true;
}

// Takes the overlay from the engine's present source, which after a failed Prepare is still the
// earlier one. Without that kind of source or that template it returns quietly; lastError_ is set
// all the same.
void SceneReloader::ShowError() {
    auto* source = dynamic_cast<FileSceneSource*>(engine_.GetSceneSource());
    if (source == nullptr) return;
    const TemplateLibrary::Lookup overlay = source->Templates().Find("reload_error");
    if (!overlay.found) return;
    GameObject& shown = overlay.found->Instantiate(engine_, nullptr);
    if (Transform* message = shown.GetTransform().Find("Panel/Message"))
        if (Text* text = message->GetGameObject().GetComponent<Text>())
            text->text = "Not reloaded (F5)\n" + lastError_;
    shown_ = Ref<GameObject>(&shown);
}

}  // namespace bw
