/*
 * Runs a dropped loot box from throw to removal. Start leaves one look on, tints the shine and
 * launches the body, and from then on Update watches the height. On the first frame at or below
 * the floor it settles the box through DropThrow and schedules the shrink, whose tween destroys
 * the object when it completes. Awake has to fill rb first, because both the throw and the landing
 * use it.
 */
#include "game/actors/DropBoxDrop.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/ForceMode.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/util/Random.hpp"
#include "game/actors/DropThrow.hpp"

namespace bw {

void DropBoxDrop::Awake() {
    rb = GetComponent<Rigidbody>();
}

void DropBoxDrop::Start() {
    if (type == "item") {
        if (GameObject* parts = partsModel.Get()) parts->SetActive(false);
    } else if (type == "parts") {
        if (GameObject* item = itemModel.Get()) item->SetActive(false);
    }
    if (ParticleEffect* shine = shining.Get()) {
        if (colorGrade == "gray")
            shine->color = grayColor;
        else if (colorGrade == "green")
            shine->color = greenColor;
        else if (colorGrade == "blue")
            shine->color = blueColor;
        else if (colorGrade == "purple")
            shine->color = purpleColor;
        else if (colorGrade == "orange")
            shine->color = orangeColor;
    }
    // The returned landing point is not kept: Update recognises the landing by height alone.
    DropThrow::Launch(GetGameObject(), rb.Get(), healthKitDropRadius, healthKitDropTime);
    // A single kick about the box's own vertical axis, with a random strength between 20 and 150.
    // Land clears the resulting spin.
    if (Rigidbody* body = rb.Get())
        body->AddRelativeTorque(glm::vec3(0.0f, Random::Global().Range(kSpinMin, kSpinMax), 0.0f),
                                ForceMode::Impulse);
}

void DropBoxDrop::Update() {
    // The flag makes the landing a one-time step, so the dust and the delayed shrink are not
    // started again. A box at y 0.3 returns here; one at y -0.05 goes on and is put back at 0.01
    // by Land.
    if (isFalled || GetTransform().Position().y > 0.0f) return;
    isFalled = true;
    DropThrow::Land(GetGameObject(), rb.Get(), dropDust);
    // With 0.7 s of waiting and 0.3 s of shrinking, the box is gone about one second after it
    // lands.
    Invoke(&DropBoxDrop::GoUpAndDissolve, kWaitBeforeDissolve);
}

void DropBoxDrop::GoUpAndDissolve() {
    // The callback runs later, so it holds a Ref and looks the object up again; if the object has
    // gone by then, nothing is destroyed.
    Ref<GameObject> self = &GetGameObject();
    t2 = TransformTweens::Scale(Engine::Current().Tweens(), GetTransform(), glm::vec3(kDissolvedScale),
                                kDissolveSeconds)
             .SetEase(Ease::Linear)
             .OnComplete([self] {
                 if (GameObject* box = self.Get()) box->GetEngine().Destroy(*box);
             });
}

void DropBoxDrop::OnDestroy() {
    // Ends a shrink still in progress when the object is removed by other means.
    t2.Kill();
}

void DropBoxDrop::Register(ComponentRegistry& registry) {
    if (registry.Contains("DropBoxDrop")) return;
    registry.Register<DropBoxDrop>("DropBoxDrop")
        .Field("dropDust", &DropBoxDrop::dropDust)
        .Field("itemModel", &DropBoxDrop::itemModel)
        .Field("partsModel", &DropBoxDrop::partsModel)
        .Field("shining", &DropBoxDrop::shining)
        .Field("colorGrade", &DropBoxDrop::colorGrade)
        .Field("grayColor", &DropBoxDrop::grayColor)
        .Field("greenColor", &DropBoxDrop::greenColor)
        .Field("blueColor", &DropBoxDrop::blueColor)
        .Field("purpleColor", &DropBoxDrop::purpleColor)
        .Field("orangeColor", &DropBoxDrop::orangeColor)
        // "type" names the component itself in scene files.
        .Field("dropType", &DropBoxDrop::type)
        .Field("healthKitDropRadius", &DropBoxDrop::healthKitDropRadius)
        .Field("healthKitDropTime", &DropBoxDrop::healthKitDropTime)
        .Operation("GoUpAndDissolve", &DropBoxDrop::GoUpAndDissolve);
}

}  // namespace bw
