#pragma once

#include <functional>
#include <string>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/scene/TemplateRef.hpp"
#include "game/level/MissingPartLog.hpp"

namespace bw {

class GameObject;
class MainCanvas;
class SceneDirector;

// Base of the level's modal popups: a dark overlay behind the popup, a pop-in opening, a shrinking
// close, and whether the buttons should react (only while fully open).
class PopUpClass : public Behaviour {
public:
    static constexpr float kHiddenScale = 0.01f;
    static constexpr double kOpenGrow = 0.3;     // to 1.1
    static constexpr double kOpenSettle = 0.15;  // back to 1.0
    static constexpr double kCloseTime = 0.3;

    Ref<GameObject> blackBgObject;
    TemplateRef blackPrefab;
    bool buttonsActive = false;

    bool ButtonsActive() const { return buttonsActive; }

    // With `createBlack`, the overlay is copied under the HUD and the popup drawn above it.
    void OpenAnimated(bool createBlack);
    void CloseAnimated(bool destroyBlack);
    void Close(bool destroyBlack);

    // The pop-in sequence (0.01 → 1.1 in 0.3 s → 1.0 in 0.15 s) on `object`, shared by the popups
    // that do not derive from this class.
    static void PopIn(GameObject& object, std::function<void()> done);

protected:
    virtual void OnOpenAnimationComplete() {}
    // Parts of the popup or of the level it opens on that are missing, said once each.
    MissingPartLog missing_{"popup"};
    SceneDirector* Director(const Ref<SceneDirector>& director);
    // A short message on the HUD ("Ads Not Ready Yet").
    void ShowMessage(const Ref<MainCanvas>& hud, const std::string& text);
    // Copies the overlay and then `popup` under the HUD; null (said once) when a part is missing.
    GameObject* OpenOnHud(const Ref<MainCanvas>& hud, const TemplateRef& overlay, const char* overlayField,
                          const TemplateRef& popup, const char* popupField, GameObject** black);
    virtual void OnCloseAnimationComplete() {}
};

}  // namespace bw
