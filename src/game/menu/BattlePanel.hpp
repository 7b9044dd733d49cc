#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/scene/TemplateRef.hpp"

namespace bw {

class ComponentRegistry;
class GameObject;
class MainMenuCanvas;
class Text;

// The battle page: play, premium, the daily quests button with its attention mark, and in debug
// mode a chooser of every level.
class BattlePanel final : public Behaviour {
public:
    static constexpr const char* kPremiumSource = "main_menu_battle_screen";

    Ref<MainMenuCanvas> mainMenuCanvas;
    Ref<GameObject> mainCanvas;
    TemplateRef blackBg;
    TemplateRef premiumActivatedInfoPopup;
    TemplateRef dailyRewardsPopup;
    Ref<GameObject> activatePremiumButtonText;
    Ref<GameObject> activePremiumText;
    Ref<Text> activePremiumUntilDateText;
    Ref<GameObject> bottomMenuBattleAttentionIcon;
    Ref<GameObject> dailyRewardsAttentionIcon;
    Ref<GameObject> ChooseDebugLevelPanel;
    TemplateRef ChooseDebugLevelBtnPrefab;

    void Start() override;

    void PlayGame();
    void PlayDebugLevel(int id);
    void PremiumPopup();
    void PremiumActivatedInfoPopup();
    void DailyRewardsPopup();
    void PremiumButtonSetUi();
    void UpdateBottomAttentionIcon();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
