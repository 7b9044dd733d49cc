#pragma once

#include <string>

namespace bw {

// The rewarded-video callbacks of the ad network, all delivered on the main thread.
class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void onRewardedVideoLoaded(bool /*isPrecache*/) {}
    virtual void onRewardedVideoFailedToLoad() {}
    virtual void onRewardedVideoShowFailed() {}
    virtual void onRewardedVideoShown() {}
    virtual void onRewardedVideoClicked() {}
    virtual void onRewardedVideoExpired() {}
    virtual void onRewardedVideoFinished(double /*amount*/, const std::string& /*name*/) {}
    // `finished`: the video was watched to its end.
    virtual void onRewardedVideoClosed(bool finished) = 0;
};

}  // namespace bw
