// Runtime permissions through a fake bridge: a held permission succeeds at once, a
// requested one waits for the return to the foreground and then runs the matching
// callback, through the component's pause callback.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PermissionBridge.h"
#include "services/startup/PermissionManager.h"

namespace {

// Asking only notes the request and never grants it. A test plays the player's answer by adding
// the permission to `held` itself, or by leaving it out for a refusal.
struct FakeBridge : engine::PermissionBridge {
  bool CheckPermission(const std::string& p) override { return held.count(p) > 0; }
  void RequestPermission(const std::string& p) override { requested.insert(p); }
  bool HasRequestedPermission(const std::string& p) override { return requested.count(p) > 0; }
  std::set<std::string> held, requested;
};

class Permissions : public ::testing::Test {
 protected:
  void SetUp() override {
    auto fake = std::make_unique<FakeBridge>();
    // Ownership passes to the bridge holder on the next line; this pointer is good only until
    // TearDown puts the default back.
    bridge = fake.get();
    engine::PermissionBridge::Use(std::move(fake));
    engine::SceneObject::Create("PermissionManager").AddComponent<PermissionManager>();
    // One frame lets the new component start before a test relies on it.
    engine.StepFrames(1);
  }
  void TearDown() override { engine::PermissionBridge::Use(nullptr); }
  engine::Engine engine;
  FakeBridge* bridge = nullptr;
};

TEST_F(Permissions, AHeldPermissionSucceedsAtOnceAndRecordsNothing) {
  bridge->held.insert(PermissionManager::WRITE_EXTERNAL_STORAGE);
  int granted = 0, denied = 0;
  PermissionManager::TryRequestPermission(
      PermissionManager::WRITE_EXTERNAL_STORAGE, [&] { ++granted; }, [&] { ++denied; });
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(PermissionManager::WaitingCount(), 0u);
  // A permission already held must not reach the request call, so the player would see no dialog.
  EXPECT_FALSE(bridge->HasRequestedPermission(PermissionManager::WRITE_EXTERNAL_STORAGE));
}

TEST_F(Permissions, TheAnswerIsPickedUpWhenTheGameComesBack) {
  int granted = 0, denied = 0;
  PermissionManager::TryRequestPermission(
      "CAMERA", [&] { ++granted; }, [&] { ++denied; });
  PermissionManager::TryRequestPermission(
      "CONTACTS", [&] { ++granted; }, [&] { ++denied; });
  EXPECT_TRUE(PermissionManager::HasRequestedPermission("CAMERA"));
  // Neither callback has run yet; both requests wait for the pause and return below.
  EXPECT_EQ(PermissionManager::WaitingCount(), 2u);
  // The order matters: the grant has to arrive before the return to the foreground, since that is
  // when the waiting requests are checked. CAMERA is held by then and CONTACTS is not, which gives
  // one call of each callback and empties the list.
  engine.SendApplicationPause(true);  // the dialog shows
  bridge->held.insert("CAMERA");      // the player allows one
  engine.SendApplicationPause(false);
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(denied, 1);
  EXPECT_EQ(PermissionManager::WaitingCount(), 0u);
}

TEST(DesktopPermissions, TheDesktopGrantsEverything) {
  // Null selects the platform's default bridge, so no fake from another test takes part.
  engine::PermissionBridge::Use(nullptr);
  EXPECT_TRUE(PermissionManager::HasPermission(PermissionManager::WRITE_EXTERNAL_STORAGE));
}

}  // namespace
