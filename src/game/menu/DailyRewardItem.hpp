#pragma once

#include <vector>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/tween/Sequence.hpp"

namespace bw {

class ComponentRegistry;
class GameObject;
class Image;
class QuestImageScaling;
class Slider;
class Text;
class UiShine;

// One card of the daily quests popup: a quest or a chest of the chain, shown as claimable (active),
// in progress, locked (disabled) or claimed (completed).
class DailyRewardItem final : public Behaviour {
public:
    static constexpr double kCompletedFade = 0.3;
    static constexpr float kPopScale = 1.1f;
    static constexpr double kPopUp = 0.3;
    static constexpr double kPopBack = 0.15;
    // The progress bar never looks empty: a started quest shows at least this much.
    static constexpr float kMinFraction = 0.1f;

    Ref<Text> title;
    std::vector<Ref<QuestImageScaling>> images;
    Ref<GameObject> plateQuestOrFree;
    Ref<GameObject> plateGetIt;
    Ref<Slider> progressSlider;  // optional
    Ref<Text> progressText;      // optional
    Ref<Image> imageCompleted;
    Ref<Image> iconCompleted;
    Ref<Image> imageBlackDisabled;
    Ref<Image> iconAttention;
    // The card's shine, playing while it can be claimed.
    Ref<UiShine> shine;
    Sequence sq;

    void OnDestroy() override;

    void SetActive(int progressMax, int progressCurrent);
    void SetInProgress(int progressMax, int progressCurrent);
    void SetDisabled();
    void SetCompleted(bool withAnimation);

    static void Register(ComponentRegistry& registry);

private:
    void UpdateCompleteSlider(int progressMax, int progressCurrent);
    void Pulse(bool on);
    void ShowProgress(bool shown);
};

}  // namespace bw
