#include "game/level/PopUpClass.hpp"

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/level/MainCanvas.hpp"

namespace bw {

void PopUpClass::PopIn(GameObject& object, std::function<void()> done) {
    Engine& engine = object.GetEngine();
    Transform& t = object.GetTransform();
    t.SetLocalScale(glm::vec3(kHiddenScale));
    TweenManager& tweens = engine.Tweens();
    Sequence s = tweens.CreateSequence(Ref<Object>(&object));
    s.Append(TransformTweens::ScaleUniform(tweens, t, 1.1f, kOpenGrow))
        .Append(TransformTweens::ScaleUniform(tweens, t, 1.0f, kOpenSettle));
    if (done) s.OnComplete(std::move(done));
}

void PopUpClass::OpenAnimated(bool createBlack) {
    Engine& engine = GetGameObject().GetEngine();
    if (createBlack) {
        MainCanvas* hud = engine.FindObjectOfType<MainCanvas>();
        blackBgObject = &blackPrefab->Instantiate(engine, &hud->GetTransform());
        GetTransform().SetAsLastSibling();
    }
    Ref<PopUpClass> self = this;
    PopIn(GetGameObject(), [self] {
        PopUpClass* p = self.Get();
        if (p == nullptr) return;
        p->buttonsActive = true;
        p->OnOpenAnimationComplete();
    });
}

void PopUpClass::CloseAnimated(bool destroyBlack) {
    buttonsActive = false;
    Engine& engine = GetGameObject().GetEngine();
    Ref<PopUpClass> self = this;
    TransformTweens::ScaleUniform(engine.Tweens(), GetTransform(), kHiddenScale, kCloseTime)
        .OnComplete([self, destroyBlack] {
            PopUpClass* p = self.Get();
            if (p == nullptr) return;
            Engine& e = p->GetGameObject().GetEngine();
            if (destroyBlack)
                if (GameObject* black = p->blackBgObject.Get()) e.Destroy(*black);
            p->OnCloseAnimationComplete();
            e.Destroy(p->GetGameObject());
        });
}

void PopUpClass::Close(bool destroyBlack) {
    Engine& engine = GetGameObject().GetEngine();
    if (destroyBlack)
        if (GameObject* black = blackBgObject.Get()) engine.Destroy(*black);
    engine.Destroy(GetGameObject());
}

}  // namespace bw
