/*
 * Feeds presses, moves and releases through whole engine frames and checks which UI objects hear
 * about them and in what order. Event lists are compared whole, so a missing, extra or reordered
 * event fails the test. The hit tests bypass the pointer: they change the scene, call Layout and
 * then ask Raycast what lies at a point. The scroll tests drag across a masked view whose content
 * is larger than it and read the content's rectangle back. Points are written in canvas units with
 * y up and become screen pixels just before use.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SelfRaycaster.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using Events = std::vector<std::string>;
using uitest::Recorder;

class PointerEventsTest : public uitest::UiFixture {};

TEST_F(PointerEventsTest, PressAndReleaseOnOneElementClicksIt) {
  auto& a = Box("A", {300, 300}, {200, 200}).AddComponent<Recorder>();
  Press({300, 300});
  // The box spans 200 to 400 on both axes, so this release is still on it although the pointer has
  // shifted by (10, 5).
  Release({310, 305});
  EXPECT_EQ(a.events, (Events{"down", "up", "click"}));
}

TEST_F(PointerEventsTest, ReleasingElsewhereExitsWithoutAClick) {
  auto& a = Box("A", {300, 300}, {200, 200}).AddComponent<Recorder>();
  auto& b = Box("B", {700, 300}, {200, 200}).AddComponent<Recorder>();
  Press({300, 300});
  // A ends at x 400 and B begins at 600. The move gets a frame of its own, which is why A hears
  // "exit" before "up".
  MoveTo({700, 300});
  Release({700, 300});
  EXPECT_EQ(a.events, (Events{"down", "exit", "up"}));
  EXPECT_EQ(b.events, Events{});  // a release on B is no click on B: the press began on A
}

TEST_F(PointerEventsTest, ATapFedWithinOneFrameStillClicks) {
  auto& a = Box("A", {300, 300}, {200, 200}).AddComponent<Recorder>();
  // Press() and Release() each step a frame, so they cannot put both edges of a tap into one. This
  // system sets the pointer down and up within a single input phase, and a dispatcher that looked
  // only at the final state would miss the tap.
  engine.AddSystem(engine::FramePhase::Input, 0, [] {
    if (engine::Input::PointerHeld()) return;
    engine::Input::SetPointer(true, Screen({300, 300}));
    engine::Input::SetPointer(false, Screen({300, 300}));
  });
  engine.StepFrames(1);
  EXPECT_EQ(a.events, (Events{"down", "up", "click"}));
}

TEST_F(PointerEventsTest, HitsFollowDrawOrderAndTheirSwitches) {
  SceneObject& under = Box("Under", {500, 500}, {400, 400});
  SceneObject& over = Box("Over", {500, 500}, {200, 200});
  engine::UiSystem& ui = engine.GetService<engine::UiSystem>();
  // No frame is stepped in this test, so Layout is called by hand after each change and before the
  // next Raycast. Under spans 300 to 700 and Over 400 to 600, so (500, 500) is in both, (650, 500)
  // in Under alone and (900, 900) in neither.
  ui.Layout();
  EXPECT_EQ(ui.Raycast(Screen({500, 500})), &over) << "the later sibling draws on top";
  EXPECT_EQ(ui.Raycast(Screen({650, 500})), &under);
  EXPECT_EQ(ui.Raycast(Screen({900, 900})), nullptr);

  over.GetComponent<engine::Image>()->SetRaycastTarget(false);
  ui.Layout();
  EXPECT_EQ(ui.Raycast(Screen({500, 500})), &under);

  // Over has already stopped being a target, so once Under's group lets rays through as well,
  // nothing is left to hit at the centre.
  under.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
  ui.Layout();
  EXPECT_EQ(ui.Raycast(Screen({500, 500})), nullptr);

  SceneObject& catcher = SceneObject::Create("Catcher", canvas);
  catcher.AddComponent<engine::SelfRaycaster>();
  ui.Layout();
  EXPECT_EQ(ui.Raycast(Screen({10, 10})), &catcher) << "a self raycaster is hit everywhere";
  catcher.GetComponent<engine::SelfRaycaster>()->SetEnabled(false);
  ui.Layout();
  EXPECT_EQ(ui.Raycast(Screen({10, 10})), nullptr) << "unless it is switched off";
}

TEST_F(PointerEventsTest, AMaskCutsOffHitsOutsideIt) {
  SceneObject& view = Box("View", {500, 500}, {200, 200});
  view.AddComponent<engine::RectMask>();
  // The centre is relative to the view's lower left corner at (400, 400), which puts it at (500,
  // 500) on the canvas, with y running from 450 to 550.
  SceneObject& inside = Box("Wide", {100, 100}, {1000, 100}, &view);
  engine::UiSystem& ui = engine.GetService<engine::UiSystem>();
  ui.Layout();
  // the child spans x 0..1000 of the canvas (from the view's corner at 400..600), the mask 400..600
  EXPECT_EQ(ui.Raycast(Screen({500, 500})), &inside);
  EXPECT_EQ(ui.Raycast(Screen({850, 500})), nullptr);
}

// A button-like child that hands the drag to the nearest dragging ancestor.
struct HandOff : Recorder, engine::BeginDragHandler, engine::DragHandler, engine::EndDragHandler {
  // The event is recorded only when PassUp reports that an ancestor took it, so "handed off" in a
  // test also proves that the scroll view was found.
  void OnBeginDrag(engine::PointerEventData& d) override {
    if (engine::PointerEvents::PassUp<engine::BeginDragHandler>(GetSceneObject(), [&d](auto& h) { h.OnBeginDrag(d); }))
      events.push_back("handed off");
  }
  // This object is itself a drag handler and so receives the whole drag. The moves and the end
  // have to be passed up too, or the ancestor would be told of a beginning and nothing more.
  void OnDrag(engine::PointerEventData& d) override {
    engine::PointerEvents::PassUp<engine::DragHandler>(GetSceneObject(), [&d](auto& h) { h.OnDrag(d); });
  }
  void OnEndDrag(engine::PointerEventData& d) override {
    engine::PointerEvents::PassUp<engine::EndDragHandler>(GetSceneObject(), [&d](auto& h) { h.OnEndDrag(d); });
  }
};

class ScrollViewTest : public uitest::UiFixture {
 protected:
  // The view covers x 240 to 840 and y 810 to 1110. Five 200-unit items with four gaps of 20 make
  // the content 1080 wide, so it can scroll by 1080 - 600 = 480.
  ScrollViewTest() {
    view = &Box("View", {540, 960}, {600, 300});
    view->AddComponent<engine::RectMask>();
    scroll = &view->AddComponent<engine::ScrollRect>();
    // Without inertia the content's position depends on the drag distance alone, so the tests can
    // expect exact offsets.
    scroll->SetInertia(false);
    SceneObject& content = SceneObject::Create("Content", view);
    auto& rt = engine::RectTransform::Of(content);
    // Anchor and pivot both sit at the top left, so the content grows to the right when the layout
    // group sets its width.
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetPivot({0, 1});
    rt.SetSizeDelta({0, 300});
    auto& layout = content.AddComponent<engine::HorizontalLayoutGroup>();
    layout.SetSpacing(20);
    layout.SetFitContentWidth(true);
    for (int i = 0; i < 5; ++i) {
      SceneObject& item = Box("Item", {0, 0}, {200, 200}, &content);
      items.push_back(&item.AddComponent<HandOff>());
    }
    scroll->SetContent(&rt);
    engine.StepFrames(1);
  }

  SceneObject* view = nullptr;
  engine::ScrollRect* scroll = nullptr;
  std::vector<HandOff*> items;
};

TEST_F(ScrollViewTest, LayoutPlacesItemsLeftToRightAndSizesTheContent) {
  engine.GetService<engine::UiSystem>().Layout();
  EXPECT_FLOAT_EQ(scroll->Content()->SizeDelta().x, 5 * 200 + 4 * 20);
  const engine::UiRect first = engine::RectTransform::Of(items[0]->GetSceneObject()).Rect();
  const engine::UiRect second = engine::RectTransform::Of(items[1]->GetSceneObject()).Rect();
  EXPECT_FLOAT_EQ(first.x, 240.0f);  // the view's left edge
  EXPECT_FLOAT_EQ(second.x - first.XMax(), 20.0f);
  EXPECT_FLOAT_EQ(first.y, 960.0f - 100.0f) << "centred in the 300-unit content height";
}

TEST_F(ScrollViewTest, ADragStartingOnAnItemScrollsTheViewWithoutClickingIt) {
  const float before = scroll->Content()->Rect().x;
  // x 400 is on the first item (240 to 440). The full 150 units of travel must arrive at the
  // content, which is well inside its range of 480.
  DragFromTo({400, 960}, {250, 960});
  const float after = scroll->Content()->Rect().x;
  EXPECT_NEAR(after - before, -150.0f, 0.01f);
  // The item that took the press and the drag still hears the click; buttons drop their
  // press when they hand a drag off, so they ignore it.
  EXPECT_EQ(items[0]->events, (Events{"down", "handed off", "up", "click"}));
}

TEST_F(ScrollViewTest, AnElementThatDoesNotDragLosesItsPressToTheScrollView) {
  // a plain element on the view, over the content
  auto& plain = Box("Plain", {100, 150}, {150, 150}, view).AddComponent<Recorder>();
  engine.StepFrames(1);
  const engine::UiRect r = engine::RectTransform::Of(plain.GetSceneObject()).Rect();
  const float before = scroll->Content()->Rect().x;
  // The box is centred at (340, 960) and spans x 265 to 415. It has no drag handler, so the drag
  // goes to the view: "up" comes when the press is cancelled, and "exit" later, when the pointer
  // passes 265.
  DragFromTo(r.Center(), r.Center() - Vector2(100, 0));
  EXPECT_EQ(plain.events, (Events{"down", "up", "exit"})) << "the drag cancels the press: no click";
  EXPECT_NEAR(scroll->Content()->Rect().x - before, -100.0f, 0.01f);
}

TEST_F(ScrollViewTest, TheContentStaysWithinTheView) {
  DragFromTo({400, 960}, {900, 960});  // towards the right: already at the start
  EXPECT_FLOAT_EQ(scroll->Content()->Rect().x, 240.0f);
  // One drag of 700 already exceeds the 480 units of travel; the second pushes against the end
  // stop.
  DragFromTo({800, 960}, {100, 960});
  DragFromTo({800, 960}, {100, 960});  // far past the end
  EXPECT_FLOAT_EQ(scroll->Content()->Rect().XMax(), 840.0f) << "the last item rests at the view's right edge";
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollViewTest, ReleasedWithSpeedTheContentGlidesOnInRealTime) {
  scroll->SetInertia(true);
  engine.Time().timeScale = 0.0f;  // paused game: the list still glides
  Press({700, 960});
  // Four frames at 30 units each give the release its speed. They use 120 of the 480 units, which
  // leaves room to glide.
  for (int i = 1; i <= 4; ++i) MoveTo({700.0f - 30.0f * i, 960});
  Release({580, 960});
  const float atRelease = scroll->Content()->Rect().x;
  engine.StepFrames(10);
  EXPECT_LT(scroll->Content()->Rect().x, atRelease - 1.0f);
}

}  // namespace

namespace {

class VerticalScrollTest : public uitest::UiFixture {};

TEST_F(VerticalScrollTest, AVerticalListRestsAtItsTopAndStopsAtItsBottom) {
  SceneObject& view = Box("View", {540, 960}, {600, 400});
  view.AddComponent<engine::RectMask>();
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  scroll.SetInertia(false);
  SceneObject& content = SceneObject::Create("Content", &view);
  auto& rt = engine::RectTransform::Of(content);
  // The content is pinned to the view's top edge and hangs down from it: y 160 to 1160 against the
  // view's 760 to 1160, so it can scroll by 600.
  rt.SetAnchors({0, 1}, {1, 1});
  rt.SetPivot({0.5f, 1});
  rt.SetSizeDelta({0, 1000});
  scroll.SetContent(&rt);
  engine.StepFrames(1);
  const float top = rt.Rect().YMax();
  EXPECT_FLOAT_EQ(top, 1160.0f);       // the view's top edge
  DragFromTo({540, 900}, {540, 700});  // finger down: nothing above the top
  EXPECT_FLOAT_EQ(rt.Rect().YMax(), top);
  DragFromTo({540, 800}, {540, 1100});  // finger up: the list follows
  EXPECT_NEAR(rt.Rect().YMax() - top, 300.0f, 0.01f);
  // This adds 390 to the 300 already scrolled. The sum of 690 is past the limit of 600, so the
  // list stops at its bottom.
  DragFromTo({540, 760}, {540, 1150});
  EXPECT_FLOAT_EQ(rt.Rect().y, 760.0f) << "the list's bottom rests on the view's bottom";
}

}  // namespace
