/*
 * Slides the strip of menu pages and keeps the current page, the lit bottom button and the hero
 * preview in step with it. Taps and swipes arrive through GoToPage and TrySwipe, which run a
 * tween, while drags and the hero selection page use the MoveTo routine. Three values tie these
 * paths together: basePanelLocation is the fixed origin, panelLocation is the current resting
 * place, and currentPage says which page that is. Start has to record the origin before any
 * movement.
 */
#include "game/menu/PanelHolder.hpp"

#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/PointerEvent.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Screen.hpp"
#include "game/menu/BottomMenu.hpp"
#include "game/menu/MainMenuBotButton.hpp"
#include "game/menu/SmoothMove.hpp"

namespace bw {

// Reads the place in screen pixels when there is a RectTransform and falls back to the plain
// transform otherwise. SetPosition makes the same choice, so the two stay in the same units.
glm::vec3 PanelHolder::Position() const {
    if (const RectTransform* rect = GetGameObject().GetComponent<RectTransform>())
        return glm::vec3(rect->ScreenPosition(), 0.0f);
    return GetTransform().Position();
}

void PanelHolder::SetPosition(const glm::vec3& position) {
    if (RectTransform* rect = GetGameObject().GetComponent<RectTransform>())
        rect->SetScreenPosition(glm::vec2(position));
    else
        GetTransform().SetPosition(position);
}

void PanelHolder::Start() {
    // Page targets are computed from this origin, so the strip must not have moved yet when it is
    // recorded.
    panelLocation = basePanelLocation = Position();
    if (MainMenuBotButton* b = Button(currentPage)) b->SetActiveState();
    swipeSoundAudioSource = GetGameObject().GetComponent<AudioSource>();
}

GameObject* PanelHolder::Page(int page) const {
    // Pages count from 1 and the vector from 0. A number without an entry gives null, so callers
    // test the result; Button follows the same rule.
    if (page < 1 || page > static_cast<int>(panelObjs.size())) return nullptr;
    return panelObjs[page - 1].Get();
}

MainMenuBotButton* PanelHolder::Button(int page) const {
    if (page < 1 || page > static_cast<int>(bottomButtons.size())) return nullptr;
    return bottomButtons[page - 1].Get();
}

glm::vec3 PanelHolder::PageLocation(int page) const {
    const float w = static_cast<float>(Screen::Of(GetGameObject().GetEngine()).Width());
    // With a width of 1080, page 1 rests 1080 pixels to the right of the origin, page 2 on it and
    // page 3 1080 to the left.
    return basePanelLocation - glm::vec3(w * static_cast<float>(page - 2), 0.0f, 0.0f);
}

void PanelHolder::ShowPreview(bool shown) {
    if (GameObject* c = switchCharCamera.Get()) c->SetActive(shown);
    if (GameObject* m = switchCharModel.Get()) m->SetActive(shown);
}

void PanelHolder::GoToPage(int pageId) {
    // changing stays true until the tween completes, so a second slide cannot start and overwrite
    // lasPage, which the completion step still needs.
    if (pageId == currentPage || changing) return;
    changing = true;
    lasPage = currentPage;
    // The new page is switched on before the slide so that it is visible while it comes in.
    if (GameObject* page = Page(pageId)) page->SetActive(true);
    currentPage = pageId;
    if (pageId == 3) ShowPreview(true);

    const glm::vec3 target = PageLocation(pageId);
    // The tween's callbacks hold a Ref instead of a bare pointer and look it up on each call, so
    // they do nothing harmful to a holder that has since been destroyed.
    Ref<PanelHolder> self = this;
    GetGameObject()
        .GetEngine()
        .Tweens()
        .To(
            [self] {
                const PanelHolder* h = self.Get();
                return h != nullptr ? h->Position() : glm::vec3(0.0f);
            },
            [self](const glm::vec3& p) {
                if (PanelHolder* h = self.Get()) h->SetPosition(p);
            },
            target, kPageChangeTime, Ref<Object>(&GetGameObject()))
        .OnComplete([self] {
            PanelHolder* h = self.Get();
            if (h == nullptr) return;
            h->changing = false;
            // The page that was left is hidden only now, since it stays in view during the slide.
            if (GameObject* left = h->Page(h->lasPage)) left->SetActive(false);
            if (h->lasPage == 3 || h->lasPage == kHeroSelectionPage) h->ShowPreview(false);
        });
    // Drags measure from panelLocation, so it takes the final place at once rather than following
    // the tween.
    panelLocation = target;
    if (AudioSource* sound = swipeSoundAudioSource.Get()) sound->Play();
}

void PanelHolder::TrySwipe(bool left) {
    if (changing) return;
    const int target = left ? currentPage - 1 : currentPage + 1;
    // Swipes stop at both ends: from page 1 a left swipe would give 0, and with three pages a
    // right swipe from page 3 would give 4.
    if (target < 1 || target > totalPages) return;
    GoToPage(target);
    // GoToPage has already updated currentPage, so this unlights the buttons of the other pages
    // and spares the target's.
    UnActiveAnotherPages();
    if (MainMenuBotButton* b = Button(target)) b->SetActiveState();
}

void PanelHolder::GoChangeHeroPage() {
    const float h = static_cast<float>(Screen::Of(GetGameObject().GetEngine()).Height());
    // The strip moves by one screen height from the origin. PageLocation also starts from that
    // origin, so a later GoToPage undoes the vertical shift as well.
    MoveTo(basePanelLocation - glm::vec3(0.0f, h, 0.0f));
    if (BottomMenu* bar = GetGameObject().GetEngine().FindObjectOfType<BottomMenu>()) bar->HideMenu();
    currentPage = kHeroSelectionPage;
    // The hero selection dresses the preview, so it shows there as on the heroes page.
    ShowPreview(true);
}

void PanelHolder::UnActiveAnotherPages() {
    for (int page = 1; page <= static_cast<int>(bottomButtons.size()); ++page)
        if (page != currentPage)
            if (MainMenuBotButton* b = Button(page)) b->SetInactiveState();
}

void PanelHolder::UnActiveCurrentPage() {
    if (MainMenuBotButton* b = Button(currentPage)) b->SetInactiveState();
}

void PanelHolder::MoveTo(const glm::vec3& target) {
    Ref<PanelHolder> self = this;
    StartRoutine(SmoothMove::Run(Position(), target, easing, [self](glm::vec3 p) {
        if (PanelHolder* h = self.Get()) h->SetPosition(p);
    }));
    // The resting place is recorded when the routine starts, while the strip itself is still on
    // its way.
    panelLocation = target;
}

void PanelHolder::OnBeginDrag(const PointerEvent& /*event*/) {}

void PanelHolder::OnDrag(const PointerEvent& event) {
    // The offset is taken from the press point and not from the last event, so errors do not add
    // up. A finger going from x 500 to 400 puts the strip 100 pixels left of its resting place;
    // vertical movement is ignored.
    SetPosition(panelLocation - glm::vec3(event.pressPosition.x - event.position.x, 0.0f, 0.0f));
}

void PanelHolder::OnEndDrag(const PointerEvent& event) {
    const float w = static_cast<float>(Screen::Of(GetGameObject().GetEngine()).Width());
    // Positive means that the finger went left, towards the next page. From 500 to 200 on a width
    // of 1000 gives 0.3, which passes the default threshold of 0.2.
    const float f = (event.pressPosition.x - event.position.x) / w;
    glm::vec3 target = panelLocation;
    const int before = currentPage;
    if (std::abs(f) >= percentThreshold) {
        if (f > 0 && currentPage < totalPages) {
            ++currentPage;
            target = panelLocation - glm::vec3(w, 0.0f, 0.0f);
        } else if (f < 0 && currentPage >= 2) {
            --currentPage;
            target = panelLocation + glm::vec3(w, 0.0f, 0.0f);
        }
    }
    // The page dragged into view is shown and its button lit, as after a tap on the bar; otherwise a
    // page left earlier by a button would come in blank.
    if (currentPage != before) {
        if (GameObject* page = Page(currentPage)) page->SetActive(true);
        UnActiveAnotherPages();
        if (MainMenuBotButton* b = Button(currentPage)) b->SetActiveState();
    }
    // Also runs when the page did not change: the target is then the old resting place, so a short
    // drag or one past the end glides back.
    MoveTo(target);
}

void PanelHolder::Register(ComponentRegistry& registry) {
    if (registry.Contains("PanelHolder")) return;
    registry.Register<PanelHolder>("PanelHolder")
        .Field("percentThreshold", &PanelHolder::percentThreshold)
        .Field("easing", &PanelHolder::easing)
        .Field("totalPages", &PanelHolder::totalPages)
        .Field("currentPage", &PanelHolder::currentPage)
        .Field("panelObjs", &PanelHolder::panelObjs)
        .Field("switchCharCamera", &PanelHolder::switchCharCamera)
        .Field("switchCharModel", &PanelHolder::switchCharModel)
        .Field("bottomButtons", &PanelHolder::bottomButtons)
        .Operation("GoToPage", &PanelHolder::GoToPage)
        .Operation("TrySwipe", &PanelHolder::TrySwipe)
        .Operation("GoChangeHeroPage", &PanelHolder::GoChangeHeroPage)
        .Operation("UnActiveAnotherPages", &PanelHolder::UnActiveAnotherPages)
        .Operation("UnActiveCurrentPage", &PanelHolder::UnActiveCurrentPage);
}

}  // namespace bw
