/*
 * Runs one level attempt, from counting what the scene holds to leaving for the next scene.
 * Pickups raise the counts, and the last chest opens the gate. A fight leads to the revive offer
 * or straight to the results, and entering the gate leads to the results as a win. `isFighting`
 * and `levelFinished` keep these two endings apart, and the popups call back here to revive,
 * multiply coins or leave. Revives are static and outlast a director, so each exit resets them.
 * Custom levels skip the level events, progress records and the ads at level start.
 */
#include "game/level/SceneDirector.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <iostream>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/render/ScreenAlert.hpp"
#include "engine/scene/Template.hpp"
#include "engine/time/AsyncResult.hpp"
#include "engine/time/Routine.hpp"
#include "game/actors/ChestController.hpp"
#include "game/actors/GateController.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/actors/RotableItem.hpp"
#include "game/core/Config.hpp"
#include "game/guards/CameraPoint.hpp"
#include "game/guards/EnemyControl.hpp"
#include "game/guards/LaserStand.hpp"
#include "game/level/FightCloud.hpp"
#include "game/level/LevelStats.hpp"
#include "game/level/MainCanvas.hpp"
#include "game/level/PopUpGameResults.hpp"
#include "game/level/PopupYouDied.hpp"
#include "game/progress/PlayerStats.hpp"
#include "game/services/AdsStatic.hpp"
#include "game/services/AnalyticsController.hpp"
#include "game/services/SocialManager.hpp"
#include "platform/review/InAppReview.hpp"
#include "platform/screen/ScreenCapture.hpp"

#ifndef BW_SCREENSHOT_DIR
// Used when the build defines no directory. The file name is appended directly, so the value must
// end in a slash.
#define BW_SCREENSHOT_DIR "screenshots/"
#endif

namespace bw {

// Shared by successive directors: a newly loaded level starts with whatever the last `ResetStatic`
// left.
int SceneDirector::livesLeft = Config::kDefaultCampaignLivesToResurrect;
bool SceneDirector::livesInitialised_ = false;

namespace {

// Seconds from the start of a fight to its popup, and also the wait before the revive that
// `Resurrect` schedules.
constexpr double kPopupDelay = 1.5;
constexpr double kResultsAfterGate = 0.6;
// Where the campaign starts: the first level, and in debug mode a later one to test from.
constexpr int kFirstLevelId = 1;
constexpr int kDebugStartLevelId = 8;
// The levels whose first completion is an analytics and social event of its own.
constexpr std::array kReportedLevelIds{1, 3, 5, 10, 18};
// Watched-ad counts that send a milestone event: rewarded videos, and all ads together.
constexpr std::array kRewardedMilestones{20, 50, 200};
// The total is rewarded videos plus interstitials; the separate count for doubled coins is not
// part of it.
constexpr std::array kTotalAdsMilestones{40, 100, 350};

template <std::size_t N>
bool IsIn(const std::array<int, N>& table, int value) {
    // Exact matches only: a count that passes a milestone without being equal to it sends nothing.
    return std::find(table.begin(), table.end(), value) != table.end();
}

constexpr double kScreenshotInterval = 1.0;
// Levels 1 to 3 start without an interstitial.
constexpr int kFirstInterstitialLevel = 4;
constexpr const char* kCoinTag = "Coin";

// A failure of the analytics service or the social SDK while logging a level event is printed and
// passed on, so the rest of the calling step does not run.
template <class F>
void SendLevelEvent(F&& send) {
    try {
        send();
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
        // Rethrows the same exception. In `LeaveLevel`, for example, the level is already recorded
        // as played, but the next scene is not loaded.
        throw;
    }
}

// Local time as a piece of a file name. Slashes would be read as directories, so they become
// dashes, as do colons; the space becomes an underscore. The time part " 14:05:07" turns into
// "_14-05-07".
std::string LocalDateTimeText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // The reentrant form fills the caller's struct instead of a buffer shared by the whole
    // process.
    localtime_r(&now, &local);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%m/%d/%Y %H:%M:%S", &local);
    std::string text = buffer;
    for (char& c : text) {
        if (c == '/')
            c = '-';
        else if (c == ' ')
            c = '_';
        else if (c == ':')
            c = '-';
    }
    return text;
}

}  // namespace

void SceneDirector::Start() {
    // The revives come from the tunable's value when the first level starts (remote settings may
    // have changed it by then), and again whenever a level is left.
    if (!livesInitialised_) {
        // The flag is static, so this runs once per process and not again in later levels.
        livesInitialised_ = true;
        ResetStatic();
    }
    Engine& engine = GetGameObject().GetEngine();
    playerControls = engine.FindObjectOfType<PlayerControls>();
    gateController = engine.FindObjectOfType<GateController>();
    if (GateController* gate = gateController.Get())
        gate->PlayerEnteredGateEvent.Add(this, &SceneDirector::PlayerEnteredGate);
    mainCanvas = engine.FindObjectOfType<MainCanvas>();
    // Guards and cameras are looked up in the scene. The laser stands are not: their list is a
    // registered field that comes with the scene's data.
    allEnemies.clear();
    for (EnemyControl* e : engine.FindObjectsOfType<EnemyControl>()) allEnemies.emplace_back(e);
    allCameraPoints.clear();
    for (CameraPoint* c : engine.FindObjectsOfType<CameraPoint>()) allCameraPoints.emplace_back(c);

    // The number of coins lying in the level at its start, later compared with the coins collected
    // to decide on a lost star.
    maxCoinsCount = 0;
    for (RotableItem* item : engine.FindObjectsOfType<RotableItem>())
        if (item->CompareTag(kCoinTag)) ++maxCoinsCount;
    // The goal of the level: the gate opens when this many chests have been collected.
    maxChestsCount = static_cast<int>(engine.FindObjectsOfType<ChestController>().size());
    currentLevel = LevelStats::GetLevelForScene(engine.ActiveScene().Name());
    if (MainCanvas* hud = missing_.Need(mainCanvas.Get(), "MainCanvas", "showing the counts")) {
        hud->RenderChestsText(maxChestsCount, 0, false);
        hud->RenderCoinsText(maxCoinsCount, 0, false);
        hud->SetLevel(currentLevel.name);
    }
    TraceHook::Emit("level_start", [&] {
        return nlohmann::ordered_json{{"level_id", currentLevel.levelId}, {"scene", currentLevel.name}};
    });
    // A level loaded from outside the catalogue is a custom level: no events, no advertising.
    if (currentLevel.IsCustom()) return;

    DebugLog::Log("LEVEL START EVENT---");
    SendLevelEvent([&] { AnalyticsController::LogLevelStart(currentLevel.levelId); });

    AdsStatic* ads = AdsStatic::Instance();
    if (ads == nullptr) return;  // played without the boot scene: no advertising service
    // The flag lives on the advertising service, so a banner already on screen from an earlier
    // level is not requested again.
    if (!PlayerStats::HasPremium() && !ads->showingBanner) ads->ShowTopBanner();
    if (PlayerStats::HasPremium() || currentLevel.levelId < kFirstInterstitialLevel) return;
    // The next permitted time is kept on the service and so carries over between levels. With a
    // timer of 120, an interstitial shown at 300 s blocks the next one until after 420 s.
    if (Time() > ads->nextInterstitial) {
        DebugLog::Log("!!!!!!  Inter Start Lvl !!!!!!!");
        ads->ShowInterstitial();
        ads->nextInterstitial = Time() + Config::InterstitialTimer();
        PlayerWatchedAds("interstitial");
    }
}

// Pairs with the subscription in `Start`; the gate may already be gone when the scene is torn
// down.
void SceneDirector::OnDestroy() {
    if (GateController* gate = gateController.Get())
        gate->PlayerEnteredGateEvent.Remove(this, &SceneDirector::PlayerEnteredGate);
}

void SceneDirector::Update() {
    if (!Config::debugMode) return;
    const Input& input = Input::Of(GetGameObject().GetEngine());
    // Holding the key repeats the capture at most once per second, and the file names also resolve
    // to whole seconds.
    if (input.GetKey("space") && Time() > nextScreenCanAt) {
        ScreenCapture::Instance().Capture(std::string(BW_SCREENSHOT_DIR) + "SS_" + LocalDateTimeText() +
                                          ".png");
        nextScreenCanAt = Time() + kScreenshotInterval;
    }
}

void SceneDirector::LateUpdate() {
    // The screen alert mirrors the alarm state in both directions, so it needs no separate call to
    // switch it off.
    if (ScreenAlert* alert = GetComponent<ScreenAlert>()) alert->active = CheckAlarm();
}

// Counts one collected item of kind "coin" or "chest"; other names are ignored.
void SceneDirector::PickUpItem(const std::string& item) {
    if (item == "coin") {
        ++currentCoinsCount;
        if (MainCanvas* hud = missing_.Need(mainCanvas.Get(), "MainCanvas", "showing the counts"))
            hud->RenderCoinsText(maxCoinsCount, currentCoinsCount, false);
        // Coins go to the player's balance as they are picked up, so they are kept even when the
        // level is lost, and `MultiplicateCoins` later adds only the extra share.
        PlayerStats::SetCoins(PlayerStats::Coins() + 1);
    } else if (item == "chest") {
        ++currentChestsCount;
        if (MainCanvas* hud = missing_.Need(mainCanvas.Get(), "MainCanvas", "showing the counts"))
            hud->RenderChestsText(maxChestsCount, currentChestsCount, false);
        // `gateOpened` makes this happen once. It is set even if the gate is missing, so further
        // chests do not try again.
        if (!gateOpened && currentChestsCount >= maxChestsCount) {
            gateOpened = true;
            TraceHook::Emit("gate_open");
            if (GateController* gate =
                    missing_.Need(gateController.Get(), "GateController", "opening the exit gate"))
                gate->OpenGate();
        }
    }
}

bool SceneDirector::CheckAlarm() const {
    // Guards, cameras and lasers may have been destroyed since the level started.
    for (const auto& ref : allEnemies)
        if (const EnemyControl* e = ref.Get(); e && e->AlarmStatus()) return true;
    for (const auto& ref : allCameraPoints)
        if (const CameraPoint* c = ref.Get(); c && c->AlarmStatus()) return true;
    for (const auto& ref : allLaserStands)
        if (const LaserStand* l = ref.Get(); l && l->alarm) return true;
    return false;
}

// Counts the start of an alarm, so it must be called before the caller raises its own alarm;
// otherwise `CheckAlarm` is already true and nothing is counted. A camera that spots the thief
// while a guard is alerted adds nothing, but a new alarm after everything has calmed down does.
void SceneDirector::AlarmCounter() {
    if (CheckAlarm()) return;
    ++alarmsAffected;
    TraceHook::Emit("alarm", [&] { return nlohmann::ordered_json{{"alarmsAffected", alarmsAffected}}; });
}

void SceneDirector::StartFight(const glm::vec3& position, PlayerControls& player, EnemyControl* /*enemy*/) {
    // A second guard reaching the thief during the fight is ignored, and so is one that arrives
    // after the gate was entered.
    if (isFighting || levelFinished) return;
    // The effect is optional. The quaternion is the identity, w first, so the cloud is placed
    // unrotated.
    if (const Template* fx = fightFxEffect.get())
        fightCloud = &fx->Instantiate(GetGameObject().GetEngine(), position, glm::quat(1, 0, 0, 0));
    player.Fight();
    isFighting = true;
    if (AudioSource* alert = player.alertSound.Get()) alert->Stop();
    TraceHook::Emit("fight", [&] { return nlohmann::ordered_json{{"livesLeft", livesLeft}}; });
    // The popup is chosen now, from the revives left at this moment, and opens 1.5 s later. With
    // none left the results follow directly, and as `levelFinished` is still false they show a
    // loss.
    Invoke(livesLeft < 1 ? &SceneDirector::EndGamePopup : &SceneDirector::RevivePopup, kPopupDelay);
}

bool SceneDirector::CanOpenPopup(const TemplateRef& popup, const char* field) {
    // The HUD is checked first and stored, so a missing HUD and a missing template are both
    // reported in one attempt.
    const bool hud = missing_.Need(mainCanvas.Get(), "MainCanvas", "opening the popups");
    return missing_.Need(popup != nullptr, field, "opening that popup") && hud;
}

// Opens the offer without spending a revive; that happens in `ResurrectPlayer`.
void SceneDirector::RevivePopup() {
    if (!CanOpenPopup(popUpYouDied, "popUpYouDied template")) return;
    GameObject& o = popUpYouDied->Instantiate(GetGameObject().GetEngine(), &mainCanvas->GetTransform());
    if (PopupYouDied* died = missing_.Need(o.GetComponent<PopupYouDied>(),
                                           "PopupYouDied on the popUpYouDied "
                                           "template",
                                           "the revive offer")) {
        // Assigned after the copy is made. The popup needs the director to pass on its outcome and
        // the HUD for messages and further popups.
        died->sceneDirector = this;
        died->mainCanvas = mainCanvas;
    }
}

// No alarm starts at three stars, one to five at two, more at one; a missed coin costs one star,
// and the result is at least 1. Zero alarms with 9 of 10 coins gives 2, five alarms with a missed
// coin gives 1, and six with a missed coin would give 0 but is raised to 1.
int SceneDirector::Rating(int alarms, int coinsCollected, int coinsInLevel) {
    int stars = alarms < 1 ? 3 : (alarms <= 5 ? 2 : 1);
    if (coinsCollected < coinsInLevel) --stars;
    return stars < 1 ? 1 : stars;
}

int SceneDirector::CalculateRating() const {
    return Rating(alarmsAffected, currentCoinsCount, maxCoinsCount);
}

// Common end of a win and a loss; `levelFinished`, which only the gate sets, tells the popup which
// one it is.
void SceneDirector::EndGamePopup() {
    if (!CanOpenPopup(popUpGameResults, "popUpGameResults template")) return;
    GameObject& o = popUpGameResults->Instantiate(GetGameObject().GetEngine(), &mainCanvas->GetTransform());
    PopUpGameResults* results =
        missing_.Need(o.GetComponent<PopUpGameResults>(), "PopUpGameResults on the popUpGameResults template",
                      "the results");
    if (results == nullptr) return;
    // These values must be in place before the popup's `Start`, which builds its texts and stars
    // from them.
    results->sceneDirector = this;
    results->maxLvlCoins = maxCoinsCount;
    results->coinsCollected = currentCoinsCount;
    results->alarmsAffected = alarmsAffected;
    results->levelCompleted = levelFinished;
    results->starsRating = CalculateRating();
    results->mainCanvas = mainCanvas;
    // After a lost fight the cloud is still in the scene and is muted under the results. After a
    // win without a fight there is none.
    if (GameObject* cloud = fightCloud.Get())
        if (FightCloud* fc = cloud->GetComponent<FightCloud>()) fc->Mute();
}

void SceneDirector::Resurrect() {
    DebugLog::Log("RESURRECT OLD METHOD IN DIRECTOR");
    // Scheduled on the director, so the popup that asked for it can finish closing and be
    // destroyed meanwhile.
    Invoke(&SceneDirector::ResurrectPlayer, kPopupDelay);
}

// Undoes what the fight changed: alarms, the fight flag, the cloud, the player and the guards'
// models. It does not check `livesLeft`, so it must only be reached from an offer that
// `StartFight` made while a revive was left.
void SceneDirector::ResurrectPlayer() {
    DebugLog::Log("RESURRECT NEW METHOD IN DIRECTOR");
    StopAggro();
    // From here `StartFight` accepts a new fight, and back can open the pause overlay again.
    isFighting = false;
    if (GameObject* cloud = fightCloud.Get()) GetGameObject().GetEngine().Destroy(*cloud);
    if (PlayerControls* player =
            missing_.Need(playerControls.Get(), "PlayerControls", "stopping the fight after a revive"))
        player->StopFight();
    for (const auto& ref : allEnemies)
        if (EnemyControl* e = ref.Get()) e->ShowMeshModel();
    // With one revive this drops from 1 to 0, and the next fight goes straight to the results.
    --livesLeft;
    TraceHook::Emit("revive", [&] { return nlohmann::ordered_json{{"livesLeft", livesLeft}}; });
    if (!currentLevel.IsCustom()) SendLevelEvent([] { AnalyticsController::LogEvent("resurrect"); });
}

// Spends a revive and calms the level, doing nothing when none is left. Unlike `ResurrectPlayer`,
// it does not touch the fight flag, the cloud or the player.
void SceneDirector::UseLiveAndRevive() {
    if (livesLeft < 1) return;
    --livesLeft;
    StopAggro();
    if (!currentLevel.IsCustom())
        SendLevelEvent([&] {
            AnalyticsController::LogEvent("revive", {{"level_id", std::int64_t{currentLevel.levelId}}});
        });
}

void SceneDirector::PlayerNotResurrected(GameObject* /*blackGo*/) {
    EndGamePopup();
}

// Guards and cameras are told to stop whatever their state, but a laser only if its alarm is on.
// Targets destroyed during play are skipped.
void SceneDirector::StopAggro() {
    for (const auto& ref : allEnemies)
        if (EnemyControl* e = ref.Get()) e->StopAggro();
    for (const auto& ref : allCameraPoints)
        if (CameraPoint* c = ref.Get()) c->StopAggro();
    for (const auto& ref : allLaserStands)
        if (LaserStand* l = ref.Get(); l && l->alarm) l->StopAlarm();
}

void SceneDirector::PlayerEnteredGate() {
    // Entering before the last chest has no effect, and later entries after the first successful
    // one are ignored, so the results open once.
    if (currentChestsCount < maxChestsCount || levelFinished) return;
    StopAggro();
    // Set before the 0.6 s wait, so a guard who reaches the thief in that time cannot start a
    // fight.
    levelFinished = true;
    TraceHook::Emit("level_finished", [&] {
        return nlohmann::ordered_json{{"level_id", currentLevel.levelId}};
    });
    const int id = currentLevel.levelId;
    // Level 7 asks for a review each time it is finished, level 4 only until the campaign has been
    // finished. The routine runs alongside, so the results do not wait for it.
    if (id == 7 || (id == 4 && !LevelStats::CampaignFinished())) StartRoutine(ReviewFlow());
    Invoke(&SceneDirector::EndGamePopup, kResultsAfterGate);
}

// Two steps: obtain the review information, then launch the flow with it. A failure in either is
// only logged and does not affect the level.
Routine SceneDirector::ReviewFlow() {
    DebugLog::Log("&&&& Review Flow Prepare &&&&&");
    InAppReview& review = InAppReview::Instance();
    AsyncResult<InAppReview::ReviewInfo> request = review.RequestReviewFlow();
    co_await request;  // resumes only once it is done
    // Without the information there is nothing to launch, so the routine ends here.
    if (request.Failed()) {
        DebugLog::Log(request.Error());
        co_return;
    }
    const InAppReview::ReviewInfo info = request.Get();
    DebugLog::Log("&&&& Review Flow Start &&&&&");
    AsyncResult<bool> flow = review.LaunchReviewFlow(info);
    co_await flow;
    if (flow.Failed()) DebugLog::Log(flow.Error());
}

void SceneDirector::MultiplicateCoins(int mult) {
    // One multiplication per level attempt, however often the popup asks.
    if (coinsMultiplied) return;
    coinsMultiplied = true;
    // The level's coins were already credited one by one, so only the rest is added: 7 coins with
    // `mult` 2 add 7 more, and with `mult` 3 they add 14.
    PlayerStats::SetCoins(PlayerStats::Coins() + (mult - 1) * currentCoinsCount);
    PlayerStats::SaveProgress(false);
}

void SceneDirector::ResetStatic() {
    livesLeft = Config::CampaignLivesToResurrect();
}

// Shared exit towards the next level; `endType` only changes the analytics event. Revives are
// reset first, so that happens for custom levels too, which have no next level and return to the
// menu.
void SceneDirector::LeaveLevel(const std::string& endType) {
    ResetStatic();
    Engine& engine = GetGameObject().GetEngine();
    if (currentLevel.IsCustom()) {
        engine.LoadScene(kMainMenuScene);
        return;
    }
    // Must come before the level is recorded as played, because it compares the level with the
    // highest completed one to recognise a first completion.
    LogFinishedLvl();
    PlayerStats::AddLastPlayedLevel(currentLevel.levelId);
    const Level& next = LevelStats::GetNextLevel(currentLevel.levelId);
    SendLevelEvent([&] { AnalyticsController::LogLevelEnd(currentLevel.levelId, endType); });
    engine.LoadScene(next.name);
}

void SceneDirector::NextLevel() {
    LeaveLevel("completed");
}
void SceneDirector::SkipLevel() {
    LeaveLevel("skipped");
}

// Keeps the same records as `LeaveLevel` but sends no level end event, and goes to the menu for
// campaign and custom levels alike.
void SceneDirector::BackToMenu() {
    TraceHook::Emit("back_to_menu", [&] { return nlohmann::ordered_json{{"scene", kMainMenuScene}}; });
    ResetStatic();
    if (!currentLevel.IsCustom()) {
        LogFinishedLvl();
        PlayerStats::AddLastPlayedLevel(currentLevel.levelId);
    }
    GetGameObject().GetEngine().LoadScene(kMainMenuScene);
}

// Restores the revives and reloads the scene without recording the level as played.
void SceneDirector::RestartLevel() {
    ResetStatic();
    Engine& engine = GetGameObject().GetEngine();
    if (!currentLevel.IsCustom())
        SendLevelEvent([&] {
            AnalyticsController::LogEvent("level_restart",
                                          {{"level_id", std::int64_t{currentLevel.levelId}}});
        });
    // A level loaded from a path has no build index: reload it the way it came.
    const Scene& scene = engine.ActiveScene();
    if (scene.BuildIndex() >= 0) {
        engine.LoadScene(scene.BuildIndex());
    } else {
        // The name is the last resort, for a scene that has neither a build index nor a path.
        engine.LoadScene(scene.Path().empty() ? scene.Name() : scene.Path());
    }
}

// Adds one to the count for `type`, saves, then looks for milestones. "rewarded-x2" raises only
// the doubled-coins count.
void SceneDirector::PlayerWatchedAds(const std::string& type) {
    if (type == "rewarded") {
        ++PlayerStats::rewardedWatched;
    } else if (type == "interstitial") {
        ++PlayerStats::interstitialWatched;
    } else if (type == "rewarded-x2") {
        ++PlayerStats::x2coinsWatched;
    } else {
        // Thrown before saving, so an unknown type changes no stored count.
        throw std::invalid_argument("Incorrect type");
    }
    PlayerStats::SaveProgress(false);
    const int rewarded = PlayerStats::rewardedWatched;
    const int total = rewarded + PlayerStats::interstitialWatched;
    // The counts are compared after every call, whatever its type: a later call that leaves a count
    // at a milestone value sends that milestone again (an interstitial while 20 rewarded stay 20).
    if (IsIn(kRewardedMilestones, rewarded)) SendMilestone(fmt::format("watched-{}-rewarded", rewarded));
    // One call can send both milestones: the 20th rewarded video with 20 interstitials behind it
    // makes a total of 40.
    if (IsIn(kTotalAdsMilestones, total)) SendMilestone(fmt::format("watched-{}-total-ads", total));
    DebugLog::Log("----- rewardedWatched " + std::to_string(PlayerStats::rewardedWatched));
    DebugLog::Log("----- interstitialWatched " + std::to_string(PlayerStats::interstitialWatched));
    DebugLog::Log("----- x2coinsWatched " + std::to_string(PlayerStats::x2coinsWatched));
}

// Reports to analytics first and the social service second. An exception from either leaves
// through the caller, whose counts were saved before.
void SceneDirector::SendMilestone(const std::string& name) {
    AnalyticsController::LogEvent(name);
    SocialManager::LogAppEvent(name);
    DebugLog::Log("****** " + name + " *******");
}

void SceneDirector::LogFinishedLvl() {
    const int id = currentLevel.levelId;
    // Sent only for a listed level that lies above the highest completed one. Finishing level 5
    // with 4 as the highest sends the events; replaying it with 5 as the highest does not.
    if (!IsIn(kReportedLevelIds, id) || PlayerStats::MaxCompletedLvlId() >= id) return;
    SendLevelEvent([&] {
        AnalyticsController::LogEvent("level_finished_" + std::to_string(id));
        SocialManager::LogAppEvent("campaign_lvl_" + std::to_string(id) + "_completed");
    });
}

// Static, so the menu can call it without a director in the scene. A highest completed level of 0
// means none yet and starts at the first level; otherwise the level after the highest completed
// one is loaded.
void SceneDirector::PlayCampaign() {
    const Level* level = PlayerStats::MaxCompletedLvlId() == 0
                             ? LevelStats::GetLevelById(kFirstLevelId)
                             : &LevelStats::GetNextLevel(PlayerStats::MaxCompletedLvlId());
    // Debug mode replaces the choice above, whatever the player's progress.
    if (Config::debugMode) level = LevelStats::GetLevelById(kDebugStartLevelId);
    Engine::Current().LoadScene(level->name);
}

void SceneDirector::PlayDebugLevel(int id) {
    const Level* level = LevelStats::GetLevelById(id);
    // An unknown id is logged and the current scene stays loaded.
    if (level == nullptr) {
        DebugLog::Error("there is no level {} to play", id);
        return;
    }
    Engine::Current().LoadScene(level->name);
}

void SceneDirector::Register(ComponentRegistry& registry) {
    if (registry.Contains("SceneDirector")) return;
    // The fields are what a scene must supply: the popup templates, the fight effect and the laser
    // stands. The operations can be reached by name, while guards, cameras, player, gate and HUD
    // are found by `Start`.
    registry.Register<SceneDirector>("SceneDirector")
        .Field("popUpYouDied", &SceneDirector::popUpYouDied)
        .Field("popUpGameResults", &SceneDirector::popUpGameResults)
        .Field("fightFxEffect", &SceneDirector::fightFxEffect)
        .Field("allLaserStands", &SceneDirector::allLaserStands)
        .Operation("RevivePopup", &SceneDirector::RevivePopup)
        .Operation("EndGamePopup", &SceneDirector::EndGamePopup)
        .Operation("ResurrectPlayer", &SceneDirector::ResurrectPlayer)
        .Operation("Resurrect", &SceneDirector::Resurrect)
        .Operation("UseLiveAndRevive", &SceneDirector::UseLiveAndRevive)
        .Operation("MultiplicateCoins", &SceneDirector::MultiplicateCoins)
        .Operation("NextLevel", &SceneDirector::NextLevel)
        .Operation("SkipLevel", &SceneDirector::SkipLevel)
        .Operation("RestartLevel", &SceneDirector::RestartLevel)
        .Operation("BackToMenu", &SceneDirector::BackToMenu);
}

}  // namespace bw
