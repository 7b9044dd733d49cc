#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/events/Event.hpp"
#include "platform/JsonLinesFile.hpp"
#include "platform/notifications/NotificationChannel.hpp"

namespace bw {

// Stand-in for the platform's local notifications: channels are registered by id (registering an
// id again replaces its settings, as the real manager does) and every registration is kept in
// Recorded(), raised on ChannelRegistered and appended to the service record when a path is set:
//   {"seq":1,"call":"RegisterChannel","channel":{"id":"...","name":"...",...}}
// The desktop shows no notifications. Main thread only.
class NotificationCenter {
public:
    static NotificationCenter& Instance();

    void SetLogPath(std::filesystem::path path) { file_.SetPath(std::move(path)); }
    std::filesystem::path LogPath() const { return file_.Path(); }

    void RegisterChannel(const NotificationChannel& channel);
    // The channel registered under `id`, or null.
    const NotificationChannel* Channel(std::string_view id) const;

    // Every registration, repeats included, in order.
    const std::vector<NotificationChannel>& Recorded() const { return recorded_; }
    Event<const NotificationChannel&> ChannelRegistered;

    // Forgets channels and registrations (not the log path); for tests.
    void Reset();

private:
    JsonLinesFile file_;
    std::vector<NotificationChannel> channels_;
    std::vector<NotificationChannel> recorded_;
    std::uint64_t nextSequence_ = 1;
};

}  // namespace bw
