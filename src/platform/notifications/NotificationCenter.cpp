/*
 * Keeps the current channels by id beside a full history of registrations. Registering A, B, then
 * A again leaves two channels, three recorded entries and sequence numbers 1 to 3.
 */
#include "platform/notifications/NotificationCenter.hpp"

#include <algorithm>

namespace bw {

NotificationCenter& NotificationCenter::Instance() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::RegisterChannel(const NotificationChannel& channel) {
    const auto same = std::find_if(channels_.begin(), channels_.end(),
                                   [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (same != channels_.end()) {
        *same = channel;
    } else {
        channels_.push_back(channel);
    }
    recorded_.push_back(channel);
    nlohmann::ordered_json line;
    line["seq"] = nextSequence_++;
    line["call"] = "RegisterChannel";
    line["channel"] = channel.ToJson();
    file_.Append(line);
    ChannelRegistered.Raise(channel);
}

// The pointer refers into channels_, so registering a new id or calling Reset can invalidate it;
// don't keep it across those calls.
const NotificationChannel* NotificationCenter::Channel(std::string_view id) const {
    const auto found = std::find_if(channels_.begin(), channels_.end(),
                                    [&](const NotificationChannel& c) { return c.id == id; });
    return found != channels_.end() ? &*found : nullptr;
}

void NotificationCenter::Reset() {
    channels_.clear();
    recorded_.clear();
    // Numbering restarts, so the next registration is written with seq 1 again.
    nextSequence_ = 1;
}

}  // namespace bw
