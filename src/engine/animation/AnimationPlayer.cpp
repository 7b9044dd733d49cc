/*
 * Plays one clip at a time out of clips_, with playback_ pointing at the clip in use and playing_
 * telling whether it advances. Update moves the playback on and sends the events it passes. An
 * event may call back into this player, so starting, stopping or replacing the clip in use raises
 * generation_, which tells Update that its pass is out of date.
 */
#include "engine/animation/AnimationPlayer.hpp"

#include <fmt/format.h>

#include "engine/animation/AnimationEvents.hpp"
#include "engine/animation/AnimationFileError.hpp"
#include "engine/animation/AnimationFiles.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"

namespace bw {

namespace {
const std::string kNoName;
}

void AnimationPlayer::Awake() {
    if (!controller.empty()) SetController(controller);
}

void AnimationPlayer::Start() {
    if (!playOnStart.empty()) Play(playOnStart);
}

void AnimationPlayer::Update() {
    if (!playing_) return;
    const std::uint64_t generation = generation_;
    const double dt = GetGameObject().GetEngine().GetClock().DeltaTime();
    const bool sameClip = playback_.Advance(dt, [&](const AnimationEvent& event) {
        AnimationEvents::Send(GetGameObject(), event);
        return generation_ == generation && IsActiveAndEnabled();
    });
    // After a cut pass playing_ may belong to a newly started clip, so it is left alone. A clip
    // that ends stays in playback_, so CurrentClip still names it.
    if (sameClip && playback_.Ended()) playing_ = false;
}

bool AnimationPlayer::SetController(std::string_view name) {
    try {
        // Loaded before anything is touched: a throw leaves the old clips playing.
        auto file = AnimationFiles::Load(name);
        Stop();
        // playback_ must let go of its clip before the deque that owns it is emptied.
        playback_.Clear();
        clips_.clear();
        // Copied first, as Awake passes controller itself and name may view the very string being
        // assigned.
        controller = std::string(name);
        for (const auto& state : file->States()) {
            AnimationClip clip = state.clip;
            // Play looks clips up by state name, which may differ from the file's clip name.
            clip.name = state.name;
            AddClip(std::move(clip));
        }
        return true;
    } catch (const AnimationFileError& e) {
        DebugLog::Error("AnimationPlayer on \"{}\": {}", GetGameObject().Name(), e.what());
        return false;
    }
}

void AnimationPlayer::AddClip(AnimationClip clip) {
    const std::string where =
        fmt::format("AnimationPlayer on \"{}\", clip \"{}\"", GetGameObject().Name(), clip.name);
    // The negated test also refuses NaN.
    if (!(clip.length > 0)) {
        DebugLog::Error("{}: the length must be more than 0 seconds; the clip is not added", where);
        return;
    }
    AnimationEvents::Verify(GetGameObject(), clip, where);
    for (AnimationClip& existing : clips_) {
        if (existing.name != clip.name) continue;
        // Also true for a clip that has stopped or ended, since playback_ still points at it.
        if (playback_.Clip() == &existing) {
            playing_ = false;
            playback_.Clear();
            ++generation_;
        }
        existing = std::move(clip);
        return;
    }
    clips_.push_back(std::move(clip));
}

bool AnimationPlayer::HasClip(std::string_view name) const {
    return Find(name) != nullptr;
}

void AnimationPlayer::Play(std::string_view name) {
    const AnimationClip* clip = Find(name);
    if (clip == nullptr) {
        DebugLog::Error("AnimationPlayer on \"{}\": cannot play \"{}\": there is no clip of that name",
                        GetGameObject().Name(), name);
        return;
    }
    // A finished clip has playing_ false, so playing it again starts it over.
    if (playing_ && playback_.Clip() == clip) return;
    ++generation_;
    playback_.Start(*clip);
    playing_ = true;
}

void AnimationPlayer::Stop() {
    if (!playing_) return;
    ++generation_;
    playing_ = false;
}

bool AnimationPlayer::IsPlaying(std::string_view name) const {
    return playing_ && playback_.Clip() != nullptr && playback_.Clip()->name == name;
}

const std::string& AnimationPlayer::CurrentClip() const {
    return playback_.Clip() != nullptr ? playback_.Clip()->name : kNoName;
}

const AnimationClip* AnimationPlayer::Find(std::string_view name) const {
    for (const AnimationClip& clip : clips_)
        if (clip.name == name) return &clip;
    return nullptr;
}

}  // namespace bw
