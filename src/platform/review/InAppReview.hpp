#pragma once

#include <string>
#include <vector>

#include "engine/time/AsyncResult.hpp"

namespace bw {

// Stand-in for the platform's in-app review flow: a request for review information, then the flow
// launched with it. Both complete on the main thread (at once; an awaiting routine resumes on a
// later frame). The outcome of each step can be set to fail with an error code name, as the real
// flow can; every step is recorded.
class InAppReview {
public:
    struct ReviewInfo {
        int id = 0;
    };

    static InAppReview& Instance();

    AsyncResult<ReviewInfo> RequestReviewFlow();
    AsyncResult<bool> LaunchReviewFlow(const ReviewInfo& info);

    // Empty: the step succeeds; otherwise it fails with this error code name.
    void SetRequestError(std::string errorCode) { requestError_ = std::move(errorCode); }
    void SetLaunchError(std::string errorCode) { launchError_ = std::move(errorCode); }
    // "request" and "launch", in order.
    const std::vector<std::string>& Steps() const { return steps_; }
    void Reset();

private:
    std::string requestError_;
    std::string launchError_;
    std::vector<std::string> steps_;
    int nextId_ = 1;
};

}  // namespace bw
