#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/FileSceneSource.hpp"
#include "game/actors/ObjectsFixture.hpp"
#include "game/actors/SwitchPlayerSkin.hpp"
#include "game/items/CharacterCatalogueFile.hpp"

namespace bw {
namespace {

class ObjectsLevelContentTest : public test::ObjectsFixture {};

// The skin switcher indexes its list by catalogue id, so the shipped level must carry one look per
// character, in id order.
TEST_F(ObjectsLevelContentTest, TheThiefHasOneLookPerCatalogueCharacterInIdOrder) {
    CharacterCatalogueFile::SetFolder(std::string(BW_CONTENT_DIR) + "/items");
    const CharacterList catalogue = CharacterCatalogueFile::Load("characters");
    CharacterCatalogueFile::SetFolder("content/items");

    engine.SetSceneSource(std::make_shared<FileSceneSource>(BW_CONTENT_DIR));
    engine.LoadScene("objects_level");
    engine.FinishFrame();
    const SwitchPlayerSkin* skin = engine.FindObjectOfType<SwitchPlayerSkin>();
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->skins.size(), catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        EXPECT_EQ(skin->skins[i].dlId, catalogue[i]->Id());
        EXPECT_TRUE(skin->skins[i].head);
        EXPECT_TRUE(skin->skins[i].body);
    }
    // No active character: the thief wears look 0.
    EXPECT_EQ(skin->activeId, 0);
    EXPECT_TRUE(skin->skins[0].head->ActiveInHierarchy());
}

}  // namespace
}  // namespace bw
