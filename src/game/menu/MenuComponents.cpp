/*
 * Adds the menu's behaviour types to a component registry and connects the premium offer to the
 * menu. Each class describes its own fields and operations in its static Register function, and
 * this code only calls them one after another. The last step sets a function pointer or callable
 * on GetPremPopup, which lets the offer, kept in the level code, reach the menu's root without
 * naming its type.
 */
#include "game/menu/MenuComponents.hpp"

#include "engine/object/Engine.hpp"
#include "game/level/GetPremPopup.hpp"
#include "game/menu/AttentionIcon.hpp"
#include "game/menu/BattleChapterImage.hpp"
#include "game/menu/BattleLevelLabel.hpp"
#include "game/menu/BattlePanel.hpp"
#include "game/menu/BottomMenu.hpp"
#include "game/menu/ButtonInfo.hpp"
#include "game/menu/ChangeHero.hpp"
#include "game/menu/CharacterItem.hpp"
#include "game/menu/CrystalDropAnim.hpp"
#include "game/menu/DailyRewardItem.hpp"
#include "game/menu/DebugLvlBtn.hpp"
#include "game/menu/MainMenuBotButton.hpp"
#include "game/menu/MainMenuCanvas.hpp"
#include "game/menu/MenuTabletFix.hpp"
#include "game/menu/MenuTabletFixParent.hpp"
#include "game/menu/PanelHolder.hpp"
#include "game/menu/PanelLR.hpp"
#include "game/menu/PopUpDailyRewards.hpp"
#include "game/menu/QuestImageScaling.hpp"
#include "game/menu/QuitGamePopup.hpp"
#include "game/menu/RestorePurchasesButton.hpp"
#include "game/menu/ShopBuyCoins.hpp"
#include "game/menu/ShopPanel.hpp"
#include "game/menu/ShopPopupBlack.hpp"
#include "game/menu/StoreOfferButton.hpp"
#include "game/menu/TopStats.hpp"
#include "game/menu/UiShine.hpp"
#include "game/menu/UiSounds.hpp"

namespace bw {

// Registrations such as those of MainMenuCanvas, PanelHolder and DebugLvlBtn return early when
// their name is already known, so a repeated call with the same registry leaves them as they are.
// A behaviour added to the menu gets its fields and operations into the registry through a line
// here.
void RegisterMenuComponents(ComponentRegistry& registry) {
    MainMenuCanvas::Register(registry);
    TopStats::Register(registry);
    CrystalDropAnim::Register(registry);
    ShopPopupBlack::Register(registry);
    ButtonInfo::Register(registry);
    MenuTabletFixParent::Register(registry);
    MenuTabletFix::Register(registry);
    UiSounds::Register(registry);
    PanelHolder::Register(registry);
    PanelLR::Register(registry);
    BottomMenu::Register(registry);
    MainMenuBotButton::Register(registry);
    BattlePanel::Register(registry);
    AttentionIcon::Register(registry);
    BattleChapterImage::Register(registry);
    BattleLevelLabel::Register(registry);
    DebugLvlBtn::Register(registry);
    ShopPanel::Register(registry);
    ShopBuyCoins::Register(registry);
    StoreOfferButton::Register(registry);
    RestorePurchasesButton::Register(registry);
    QuitGamePopup::Register(registry);
    ChangeHero::Register(registry);
    CharacterItem::Register(registry);
    PopUpDailyRewards::Register(registry);
    DailyRewardItem::Register(registry);
    QuestImageScaling::Register(registry);
    UiShine::Register(registry);
    // The lambda captures nothing and searches when it is called, so after the menu scene has been
    // reloaded it finds the new canvas rather than holding on to the old one. The result is handed
    // back as a plain Behaviour pointer, and it can be null when no menu is loaded.
    GetPremPopup::findMenuRoot = [](Engine& engine) -> Behaviour* {
        return engine.FindObjectOfType<MainMenuCanvas>();
    };
}

}  // namespace bw
