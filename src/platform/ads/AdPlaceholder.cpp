/*
 * Builds the full-screen ad out of engine objects and runs it to its end. Create assembles the
 * canvas, saves the clock's time scale and sets it to 0; Update then counts unscaled time. The
 * close button, the automatic close and the end of the countdown all go through Close, which
 * destroys the objects and hands the saved scale back to the network.
 */
#include "platform/ads/AdPlaceholder.hpp"

#include <cmath>
#include <string>

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "platform/ads/AdNetwork.hpp"

namespace bw {
namespace {

constexpr int kSortingOrder = 32000;  // above every canvas of the game

RectTransform& Place(GameObject& o, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

Text& AddText(GameObject& o, std::string text, int size) {
    auto& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.alignment = Text::Alignment::MiddleCenter;
    t.outline = true;
    return t;
}

std::string CountdownText(double remaining) {
    // Rounds up, so 4.2 seconds left shows "5" and the count reaches "4" at 4.0. The small
    // subtraction absorbs rounding error: 4.0000000001 still shows "4", not "5".
    return std::to_string(static_cast<int>(std::ceil(remaining - 1e-9)));
}

}  // namespace

AdPlaceholder& AdPlaceholder::Create(Engine& engine, AdNetwork& network, AdType type, AdOutcome outcome) {
    GameObject& root = engine.CreateGameObject("AdPlaceholder");
    // Only Close gives the time scale back, so the ad must outlast a scene change; otherwise the
    // game would stay paused.
    engine.DontDestroyOnLoad(root);
    root.AddComponent<RectTransform>();
    root.AddComponent<CanvasScaler>();
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    auto& backdrop = root.AddComponent<Image>();
    backdrop.color = Color(0.05f, 0.05f, 0.08f, 0.97f);

    GameObject& title = engine.CreateGameObject("Title", &root.GetTransform());
    Place(title, {0.5f, 0.5f}, {0, 260}, {1000, 160});
    AddText(title, type == AdType::Rewarded ? "Rewarded video" : "Advertisement", 80);

    GameObject& icon = engine.CreateGameObject("Icon", &root.GetTransform());
    Place(icon, {0.5f, 0.5f}, {0, -20}, {260, 260});
    icon.AddComponent<Image>().sprite = "ad_video";

    GameObject& count = engine.CreateGameObject("Countdown", &root.GetTransform());
    Place(count, {0.5f, 0.5f}, {0, -300}, {400, 200});
    Text& countText = AddText(count, CountdownText(AdNetwork::kAdSeconds), 120);

    GameObject& close = engine.CreateGameObject("Close", &root.GetTransform());
    Place(close, {1.0f, 1.0f}, {-110, -110}, {140, 140});
    close.AddComponent<Image>().sprite = "close";
    Button& button = close.AddComponent<Button>();

    AdPlaceholder& ad = root.AddComponent<AdPlaceholder>();
    ad.network_ = &network;
    ad.type_ = type;
    ad.outcome_ = outcome;
    ad.remaining_ = AdNetwork::kAdSeconds;
    ad.countdown_ = &countText;
    ad.closeButton_ = &button;
    // The handler looks the ad up when clicked instead of holding a plain pointer, so a click that
    // comes after the ad has gone does nothing.
    Ref<AdPlaceholder> self = &ad;
    // The close control ends the ad early: not watched to the end.
    button.onClick.Add([self] {
        if (AdPlaceholder* p = self.Get()) p->Close(false);
    });
    Clock& clock = engine.GetClock();
    // Read before the pause below, so a game running at 0.5 gets 0.5 back, not 0.
    ad.previousTimeScale_ = clock.TimeScale();
    clock.SetTimeScale(0);
    return ad;
}

Button* AdPlaceholder::CloseButton() const {
    return closeButton_.Get();
}

void AdPlaceholder::Update() {
    if (closed_) return;
    const double dt = GetGameObject().GetEngine().GetClock().UnscaledDeltaTime();
    elapsed_ += dt;
    remaining_ -= dt;
    // Tested before the end of the countdown: with outcome Close, even a single 6-second frame
    // counts as closed early, not as finished.
    if (outcome_ == AdOutcome::Close && elapsed_ >= AdNetwork::kAutoCloseAfter - 1e-9) {
        Close(false);
        return;
    }
    if (remaining_ <= 1e-9) {
        Close(true);
        return;
    }
    if (Text* t = countdown_.Get()) t->SetText(CountdownText(remaining_));
}

void AdPlaceholder::Close(bool finished) {
    if (closed_) return;
    // Set before the network is told, because its callbacks may reach Close again; the ad is then
    // reported once, and Update stops counting.
    closed_ = true;
    GetGameObject().GetEngine().Destroy(GetGameObject());
    // Members are still read here, so this relies on Destroy not freeing the object at once.
    network_->OnPlaceholderClosed(type_, finished, previousTimeScale_);
}

}  // namespace bw
