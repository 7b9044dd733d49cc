#pragma once

#include <vector>

#include "engine/math/Color32.hpp"
#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/tween/Sequence.hpp"

namespace bw {

class AudioSource;
class ComponentRegistry;
class EnemyControl;
class GameObject;
class LineRenderer;
class ParticleEffect;
class PlayerControls;
class SceneDirector;
class WaypointTraveller;

// A laser barrier: a beam along the emitter's forward axis that switches itself off and on in a
// fixed rhythm, can be held off by a floor button, and stops at the first wall, thief or pushable
// box. A findable thief or a box in the beam raises the alarm: the siren rises, spins and flashes,
// and the guards listed on the stand are alerted. The alarm ends by itself or when the director
// calls all alarms off.
class LaserStand final : public Behaviour {
public:
    static constexpr float kBeamLength = 20.0f;
    static constexpr double kSwitchTime = 0.3;
    static constexpr double kWarningLead = 0.5;
    static constexpr double kLockedForever = 9999999.0;
    static constexpr double kCloseDelay = 0.5;
    static constexpr float kSirenUpHeight = 1.4f;
    static constexpr float kSirenDownHeight = 1.05f;
    static constexpr double kSirenMoveTime = 0.5;
    static constexpr double kSirenHalfTurnTime = 0.6;
    // The beam flickers and dims over this last part of its on phase, so the gap is seen coming.
    static constexpr double kBeamWarningSeconds = 0.6;

    // Scene.
    bool moving = false;
    float disableStartTimer = 0.0f;
    float disableTime = 0.0f;
    float enableTime = 0.0f;
    std::vector<Ref<EnemyControl>> attentionTargets;  // must not be empty
    Color32 lineColor;
    Ref<GameObject> laserStart;
    Ref<LineRenderer> lineRenderer;
    Ref<GameObject> siren;
    std::vector<Ref<LineRenderer>> lights;  // at least two
    Ref<LineRenderer> moveRoadLine;
    Ref<ParticleEffect> preStartParticle;
    // State.
    bool alarm = false;
    bool enabled = true;
    bool nowEnablingDisabling = false;
    float alarmTime = 12.0f;
    Ref<PlayerControls> player;
    double nextDisable = 0;
    Sequence rotation;
    double nextEnable = 0;
    double nextPreEnableParticle = 0;
    float lineSize = 0.0f;
    float originLineSize = 0.0f;
    bool locked = false;
    Ref<WaypointTraveller> waypointsTraveler;
    Ref<SceneDirector> sceneDirector;
    bool playSiren = false;
    // Scene.
    float volumeCoeff = 1.0f;
    float radiusCoeff = 1.0f;
    // The switching sounds are used crosswise: turnOffSound plays as the beam comes on.
    Ref<AudioSource> turnOnSound;
    Ref<AudioSource> turnOffSound;
    Ref<AudioSource> preTurnSound;
    Ref<AudioSource> alarmSound;

    void Awake() override;
    void Update() override;
    // Tells the beam's line how far it is shown (its full width) and how bright the warning leaves it.
    void LateUpdate() override;

    bool AlarmStatus() const { return alarm; }
    void StopAggro();
    // A floor button holds the beam off...
    void Open();
    // ...and lets it go again: back on half a second later.
    void Close();

    void Alarm();
    // Lowers the siren (0.5 s); the alarm is over when it is down.
    void StopAlarm();

    static void Register(ComponentRegistry& registry);

private:
    void Switch();
    void Beam();
    void SetWidth(float width);

    static constexpr std::size_t kHitsReserved = 16;
    std::vector<RaycastHit> hits_;  // the beam's, reused from frame to frame
    Ref<GameObject> guardInBeam_;
};

}  // namespace bw
