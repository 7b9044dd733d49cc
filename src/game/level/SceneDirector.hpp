#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/scene/TemplateRef.hpp"
#include "game/level/Level.hpp"
#include "game/level/MissingPartLog.hpp"

namespace bw {

class CameraPoint;
class ComponentRegistry;
class EnemyControl;
class GameObject;
class GateController;
class LaserStand;
class MainCanvas;
class PlayerControls;
class Routine;

// The hub of one level: counts pickups and alarm episodes, opens the exit gate on the last chest,
// runs fights, revives and the results, rates the attempt and leaves the level. One per level scene.
class SceneDirector final : public Behaviour {
public:
    static constexpr const char* kMainMenuScene = "MainMenu";

    // Scene fields.
    TemplateRef popUpYouDied;
    TemplateRef popUpGameResults;
    TemplateRef fightFxEffect;
    std::vector<Ref<LaserStand>> allLaserStands;

    // Found or counted at level start.
    Ref<MainCanvas> mainCanvas;
    std::vector<Ref<EnemyControl>> allEnemies;
    std::vector<Ref<CameraPoint>> allCameraPoints;
    Ref<GateController> gateController;
    Ref<PlayerControls> playerControls;
    int maxCoinsCount = 0;
    int maxChestsCount = 0;

    // This attempt.
    bool isFighting = false;
    int currentCoinsCount = 0;
    int currentChestsCount = 0;
    int alarmsAffected = 0;
    bool gateOpened = false;
    bool levelFinished = false;
    Ref<GameObject> fightCloud;
    Level currentLevel;
    bool coinsMultiplied = false;
    double nextScreenCanAt = 0;

    // Revives still allowed in the current attempt; reset whenever a level is left.
    static int livesLeft;

    void Start() override;
    void Update() override;
    // Keeps the screen's alarm flash (a ScreenAlert on the director, where there is one) in step
    // with CheckAlarm.
    void LateUpdate() override;
    void OnDestroy() override;

    void PickUpItem(const std::string& item);
    void AlarmCounter();
    bool CheckAlarm() const;
    void StartFight(const glm::vec3& position, PlayerControls& player, EnemyControl* enemy);
    bool CanEnterGate() const { return currentChestsCount >= maxChestsCount; }
    void PlayerEnteredGate();
    void StopAggro();
    void RevivePopup();
    void EndGamePopup();
    int CalculateRating() const;
    void Resurrect();
    void ResurrectPlayer();
    void UseLiveAndRevive();
    void PlayerNotResurrected(GameObject* blackGo);
    void MultiplicateCoins(int mult);
    void NextLevel();
    void SkipLevel();
    void RestartLevel();
    void BackToMenu();
    void ResetStatic();
    bool LevelFinished() const { return levelFinished; }
    const Level& CurrentLevel() const { return currentLevel; }

    // Records one watched advertisement ("rewarded", "interstitial" or "rewarded-x2") and sends the
    // milestones it reaches. Throws std::invalid_argument("Incorrect type") for another type.
    void PlayerWatchedAds(const std::string& type);
    // First-completion events of chosen campaign levels; call before the progress records the level.
    void LogFinishedLvl();

    // From outside a level: the campaign's next level, or a level by id (debug list).
    static void PlayCampaign();
    static void PlayDebugLevel(int id);

    // The star rating rule: 3, 2 or 1 by alarm episodes, one less without every coin, at least 1.
    static int Rating(int alarms, int coinsCollected, int coinsInLevel);

    static void Register(ComponentRegistry& registry);

private:
    static bool livesInitialised_;
    MissingPartLog missing_{"SceneDirector"};
    // The popups open on the HUD; false (said once) when there is none or the template is unset.
    bool CanOpenPopup(const TemplateRef& popup, const char* field);
    void LeaveLevel(const std::string& endType);
    void SendMilestone(const std::string& name);
    Routine ReviewFlow();
};

}  // namespace bw
