#pragma once

#include <string>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class GameObject;

// The boot scene's script: prepares the player's progress, asks for advertising consent at the very
// first start (stored through SafePrefs), starts the ad network with the answer and leaves for the
// main menu, or straight into the campaign for a player who has never completed a level.
class InitScript final : public Behaviour {
public:
    // SafePrefs keys: the question was answered (1); consent to personalised ads (1) or not (0).
    static constexpr const char* kAnsweredKey = "result_gdpr";
    static constexpr const char* kConsentKey = "result_gdpr_sdk";
    static constexpr const char* kMainMenuScene = "Scenes/MainMenu";

    // Scene: the consent dialog (yes, no, privacy policy, terms) and its dimming background.
    Ref<GameObject> consentPopup;
    Ref<GameObject> consentPopupBlack;

    void Awake() override;
    void Start() override;

    void onYesClick();
    void onNoClick();
    void onPLClick();
    void onTermsClick();
    void afterContestClick();
    void LoadMainMenu();

    static std::string PrivacyPolicyUrl();
    static std::string TermsUrl();

    // Boot steps 1 to 3, shared with runs that start in another scene: the owned-characters list
    // (once per process), the mode line, the stored progress (and the debug coins).
    static void PrepareProgress();
    // Whether the consent question was answered before, and with what.
    static bool ConsentAnswered();
    static bool StoredConsent();

    static void Register(ComponentRegistry& registry);

private:
    void Answer(bool consent);
    void ShowConsent(bool shown);
};

}  // namespace bw
