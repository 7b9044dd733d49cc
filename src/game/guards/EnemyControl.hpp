#pragma once

#include <string>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/util/StatusSet.hpp"
#include "engine/util/StatusValue.hpp"

namespace bw {

class ComponentRegistry;
class HideSkin;

// A guard. This holds its status, which tells the level director whether the guard is alarmed, and
// what the director asks of it when a fight ends or the level is won.
class EnemyControl final : public Behaviour {
public:
    static const StatusSet& Statuses();

    Ref<HideSkin> hideSkin;  // taken from the guard's own object

    void Awake() override;

    // Throws std::invalid_argument("Not Allowed STATUS") for a name outside the eleven.
    void ChangeStatus(const std::string& newStatus);
    const std::string& Status() const { return status_.Get(); }
    // Chasing or fighting: "follow", "beforeFollow" or "fight".
    bool AlarmStatus() const;
    // An alarmed guard gives up and heads back to its patrol.
    void StopAggro();
    void BackToToLastPatrolPoint();
    // Shows the model parts a fight hid.
    void ShowMeshModel();

    static void Register(ComponentRegistry& registry);

private:
    StatusValue status_{Statuses()};
};

}  // namespace bw
