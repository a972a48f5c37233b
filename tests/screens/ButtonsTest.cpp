/*
 * Builds buttons, a scroll view, a blocker and a toggle in code and works them with a simulated
 * pointer, checking the clicks counted, the animator's state and the lines logged. Positions are
 * given in canvas units and turned into screen points by the fixture, which steps one frame after
 * each pointer event so that it has been handled before the next check. Click listeners add to
 * counters local to each test.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "foundation/ObservableRegistry.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/ObservableToggleButton.h"
#include "screens/framework/PushButton.h"
#include "screens/framework/UIBlocker.h"
#include "engine/ui/SelfRaycaster.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::SceneObject;
using engine::Vector2;

class ButtonsTest : public screenstest::ScreensFixture {
 protected:
  /// An element of `size` centred at `centre` (canvas units) with a button look controller.
  SceneObject& Element(const char* name, Vector2 centre, Vector2 size, const char* controller,
                       SceneObject* parent = nullptr) {
    SceneObject& o = SceneObject::Create(name, parent ? parent : ui);
    engine::RectTransform::Of(o).Place({0, 0}, centre, size);
    engine::RectTransform::Of(o).SetPivot({0.5f, 0.5f});
    // A null controller makes a plain element without an Animator, as the scroll view needs. The
    // Animator is in place before the caller adds its button component to the returned object.
    if (controller) {
      auto& a = o.AddComponent<engine::Animator>();
      a.SetController(engine::AnimatorControllers::Load(std::string("animations/ui/") + controller));
    }
    o.AddComponent<engine::Image>();
    return o;
  }
  // The listener holds the counter by reference, so the counter must outlive the clicks. Several
  // buttons may share one. Each is 200 by 120, so a button centred at x 300 covers 200 to 400.
  BetterButton& Better(const char* name, Vector2 centre, int& clicks, SceneObject* parent = nullptr) {
    BetterButton& b = Element(name, centre, {200, 120}, "Button.json", parent).AddComponent<BetterButton>();
    b.OnClickHandler().AddListener(&clicks, [&clicks] { ++clicks; });
    return b;
  }
  // Canvas y grows upwards and screen y downwards: on the 1920 high screen, canvas y 300 becomes
  // 1620. The x is used as it is, one canvas unit to a pixel.
  static Vector2 Screen(Vector2 c) { return {c.x, 1920.0f - c.y}; }
  void Press(Vector2 at) {
    engine::Input::SetPointer(true, Screen(at));
    engine.StepFrames(1);
  }
  void MoveTo(Vector2 at) {
    engine::Input::MovePointer(Screen(at));
    engine.StepFrames(1);
  }
  void Release(Vector2 at) {
    engine::Input::SetPointer(false, Screen(at));
    engine.StepFrames(1);
  }
  // Takes two frames, one for the press and one for the release, so the button sees them as
  // separate events.
  void Tap(Vector2 at) {
    Press(at);
    Release(at);
  }
};

TEST_F(ButtonsTest, ABetterButtonClicksOnlyForAPressThatBeganOnIt) {
  int a = 0, b = 0;
  BetterButton& first = Better("A", {300, 300}, a);
  Better("B", {700, 300}, b);
  Press({300, 300});
  EXPECT_TRUE(first.IsPressed());
  EXPECT_TRUE(first.GetSceneObject().GetComponent<engine::Animator>()->GetBool("Pressed"));
  Release({300, 300});
  EXPECT_EQ(a, 1);
  // Whether the animator has already used the trigger in this frame is left open: either it is
  // still set or the Clicked state has begun.
  EXPECT_TRUE(first.GetSceneObject().GetComponent<engine::Animator>()->IsTriggerSet("Clicked") ||
              first.GetSceneObject().GetComponent<engine::Animator>()->CurrentStateName() == "Clicked");

  Press({300, 300});
  MoveTo({700, 300});
  EXPECT_FALSE(first.IsPressed()) << "leaving the button releases the press";
  Release({700, 300});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0) << "the press began on A";
}

TEST_F(ButtonsTest, SilentlyBlockedAndHiddenButtonsIgnorePresses) {
  int clicks = 0;
  BetterButton& button = Better("A", {300, 300}, clicks);
  engine::Animator& look = *button.GetSceneObject().GetComponent<engine::Animator>();
  // The silent form blocks clicks but leaves the look alone, unlike SetInteractable(false) further
  // down, which also sets "Disabled".
  button.SetInteractableSilently(false);
  Tap({300, 300});
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(button.VisuallyInteractable());
  EXPECT_FALSE(look.GetBool("Disabled")) << "the look stays enabled";

  button.SetInteractable(true);
  button.SetHidden(true);
  // Interactable was just switched on again, so it is the hiding alone that makes this false.
  EXPECT_FALSE(button.FullyInteractable());
  Tap({300, 300});
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(look.GetBool("Hidden"));

  button.SetHidden(false);
  button.SetInteractable(false);
  EXPECT_TRUE(look.GetBool("Disabled"));
  // the look survives switching the object off and on (the controller forgets it)
  button.GetSceneObject().SetActive(false);
  button.GetSceneObject().SetActive(true);
  EXPECT_TRUE(look.GetBool("Disabled"));
}

TEST_F(ButtonsTest, DraggingAScrollViewThatStartsOnAButtonScrollsWithoutClicking) {
  SceneObject& view = Element("View", {540, 960}, {600, 300}, nullptr);
  view.AddComponent<engine::RectMask>();
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  // Without inertia the content stops where the pointer leaves it, which allows the exact distance
  // checked below.
  scroll.SetInertia(false);
  SceneObject& content = SceneObject::Create("Content", &view);
  auto& rt = engine::RectTransform::Of(content);
  rt.SetAnchors({0, 1}, {0, 1});
  rt.SetPivot({0, 1});
  rt.SetSizeDelta({0, 300});
  auto& layout = content.AddComponent<engine::HorizontalLayoutGroup>();
  layout.SetFitContentWidth(true);
  int clicks = 0;
  // The layout group places the cards in a row, so the position given here doesn't matter. All
  // five count into one total.
  for (int i = 0; i < 5; ++i) Better("Card", {0, 0}, clicks, &content);
  scroll.SetContent(&rt);
  engine.StepFrames(1);

  const float before = rt.Rect().x;
  // The view is 600 wide around x 540, so its left edge is at 240 and the first card spans 240 to
  // 440, with 340 at its middle.
  Press({340, 960});  // on the first card
  BetterButton* card = content.Child(0).GetComponent<BetterButton>();
  EXPECT_TRUE(card->IsPressed());
  // Six moves of 25 take the pointer from 340 to 190, and the content must follow by the full 150,
  // with nothing lost at the start of the drag.
  for (int i = 1; i <= 6; ++i) MoveTo({340.0f - 25.0f * i, 960});
  EXPECT_FALSE(card->IsPressed()) << "handing the drag up released the press";
  Release({190, 960});
  EXPECT_NEAR(rt.Rect().x - before, -150.0f, 0.01f);
  EXPECT_EQ(clicks, 0);

  // The content has moved by now, but the cards share one counter, so it doesn't matter which of
  // them lies under the point.
  Tap({340, 960});
  EXPECT_EQ(clicks, 1) << "a plain tap on a card still clicks it";
}

TEST_F(ButtonsTest, AOneShotPushButtonIgnoresPressesUntilSwitchedOnAgain) {
  PushButton& button = Element("Push", {300, 300}, {200, 120}, "PushButton.json").AddComponent<PushButton>();
  button.disableOnClick = true;
  int clicks = 0;
  button.onClickActions.AddListener(&clicks, [&clicks] { ++clicks; });
  Tap({300, 300});
  EXPECT_EQ(clicks, 1);
  // The lock comes with the first click and holds until the object is switched off and on, which
  // is why the second tap is not counted and the third is.
  EXPECT_TRUE(button.IsLocked());
  Tap({300, 300});
  EXPECT_EQ(clicks, 1);
  button.GetSceneObject().SetActive(false);
  button.GetSceneObject().SetActive(true);
  Tap({300, 300});
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonsTest, APushButtonThatWaitsForItsAnimationRunsItsListenersAfterTheRelease) {
  PushButton& button = Element("Push", {300, 300}, {200, 120}, "PushButton.json").AddComponent<PushButton>();
  button.waitForAnimation = true;
  int clicks = 0;
  button.onClickActions.AddListener(&clicks, [&clicks] { ++clicks; });
  engine::Animator& look = *button.GetSceneObject().GetComponent<engine::Animator>();
  Press({300, 300});
  EXPECT_EQ(look.CurrentStateName(), "Button Pressed");
  // The release is spelled out here instead of using Release, because the test depends on what has
  // and has not happened within this one frame.
  engine::Input::SetPointer(false, Screen({300, 300}));
  engine.StepFrames(1);  // the click comes in the input phase, the animator consumes "Release" later
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(button.IsLocked());
  engine.StepFrames(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button.IsLocked());
  engine::PointerEventData fake;
  button.OnPointerClick(fake, true);  // code may click without a press
  engine.StepFrames(2);
  EXPECT_EQ(clicks, 1) << "the release look is still playing: the new release waits for it";
  // Together with the two frames above, enough for the first release look to end and the second to
  // be taken up, which runs the waiting listener.
  engine.StepFrames(20);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonsTest, TheBlockerSwallowsTouchesWhileItIsOn) {
  int clicks = 0;
  Better("A", {300, 300}, clicks);
  SceneObject& o = SceneObject::Create("UIBlocker", ui);
  o.AddComponent<engine::SelfRaycaster>();
  UIBlocker& blocker = o.AddComponent<UIBlocker>();
  engine.StepFrames(1);
  EXPECT_FALSE(blocker.IsEnabled()) << "off once its scene started";
  // The blocker turned itself off when it started, so it has to be enabled before it can catch the
  // tap.
  blocker.Enable(true);
  Tap({300, 300});
  EXPECT_EQ(clicks, 0);
  blocker.Enable(false);
  Tap({300, 300});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonsTest, APushButtonWithDebugTextLogsEachPointerEvent) {
  PushButton& button = Element("Go", {300, 300}, {200, 120}, "PushButton.json").AddComponent<PushButton>();
  button.debugText = true;
  testsupport::LogCapture log;
  Press({300, 300});
  MoveTo({800, 800});
  Release({800, 800});
  Tap({300, 300});
  button.SetInteractable(false);
  engine::PointerEventData fake;
  button.OnPointerClick(fake, true);
  Press({300, 300});
  Release({300, 300});
  // In order: the press that slides off and is released outside, the full tap, the click made by
  // code on the disabled button, and the real press and release on it. The last field of a failed
  // click is the flag passed to OnPointerClick, True from code here and False from the pointer.
  const std::vector<std::string> expected = {"[PushButton] OnPointerDown Go",
                                             "[PushButton] OnPointerExit Go",
                                             "[PushButton] IEndDragHandler passed Up",
                                             "[PushButton] OnPointerDown Go",
                                             "[PushButton] OnPointerClick Go",
                                             "[PushButton] click failed Go :False : False : False: True",
                                             "[PushButton] OnPointerDown disabled on Go",
                                             "[PushButton] click failed Go :False : False : False: False"};
  EXPECT_EQ(log.Lines(), expected);
  // The button is still disabled here, so this also covers the failure lines: with the flag off,
  // they are not logged either.
  button.debugText = false;
  log.Clear();
  Tap({300, 300});
  EXPECT_TRUE(log.Lines().empty());
}

struct Switches : Singleton<Switches> {
  Observable<bool> music{true};
};

TEST_F(ButtonsTest, AToggleFlipsItsNamedObservableAndShowsTheMatchingImage) {
  // Makes the member reachable by the name "Switches.Music", which the toggle is given below as
  // its target. It is registered before the toggle exists.
  ObservableRegistry::Register<Switches>("Switches").Property("Music", &Switches::music);
  Switches& switches = SceneObject::Create("Switches").AddComponent<Switches>();
  SceneObject& o = Element("Toggle", {300, 300}, {200, 120}, "Button.json");
  auto& toggle = o.AddComponent<ObservableToggleButton>();
  toggle.observableTarget = "Switches.Music";
  toggle.enabledSprite = &SceneObject::Create("On", &o);
  toggle.disabledSprite = &SceneObject::Create("Off", &o);
  int listeners = 0;
  toggle.OnClickHandler().AddListener(&listeners, [&listeners] { ++listeners; });
  engine.StepFrames(1);
  EXPECT_TRUE(toggle.enabledSprite->ActiveSelf());
  EXPECT_FALSE(toggle.disabledSprite->ActiveSelf());
  Tap({300, 300});
  EXPECT_FALSE(switches.music.Value());
  EXPECT_FALSE(toggle.enabledSprite->ActiveSelf());
  EXPECT_TRUE(toggle.disabledSprite->ActiveSelf());
  EXPECT_EQ(listeners, 0) << "a toggle flips its value instead of running the click event";
  // No frame is stepped before the check: the images change within the call, through the toggle's
  // observer on the value.
  switches.music.SetValue(true);  // changed elsewhere: the images follow
  EXPECT_TRUE(toggle.enabledSprite->ActiveSelf());
  SceneObject::DestroyImmediate(o);
  // The destroyed toggle must have taken its observer off, or the next change of the value would
  // call into an object that is gone.
  EXPECT_EQ(switches.music.ObserverCount(), 0u);
  // The registry is static and would otherwise carry this entry into later tests.
  ObservableRegistry::Unregister("Switches");
}

}  // namespace
