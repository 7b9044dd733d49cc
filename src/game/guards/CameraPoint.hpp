#pragma once

#include <string>

#include "engine/object/Behaviour.hpp"
#include "engine/util/StatusSet.hpp"
#include "engine/util/StatusValue.hpp"

namespace bw {

class ComponentRegistry;

// The watched spot of a security camera: its status tells the level director whether it follows
// the player (the camera's alarm).
class CameraPoint final : public Behaviour {
public:
    static const StatusSet& Statuses();

    void Awake() override;
    // "patrol", "followPlayer" or "backToPatrol"; another name is an invalid-argument error.
    void SetStatus(const std::string& newStatus);
    const std::string& Status() const { return status_.Get(); }
    bool AlarmStatus() const { return status_.Is("followPlayer"); }
    void StopAggro();
    void BackToPatrol();

    static void Register(ComponentRegistry& registry);

private:
    StatusValue status_{Statuses()};
};

}  // namespace bw
