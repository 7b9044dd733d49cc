#pragma once

#include <optional>
#include <string>

#include "engine/object/Ref.hpp"
#include "engine/scene/TemplateRef.hpp"
#include "game/level/PopUpClass.hpp"

namespace bw {

class Button;
class ComponentRegistry;
class GameObject;
class Image;
class MainCanvas;
class SceneDirector;
class Text;

// The revive offer after a fight while a revive is left: a rewarded video (or nothing, with premium)
// revives the thief; declining, or a 10 s countdown, hands over to the results as a loss.
//
// Once the revive button has revived the thief ahead of the video, the attempt goes on whatever the
// video does: the countdown no longer ends it, and the popup closes when the video closes (finished
// or not) or cannot be shown. Only a finished video counts as watched.
class PopupYouDied final : public PopUpClass {
public:
    static constexpr const char* kRevive = "revive";
    static constexpr const char* kAdsNotReady = "Ads Not Ready Yet";
    static constexpr double kRingSeconds = 10.0;

    Ref<MainCanvas> mainCanvas;
    Ref<SceneDirector> sceneDirector;
    Ref<Image> imageToFill;
    Ref<Button> noButton;
    Ref<Button> yesAdsButton;
    Ref<Button> getPremButton;
    Ref<GameObject> iconAds;
    Ref<Text> secondsToEndText;
    double startTime = 0;
    int lastSecond = 0;
    bool timerIsSkipped = false;
    TemplateRef popUpGetPremPrefab;
    TemplateRef premActivatedPrefab;
    std::optional<std::string> nowShowindAds;
    bool resAdsBtnPushed = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ResurrectAdsClick();
    void NoResurrect();
    void GetPremiumPopup();
    void AdsResurrect();
    void HidePremWidgets();
    void PremPurchased();
    void RewardedClosedAct(bool finished, const std::string& type);

    static void Register(ComponentRegistry& registry);

protected:
    void OnOpenAnimationComplete() override;

private:
    bool subscribedAds_ = false;
    bool countdownStarted_ = false;
    bool revivedBeforeVideo_ = false;
};

}  // namespace bw
