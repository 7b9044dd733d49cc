/*
 * Turns what is going on in the scene into calls on the engine's music player, by polling once a
 * frame. Start clears what the previous scene may have left sounding and starts the menu theme or
 * the level's layers. In a level, Update then compares the director's alarms and the HUD's popups
 * with the remembered mood and acts on a difference. The mood moves between calm and tense until
 * results open, and won or lost then stays for the rest of the scene. Ducking is worked out
 * separately from the mood, so it also works in the menu and after the results.
 */
#include "game/audio/MusicDirector.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/MusicPlayer.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/ComponentTypeBuilder.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/level/GetPremPopup.hpp"
#include "game/level/MainCanvas.hpp"
#include "game/level/PopUpGameResults.hpp"
#include "game/level/PopupYouDied.hpp"
#include "game/level/SceneDirector.hpp"
#include "platform/ads/AdNetwork.hpp"

namespace bw {

void MusicDirector::Awake() {
    if (mode != "level" && mode != "menu") {
        DebugLog::Warning(
            "MusicDirector on \"{}\": no mode \"{}\" (\"level\" or \"menu\"); playing a level's music",
            GetGameObject().Name(), mode);
        mode = "level";
    }
    // The mode is read just once, here; changing it after Awake has no effect on the later
    // methods, which test this flag.
    menu_ = mode == "menu";
}

void MusicDirector::Start() {
    MusicPlayer& music = MusicPlayer::Of(GetGameObject().GetEngine());
    // The player outlives the scene, so a results phrase or stinger from the last attempt could
    // still be sounding here.
    music.Stop(kResultsChannel, 0.5);
    music.Stop(kStingerChannel, 0.5);
    if (menu_) {
        mood_ = "menu";
        music.Play(kMusicChannel, AudioSystem::kMusicBus, {{menuTheme, 1.0f}}, true, musicFadeIn);
        music.Stop(kAmbienceChannel, musicFadeIn);
        return;
    }
    StartLevel(music);
}

void MusicDirector::StartLevel(MusicPlayer& music) {
    Engine& engine = GetGameObject().GetEngine();
    director_ = engine.FindObjectOfType<SceneDirector>();
    player_ = engine.FindObjectOfType<PlayerControls>();
    // Starts from the director's current count, so that only alarms raised from now on bring a
    // stinger.
    if (director_) alarmsHeard_ = director_->alarmsAffected;
    mood_ = "calm";
    // The tension layer starts together with the tune at volume 0, so turning tense later is just
    // a volume fade.
    music.Play(kMusicChannel, AudioSystem::kMusicBus, {{levelTune, 1.0f}, {tensionLayer, 0.0f}}, true,
               musicFadeIn);
    music.Play(kAmbienceChannel, AudioSystem::kEffectsBus, {{roomTone, roomToneVolume}, {hum, humVolume}},
               true, musicFadeIn);
}

void MusicDirector::Update() {
    MusicPlayer& music = MusicPlayer::Of(GetGameObject().GetEngine());
    if (!menu_) UpdateLevel(music);
    DuckAll(music, ShouldDuck());
}

void MusicDirector::UpdateLevel(MusicPlayer& music) {
    // The level is over: without this the results would be found again on each frame and their
    // phrase restarted.
    if (mood_ == "won" || mood_ == "lost") return;
    SceneDirector* director = director_.Get();
    if (director == nullptr) return;
    if (MainCanvas* hud = director->mainCanvas.Get())
        for (const Transform* child : hud->GetTransform().Children()) {
            const PopUpGameResults* results = child->GetGameObject().GetComponent<PopUpGameResults>();
            // A results popup may sit on the HUD while inactive; it counts once it is shown.
            if (results == nullptr || !child->GetGameObject().ActiveInHierarchy()) continue;
            mood_ = results->levelCompleted ? "won" : "lost";
            music.Stop(kMusicChannel, 0.6);
            music.Stop(kStingerChannel, 0.3);
            music.Play(kResultsChannel, AudioSystem::kMusicBus,
                       {{results->levelCompleted ? winPhrase : losePhrase, resultsVolume}}, false, 0);
            return;
        }
    // Compares counts, so two alarms within one frame (3 to 5) give one stinger, and a new alarm
    // sounds even when the mood is already tense.
    if (director->alarmsAffected > alarmsHeard_) {
        alarmsHeard_ = director->alarmsAffected;
        music.Play(kStingerChannel, AudioSystem::kMusicBus, {{alarmStinger, 1.0f}}, false, 0);
    }
    const PlayerControls* player = player_.Get();
    const bool tense = director->CheckAlarm() || (player != nullptr && player->alarmPlaying);
    // Goes on only when the mood has to change; otherwise the fade would be started anew on every
    // frame.
    if (tense == (mood_ == "tense")) return;
    mood_ = tense ? "tense" : "calm";
    music.Fade(kMusicChannel, tensionLayer, tense ? 1.0f : 0.0f, tense ? tensionFadeIn : tensionFadeOut);
}

bool MusicDirector::ShouldDuck() const {
    // Tested before the menu check, because advertisements duck the menu theme too.
    if (AdNetwork::Instance().Showing() != nullptr) return true;
    if (menu_) return false;
    const SceneDirector* director = director_.Get();
    const MainCanvas* hud = director != nullptr ? director->mainCanvas.Get() : nullptr;
    if (hud == nullptr) return false;
    // The level's popups open on the HUD.
    for (const Transform* child : hud->GetTransform().Children()) {
        const GameObject& o = child->GetGameObject();
        if (!o.ActiveInHierarchy()) continue;
        if (o.GetComponent<PopupYouDied>() != nullptr || o.GetComponent<GetPremPopup>() != nullptr)
            return true;
    }
    return false;
}

void MusicDirector::DuckAll(MusicPlayer& music, bool duck) {
    // Update calls this on every frame, so the player is told only when the state flips.
    if (duck == ducked_) return;
    ducked_ = duck;
    const float factor = duck ? duckVolume : 1.0f;
    // The ambience channel is left out: room tone and hum keep their volume.
    for (const char* channel : {kMusicChannel, kStingerChannel, kResultsChannel})
        music.Duck(channel, factor, duckTime);
}

void MusicDirector::Register(ComponentRegistry& registry) {
    if (registry.Contains("MusicDirector")) return;
    registry.Register<MusicDirector>("MusicDirector")
        .Field("mode", &MusicDirector::mode)
        .Field("levelTune", &MusicDirector::levelTune)
        .Field("tensionLayer", &MusicDirector::tensionLayer)
        .Field("alarmStinger", &MusicDirector::alarmStinger)
        .Field("winPhrase", &MusicDirector::winPhrase)
        .Field("losePhrase", &MusicDirector::losePhrase)
        .Field("menuTheme", &MusicDirector::menuTheme)
        .Field("roomTone", &MusicDirector::roomTone)
        .Field("hum", &MusicDirector::hum)
        .Field("roomToneVolume", &MusicDirector::roomToneVolume)
        .Field("humVolume", &MusicDirector::humVolume)
        .Field("resultsVolume", &MusicDirector::resultsVolume)
        .Field("musicFadeIn", &MusicDirector::musicFadeIn)
        .Field("tensionFadeIn", &MusicDirector::tensionFadeIn)
        .Field("tensionFadeOut", &MusicDirector::tensionFadeOut)
        .Field("duckVolume", &MusicDirector::duckVolume)
        .Field("duckTime", &MusicDirector::duckTime);
}

}  // namespace bw
