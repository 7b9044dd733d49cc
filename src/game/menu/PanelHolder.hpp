#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/ui/IBeginDragHandler.hpp"
#include "engine/ui/IDragHandler.hpp"
#include "engine/ui/IEndDragHandler.hpp"

namespace bw {

class AudioSource;
class ComponentRegistry;
class GameObject;
class MainMenuBotButton;

// The strip of menu pages. It slides sideways to the page chosen with the bottom bar or a swipe,
// follows a finger dragging it, and moves up out of the way for the hero selection page. Its
// position is its pivot on screen, in pixels; page p rests at basePanelLocation − (W (p − 2), 0, 0)
// with W the screen width, so the page at start is page 2.
class PanelHolder final : public Behaviour,
                          public IBeginDragHandler,
                          public IDragHandler,
                          public IEndDragHandler {
public:
    static constexpr double kPageChangeTime = 0.35;
    static constexpr std::int32_t kHeroSelectionPage = 5;

    glm::vec3 panelLocation{0.0f};
    glm::vec3 basePanelLocation{0.0f};
    float percentThreshold = 0.2f;
    float easing = 0.5f;
    std::int32_t totalPages = 1;
    std::int32_t currentPage = 3;
    std::vector<Ref<GameObject>> panelObjs;
    std::int32_t lasPage = 0;
    bool changing = false;
    Ref<GameObject> switchCharCamera;
    Ref<GameObject> switchCharModel;
    std::vector<Ref<MainMenuBotButton>> bottomButtons;
    Ref<AudioSource> swipeSoundAudioSource;

    void Start() override;

    void GoToPage(int pageId);
    void TrySwipe(bool left);
    void GoChangeHeroPage();
    void UnActiveAnotherPages();
    void UnActiveCurrentPage();
    bool IsPageCahngingNow() const { return changing; }
    int GetCurrentPage() const { return currentPage; }

    // Where page `page` rests.
    glm::vec3 PageLocation(int page) const;
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    static void Register(ComponentRegistry& registry);

private:
    GameObject* Page(int page) const;
    MainMenuBotButton* Button(int page) const;
    void ShowPreview(bool shown);
    void MoveTo(const glm::vec3& target);
};

}  // namespace bw
