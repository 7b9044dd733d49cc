#pragma once

#include <functional>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/scene/TemplateRef.hpp"

namespace bw {

class GameObject;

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
    virtual void OnCloseAnimationComplete() {}
};

}  // namespace bw
