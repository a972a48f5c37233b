// The key bindings: a key does one thing, the back and fullscreen keys stay where they
// are, no action is left without a key, and the keys (even a damaged stored list) come
// back at the next start.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/platform/Application.h"
#include "foundation/BWPlayerPrefs.h"
#include "services/accessibility/AccessibilitySettings.h"
#include "services/accessibility/KeyBindings.h"
#include "tests/support/TestSupport.h"

namespace {

using Brindlewick::BWPlayerPrefs;
using engine::KeyCode;
using Keys = KeyBindings::Keys;

class KeyBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Closed before the data directory changes, so that Init in Launch opens this test's own empty
    // profile and not one left by an earlier test.
    BWPlayerPrefs::Shutdown();
    ASSERT_TRUE(engine::Application::UseDataDirectory(data.Path()));
    Launch();
  }
  void TearDown() override {
    // The engine goes first, while the preferences are still open; ReleaseAll then clears key
    // state, which is shared by the whole process and would otherwise reach the next test.
    engine.reset();
    engine::Input::ReleaseAll();
    BWPlayerPrefs::Shutdown();
  }
  void Launch() {
    engine = std::make_unique<engine::Engine>();
    engine->Time().fixedStep = true;
    BWPlayerPrefs::Init();
    AccessibilitySettings::Init();
  }
  // Shuts the preferences as well as the engine, so what the test sees afterwards has come from
  // storage and not from memory.
  void Relaunch() {
    engine.reset();
    BWPlayerPrefs::Shutdown();
    Launch();
  }
  static Keys Of(InputAction action) { return KeyBindings::KeysFor(action); }

  // Declared before the engine and so destroyed after it: the directory outlives whatever still
  // uses it.
  testsupport::TempDir data;
  std::unique_ptr<engine::Engine> engine;
};

TEST_F(KeyBindingsTest, BindingAKeyTakesItFromItsOldActionAndRefusesTheFixedKeys) {
  // One Bind call and the keys expected afterwards, both for the action bound and for a second
  // action that either loses a key or must stay untouched.
  struct Case {
    const char* what;
    InputAction action;
    int slot;
    KeyCode key;
    bool bound;
    Keys actionAfter;
    InputAction other;
    Keys otherAfter;
  };
  const Case cases[] = {
      {"a free key",
       InputAction::Up,
       1,
       KeyCode::I,
       true,
       {KeyCode::UpArrow, KeyCode::I},
       InputAction::Left,
       {KeyCode::LeftArrow, KeyCode::A}},
      {"another action's key moves",
       InputAction::Up,
       1,
       KeyCode::A,
       true,
       {KeyCode::UpArrow, KeyCode::A},
       InputAction::Left,
       {KeyCode::LeftArrow, KeyCode::None}},
      {"one key of a pair moves, the other stays",
       InputAction::Back,
       1,
       KeyCode::Space,
       true,
       {KeyCode::Escape, KeyCode::Space},
       InputAction::Confirm,
       {KeyCode::Return, KeyCode::None}},
      {"Escape stays the back key",
       InputAction::Up,
       0,
       KeyCode::Escape,
       false,
       {KeyCode::UpArrow, KeyCode::W},
       InputAction::Back,
       {KeyCode::Escape, KeyCode::None}},
      {"and stays in back's first slot",
       InputAction::Back,
       0,
       KeyCode::B,
       false,
       {KeyCode::Escape, KeyCode::None},
       InputAction::Up,
       {KeyCode::UpArrow, KeyCode::W}},
      {"F11 stays fullscreen",
       InputAction::Right,
       0,
       KeyCode::F11,
       false,
       {KeyCode::RightArrow, KeyCode::D},
       InputAction::Up,
       {KeyCode::UpArrow, KeyCode::W}},
      {"a slot that is not there",
       InputAction::Right,
       2,
       KeyCode::K,
       false,
       {KeyCode::RightArrow, KeyCode::D},
       InputAction::Up,
       {KeyCode::UpArrow, KeyCode::W}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from the defaults, so rows do not build on each other. In the second row A
    // is the default second key of Left; binding it to Up leaves Left with LeftArrow and None.
    KeyBindings::ResetToDefaults();
    // Bind reports refusal through its result; in the refused rows both actions are expected to
    // keep their default keys.
    EXPECT_EQ(KeyBindings::Bind(c.action, c.slot, c.key), c.bound);
    EXPECT_EQ(Of(c.action), c.actionAfter);
    EXPECT_EQ(Of(c.other), c.otherAfter);
  }
}

TEST_F(KeyBindingsTest, AnActionLosingItsOnlyKeyGetsTheKeyItWasSwappedFor) {
  // Left down to one key: LeftArrow moved into its second slot pushes A out.
  ASSERT_TRUE(KeyBindings::Bind(InputAction::Left, 1, KeyCode::LeftArrow));
  // The key was bound to the second slot but is found in the first: the remaining key closes up,
  // and the empty slot comes last.
  EXPECT_EQ(Of(InputAction::Left), (Keys{KeyCode::LeftArrow, KeyCode::None}));
  // Up takes that key in place of UpArrow: left gets UpArrow in exchange.
  ASSERT_TRUE(KeyBindings::Bind(InputAction::Up, 0, KeyCode::LeftArrow));
  EXPECT_EQ(Of(InputAction::Up), (Keys{KeyCode::LeftArrow, KeyCode::W}));
  EXPECT_EQ(Of(InputAction::Left), (Keys{KeyCode::UpArrow, KeyCode::None}));
  // Back's empty second slot has nothing to give: taking left's lone key is refused.
  EXPECT_FALSE(KeyBindings::Bind(InputAction::Back, 1, KeyCode::UpArrow));
  // A refused Bind changes neither side, so both actions are checked.
  EXPECT_EQ(Of(InputAction::Left), (Keys{KeyCode::UpArrow, KeyCode::None}));
  EXPECT_EQ(Of(InputAction::Back), (Keys{KeyCode::Escape, KeyCode::None}));
}

TEST_F(KeyBindingsTest, TheKeysComeBackAtTheNextStartAndADamagedListFallsBackToTheDefault) {
  ASSERT_TRUE(KeyBindings::Bind(InputAction::Down, 1, KeyCode::K));
  Relaunch();
  EXPECT_EQ(Of(InputAction::Down), (Keys{KeyCode::DownArrow, KeyCode::K}));
  // The stored form is the key names in slot order, joined by a comma; DownArrow is written as
  // "Down".
  EXPECT_EQ(BWPlayerPrefs::GetString("Settings_Keys_Down"), "Down,K");

  // Nothing here is usable: an unknown name, an empty entry and F11, which is reserved for
  // fullscreen. With no key left, the action gets its defaults.
  BWPlayerPrefs::SetString("Settings_Keys_Up", "Nonsense,,F11");
  // Escape is reserved for back and is dropped; "j" is read in spite of its lower case and moves
  // up to the first slot. One good key is enough, so the defaults are not mixed in.
  BWPlayerPrefs::SetString("Settings_Keys_Left", "Escape,j");
  Relaunch();
  EXPECT_EQ(Of(InputAction::Up), KeyBindings::DefaultKeys(InputAction::Up));
  EXPECT_EQ(Of(InputAction::Left), (Keys{KeyCode::J, KeyCode::None}));
}

TEST_F(KeyBindingsTest, AnActionIsDownWhenAnyOfItsKeysIs) {
  ASSERT_TRUE(KeyBindings::Bind(InputAction::Up, 1, KeyCode::I));
  for (KeyCode key : {KeyCode::UpArrow, KeyCode::I, KeyCode::W}) {
    SCOPED_TRACE(engine::KeyName(key));
    engine->StepFrames(1);
    // The new input frame begins before the key is pressed, so the press belongs to the frame that
    // Down is asked about.
    engine::Input::BeginFrame();
    engine::Input::SetKey(key, true);
    EXPECT_EQ(KeyBindings::Down(InputAction::Up), key != KeyCode::W);  // W went to I's place
    EXPECT_EQ(KeyBindings::Held(InputAction::Up), key != KeyCode::W);
    EXPECT_FALSE(KeyBindings::Down(InputAction::Down));
    // This reports the pressed key whether or not Up uses it: W is returned although it no longer
    // drives Up.
    EXPECT_EQ(KeyBindings::AnyKeyDown(), key);
    // Released before the next key; an UpArrow still held would make Held true in the W round.
    engine::Input::SetKey(key, false);
  }
}

}  // namespace
