#pragma once

#include <string>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/scene/TemplateRef.hpp"

namespace bw {

class CanvasHelper;
class ComponentRegistry;
class GameObject;

// The root of the main menu's canvas: what every page shares (messages, the premium offer and the
// popup that follows it, the banner, the delayed save, the flying coins, the quit question).
class MainMenuCanvas final : public Behaviour {
public:
    static constexpr const char* kAdsNotReadyMessage = "The ad isn\u2019t ready, please wait a little";
    static constexpr const char* kNoHelperError = "Canvas Helper Not Assigned!";

    // Survives the reload that follows taking premium in the menu: the next start shows the
    // premium-granted popup once.
    static bool needShowPremiumPurchased;

    TemplateRef blackBg;
    TemplateRef getPremiumPopup;
    TemplateRef premiumPurchasedPopup;
    // The question that Escape (Android's back) asks on the menu.
    TemplateRef quitQuestionPopup;
    // The settings screen the top bar's gear opens.
    TemplateRef settingsScreen;
    Ref<CanvasHelper> _canvasHelper;
    float saveTimer = 20;
    double nextSaveTime = 0;

    void Start() override;
    void Update() override;

    void PurchasePremium(const std::string& type);
    void SimpleMessage(const std::string& message);
    void MessageAdsNotReadyYet();
    // `black` may be null: a new dimmer is made.
    void OpenGetPremiumPopup(const std::string& source, GameObject* black);
    void GetCrystalsCoinsAnimation(const std::string& type, GameObject& goPlace);
    void UpdateAutoSaveTimer();
    // Opens the quit question, or closes it when it is open.
    void BackPressed();
    // Opens the settings screen over the menu (once at a time).
    void OpenSettings();

    static void Register(ComponentRegistry& registry);

private:
    Ref<GameObject> quitQuestion_;
    Ref<GameObject> settings_;
};

}  // namespace bw
