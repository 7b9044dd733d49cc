#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/util/StatusSet.hpp"
#include "game/guards/NamedImage.hpp"

namespace bw {

class ComponentRegistry;
class Image;

// The emote bubble over a character or a door: one picture at a time, popping in by scaling up and
// out by scaling down; a new emote shrinks the bubble, swaps the picture and grows it again.
//
// Every call kills the running scale animation before starting its own, so the latest call wins: a
// Hide cut short by ShowSmile never clears currentSmile, and a ShowSmile cut short by Hide never
// swaps.
class SmileController final : public Behaviour {
public:
    // Every emote ShowSmile accepts; any other name is an invalid argument with the default message.
    static const StatusSet kSmiles;
    // The ones ShowHappySmile draws from.
    static const std::vector<std::string> kHappySmiles;
    static constexpr double kScaleTime = 0.2;

    // The emote whose picture is active; during a shrink it still names the outgoing one.
    std::optional<std::string> currentSmile;
    Sequence dotSequence;
    // Scene: one picture object per emote name, all inactive at first.
    std::vector<NamedImage> pictures;
    // Scene: the key picture, tinted with the colour of the key a door needs.
    Ref<Image> keyImage;

    void ShowSmile(const std::string& smile);
    void ShowHappySmile();
    void Hide();
    void SetupKeySmileColor(const std::string& color);

    static void Register(ComponentRegistry& registry);

private:
    void Show(const std::string& smile);
    void SetPictureActive(const std::string& smile, bool active);
    // Kills the running scale animation (without its completion) and starts one to `scale`.
    Sequence& ScaleBubble(float scale);
};

}  // namespace bw
