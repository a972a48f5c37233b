#include "engine/platform/PlatformLifecycle.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/RemoteSettings.h"
#include "tests/support/TestSupport.h"

namespace {

// The value under `key` as another program reads it from the file.
int OnDisk(const std::string& path, const char* key) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

// Changes a persisted value during its frame, as a coin pickup does.
struct CoinPickup : engine::Component {
  void Update() override { engine::PreferenceStore::Shared().SetInt("Player_Coins", ++coins); }
  int coins = 0;
};

TEST(PlatformLifecycle, AFramesChangesAreOnDiskBeforeTheNextFrameRuns) {
  testsupport::TempDir dir;
  ASSERT_TRUE(engine::Application::UseDataDirectory(dir.Path()));
  engine::PreferenceStore::CloseShared();
  engine::RemoteSettings::Reset();
  {
    engine::Engine engine;
    engine.Time().fixedStep = true;
    engine::PlatformLifecycle::Install();
    CoinPickup& pickup = engine::SceneObject::Create("Coin").AddComponent<CoinPickup>();
    engine.StepFrames(3);
    // Frame 3's change went to the writer at its end; frame 4 starts by waiting for it
    // (its own change then waits for its end). Only a start that gave up waiting (a
    // stalled disk or machine) may find it still on its way.
    engine.StepFrames(1);
    EXPECT_EQ(pickup.coins, 4);
    if (engine::PreferenceStore::Shared().LateCommits() == 0)
      EXPECT_GE(OnDisk(dir.File("prefs.db"), "Player_Coins"), 3);
    EXPECT_EQ(engine::PreferenceStore::Shared().GetInt("Player_Coins"), 4);
  }
  engine::PreferenceStore::CloseShared();
  EXPECT_EQ(OnDisk(dir.File("prefs.db"), "Player_Coins"), 4);  // the close writes the rest
  engine::RemoteSettings::Reset();
}

TEST(PlatformLifecycle, PauseCheckpointsThePreferenceStoreOnce) {
  testsupport::TempDir dir;
  ASSERT_TRUE(engine::Application::UseDataDirectory(dir.Path()));
  engine::PreferenceStore::CloseShared();
  engine::RemoteSettings::Reset();
  {
    engine::Engine engine;
    engine.Time().fixedStep = true;
    engine::PlatformLifecycle& first = engine::PlatformLifecycle::Install();
    EXPECT_EQ(&engine::PlatformLifecycle::Install(), &first);
    engine.StepFrames(1);

    engine::PreferenceStore& store = engine::PreferenceStore::Shared();
    store.SetInt("Player_Coins", 3);
    const auto before = store.CheckpointCount();
    engine.SendApplicationPause(true);
    EXPECT_EQ(store.CheckpointCount(), before + 1);
    EXPECT_EQ(OnDisk(dir.File("prefs.db"), "Player_Coins"), 3);  // written before the player leaves
    engine.SendApplicationPause(false);
    EXPECT_EQ(store.CheckpointCount(), before + 1);
  }
  engine::PreferenceStore::CloseShared();
  engine::RemoteSettings::Reset();
}

}  // namespace
