/*
 * Checks that each Notificator registers the notification channel when it is created, while only
 * the first one stays. Two are created one after the other in the same engine, and the shared
 * NotificationCenter then shows what was registered.
 */
#include "game/services/Notificator.hpp"

#include <gtest/gtest.h>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "platform/notifications/NotificationCenter.hpp"

namespace bw {
namespace {

TEST(NotificatorTest, EveryCreatedOneRegistersTheChannelAndOnlyTheFirstStays) {
    // The centre is shared by the whole process, so it is emptied here and again at the end to
    // keep the count of two exact.
    NotificationCenter::Instance().Reset();
    Engine engine;
    engine.BeginConstruction();
    GameObject& first = engine.CreateGameObject("Notificator");
    Notificator& kept = first.AddComponent<Notificator>();
    engine.EndConstruction();
    engine.BeginConstruction();
    engine.CreateGameObject("Notificator (boot loaded again)").AddComponent<Notificator>();
    engine.EndConstruction();
    // The second one is removed at the end of the frame; counted earlier, it could still be found.
    engine.FinishFrame();

    EXPECT_EQ(Notificator::Instance(), &kept);
    EXPECT_EQ(engine.FindObjectsOfType<Notificator>().size(), 1u);
    const auto& recorded = NotificationCenter::Instance().Recorded();
    ASSERT_EQ(recorded.size(), 2u) << "the one on its way out still registers";
    const NotificationChannel* channel = NotificationCenter::Instance().Channel("brindlewick");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->ToJson().dump(),
              R"({"id":"brindlewick","name":"Brindlewick","description":"Brindlewick Game Notifications",)"
              R"("importance":"high","canShowBadge":false,"enableLights":false,"enableVibration":false,)"
              R"("canBypassDnd":false,"lockScreenVisibility":0,"vibrationPattern":[]})");
    NotificationCenter::Instance().Reset();
}

}  // namespace
}  // namespace bw
