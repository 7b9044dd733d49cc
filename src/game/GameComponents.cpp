/*
 * Fills the component registry with the game's types by calling the group functions for actors,
 * pickups and gates, level popups, guards and menus, and the Register of single classes in
 * between. It holds no state of its own; everything goes into the registry passed in. A type that
 * none of these calls reaches stays unknown to that registry, so a new component needs a line here
 * or in one of the groups.
 */
#include "game/GameComponents.hpp"

#include "game/actors/ActorComponents.hpp"
#include "game/actors/PickupAndGateComponents.hpp"
#include "game/audio/MusicDirector.hpp"
#include "game/guards/CameraPoint.hpp"
#include "game/guards/EnemyControl.hpp"
#include "game/guards/GuardComponents.hpp"
#include "game/guards/LaserStand.hpp"
#include "game/items/ItemDatabase.hpp"
#include "game/level/FightCloud.hpp"
#include "game/level/LevelPopupComponents.hpp"
#include "game/level/MainCanvas.hpp"
#include "game/level/PopUpGameResults.hpp"
#include "game/level/PopupYouDied.hpp"
#include "game/level/SceneDirector.hpp"
#include "game/menu/MenuComponents.hpp"
#include "game/services/AdsStatic.hpp"
#include "game/services/AnalyticsController.hpp"
#include "game/services/InitScript.hpp"
#include "game/services/Notificator.hpp"
#include "game/services/SocialManager.hpp"

namespace bw {

void RegisterGameComponents(ComponentRegistry& registry) {
    RegisterActorComponents(registry);
    RegisterPickupAndGateComponents(registry);
    EnemyControl::Register(registry);
    CameraPoint::Register(registry);
    // RegisterActorComponents has already registered this type, so the second call relies on
    // Register accepting a name that is present.
    LaserStand::Register(registry);
    ItemDatabase::Register(registry);
    RegisterLevelPopupComponents(registry);
    MainCanvas::Register(registry);
    FightCloud::Register(registry);
    PopUpGameResults::Register(registry);
    PopupYouDied::Register(registry);
    SceneDirector::Register(registry);
    AdsStatic::Register(registry);
    AnalyticsController::Register(registry);
    SocialManager::Register(registry);
    Notificator::Register(registry);
    InitScript::Register(registry);
    RegisterGuardComponents(registry);
    RegisterMenuComponents(registry);
    MusicDirector::Register(registry);
}

}  // namespace bw
