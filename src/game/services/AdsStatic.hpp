#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;

// The single advertising service of the process: the top banner and the interstitial deadline.
// Until the ad network is connected, no advertisement is ever ready: a banner request is recorded as
// showing and an interstitial request reports that nothing was shown.
class AdsStatic final : public Behaviour {
public:
    static AdsStatic* Instance() { return instance_.Get(); }

    bool showingBanner = false;
    // Game time before which no level-start interstitial is shown; starts at 0.
    double nextInterstitial = 0;

    void Awake() override;
    void OnDestroy() override;

    void ShowTopBanner();
    // Whether an interstitial was shown.
    bool ShowInterstitial();

    static void Register(ComponentRegistry& registry);

private:
    static Ref<AdsStatic> instance_;
};

}  // namespace bw
