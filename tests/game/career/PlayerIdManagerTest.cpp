/*
 * Checks the profile screen, where the player types a name and picks one of three flags. The
 * choices live in PlayerPrefs under "_name" and "country"; PlayerIdManager reads them when the
 * scene is shown and writes them through SaveName and ChangeFlag. Loading the scene a second time
 * on the same store stands for opening the profile again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Outline.h"

#include "game/career/PlayerIdManager.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// The profile with a name field, the large flag and three flag controls.
constexpr const char* kProfileScene = R"({"objects": [
  {"id": 1, "name": "Profile", "components": [{"type": "PlayerIdManager", "FlagBtns": [3, 4, 5],
    "flagSprites": ["flag_0", "flag_1", "flag_2"], "nameField": 2, "FlagImg": 6,
    "OutlineColor": [0, 0, 0, 0], "OutlineHighlight": [1, 1, 0, 1],
    "BoxColor": [0.5, 0.5, 0.5, 1], "BoxHighlight": [1, 1, 1, 1]}]},
  {"id": 2, "name": "Name", "parent": 1, "components": [{"type": "InputField"}]},
  {"id": 3, "name": "Flag0", "parent": 1, "components": [{"type": "Image"}, {"type": "Outline"}]},
  {"id": 4, "name": "Flag1", "parent": 1, "components": [{"type": "Image"}, {"type": "Outline"}]},
  {"id": 5, "name": "Flag2", "parent": 1, "components": [{"type": "Image"}, {"type": "Outline"}]},
  {"id": 6, "name": "Flag", "parent": 1, "components": [{"type": "Image"}]}
]})";

class PlayerIdManagerTest : public test::GameFixture {
 protected:
  // May be called again within a test: the objects are built anew while the store keeps its
  // values. Later lookups then find the new objects.
  void Show() {
    ASSERT_TRUE(LoadSceneText(kProfileScene));
    Frames(1);
  }
  PlayerIdManager& profile() { return *Find("Profile")->GetComponent<PlayerIdManager>(); }
  InputField& name() { return *Find("Profile/Name")->GetComponent<InputField>(); }
  // The index of the one highlighted flag control, or -1 when not exactly one is.
  int Highlighted() {
    int found = -1;
    for (int n = 0; n < 3; ++n) {
      GameObject* flag = Find("Profile/Flag" + std::to_string(n));
      // Both colours are the highlight values from the scene, and a control counts as lit only
      // when outline and image agree.
      const bool lit = flag->GetComponent<Outline>()->effectColor == Color{1, 1, 0, 1} &&
                       flag->GetComponent<Image>()->color == Color{1, 1, 1, 1};
      if (lit && found >= 0) return -1;
      if (lit) found = n;
    }
    return found;
  }
  // The large flag is known by its sprite name, "flag_" and the index.
  std::string BigFlag() { return Find("Profile/Flag")->GetComponent<Image>()->sprite; }
};

// With nothing stored the name falls back to "You" and the flag to index 0.
TEST_F(PlayerIdManagerTest, AFreshStoreShowsYouAndTheFirstFlag) {
  Show();
  EXPECT_EQ(name().text(), "You");
  EXPECT_EQ(Highlighted(), 0);
  EXPECT_EQ(BigFlag(), "flag_0");
}

TEST_F(PlayerIdManagerTest, AChosenFlagIsStoredAndHighlightedAlone) {
  Show();
  profile().ChangeFlag(2);
  EXPECT_EQ(PlayerPrefs::GetInt("country", 0), 2);
  // The choice is saved at once, so it does not depend on a later save.
  EXPECT_FALSE(store_->hasPendingWrites());
  EXPECT_EQ(Highlighted(), 2);
  EXPECT_EQ(BigFlag(), "flag_2");
  Show();  // shown afresh on the same store
  EXPECT_EQ(Highlighted(), 2);
}

TEST_F(PlayerIdManagerTest, AFlagIndexWithoutAFlagIsRefusedAndAStoredOneReadAsTheFirst) {
  Show();
  // 3 is the first index past the three flags. A refused index changes neither the highlight nor
  // the store, and each one logs a line.
  for (int bad : {-1, 3, 99}) {
    profile().ChangeFlag(bad);
    EXPECT_EQ(Highlighted(), 0) << bad;
    EXPECT_FALSE(PlayerPrefs::HasKey("country")) << bad;
  }
  EXPECT_EQ(log_.Count("PlayerIdManager: no flag"), 3);
  // A value written straight to the store passes by ChangeFlag's check, so it has to be caught
  // when the profile is shown.
  PlayerPrefs::SetInt("country", 40);
  Show();
  EXPECT_EQ(Highlighted(), 0);
  EXPECT_EQ(BigFlag(), "flag_0");
  EXPECT_EQ(log_.Count("stored country 40 has no flag"), 1);
}

TEST_F(PlayerIdManagerTest, SavedNamesAreStoredAsTypedEvenEmpty) {
  Show();
  name().SetText("Rin");
  profile().SaveName();
  EXPECT_EQ(PlayerPrefs::GetString("_name"), "Rin");
  name().SetText("");
  profile().SaveName();
  EXPECT_TRUE(PlayerPrefs::HasKey("_name"));
  // The default "You" applies only when the key is missing. An empty name that was saved counts as
  // a value and comes back empty, also after the profile is shown again.
  EXPECT_EQ(PlayerPrefs::GetString("_name", "You"), "");
  EXPECT_EQ(name().text(), "");
  Show();
  EXPECT_EQ(name().text(), "");
}

}  // namespace
}  // namespace rb
