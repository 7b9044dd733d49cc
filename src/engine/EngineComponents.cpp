/*
 * Holds the two set-up steps of an engine: one enters component types into a registry, the other
 * creates an engine's systems. They share no state, and neither calls the other.
 */
#include "engine/EngineComponents.hpp"

#include "engine/animation/RegisterAnimationComponents.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/RegisterAudioComponents.hpp"
#include "engine/input/Input.hpp"
#include "engine/navigation/NavMeshSystem.hpp"
#include "engine/navigation/NavigationComponents.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Beacon.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/HumanoidRenderer.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/render/PropRenderer.hpp"
#include "engine/render/ScreenAlert.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/RegisterUiComponents.hpp"
#include "engine/ui/UiEventSystem.hpp"
#include "engine/ui/UiNavigation.hpp"

namespace bw {

// Each call hands on the same registry for a group or a single type to add its entries. A new
// engine component needs a line here, or a registry filled by this function will not know its
// type.
void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterPhysicsComponents(registry);
    RegisterNavigationComponents(registry);
    RegisterAnimationComponents(registry);
    RegisterAudioComponents(registry);
    RegisterUiComponents(registry);
    ParticleEffect::Register(registry);
    MeshFilter::Register(registry);
    MeshRenderer::Register(registry);
    LineRenderer::Register(registry);
    SpriteRenderer::Register(registry);
    HumanoidRenderer::Register(registry);
    PropRenderer::Register(registry);
    Beacon::Register(registry);
    ScreenAlert::Register(registry);
    Camera::Register(registry);
}

// The results of these calls are dropped; they are made to create the systems. The sequence is the
// frame order, so moving a line changes which system comes first in a frame.
void InstallEngineSystems(Engine& engine) {
    Input::Of(engine);
    UiEventSystem::Of(engine);
    UiNavigation::Of(engine);
    PhysicsWorld::Of(engine);
    NavMeshSystem::Of(engine);
    engine.GetOrAddSystem<AudioSystem>();
}

}  // namespace bw
