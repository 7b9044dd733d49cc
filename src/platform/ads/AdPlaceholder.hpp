#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "platform/ads/AdType.hpp"

namespace bw {

class AdNetwork;
class Button;
class Engine;
class Text;

// The full-screen stand-in of an interstitial or a rewarded video: a canvas above everything with a
// dark backdrop, a title, a countdown in whole seconds and a close control. It counts real
// (unscaled) time, since the game is paused while it shows.
class AdPlaceholder final : public Behaviour {
public:
    // Builds the placeholder among the persistent objects of `engine` and pauses the game.
    static AdPlaceholder& Create(Engine& engine, AdNetwork& network, AdType type, AdOutcome outcome);

    AdType Type() const { return type_; }
    double Remaining() const { return remaining_; }
    Button* CloseButton() const;

    // Ends the ad now; `finished` when it was watched to its end. Later calls do nothing.
    void Close(bool finished);

    void Update() override;

private:
    AdNetwork* network_ = nullptr;
    AdType type_ = AdType::Interstitial;
    AdOutcome outcome_ = AdOutcome::Interactive;
    double remaining_ = 0;
    double elapsed_ = 0;
    double previousTimeScale_ = 1;
    bool closed_ = false;
    Ref<Text> countdown_;
    Ref<Button> closeButton_;
};

}  // namespace bw
