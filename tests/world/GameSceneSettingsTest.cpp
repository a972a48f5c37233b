/*
 * Checks how run world settings are read, first from the game's own file through Load and then
 * from short texts through Parse. A bad value is reported in the error string, yet Parse still
 * returns usable settings with defaults in place of what it refused.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Resources.h"
#include "scenes/RunWorldSettings.h"
#include "tests/support/TestSupport.h"

TEST(GameSceneSettingsTest, TheGameFileReadsCleanlyAndBrokenValuesKeepTheirDefaults) {
  engine::Engine engine;
  testsupport::LogCapture log;
  engine::Resources::SetAssetsDirectory(testsupport::AssetsDir());
  const RunWorldSettings game = RunWorldSettings::Load();
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_GT(game.visibleRowsAbove, game.visibleRowsBelow);  // the car looks ahead

  struct Case {
    std::string text, mentions;
    int above, below;
    float minSpeed;
  };
  const RunWorldSettings defaults;
  // The row counts are judged together: 150 + 100 is too many, so both fall back. A wrong type
  // costs only its own field, so the text with "many" still gets its minSpeed of 3.
  const Case cases[] = {
      {R"({"visibleRowsAbove": 30, "visibleRowsBelow": 5, "clouds": {"minSpeed": 2}})", "", 30, 5, 2.0f},
      {R"({"visibleRowsAbove": 150, "visibleRowsBelow": 100})", "must add up to at most", defaults.visibleRowsAbove,
       defaults.visibleRowsBelow, defaults.cloudMinSpeed},
      {R"({"visibleRowsAbove": "many", "clouds": {"minSpeed": 3}})", "visibleRowsAbove has the wrong type",
       defaults.visibleRowsAbove, defaults.visibleRowsBelow, 3.0f},
      {R"({"clouds": {"minSpeed": true}})", "clouds.minSpeed", defaults.visibleRowsAbove, defaults.visibleRowsBelow,
       defaults.cloudMinSpeed},
      {"[1, 2]", "not a JSON object", defaults.visibleRowsAbove, defaults.visibleRowsBelow, defaults.cloudMinSpeed},
  };
  for (const Case& c : cases) {
    std::string error;
    const RunWorldSettings s = RunWorldSettings::Parse(c.text, error);
    // Searching for an empty string succeeds in any text, so the clean case needs its own check
    // that no error was written.
    if (c.mentions.empty()) {
      EXPECT_TRUE(error.empty()) << error;
    } else {
      EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
    }
    EXPECT_EQ(s.visibleRowsAbove, c.above) << c.text;
    EXPECT_EQ(s.visibleRowsBelow, c.below) << c.text;
    EXPECT_FLOAT_EQ(s.cloudMinSpeed, c.minSpeed) << c.text;
  }
}
