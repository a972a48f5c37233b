// The accessibility page of the settings screen in the shipped Main scene, through taps
// and keys: each switch's effect on the world, the camera and the interface, the text
// size on every screen, keys bound by pressing them, hold to steer in a run, and every
// choice kept across a relaunch.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlatformLifecycle.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/BWPlayerPrefs.h"
#include "play/Player.h"
#include "play/enemies/Enemy.h"
#include "play/visuals/MaterialSwapper.h"
#include "scenes/GameScenes.h"
#include "scenes/WorldLook.h"
#include "screens/framework/PanelManager.h"
#include "screens/settings/AccessibilityPanel.h"
#include "screens/settings/SettingsPanel.h"
#include "services/accessibility/AccessibilitySettings.h"
#include "services/accessibility/KeyBindings.h"
#include "services/audio/BWAudioManager.h"
#include "services/startup/LanguageChoice.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiTaps.h"
#include "world/Game.h"
#include "world/WorldTemplates.h"
#include "tests/support/MainSceneRun.h"

namespace {

using Brindlewick::BWPlayerPrefs;
using engine::KeyCode;

// Each test runs the whole game in an Engine that the fixture owns and steps by hand. Tests don't
// touch engine::Input themselves: they leave a key or pointer step in the fields below, and the
// system added in Launch hands it over during the next frame's input phase, so nothing arrives
// until a frame is stepped.
class AccessibilityScreen : public ::testing::Test {
 protected:
  // Preferences left open by an earlier test are closed first. The data and asset directories must
  // be set before Launch, which opens the preferences and loads the Main scene.
  void SetUp() override {
    BWPlayerPrefs::Shutdown();
    ASSERT_TRUE(engine::Application::UseDataDirectory(data.Path()));
    engine::Resources::SetAssetsDirectory(testsupport::AssetsDir());
    Launch();
  }
  // The engine goes first, while the statics it uses are still in place. The rest is process-wide
  // state that would otherwise leak into the next test: pressed input, the notification backend,
  // the language, the visuals hook and the open preferences.
  void TearDown() override {
    engineInstance.reset();
    engine::Input::ReleaseAll();
    engine::LocalNotifications::Use(nullptr);
    engine::Localization::SetLanguage(engine::Language::English);
    WorldVisuals::hook = nullptr;
    BWPlayerPrefs::Shutdown();
  }
  /// The game's start; `dressed` builds the world's looks as a drawing run does.
  void Launch(bool dressed = false) {
    if (dressed) WorldLook::Install();
    engineInstance.emplace();
    engineInstance->Time().fixedStep = true;
    engine::Random::InitState(3);  // the same street every launch
    // keys as the window gives them: pressed in the frame's input phase
    engineInstance->AddSystem(engine::FramePhase::Input, 0, [this] {
      // Last frame's key is let go before a new one goes down, so a key stays pressed for one
      // frame. After Key(A, 0) and Key(W, 0), the second frame releases A and presses W in the
      // same input phase.
      if (heldKey != KeyCode::None && !holdKey) engine::Input::SetKey(heldKey, false);
      if (pendingKey != KeyCode::None) {
        heldKey = pendingKey;
        pendingKey = KeyCode::None;
        engine::Input::SetKey(heldKey, true);
      } else if (!holdKey) {
        heldKey = KeyCode::None;
      }
      if (pointer == PointerStep::Down) engine::Input::SetPointer(true, pointerAt);
      else if (pointer == PointerStep::Move) engine::Input::MovePointer(pointerAt);
      else if (pointer == PointerStep::Up) engine::Input::SetPointer(false, pointerAt);
      // Cleared so that a step is delivered once. A pointer put down stays down over later frames,
      // because nothing more is sent until the next call to Pointer.
      pointer = PointerStep::None;
    });
    engine::PlatformLifecycle::Install();
    BWPlayerPrefs::Init();
    LanguageChoice::ApplyAtLaunch("en");
    Brindlewick::BWAudioManager::Init();
    engine::LocalNotifications::Use(std::make_unique<engine::RecordingNotificationBackend>());
    testsupport::MarkTutorialDone();  // the menu, not the first launch's run
    RegisterGameScenes();
    engine::Scenes::Load("Main");
    Step(2);
  }
  // Does what quitting and starting again does: the engine is destroyed, input is released and the
  // preferences are closed, then everything is built anew. The data directory is left alone, so
  // whatever was saved there is what the new launch finds.
  void Relaunch(bool dressed = false) {
    engineInstance.reset();
    engine::Input::ReleaseAll();
    BWPlayerPrefs::Shutdown();
    Launch(dressed);
  }
  void Step(int frames) { engineInstance->StepFrames(frames); }

  /// The settings screen, then its accessibility page, opened by taps.
  void OpenPage() {
    // The 40 frames let the settings screen finish opening before its row is looked up and tapped.
    // A failed ASSERT in this helper returns only from the helper, so the calling test still runs
    // on.
    SettingsPanel::Open();
    Step(40);
    Tap("AccessibilityRow/AccessibilityButton");
    ASSERT_NE(Page(), nullptr);
  }
  // Null when there is no panel manager, or when the active panel is missing or of another type,
  // so the tests can use it to check both that the page is open and that it has closed.
  AccessibilityPanel* Page() {
    PanelManager* panels = PanelManager::Instance();
    return panels ? dynamic_cast<AccessibilityPanel*>(panels->GetActivePanel()) : nullptr;
  }
  /// "Row/Child/...": looked up on the two settings pages first.
  engine::SceneObject* Find(const char* path) {
    return testsupport::FindPath(*engineInstance, path, {"AccessibilityPanel", "SettingsPanel"});
  }
  void Tap(const char* path) {
    engine::SceneObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    testsupport::TapCentre(*engineInstance, *o);
  }
  // One frame delivers the press and `settle` more follow. With settle 0 the key is still down on
  // return, which lets a test look at the state straight after the press; the release comes with
  // the next stepped frame.
  void Key(KeyCode key, int settle = 2) {
    pendingKey = key;
    Step(1 + settle);
  }
  // A missing object or label gives "(missing)" instead of a null access, so a failed comparison
  // shows what went wrong.
  std::string TextOf(const char* path) {
    engine::SceneObject* o = Find(path);
    engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "(missing)";
  }
  /// Play from the menu, until the car takes keys.
  void StartRun() {
    Key(KeyCode::Return);
    // Polls one frame at a time and gives up after 300, so a run that never starts fails the
    // assertion below instead of hanging the test.
    for (int frame = 0; frame < 300 && !Game::Instance()->IsInputEnabled(); ++frame) Step(1);
    ASSERT_TRUE(Game::Instance()->IsInputEnabled());
  }
  Player& Car() { return *Player::Instance(); }
  // None means no pointer event in the coming frame; it does not lift a pointer that is already
  // down.
  enum class PointerStep { None, Down, Move, Up };
  /// One pointer step, delivered in the next frame's input phase as the window would.
  void Pointer(PointerStep step, engine::Vector2 at) {
    pointer = step;
    pointerAt = at;
    Step(1);
  }

  // Declared before the engine, so it is destroyed after it, and it lives through every Relaunch
  // of a test.
  testsupport::TempDir data;
  // An optional, so that Relaunch can destroy the engine and build another within one test.
  std::optional<engine::Engine> engineInstance;
  // pendingKey is what a test has asked for and heldKey is what the input system has pressed and
  // must release later.
  KeyCode pendingKey = KeyCode::None;
  KeyCode heldKey = KeyCode::None;
  bool holdKey = false;
  PointerStep pointer = PointerStep::None;
  engine::Vector2 pointerAt{0.0f};
};

// Goes through the same settings twice: first the live effect of each tap, then the state after a
// relaunch, where both the effects and the page's own controls must show the saved choice.
TEST_F(AccessibilityScreen, EverySwitchAndTheTextSizeTakeEffectAtOnceAndAreKeptAcrossARelaunch) {
  EXPECT_TRUE(engine::Tweens::ShakesEnabled());
  EXPECT_TRUE(engine::CameraBrain::BlendsEnabled());
  EXPECT_FLOAT_EQ(engine::Text::SizeScale(), 1.0f);
  OpenPage();
  Tap("ReducedMotionRow/Toggle");
  EXPECT_FALSE(engine::Tweens::ShakesEnabled());
  EXPECT_FALSE(engine::CameraBrain::BlendsEnabled());
  Tap("ColourBlindRow/Toggle");
  Tap("HoldToSteerRow/Toggle");
  EXPECT_TRUE(AccessibilitySettings::ColourBlindPalette().Value());
  EXPECT_TRUE(AccessibilitySettings::HoldToSteer().Value());

  // The text size: the page's own labels and the menu's under it grow at the next draw.
  engine::Text* title = Find("Title")->GetComponent<engine::Text>();
  Tap("TextSize2");
  // The drawn size is worked out when the interface is built, so a frame is built by hand before
  // it is read.
  engineInstance->GetService<engine::UiSystem>().BuildFrame();
  // The bound sits well under the 1.5 scale checked after the relaunch: a 40 point title must be
  // drawn above 48, and the full scale would give 60.
  EXPECT_GT(title->DrawnFontSize(), title->FontSize() * 1.2f);
  EXPECT_TRUE(Find("TextSize2/Selected")->ActiveSelf());
  EXPECT_FALSE(Find("TextSize0/Selected")->ActiveSelf());
  Tap("DoneButton");
  Tap("CloseButton");
  engine::SceneObject* play = engineInstance->FindObject("PlayButton");
  ASSERT_NE(play, nullptr);
  engine::Text* playLabel = nullptr;
  // The label is the first child that carries a Text; the loop stops as soon as it is found.
  for (std::size_t i = 0; i < play->ChildCount() && !playLabel; ++i)
    playLabel = play->Child(i).GetComponent<engine::Text>();
  ASSERT_NE(playLabel, nullptr);
  engineInstance->GetService<engine::UiSystem>().BuildFrame();
  EXPECT_GT(playLabel->DrawnFontSize(), playLabel->FontSize());

  Relaunch();
  EXPECT_FALSE(engine::Tweens::ShakesEnabled());
  EXPECT_FALSE(engine::CameraBrain::BlendsEnabled());
  EXPECT_FLOAT_EQ(engine::Text::SizeScale(), 1.5f);
  EXPECT_TRUE(AccessibilitySettings::ColourBlindPalette().Value());
  EXPECT_TRUE(AccessibilitySettings::HoldToSteer().Value());
  OpenPage();
  EXPECT_TRUE(Find("ReducedMotionRow/Toggle/On")->ActiveSelf());
  EXPECT_TRUE(Find("TextSize2/Selected")->ActiveSelf());
}

// Each action has two key slots, Key0 and Key1. Tapping one starts a wait and the next key pressed
// goes into that slot, leaving the other slot as it was.
TEST_F(AccessibilityScreen, AKeyButtonBindsTheNextKeyPressedAndTheBackKeyOnlyCancelsTheWait) {
  OpenPage();
  EXPECT_EQ(TextOf("KeysUpRow/Key1/Label"), "W");
  Tap("KeysUpRow/Key1");
  EXPECT_EQ(TextOf("KeysUpRow/Key1/Label"), "Press a key");
  Key(KeyCode::I);
  EXPECT_EQ(TextOf("KeysUpRow/Key1/Label"), "I");
  // Only slot 1 changed, from W to I; the up arrow in slot 0 stays.
  EXPECT_EQ(KeyBindings::KeysFor(InputAction::Up), (KeyBindings::Keys{KeyCode::UpArrow, KeyCode::I}));

  // A key of another action moves here: A leaves left.
  Tap("KeysRightRow/Key1");
  Key(KeyCode::A);
  // A key serves one action at a time: giving A to the right empties the left action's slot 1,
  // which then shows a dash.
  EXPECT_EQ(TextOf("KeysRightRow/Key1/Label"), "A");
  EXPECT_EQ(TextOf("KeysLeftRow/Key1/Label"), "–");

  // Back while waiting: the wait ends, the binding and the page stay.
  Tap("KeysDownRow/Key0");
  Key(KeyCode::Escape, 5);
  EXPECT_NE(Page(), nullptr);
  // Down was not rebound earlier in this test, so its defaults are the right thing to compare
  // with.
  EXPECT_EQ(KeyBindings::KeysFor(InputAction::Down), KeyBindings::DefaultKeys(InputAction::Down));
  // ... and the next back closes it.
  Key(KeyCode::Escape, 40);
  EXPECT_EQ(Page(), nullptr);

  Relaunch();
  EXPECT_EQ(KeyBindings::KeysFor(InputAction::Up), (KeyBindings::Keys{KeyCode::UpArrow, KeyCode::I}));
  OpenPage();
  EXPECT_EQ(TextOf("KeysUpRow/Key1/Label"), "I");
  Tap("ResetKeysButton");
  EXPECT_EQ(TextOf("KeysUpRow/Key1/Label"), "W");
  // The right action held A in slot 1 before the reset, so this shows that the reset covers every
  // change made above and not just the row being read.
  EXPECT_EQ(KeyBindings::KeysFor(InputAction::Right), KeyBindings::DefaultKeys(InputAction::Right));
}

TEST_F(AccessibilityScreen, ABoundKeySteersTheCarAndTheKeyItReplacedNoLonger) {
  ASSERT_TRUE(KeyBindings::Bind(InputAction::Left, 1, KeyCode::J));  // J in place of A
  StartRun();
  // With no settling frames the car is checked right after the press. A is bound to nothing now,
  // so no direction is queued or taken.
  Key(KeyCode::A, 0);
  EXPECT_EQ(Car().QueuedDirection(), ::Point::zero);
  EXPECT_EQ(Car().Direction(), ::Point::zero);
  Key(KeyCode::W, 0);  // still up's: the run starts
  EXPECT_TRUE(Game::Instance()->IsPlaying());
  Key(KeyCode::J, 0);
  // The turn may still be queued or may already have been taken, depending on whether the car can
  // turn where it stands, so either counts.
  EXPECT_TRUE(Car().QueuedDirection() == ::Point::left || Car().Direction() == ::Point::left);
}

TEST_F(AccessibilityScreen, HoldToSteerTurnsTowardsTheHeldSideButAQuickSwipeStillWins) {
  struct Case {
    const char* what;
    bool hold;
    bool swipeUp;  // a quick stroke up from where the pointer is held
    ::Point wanted;
  };
  const Case cases[] = {
      {"hold to steer off: a held pointer does nothing", false, false, ::Point::zero},
      {"on: the pointer held on the left side steers left", true, false, ::Point::left},
      {"on: a quick swipe up that starts on the left goes up", true, true, ::Point::up},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Saved before the relaunch, so each case's run starts with its setting already in force.
    AccessibilitySettings::HoldToSteer().SetValue(c.hold);
    Relaunch();
    StartRun();
    Key(KeyCode::UpArrow, 0);  // under way up the street
    ASSERT_TRUE(Game::Instance()->IsPlaying());
    const engine::Vector2 screen = engine::Input::ScreenSize();
    // Well inside the left side at half height: on a 1000 by 2000 screen this is (80, 1000).
    engine::Vector2 at{screen.x * 0.08f, screen.y * 0.5f};
    Pointer(PointerStep::Move, at);
    Pointer(PointerStep::Down, at);
    if (c.swipeUp) {
      for (int i = 0; i < 6; ++i) {
        // Screen y grows downwards, so subtracting moves the pointer up. Six steps of 5% take it
        // from 50% to 20% of the height within six frames, quick enough to be a swipe and not a
        // hold.
        at.y -= screen.y * 0.05f;
        Pointer(PointerStep::Move, at);
      }
      Pointer(PointerStep::Up, at);
    }
    // Long enough for a hold to count and the car to reach a junction or two.
    bool turnedLeft = false, wentUp = false;
    for (int frame = 0; frame < 90; ++frame) {
      Step(1);
      // Gathered over all the frames, because the car may turn left and then turn again before the
      // loop ends.
      turnedLeft = turnedLeft || Car().Direction() == ::Point::left || Car().QueuedDirection() == ::Point::left;
      wentUp = wentUp || Car().Direction() == ::Point::up;
    }
    Pointer(PointerStep::Up, at);
    EXPECT_EQ(turnedLeft, c.wanted == ::Point::left);
    if (c.wanted == ::Point::up) EXPECT_TRUE(wentUp);
  }
}

TEST_F(AccessibilityScreen, ReducedMotionCutsToTheCrashCameraInsteadOfBlending) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "as designed");
    AccessibilitySettings::ReducedMotion().SetValue(reduced);
    Relaunch();
    StartRun();
    Key(KeyCode::UpArrow, 10);
    Game::Instance()->Die();
    // Two frames are enough for the crash camera to go live, yet few enough that a blend, if there
    // is one, is still running when IsBlending is read.
    Step(2);
    engine::CameraBrain* brain =
        Game::Instance()->Cameras().gameCamera->GetSceneObject().GetComponent<engine::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->LiveCamera(), Game::Instance()->Cameras().crashVirtualCamera);
    EXPECT_EQ(brain->IsBlending(), !reduced);
  }
}

TEST_F(AccessibilityScreen, TheColourBlindLookMarksEveryEnemyKindAndStripesTheFrightened) {
  Relaunch(/*dressed=*/true);
  StartRun();
  Key(KeyCode::UpArrow, 30);
  std::vector<Enemy*> enemies;
  // Stops at the first frame that has an enemy on the board and keeps those found then; enemies
  // that come later are not added.
  for (int frame = 0; frame < 600 && enemies.empty(); ++frame) {
    Step(1);
    for (Poolable* p : Game::Instance()->Enemies())
      if (auto* e = dynamic_cast<Enemy*>(p)) enemies.push_back(e);
  }
  ASSERT_FALSE(enemies.empty()) << "no enemy came on the board";
  auto mark = [](Enemy& e) { return e.GetSceneObject().FindChild("KindMark"); };
  // Names the first material on the first renderer the enemy's swapper handles, which is enough to
  // tell the plain frightened look from the striped one.
  auto look = [](Enemy& e) {
    MaterialSwapper* swapper = e.Swapper();
    return swapper && !swapper->Info().empty() ? swapper->Info().front().renderer->SharedMaterials().front()->Name()
                                               : std::string("(no swapper)");
  };
  for (Enemy* e : enemies) {
    ASSERT_NE(mark(*e), nullptr);
    EXPECT_FALSE(mark(*e)->ActiveSelf());  // the normal look: no marks
  }
  Car().Powerups().StartPowerup();  // the horn: every chaser frightened
  Step(1);
  EXPECT_EQ(look(*enemies.front()), "FrightenedBlue");

  AccessibilitySettings::ColourBlindPalette().SetValue(true);
  // The marks must appear within a frame of the change, with no relaunch.
  Step(1);
  for (Enemy* e : enemies) EXPECT_TRUE(mark(*e)->ActiveSelf());
  // The next fright wears the stripes.
  for (int frame = 0; frame < 1200 && Car().CurrentPowerup(); ++frame) Step(1);
  // Makes sure the loop ended because the power-up ran out and not because the frame limit was
  // reached; the next StartPowerup has to begin a new fright to pick up the striped look.
  ASSERT_EQ(Car().CurrentPowerup(), nullptr);
  Car().Powerups().StartPowerup();
  Step(1);
  EXPECT_EQ(look(*enemies.front()), "FrightenedBlueStriped");
}

}  // namespace
