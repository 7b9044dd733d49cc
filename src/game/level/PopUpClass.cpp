/*
 * Gives popups their shared opening, closing and stacking on the HUD. Opening scales the object up
 * through `PopIn` and turns `buttonsActive` on only when that ends; `CloseAnimated` turns it off
 * at once, shrinks the popup and then destroys it. Tween callbacks hold a `Ref` instead of a bare
 * pointer, because the popup can be destroyed while its tween is still running. The remaining
 * helpers look up the director or the HUD and report a missing part through `missing_` rather than
 * failing.
 */
#include "game/level/PopUpClass.hpp"

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/level/MainCanvas.hpp"
#include "game/level/SceneDirector.hpp"
#include "game/ui/CanvasHelper.hpp"

namespace bw {

void PopUpClass::PopIn(GameObject& object, std::function<void()> done) {
    Engine& engine = object.GetEngine();
    Transform& t = object.GetTransform();
    // The start scale is applied at once, so the object is not seen at full size before the first
    // tween step.
    t.SetLocalScale(glm::vec3(kHiddenScale));
    TweenManager& tweens = engine.Tweens();
    Sequence s = tweens.CreateSequence(Ref<Object>(&object));
    s.Append(TransformTweens::ScaleUniform(tweens, t, 1.1f, kOpenGrow))
        .Append(TransformTweens::ScaleUniform(tweens, t, 1.0f, kOpenSettle));
    // An empty function is not registered; callers that need no notice pass `{}`.
    if (done) s.OnComplete(std::move(done));
}

void PopUpClass::OpenAnimated(bool createBlack) {
    Engine& engine = GetGameObject().GetEngine();
    if (createBlack) {
        // Without the HUD or the overlay template (a popup template loaded as a scene) the popup
        // opens without its dark overlay.
        MainCanvas* hud =
            missing_.Need(engine.FindObjectOfType<MainCanvas>(), "MainCanvas", "the dark overlay");
        // `Need` comes before the HUD test, so a missing template is reported even when the HUD is
        // missing too.
        if (missing_.Need(blackPrefab != nullptr, "blackPrefab", "the dark overlay") && hud != nullptr) {
            blackBgObject = &blackPrefab->Instantiate(engine, &hud->GetTransform());
            // The new overlay was added to the HUD after this popup, so the popup moves to the end
            // of its siblings to be drawn over it.
            GetTransform().SetAsLastSibling();
        }
    }
    Ref<PopUpClass> self = this;
    PopIn(GetGameObject(), [self] {
        PopUpClass* p = self.Get();
        if (p == nullptr) return;
        p->buttonsActive = true;
        p->OnOpenAnimationComplete();
    });
}

void PopUpClass::CloseAnimated(bool destroyBlack) {
    // Switched off before the shrink starts, so buttons that ask `ButtonsActive` stop reacting
    // during the 0.3 s it takes.
    buttonsActive = false;
    Engine& engine = GetGameObject().GetEngine();
    Ref<PopUpClass> self = this;
    TransformTweens::ScaleUniform(engine.Tweens(), GetTransform(), kHiddenScale, kCloseTime)
        .OnComplete([self, destroyBlack] {
            PopUpClass* p = self.Get();
            if (p == nullptr) return;
            Engine& e = p->GetGameObject().GetEngine();
            if (destroyBlack)
                if (GameObject* black = p->blackBgObject.Get()) e.Destroy(*black);
            // The hook runs before the popup itself is destroyed, so an override can still use its
            // members; the dark overlay has already been given up by then.
            p->OnCloseAnimationComplete();
            e.Destroy(p->GetGameObject());
        });
}

SceneDirector* PopUpClass::Director(const Ref<SceneDirector>& director) {
    return missing_.Need(director.Get(), "SceneDirector", "the level's answer to the popup");
}

void PopUpClass::ShowMessage(const Ref<MainCanvas>& hud, const std::string& text) {
    if (MainCanvas* canvas = missing_.Need(hud.Get(), "MainCanvas", "the message \"" + text + "\""))
        if (CanvasHelper* helper = missing_.Need(canvas->canvasHelper.Get(), "CanvasHelper on the HUD",
                                                 "the message \"" + text + "\""))
            helper->SimpleMessage(text);
}

GameObject* PopUpClass::OpenOnHud(const Ref<MainCanvas>& hud, const TemplateRef& overlay,
                                  const char* overlayField, const TemplateRef& popup, const char* popupField,
                                  GameObject** black) {
    MainCanvas* canvas = missing_.Need(hud.Get(), "MainCanvas", std::string("opening ") + popupField);
    const bool parts =
        missing_.Need(overlay != nullptr, overlayField, std::string("opening ") + popupField) &&
        missing_.Need(popup != nullptr, popupField, std::string("opening ") + popupField);
    // Parts are checked before anything is copied, so a missing popup template does not leave a
    // lone shade on the HUD. `*black` is not written on this path, so callers set it to null
    // first.
    if (canvas == nullptr || !parts) return nullptr;
    Engine& engine = GetGameObject().GetEngine();
    // The shade is copied first and the popup second under the same parent, which puts the popup
    // above it.
    GameObject& shade = overlay->Instantiate(engine, &canvas->GetTransform());
    if (black != nullptr) *black = &shade;
    return &popup->Instantiate(engine, &canvas->GetTransform());
}

// Immediate close: no shrink, and `OnCloseAnimationComplete` is not called.
void PopUpClass::Close(bool destroyBlack) {
    Engine& engine = GetGameObject().GetEngine();
    if (destroyBlack)
        if (GameObject* black = blackBgObject.Get()) engine.Destroy(*black);
    engine.Destroy(GetGameObject());
}

}  // namespace bw
