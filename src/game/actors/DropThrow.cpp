/*
 * Supplies the start and the end of a throw, with physics carrying the object in between. Nothing
 * here detects the landing, so the caller must call Land once the object is down. A null body is
 * accepted by both: no motion is set, but the landing point, placement and dust still work.
 */
#include "game/actors/DropThrow.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/object/Engine.hpp"
#include "engine/object/Euler.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/ObjectDescription.hpp"
#include "engine/scene/Template.hpp"
#include "engine/util/Random.hpp"
#include "game/progress/Helpers.hpp"

namespace bw {

glm::vec3 DropThrow::Launch(GameObject& object, Rigidbody* body, float radius, float time) {
    const glm::vec3 from = object.GetTransform().Position();
    Random& random = Random::Global();
    // Each axis is drawn separately: from x 5 with radius 1.7, x falls between 3.3 and 6.7. A
    // corner of the square is therefore about 2.4 away.
    const float x = random.Range(from.x - radius, from.x + radius);
    const float z = random.Range(from.z - radius, from.z + radius);
    const glm::vec3 landing(x, 0.0f, z);
    if (body != nullptr) body->SetVelocity(Helpers::CalculateVelocity(landing, from, time));
    return landing;
}

void DropThrow::Land(GameObject& object, Rigidbody* body, const TemplateRef& dust) {
    Transform& t = object.GetTransform();
    const glm::vec3 at(t.Position().x, kRestY, t.Position().z);
    t.SetPosition(at);
    if (body != nullptr) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        // Without this the stopped body would pick up speed again and sink from its resting
        // height.
        body->useGravity = false;
    }
    if (!dust) return;
    // The dust keeps the rotation authored on its template root, or gets the identity (w is the
    // first argument) when none is given.
    const auto& authored = dust->Root().rotation;
    const glm::quat rotation = authored ? EulerToQuat(*authored) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    dust->Instantiate(object.GetEngine(), at, rotation);
}

}  // namespace bw
