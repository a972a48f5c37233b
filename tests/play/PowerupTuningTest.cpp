// The power-up table and its tuning asset, read through the holder that builds the
// scene's power-up objects.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "foundation/Enum.h"
#include "play/powerups/Magnet.h"
#include "play/powerups/PowerupHolder.h"
#include "play/powerups/PowerupTuningAsset.h"
#include "play/powerups/Spring.h"
#include "tests/support/TestSupport.h"
#include "world/boosts/BoostLibrary.h"

// Checks that the power-up table, the boost library and the tuning asset agree, and that the
// asset's values end up on the objects the holder builds. The table is first compared with the
// enum and the active boosts, then the shipped asset is loaded and the holder's children are
// walked in table order. Last, broken texts go to the parser and one goes through the holder,
// where a rejected asset costs the tuning but not the power-ups.
TEST(PowerupTuning, EveryPowerupHasOneRowAndEveryActiveBoostFiresOne) {
  for (PowerupKind kind : Enum<PowerupKind>::Values()) {
    int rows = 0;
    // The comparison adds 1 for a match and 0 otherwise, so a kind without a row gives 0 and a
    // duplicated one gives 2.
    for (const PowerupKindRow& row : kPowerupKinds) rows += row.kind == kind;
    EXPECT_EQ(rows, 1) << static_cast<int>(kind);
  }
  for (const auto& boost : BoostLibrary::Shared().Boosts()) {
    if (!boost->ActiveBoost()) continue;
    const PowerupKindRow* row = FindPowerupKindForBoost(boost->Type());
    ASSERT_NE(row, nullptr) << boost->Name();
    EXPECT_EQ(row->name, boost->Name()) << "the boost and its power-up share a name";
  }
}

TEST(PowerupTuning, TheShippedAssetTunesTheHoldersPowerups) {
  engine::Engine engine;
  testsupport::LogCapture log;
  engine::SceneObject& holder = engine::SceneObject::Create("Powerups");
  EXPECT_EQ(PowerupHolder::Build(holder, testsupport::AssetsDir() + "/Powerups/Powerups.json"), 0);
  EXPECT_TRUE(log.Errors().empty());
  // Fatal on a mismatch, because the loop below uses the table's index to pick a child.
  ASSERT_EQ(holder.ChildCount(), kPowerupKinds.size());
  for (std::size_t i = 0; i < kPowerupKinds.size(); ++i) {
    const Powerup* powerup = holder.Child(i).GetComponent<Powerup>();
    ASSERT_NE(powerup, nullptr);
    EXPECT_EQ(powerup->Kind(), kPowerupKinds[i].kind);
    EXPECT_EQ(holder.Child(i).Name(), kPowerupKinds[i].name);
  }
  EXPECT_EQ(holder.FindChild("Magnet")->GetComponent<Magnet>()->radius, 2.5f);
  EXPECT_EQ(holder.FindChild("Spring")->GetComponent<Spring>()->extendedSize, 2.0f);
  EXPECT_TRUE(holder.FindChild("DanceParty")->GetComponent<Powerup>()->stopEnemies);
  // every power-up blinks the same way in its last seconds
  for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
    EXPECT_EQ(holder.Child(i).GetComponent<Powerup>()->flashOffset, 3.0f);
    // One period holds an on and an off of 0.3 s each, so the last 3 s have room for five blinks.
    EXPECT_EQ(holder.Child(i).GetComponent<Powerup>()->flashPeriod, 0.6f);
  }
}

TEST(PowerupTuning, ABadValueIsRejectedNamingTheFileAndTheField) {
  // Every power-up but `name` with an empty entry; `name` with `entry`.
  auto asset = [](const std::string& name, const std::string& entry) {
    // A power-up left out of the asset is an error of its own, so the others are filled in with {}
    // to leave the tested entry as the only thing wrong.
    std::string text = R"({"powerups": {)";
    bool first = true;
    for (const PowerupKindRow& row : kPowerupKinds) {
      text += (first ? "\"" : ", \"") + std::string(row.name) + "\": " + (row.name == name ? entry : "{}");
      first = false;
    }
    return text + "}}";
  };
  struct Case {
    std::string text;
    std::string mentions;
  };
  // Two limits that clash are reported on the upper one: minEnemies 4 with maxEnemies 3 names
  // maxEnemies. The last case has no power-up entries either, yet the timer's field must still be
  // named.
  const Case cases[] = {
      {"[1, 2]", "not a JSON object"},
      {R"({"tuning": {}})", "powerups is missing"},
      {asset("Magnet", R"({"radius": -1})"), "powerups.Magnet.radius must be a number more than 0"},
      {asset("Magnet", R"({"radius": "wide"})"), "powerups.Magnet.radius"},
      {asset("DanceParty", R"({"stopEnemies": "yes"})"), "powerups.DanceParty.stopEnemies must be true or false"},
      {asset("Spring", R"({"extendedSize": 0})"), "powerups.Spring.extendedSize"},
      {asset("StreetSweeper", R"({"minEnemies": 4, "maxEnemies": 3})"), "powerups.StreetSweeper.maxEnemies"},
      {asset("SnowDay", R"({"enemyAttachmentPrewarm": 1.5})"), "powerups.SnowDay.enemyAttachmentPrewarm"},
      {asset("BeepBeep", "7"), "powerups.BeepBeep must be an object"},
      {R"({"powerups": {"Magnet": {}}})", "is missing"},
      {R"({"powerups": {"Teleport": {}}})", "powerups.Teleport is not a power-up"},
      {R"({"powerups": {}, "timer": {"flashPeriod": 0}})", "timer.flashPeriod must be a number more than 0"},
  };
  for (const Case& c : cases) {
    PowerupTuningAsset untouched;
    std::string error;
    EXPECT_FALSE(PowerupTuningAsset::Parse(c.text, "bad.json", untouched, error)) << c.text;
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
  PowerupTuningAsset fine;
  std::string error;
  // The same helper with a valid radius is accepted, which shows that the rejections above come
  // from the changed entry and not from the text around it.
  EXPECT_TRUE(PowerupTuningAsset::Parse(asset("Magnet", R"({"radius": 3})"), "good.json", fine, error)) << error;
  EXPECT_EQ(fine.Of(PowerupKind::Magnet).radius, 3.0f);

  // Through the holder: the error names the file and the field; every power-up is still
  // there, on defaults.
  engine::Engine engine;
  testsupport::TempDir dir;
  const std::string path = dir.File("Powerups.json");
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before Build reads it.
  std::ofstream(path) << asset("Magnet", R"({"radius": -1})");
  testsupport::LogCapture log;
  engine::SceneObject& holder = engine::SceneObject::Create("Powerups");
  PowerupHolder::Build(holder, path);
  EXPECT_TRUE(log.Contains(path + ": powerups.Magnet.radius"));
  EXPECT_EQ(holder.ChildCount(), kPowerupKinds.size());
}
