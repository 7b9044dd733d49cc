/*
 * Claims a static slot for the first live object and hands the platform the channel the game's
 * notifications use. Awake takes the slot, or asks for this object's destruction when another one
 * holds it; both paths then go on to build, register and trace the channel. OnDestroy empties the
 * slot again, so a later object can claim it.
 */
#include "game/services/Notificator.hpp"

#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "platform/notifications/NotificationCenter.hpp"

namespace bw {

Ref<Notificator> Notificator::instance_;

NotificationChannel Notificator::GameChannel() {
    NotificationChannel channel;
    channel.id = "brindlewick";
    channel.name = "Brindlewick";
    channel.description = "Brindlewick Game Notifications";
    channel.importance = NotificationChannel::Importance::High;
    channel.canShowBadge = false;
    channel.enableLights = false;
    channel.enableVibration = false;
    channel.canBypassDnd = false;
    channel.lockScreenVisibility = 0;
    channel.vibrationPattern.clear();
    return channel;
}

void Notificator::Awake() {
    Engine& engine = GetGameObject().GetEngine();
    if (instance_.Get() == nullptr) {
        instance_ = this;
        engine.DontDestroyOnLoad(GetGameObject());
    } else if (instance_.Get() != this) {
        engine.Destroy(GetGameObject());
    }
    const NotificationChannel channel = GameChannel();
    NotificationCenter::Instance().RegisterChannel(channel);
    TraceHook::Emit("notification_channel", channel.ToJson());
}

void Notificator::OnDestroy() {
    // A duplicate being destroyed fails this test, so its end leaves the reference to the live
    // instance in place.
    if (instance_.Get() == this) instance_.Reset();
}

void Notificator::Register(ComponentRegistry& registry) {
    if (registry.Contains("Notificator")) return;
    registry.Register<Notificator>("Notificator");
}

}  // namespace bw
