/*
 * Checks a float setting that is read by name from remote_settings.json in the data directory and
 * falls back to a default given in code. A typical test writes the JSON, builds an
 * ObservableRemoteABFloat or asks RemoteSettings directly, then compares the value and the
 * captured log. RemoteSettings and the shared PreferenceStore outlive a single test, so the
 * fixture resets both before and after each one. Dropping them in the middle of a test stands in
 * for a new launch.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformLifecycle.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/RemoteSettings.h"
#include "foundation/ObservableRemoteABFloat.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::RemoteSettings;

class RemoteValue : public ::testing::Test {
 protected:
  // The shared store is closed and the settings are dropped before the data directory moves, so
  // nothing held from an earlier test carries over into the new one.
  void SetUp() override {
    engine::PreferenceStore::CloseShared();
    RemoteSettings::Reset();
    ASSERT_TRUE(engine::Application::UseDataDirectory(dir.Path()));
  }
  // TearDown runs before the fixture's members are destroyed, so the store is closed while dir
  // still exists.
  void TearDown() override {
    RemoteSettings::Reset();
    engine::PreferenceStore::CloseShared();
  }
  // The temporary stream is destroyed at the end of the statement, which closes the file, so a
  // read straight afterwards sees the whole text. Opening truncates, so each call replaces the
  // former settings.
  void WriteSettings(const std::string& json) { std::ofstream(dir.File("remote_settings.json")) << json; }
  testsupport::TempDir dir;
};

TEST_F(RemoteValue, NoFileGivesTheDefault) {
  testsupport::LogCapture log;
  ObservableRemoteABFloat increment("enemy_spawn_increment", 0.3f);
  EXPECT_FLOAT_EQ(increment.Value(), 0.3f);
  EXPECT_TRUE(log.Contains("Got Remote Value enemy_spawn_increment: 0.3"))
      << (log.Lines().empty() ? "" : log.Lines()[0]);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(RemoteValue, GroupValueWinsAndTheGroupIsKeptForGood) {
  WriteSettings(R"({"values": {"enemy_spawn_increment": 0.5, "other": 2},
                    "ab": {"enemy_spawn_increment": {"A": 0.2, "B": 0.4}}})");
  ObservableRemoteABFloat increment("enemy_spawn_increment", 0.3f);
  // Either group may come up, so the expected number is chosen from it: 0.2 for A, 0.4 for B, and
  // in neither case the plain 0.5.
  const std::string group = RemoteSettings::Instance().Group();
  ASSERT_TRUE(group == "A" || group == "B");
  EXPECT_FLOAT_EQ(increment.Value(), group == "A" ? 0.2f : 0.4f);
  EXPECT_FLOAT_EQ(RemoteSettings::Instance().ABFloat("other", 1.0f), 2.0f);  // no group values: the plain one

  // Another launch: the same group, read back from the preference store.
  RemoteSettings::Reset();
  // Without closing the store, the second read could be answered from memory and would not prove
  // that the group was saved.
  engine::PreferenceStore::CloseShared();
  EXPECT_EQ(RemoteSettings::Instance().Group(), group);
  EXPECT_EQ(engine::PreferenceStore::Shared().GetString(RemoteSettings::GroupKey), group);
}

TEST_F(RemoteValue, BrokenFileKeepsDefaultsAndIsLoggedOnce) {
  WriteSettings(R"({"values": {"enemy_spawn_increment": 0.5)");
  testsupport::LogCapture log;
  ObservableRemoteABFloat increment("enemy_spawn_increment", 0.3f);
  EXPECT_FLOAT_EQ(increment.Value(), 0.3f);
  // A second try at the same broken file returns false but adds no error, so the count below stays
  // at one.
  EXPECT_FALSE(RemoteSettings::Instance().Refresh());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find(dir.File("remote_settings.json")), std::string::npos);
}

TEST_F(RemoteValue, NumbersAFloatCannotHoldAreLeftOutByName) {
  // All of this is valid JSON, but 1e300 is beyond a float (about 3.4e38) and 5e9 beyond an int
  // (2147483647). Only those entries are dropped; the plain 2 for "other" still counts.
  WriteSettings(R"({"values": {"enemy_spawn_increment": 1e300, "coins": 5e9, "other": 2},
                    "ab": {"other": {"A": -1e300, "B": -1e300}}})");
  testsupport::LogCapture log;
  ObservableRemoteABFloat increment("enemy_spawn_increment", 0.3f);
  EXPECT_FLOAT_EQ(increment.Value(), 0.3f);
  EXPECT_FLOAT_EQ(RemoteSettings::Instance().ABFloat("other", 1.0f), 2.0f);
  EXPECT_EQ(RemoteSettings::Instance().GetInt("coins", 7), 7);  // beyond int
  EXPECT_EQ(log.Count("\"enemy_spawn_increment\" must be a number"), 1);
  // Two messages, one for A and one for B; with both gone the plain value is used.
  EXPECT_EQ(log.Count("\"other\" must be a number"), 2);
}

TEST_F(RemoteValue, ResumeAfterPauseTakesNewSettingsQuietly) {
  engine::Engine engine;
  engine.Time().fixedStep = true;
  engine::PlatformLifecycle::Install();
  WriteSettings(R"({"values": {"enemy_spawn_increment": 0.5}})");
  ObservableRemoteABFloat increment("enemy_spawn_increment", 0.3f);
  int notified = 0;
  increment.AddObserver(this, [&] { ++notified; });
  engine.StepFrames(2);
  EXPECT_FLOAT_EQ(increment.Value(), 0.5f);

  // The capture starts after the first load, so the count of one covers the resume alone.
  testsupport::LogCapture log;
  WriteSettings(R"({"values": {"enemy_spawn_increment": 0.7}})");
  engine.SendApplicationPause(true);
  EXPECT_FLOAT_EQ(increment.Value(), 0.5f);  // nothing is read while paused
  engine.SendApplicationPause(false);
  EXPECT_FLOAT_EQ(increment.Value(), 0.7f);
  EXPECT_EQ(log.Count("Updated remote settings"), 1);
  // The value went from 0.5 to 0.7, yet the observer was not called: a change taken on resume is
  // seen only by reading Value().
  EXPECT_EQ(notified, 0);

  // Resuming with the file unchanged is no update; a value gone means the default.
  engine.SendApplicationPause(true);
  engine.SendApplicationPause(false);
  EXPECT_EQ(log.Count("Updated remote settings"), 1);
  std::remove(dir.File("remote_settings.json").c_str());
  engine.SendApplicationPause(true);
  engine.SendApplicationPause(false);
  EXPECT_FLOAT_EQ(increment.Value(), 0.3f);
}

TEST_F(RemoteValue, AValueThatIsGoneStopsListening) {
  { ObservableRemoteABFloat increment("enemy_spawn_increment", 0.3f); }
  WriteSettings(R"({"values": {"enemy_spawn_increment": 0.9}})");
  EXPECT_TRUE(RemoteSettings::Instance().Refresh());  // would call into the destroyed value
}

}  // namespace
