#include "engine/platform/PlatformLifecycle.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/RemoteSettings.h"
#include "tests/support/TestSupport.h"

namespace {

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
    engine.SendApplicationPause(false);
    EXPECT_EQ(store.CheckpointCount(), before + 1);
  }
  engine::PreferenceStore::CloseShared();
  engine::RemoteSettings::Reset();
}

}  // namespace
