/*
 * Plays both steps of a review flow at once: each step notes itself in steps_, then completes or
 * fails its result according to the error text set for it.
 */
#include "platform/review/InAppReview.hpp"

namespace bw {

InAppReview& InAppReview::Instance() {
    static InAppReview review;
    return review;
}

AsyncResult<InAppReview::ReviewInfo> InAppReview::RequestReviewFlow() {
    steps_.push_back("request");
    AsyncResult<ReviewInfo> result;
    if (requestError_.empty()) {
        result.Complete(ReviewInfo{nextId_++});
    } else {
        result.Fail(requestError_);
    }
    return result;
}

AsyncResult<bool> InAppReview::LaunchReviewFlow(const ReviewInfo& /*info*/) {
    steps_.push_back("launch");
    AsyncResult<bool> result;
    if (launchError_.empty()) {
        result.Complete(true);
    } else {
        result.Fail(launchError_);
    }
    return result;
}

// nextId_ is not set back, so a request after a reset still gets an id not handed out before.
void InAppReview::Reset() {
    requestError_.clear();
    launchError_.clear();
    steps_.clear();
}

}  // namespace bw
