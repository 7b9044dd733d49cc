#pragma once

#include <string>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "game/level/MissingPartLog.hpp"

namespace bw {

class CanvasHelper;
class ComponentRegistry;
class Image;
class Text;

// The level HUD: chest and coin counters, the coin balance, the movement prompt and (debug mode)
// the frame-rate and level readouts. Every popup of the level is placed under it.
class MainCanvas final : public Behaviour {
public:
    Ref<Text> chestsText;
    // Optional: the chests still to find in words, or the way out once none is left.
    Ref<Text> chestsLeftText;
    Ref<Text> coinsText;
    Ref<Image> infinity;
    Ref<Image> finger;
    Ref<Text> coinsTotalText;
    Ref<CanvasHelper> canvasHelper;  // the one on this object, for short messages
    Ref<Text> _fpsText;
    Ref<Text> level_text;
    float _hudRefreshRate = 1.0f;
    double _timer = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void RenderChestsText(int total, int current, bool needAnimation);
    void RenderCoinsText(int total, int current, bool needAnimation);
    void SetLevel(const std::string& levelName);
    void GoldChanged();
    void ShowPrompt();
    void HidePrompt();

    static void Register(ComponentRegistry& registry);

private:
    MissingPartLog missing_{"MainCanvas"};
};

}  // namespace bw
