/*
 * Switches one quest card between its claimable, in-progress, locked and claimed looks. Each
 * setter writes almost every part of the card instead of only the differences, so the setters can
 * follow one another in any order. They share Pulse for the moving parts and UpdateCompleteSlider
 * for the progress display. Only the claimed look has an entry animation, whose tick sequence is
 * kept in sq so that it can be stopped.
 */
#include "game/menu/DailyRewardItem.hpp"

#include <algorithm>
#include <string>
#include <type_traits>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTweens.hpp"
#include "game/menu/QuestImageScaling.hpp"
#include "game/menu/UiShine.hpp"

namespace bw {

namespace {

// Accepts a GameObject or a component. For a component it switches the whole object that carries
// it, and an unset reference is skipped, which is what makes the optional parts optional.
template <class T>
void Show(const Ref<T>& ref, bool shown) {
    if (T* c = ref.Get()) {
        if constexpr (std::is_same_v<T, GameObject>)
            c->SetActive(shown);
        else
            c->GetGameObject().SetActive(shown);
    }
}

}  // namespace

void DailyRewardItem::OnDestroy() {
    // Stops the tick's pop if the card goes away while it is playing.
    sq.Kill();
}

void DailyRewardItem::Pulse(bool on) {
    for (const Ref<QuestImageScaling>& ref : images) {
        QuestImageScaling* image = ref.Get();
        if (image == nullptr) continue;
        if (on) {
            image->Enable();
        } else {
            image->Disable();
            // Puts the image back to normal size, whatever scale it had when the scaling was
            // stopped.
            image->GetTransform().SetLocalScale({1, 1, 1});
        }
    }
    if (UiShine* s = shine.Get()) {
        if (on)
            s->Play();
        else
            s->Stop();
    }
}

void DailyRewardItem::ShowProgress(bool shown) {
    Show(progressSlider, shown);
    Show(progressText, shown);
}

void DailyRewardItem::SetActive(int progressMax, int progressCurrent) {
    Pulse(true);
    Show(plateQuestOrFree, false);
    Show(plateGetIt, true);
    // A claimable card can still show its progress; a progressMax of 0 leaves the bar and text
    // untouched.
    UpdateCompleteSlider(progressMax, progressCurrent);
    Show(imageCompleted, false);
    Show(iconCompleted, false);
    Show(imageBlackDisabled, false);
    Show(iconAttention, true);
}

void DailyRewardItem::SetInProgress(int progressMax, int progressCurrent) {
    Pulse(false);
    Show(plateQuestOrFree, true);
    Show(plateGetIt, false);
    UpdateCompleteSlider(progressMax, progressCurrent);
    Show(imageCompleted, false);
    Show(iconCompleted, false);
    Show(imageBlackDisabled, false);
    Show(iconAttention, false);
}

void DailyRewardItem::SetDisabled() {
    Pulse(false);
    Show(plateQuestOrFree, true);
    Show(plateGetIt, false);
    // UpdateCompleteSlider shows both parts again once the card gets a progressMax above 0.
    ShowProgress(false);
    Show(imageCompleted, false);
    // The tick keeps whatever it showed.
    Show(imageBlackDisabled, true);
    Show(iconAttention, false);
}

void DailyRewardItem::SetCompleted(bool withAnimation) {
    Pulse(false);
    Show(plateQuestOrFree, false);
    Show(plateGetIt, false);
    ShowProgress(false);
    Show(imageCompleted, true);
    Show(iconCompleted, true);
    Show(imageBlackDisabled, false);
    Show(iconAttention, false);
    // Without animation the overlay and tick are only switched on, and their colour and scale stay
    // as they were.
    if (!withAnimation) return;
    TweenManager& tweens = GetGameObject().GetEngine().Tweens();
    if (Image* overlay = imageCompleted.Get()) {
        // Made transparent first so the fade has a visible range to cover; the overlay's object is
        // already active by now.
        overlay->color = Color{1, 1, 1, 0};
        UiTweens::Fade(tweens, *overlay, 1.0f, kCompletedFade);
    }
    if (Image* tick = iconCompleted.Get()) {
        Transform& t = tick->GetTransform();
        t.SetLocalScale({0.01f, 0.01f, 0.01f});
        // Ends an earlier pop before a new one starts, so that two sequences don't drive the same
        // scale.
        sq.Kill();
        sq = tweens.CreateSequence(Ref<Object>(&tick->GetGameObject()));
        // The tick grows from 0.01 to 1.1 in 0.3 seconds and settles at 1 in another 0.15.
        sq.Append(TransformTweens::ScaleUniform(tweens, t, kPopScale, kPopUp))
            .Append(TransformTweens::ScaleUniform(tweens, t, 1.0f, kPopBack));
    }
}

void DailyRewardItem::UpdateCompleteSlider(int progressMax, int progressCurrent) {
    // The casts avoid integer division, which would give 0 for any unfinished quest. With a
    // maximum of 12, a count of 3 gives 0.25, 0 is raised to 0.1 and 15 is cut to 1.
    const float fraction =
        progressMax <= 0 ? 0.0f
                         : std::clamp(static_cast<float>(progressCurrent) / static_cast<float>(progressMax),
                                      kMinFraction, 1.0f);
    if (progressMax <= 0) return;  // the bar and text keep whatever they showed
    Show(progressSlider, true);
    if (Text* text = progressText.Get()) {
        text->GetGameObject().SetActive(true);
        // Prints the raw counts, so the text can read 0/12 while the bar shows a tenth.
        text->SetText(std::to_string(progressCurrent) + "/" + std::to_string(progressMax));
        if (Slider* slider = progressSlider.Get()) slider->SetValue(fraction);
    }
}

void DailyRewardItem::Register(ComponentRegistry& registry) {
    // Makes a repeated call harmless: the type is registered once.
    if (registry.Contains("DailyRewardItem")) return;
    registry.Register<DailyRewardItem>("DailyRewardItem")
        .Field("title", &DailyRewardItem::title)
        .Field("images", &DailyRewardItem::images)
        .Field("plateQuestOrFree", &DailyRewardItem::plateQuestOrFree)
        .Field("plateGetIt", &DailyRewardItem::plateGetIt)
        .Field("progressSlider", &DailyRewardItem::progressSlider)
        .Field("progressText", &DailyRewardItem::progressText)
        .Field("imageCompleted", &DailyRewardItem::imageCompleted)
        .Field("iconCompleted", &DailyRewardItem::iconCompleted)
        .Field("imageBlackDisabled", &DailyRewardItem::imageBlackDisabled)
        .Field("iconAttention", &DailyRewardItem::iconAttention)
        .Field("shine", &DailyRewardItem::shine)
        .Operation("SetDisabled", &DailyRewardItem::SetDisabled)
        .Operation("SetCompleted", &DailyRewardItem::SetCompleted);
}

}  // namespace bw
