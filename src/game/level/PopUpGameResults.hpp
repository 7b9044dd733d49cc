/*
 * Declares the results popup's widgets, inputs and button actions. Widgets and templates are
 * filled from stored data by name, while the director assigns `sceneDirector`, `mainCanvas` and
 * the result numbers in code. `Start` reads those numbers once, so a change made after it has run
 * does not reach the texts or stars.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/object/Ref.hpp"
#include "engine/scene/TemplateRef.hpp"
#include "engine/tween/Sequence.hpp"
#include "game/level/PopUpClass.hpp"

namespace bw {

class AudioSource;
class Button;
class ComponentRegistry;
class GameObject;
class MainCanvas;
class SceneDirector;
class Text;

// The popup that ends every level attempt, won or lost: stars, coins and alarms, the offer to
// double the coins, then the ways out. The director sets its numbers right after copying it.
class PopUpGameResults final : public PopUpClass {
public:
    static constexpr const char* kIncreaseCoins = "increase-coins";
    static constexpr const char* kSkipLevel = "skip-lvl";
    static constexpr const char* kAdsNotReady = "Ads Not Ready Yet";

    // In order of award: the first entry is the star for a rating of 1. At most three are played.
    std::vector<Ref<GameObject>> stars;
    std::vector<Ref<GameObject>> grayStars;
    Ref<GameObject> loseSmile;
    Ref<SceneDirector> sceneDirector;
    int coinsCollected = 0;
    int maxLvlCoins = 0;
    int alarmsAffected = 0;
    // Chooses the texts and stars in `Start` and later which pair of exit buttons appears.
    bool levelCompleted = false;
    Ref<Text> levelCompletedText;
    Ref<Text> levelLoseText;
    Ref<Text> doYouWant2x;
    Ref<Text> extraCoinsAdded;
    Ref<Text> coinsText;
    Ref<Text> alarmsText;
    Ref<Button> get2xCoinsBtn;
    Ref<Button> no2xCoinsBtn;
    Ref<Button> skipLevelBtn;
    Ref<Button> restartLevelBtn;
    Ref<Button> nextLevelBtn;
    Ref<Button> backToMenuBtn;
    Ref<Button> getPremiumBtn;
    // Expected to be 1 to 3, as the director's rating gives; read only for a won level.
    int starsRating = 0;
    Sequence starsSequence;
    TemplateRef popUpGetPremPrefab;
    TemplateRef popUpGetPremBlackPrefab;
    TemplateRef premActivatedPrefab;
    std::vector<Ref<GameObject>> adsIconToHideWithPrem;
    Ref<MainCanvas> mainCanvas;
    // The reward the player is waiting for, `kIncreaseCoins` or `kSkipLevel`; empty when no video
    // of this popup is pending.
    std::optional<std::string> nowShowindAds;
    Ref<AudioSource> starSound;

    void Start() override;
    void OnDestroy() override;

    void GetXCoinsClick();
    void DontMultipleCoins();
    void NextLevel();
    void RestartLevel();
    void BackToMenu();
    void SkipLevel();
    void GetPremiumPopup();
    void GetMultipleCoins(int mult);
    void HideAdsIcons();
    void PremPurchased();
    void RewardedClosedAct(bool finished, const std::string& type);

    static void Register(ComponentRegistry& registry);

protected:
    void OnOpenAnimationComplete() override {}

private:
    void AppendStar(GameObject& star, double wait);
    bool subscribedAds_ = false;
};

}  // namespace bw
