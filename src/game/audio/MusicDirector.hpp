#pragma once

#include <string>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class MusicPlayer;
class PlayerControls;
class SceneDirector;

// Chooses the music from what happens in the scene. In a level ("level" mode): the calm tune with
// the tension layer laid over it, silent until a guard chases, a camera or laser barrier raises the
// alarm or the thief's alarm sounds, then faded in over `tensionFadeIn` and out again over
// `tensionFadeOut` once all is calm; a stinger as each new alarm goes up; the won or lost phrase
// when the results open; the room tone and hum of the level under it all. In the main menu ("menu"
// mode): the menu theme. The revive offer, the premium offer and advertisements duck the music.
//
// It only tells the engine's music player what to play; the player carries the music on across
// scene loads, so a level that restarts keeps its tune going.
class MusicDirector final : public Behaviour {
public:
    // Channels of the music player.
    static constexpr const char* kMusicChannel = "music";
    static constexpr const char* kStingerChannel = "stinger";
    static constexpr const char* kResultsChannel = "results";
    static constexpr const char* kAmbienceChannel = "ambience";

    // Scene.
    std::string mode = "level";
    std::string levelTune = "music_level";
    std::string tensionLayer = "music_tension";
    std::string alarmStinger = "music_alarm";
    std::string winPhrase = "music_win";
    std::string losePhrase = "music_lose";
    std::string menuTheme = "music_menu";
    std::string roomTone = "ambience_room";
    std::string hum = "ambience_hum";
    float roomToneVolume = 0.08f;
    float humVolume = 0.05f;
    // The results' phrase plays under the stars as they pop.
    float resultsVolume = 0.6f;
    float musicFadeIn = 1.5f;
    float tensionFadeIn = 1.0f;
    float tensionFadeOut = 2.0f;
    float duckVolume = 0.35f;
    float duckTime = 0.3f;

    // What the music says now: "menu", "calm", "tense", "won" or "lost".
    const std::string& Mood() const { return mood_; }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Register(ComponentRegistry& registry);

private:
    void StartLevel(MusicPlayer& music);
    void UpdateLevel(MusicPlayer& music);
    bool ShouldDuck() const;
    void DuckAll(MusicPlayer& music, bool duck);

    bool menu_ = false;
    std::string mood_;
    Ref<SceneDirector> director_;
    Ref<PlayerControls> player_;
    int alarmsHeard_ = 0;
    bool ducked_ = false;
};

}  // namespace bw
