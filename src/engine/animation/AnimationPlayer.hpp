#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.hpp"
#include "engine/animation/ClipPlayback.hpp"
#include "engine/object/Behaviour.hpp"

namespace bw {

// Plays named clips one at a time, without a state machine. Its clips come from an animator file
// (each state is a clip of the state's name) or from code. Events fire as on an Animator.
class AnimationPlayer : public Behaviour {
public:
    // Animator file whose states are the clips (content/animators/NAME.json), read in Awake.
    std::string controller;
    // Clip to play when the behaviour starts; empty for none.
    std::string playOnStart;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Replaces the clips with the file's states; on failure logs the error and keeps the old ones.
    bool SetController(std::string_view name);
    // Adds a clip, or replaces the clip of the same name.
    void AddClip(AnimationClip clip);
    bool HasClip(std::string_view name) const;

    // Starts the clip from its beginning, unless that clip is already playing: then it goes on
    // undisturbed. An unknown name is logged as an error.
    void Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return playing_; }
    bool IsPlaying(std::string_view name) const;
    // The clip playing or last played; empty before the first Play.
    const std::string& CurrentClip() const;
    double NormalizedTime() const { return playback_.NormalizedTime(); }

private:
    const AnimationClip* Find(std::string_view name) const;

    std::deque<AnimationClip> clips_;  // a deque, so that the playing clip stays put when one is added
    ClipPlayback playback_;
    bool playing_ = false;
    std::uint64_t generation_ = 0;
};

}  // namespace bw
