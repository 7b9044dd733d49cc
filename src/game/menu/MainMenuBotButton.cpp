/*
 * Switches the menu to a page on a tap and animates the button between its lit and unlit looks.
 * SwitchScreen asks the PanelHolder to slide, has it unlight the other buttons, then lights this
 * one. The holder also calls SetActiveState and SetInactiveState itself at start and after swipes,
 * so both must work without a tap. The two looks share seqPos and seqColor, which are stopped
 * before either look starts.
 */
#include "game/menu/MainMenuBotButton.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTweens.hpp"
#include "game/menu/PanelHolder.hpp"

namespace bw {

// Found when the button wakes, so that the holder's start (which lights the button of its page)
// sees them whatever order the scene wakes in.
void MainMenuBotButton::Awake() {
    ph = GetGameObject().GetEngine().FindObjectOfType<PanelHolder>();
    bgImage = GetGameObject().GetComponent<Image>();
}

void MainMenuBotButton::SwitchScreen(int id) {
    PanelHolder* holder = ph.Get();
    // Taps during a slide are dropped, because GoToPage would refuse them and the wrong button
    // would end up lit.
    if (holder == nullptr || holder->changing) return;
    holder->GoToPage(id);
    // This compares against currentPage, which GoToPage has just changed, so it has to come
    // second.
    holder->UnActiveAnotherPages();
    SetActiveState();
}

void MainMenuBotButton::StopRunning() {
    // Ends both running tweens, so an older one cannot keep writing the same icon position or
    // background colour as its replacement.
    seqPos.Pause();
    seqPos.Kill();
    seqColor.Pause();
    seqColor.Kill();
}

void MainMenuBotButton::SetActiveState() {
    StopRunning();
    TweenManager& tweens = GetGameObject().GetEngine().Tweens();
    if (Image* icon = img.Get())
        if (RectTransform* rect = icon->GetGameObject().GetComponent<RectTransform>())
            seqPos = UiTweens::AnchorPos(tweens, *rect, {rect->anchoredPosition.x, kLiftedIconY}, kStateTime);
    if (Image* bg = bgImage.Get()) {
        // The callback holds a Ref and looks the label up again when the tween ends, as the label
        // may be gone by then.
        Ref<Text> label = text;
        seqColor = UiTweens::Color(tweens, *bg, selectedColor.ToColor(), kStateTime).OnComplete([label] {
            if (Text* t = label.Get()) t->GetGameObject().SetActive(true);
        });
    }
}

void MainMenuBotButton::SetInactiveState() {
    StopRunning();
    TweenManager& tweens = GetGameObject().GetEngine().Tweens();
    if (Image* icon = img.Get())
        if (RectTransform* rect = icon->GetGameObject().GetComponent<RectTransform>())
            seqPos = UiTweens::AnchorPos(tweens, *rect, {rect->anchoredPosition.x, 0.0f}, kStateTime);
    if (Image* bg = bgImage.Get()) seqColor = UiTweens::Color(tweens, *bg, startColor.ToColor(), kStateTime);
    // The label disappears at once here, while SetActiveState shows it only after the background
    // has finished its 0.35 second fade.
    if (Text* t = text.Get()) t->GetGameObject().SetActive(false);
}

void MainMenuBotButton::Register(ComponentRegistry& registry) {
    if (registry.Contains("MainMenuBotButton")) return;
    registry.Register<MainMenuBotButton>("MainMenuBotButton")
        .Field("img", &MainMenuBotButton::img)
        .Field("text", &MainMenuBotButton::text)
        .Field("selectedColor", &MainMenuBotButton::selectedColor)
        .Field("startColor", &MainMenuBotButton::startColor)
        .Operation("SwitchScreen", &MainMenuBotButton::SwitchScreen)
        .Operation("SetActiveState", &MainMenuBotButton::SetActiveState)
        .Operation("SetInactiveState", &MainMenuBotButton::SetInactiveState);
}

}  // namespace bw
