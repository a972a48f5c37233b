/*
 * Checks how a panel manager lists, stacks, covers and hides panels, and how the game's time scale
 * and the back key's target follow from that list. Show puts a listed panel on the list at once,
 * while its object and its counted hooks follow at the end of the frame; a hide ends a frame or an
 * animation later. The tests therefore step frames between a request and its visible result. One
 * fixture builds six plain panels, the other leaves each test to add its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/screens/ScreensFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using screenstest::CountingPanel;
using Type = Panel::PanelShowType;

class PanelManagerTest : public screenstest::ScreensFixture {
 protected:
  // Panels go in before the manager, which is expected to find all six. The two frames let it
  // settle, so each test starts with just the overlay listed.
  PanelManagerTest() {
    menu = &AddPanel("Menu", Type::Normal);
    shop = &AddPanel("Shop", Type::Normal);
    pause = &AddPanel("Pause", Type::Normal, true);
    modal = &AddPanel("Modal", Type::Modal);
    overlay = &AddPanel("Overlay", Type::AlwaysShow);
    loner = &AddPanel("Loner", Type::LeaveOut, true);
    manager = &BuildManager();
    engine.StepFrames(2);
  }
  std::vector<Panel*> List() const { return manager->ActivePanels(); }

  CountingPanel *menu, *shop, *pause, *modal, *overlay, *loner;
  PanelManager* manager;
};

TEST_F(PanelManagerTest, TheManagerStartsWithTheAlwaysShownPanels) {
  EXPECT_EQ(manager->LoadedPanels().size(), 6u);
  EXPECT_EQ(List(), std::vector<Panel*>{overlay});
  EXPECT_TRUE(Shown(*overlay));
  EXPECT_FALSE(menu->GetSceneObject().ActiveSelf());
  // The six panels share one type, and a lookup by that type must give the first one added.
  EXPECT_EQ(manager->GetPanel<CountingPanel>(), menu);
}

TEST_F(PanelManagerTest, ShowingTwiceInAFramePresentsOnce) {
  menu->Show();
  menu->Show();
  EXPECT_FALSE(menu->GetSceneObject().ActiveSelf()) << "shown at the end of the frame";
  engine.StepFrames(1);
  EXPECT_TRUE(Shown(*menu));
  EXPECT_EQ(menu->opens, 1);
  EXPECT_EQ(menu->shows, 1);
}

// OnOpen goes with joining the list and OnShow with becoming visible: menu is shown, covered and
// shown again, so its shows reach 2 while its opens stay at 1.
TEST_F(PanelManagerTest, AStackedPanelCoversTheOneBelowUntilItCloses) {
  menu->Show();
  engine.StepFrames(1);
  shop->Show();
  engine.StepFrames(2);
  EXPECT_FALSE(Shown(*menu));
  EXPECT_TRUE(Shown(*shop));
  EXPECT_EQ(List(), (std::vector<Panel*>{overlay, menu, shop})) << "the covered panel stays in the list";
  EXPECT_TRUE(Shown(*overlay)) << "overlays are left alone";

  shop->Close();
  engine.StepFrames(3);
  EXPECT_TRUE(Shown(*menu));
  EXPECT_EQ(menu->shows, 2);
  EXPECT_EQ(menu->opens, 1) << "coming back is no new opening";
  EXPECT_EQ(shop->closes, 1);
  EXPECT_EQ(List(), (std::vector<Panel*>{overlay, menu}));
}

// Show on a listed panel moves its entry instead of adding a second one: overlay, menu, shop
// becomes overlay, shop, menu.
TEST_F(PanelManagerTest, ReshowingACoveredPanelMovesItToTheTop) {
  menu->Show();
  engine.StepFrames(1);
  shop->Show();
  engine.StepFrames(2);
  menu->Show();
  engine.StepFrames(2);
  EXPECT_EQ(List(), (std::vector<Panel*>{overlay, shop, menu}));
  EXPECT_TRUE(Shown(*menu));
  EXPECT_FALSE(Shown(*shop));
  EXPECT_EQ(menu->opens, 1);
  EXPECT_EQ(menu->shows, 2);
}

TEST_F(PanelManagerTest, OverlaysLeaveTheStackedPanelShown) {
  menu->Show();
  engine.StepFrames(1);
  modal->Show();
  engine.StepFrames(2);
  EXPECT_TRUE(Shown(*menu));
  EXPECT_TRUE(Shown(*modal));
  modal->Close();
  engine.StepFrames(3);
  EXPECT_TRUE(Shown(*menu));
  EXPECT_EQ(menu->shows, 1) << "a closing modal re-shows nothing";
  EXPECT_EQ(modal->closes, 1);
}

TEST_F(PanelManagerTest, AnAlwaysShownPanelIgnoresHideUntilAReset) {
  // This request must be dropped without running OnHide. The count of 1 after the reset proves it:
  // had this hide gone through as well, it would be 2.
  overlay->Hide(true);
  engine.StepFrames(2);
  EXPECT_TRUE(Shown(*overlay));
  menu->Show();
  engine.StepFrames(1);
  manager->ResetActivePanels();
  EXPECT_FALSE(menu->GetSceneObject().ActiveSelf());
  EXPECT_EQ(overlay->hides, 1) << "the reset hid it";
  engine.StepFrames(1);
  EXPECT_TRUE(Shown(*overlay)) << "and showed it again";
  EXPECT_EQ(List(), std::vector<Panel*>{overlay});
}

TEST_F(PanelManagerTest, ALeftOutPanelStaysOutOfTheList) {
  loner->Show();
  engine.StepFrames(1);
  EXPECT_TRUE(Shown(*loner));
  EXPECT_EQ(List(), std::vector<Panel*>{overlay});
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "its PauseTime has no effect";
  Back();
  EXPECT_EQ(loner->backs, 0);
  EXPECT_EQ(overlay->backs, 1) << "the back key goes to the top of the list";
  loner->Hide(true);
  engine.StepFrames(2);
  EXPECT_FALSE(loner->GetSceneObject().ActiveSelf());
  // The open and close hooks go with the list, so a left-out panel gets neither. The counters only
  // go up, so a zero sum means both are zero.
  EXPECT_EQ(loner->opens + loner->closes, 0);
  EXPECT_EQ(loner->shows, 1);
  EXPECT_EQ(loner->hides, 1);
}

// Order in the list matters, not just membership: pause above menu freezes the game, but pause
// below shop does not.
TEST_F(PanelManagerTest, OnlyTheTopStackedPanelAndOverlaysAboveItPauseTheGame) {
  struct Case {
    const char* name;
    std::vector<CountingPanel*> opened;
    float timeScale;
  };
  const auto* m = this;
  const std::vector<Case> cases = {
      {"no pausing panel", {m->menu}, 1.0f},
      {"pausing panel on top", {m->menu, m->pause}, 0.0f},
      {"pausing panel buried", {m->pause, m->shop}, 1.0f},
      {"pausing modal over the top", {m->menu, m->modal}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager->ResetActivePanels();
    // The cases share the panels, so this is set afresh each time, and before Show, because
    // joining the list is what brings the pause into force.
    modal->PauseTime = std::string(c.name) == "pausing modal over the top";
    for (CountingPanel* p : c.opened) {
      p->Show();
      engine.StepFrames(1);
    }
    EXPECT_EQ(engine::Time::TimeScale(), c.timeScale);
  }
  manager->ResetActivePanels();
  overlay->Hide(true);
  // ForceHide takes even the always-shown overlay off the list, where Hide leaves it. The time
  // scale is then worked out from nothing and must come to 1.
  for (Panel* p : manager->LoadedPanels()) p->ForceHide();
  manager->UpdateTimeScale();
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "an empty list";
}

TEST_F(PanelManagerTest, TheBackKeyClosesTheTopPanel) {
  menu->Show();
  engine.StepFrames(1);
  pause->Show();
  engine.StepFrames(1);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  // The key reaches the top panel's OnBackButtonPressed, which counts it and hands on to the base
  // handler; that closes pause and uncovers menu. Frames still step at time scale 0, so the close
  // can finish.
  Back();
  engine.StepFrames(2);
  EXPECT_EQ(pause->backs, 1);
  EXPECT_EQ(pause->closes, 1);
  EXPECT_TRUE(Shown(*menu));
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(PanelManagerTest, TheBackKeyWithNothingOpenDoesNothing) {
  for (Panel* p : manager->LoadedPanels()) p->ForceHide();
  EXPECT_TRUE(List().empty());
  Back();
  for (Panel* p : manager->LoadedPanels()) EXPECT_EQ(static_cast<CountingPanel*>(p)->backs, 0);
}

TEST_F(PanelManagerTest, HidingAnInactivePanelOnlyTakesItOffTheList) {
  pause->Show();  // joins the list now, shows at the end of the frame
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  // Leaving the list lifts the pause within the call, with no frame stepped. The panel was not yet
  // presented, so none of its hooks may run.
  pause->Hide(true);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  engine.StepFrames(2);
  EXPECT_FALSE(pause->GetSceneObject().ActiveSelf()) << "the pending show was skipped";
  EXPECT_EQ(pause->opens + pause->shows + pause->hides + pause->closes, 0);
}

TEST_F(PanelManagerTest, OneShotActionsRunOnceWhenTheHideEnds) {
  int hidden = 0, closed = 0;
  menu->Show();
  engine.StepFrames(1);
  // Both actions are set for one hide. The second show and close set nothing again, so counts that
  // stay at 1 prove an action is dropped once it has run.
  menu->hideAction = [&] { ++hidden; };
  menu->closeAction = [&] { ++closed; };
  menu->Close();
  EXPECT_EQ(hidden + closed, 0) << "the hide ends a frame later";
  engine.StepFrames(1);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(closed, 1);
  menu->Show();
  engine.StepFrames(1);
  menu->Close();
  engine.StepFrames(2);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(closed, 1);
}

TEST_F(PanelManagerTest, ADelayedShowWaitsGameTime) {
  manager->ShowPanelDelayed(shop, 0.5f);
  engine.Time().timeScale = 0.0f;
  // Sixty frames at time scale 0 must add nothing to the delay. At sixty steps a second, 0.5 s
  // then takes 30 frames, which leaves two of the 32 for the show itself.
  engine.StepFrames(60);
  EXPECT_FALSE(shop->GetSceneObject().ActiveSelf());
  engine.Time().timeScale = 1.0f;
  engine.StepFrames(32);
  EXPECT_TRUE(Shown(*shop));
}

struct NeverBuilt : Panel {};

TEST_F(PanelManagerTest, AskingForAPanelThatIsNotThereIsLoggedAndDoesNothing) {
  testsupport::LogCapture log;
  EXPECT_EQ(manager->GetPanel<NeverBuilt>(), nullptr);
  manager->ShowPanel<NeverBuilt>();
  manager->HidePanel<NeverBuilt>();
  EXPECT_EQ(log.Count("No panel of type"), 2);
  EXPECT_TRUE(log.Contains("NeverBuilt is loaded"));
  EXPECT_EQ(List(), std::vector<Panel*>{overlay});
}

TEST_F(PanelManagerTest, TearingTheManagerDownUnfreezesTheGame) {
  pause->Show();
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  // The manager is a component of ui and goes with it, which must undo the pause at once. The ui
  // and panel pointers dangle from here on, and the fixture's destructor does not touch them.
  engine::SceneObject::DestroyImmediate(*ui);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

class AnimatedPanelTest : public screenstest::ScreensFixture {};

TEST_F(AnimatedPanelTest, AnEnabledButHiddenPanelKeepsItsObjectOnAndShowsAgainFromTheStart) {
  CountingPanel& garage = AddPanel("Garage", Type::EnabledButHidden, false, true);
  CountingPanel& shop = AddPanel("Shop", Type::Normal);
  BuildManager();
  engine.StepFrames(1);
  EXPECT_TRUE(garage.GetSceneObject().ActiveSelf()) << "the reset switches it on";
  EXPECT_FALSE(garage.IsBeingPresented()) << "without showing it";
  garage.Show();
  engine.StepFrames(20);
  // Covering garage plays its hide animation but leaves its object active, so ActiveSelf cannot
  // tell hidden from shown for this type; the animator's state can.
  shop.Show();
  engine.StepFrames(20);
  EXPECT_TRUE(garage.GetSceneObject().ActiveSelf()) << "hidden by its animation only";
  EXPECT_EQ(garage.hides, 1);
  engine::Animator& look = *garage.GetSceneObject().GetComponent<engine::Animator>();
  EXPECT_EQ(look.CurrentStateName(), "Hidden");
  shop.Close();
  engine.StepFrames(3);
  EXPECT_EQ(garage.shows, 2);
  EXPECT_EQ(look.CurrentStateName(), "Shown") << "the show animation plays again";
}

TEST_F(AnimatedPanelTest, TheHideAnimationEndsTheHideEvenWhileThePanelPausesTheGame) {
  CountingPanel& p = AddPanel("Pause", Type::Normal, true, true);
  BuildManager();
  p.Show();
  engine.StepFrames(20);
  // Unless the game is really frozen here, the rest proves nothing about an animation that has to
  // run on unscaled time.
  ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
  p.Close();
  engine.StepFrames(3);
  EXPECT_TRUE(p.GetSceneObject().ActiveSelf()) << "the hide animation is playing";
  EXPECT_EQ(p.closes, 0);
  // Three frames in, the hide is still running; after 15 it has ended. OnClose waits for that end,
  // so closes goes from 0 to 1 between the two checks.
  engine.StepFrames(12);
  EXPECT_FALSE(p.GetSceneObject().ActiveSelf());
  EXPECT_EQ(p.closes, 1);
  EXPECT_EQ(p.hides, 1);
}

// The object has the panel animator but no Panel, so the behaviour on the hide state finds nothing
// to notify and must name the object in the log instead.
TEST_F(AnimatedPanelTest, AHideStateWithoutAPanelLogsItsObject) {
  engine::SceneObject& o = engine::SceneObject::Create("Orphan", ui);
  auto& a = o.AddComponent<engine::Animator>();
  a.SetController(engine::AnimatorControllers::Load("animations/ui/Panel.json"));
  testsupport::LogCapture log;
  a.SetTrigger("Hide");
  engine.StepFrames(15);
  EXPECT_TRUE(log.Contains("No Panel found on PanelHideBehaviour: Orphan"));
}

}  // namespace
