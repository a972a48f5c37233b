// The garage: the display car follows the selection (empty for a locked car), plays its
// swap, unlock and level-up moves on the rig's animator, keeps idling across a run, and
// the session switches the whole garage on and off with its views.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Allocations.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "foundation/ObjectPool.h"
#include "foundation/Poolable.h"
#include "progression/GaragePlayer.h"
#include "progression/GarageScene.h"
#include "progression/garage/GarageRig.h"
#include "scenes/GameScenes.h"
#include "tests/progression/ProgressionFixture.h"
#include "world/Game.h"
#include "tests/support/MainSceneRun.h"

namespace {

class GarageTest : public ProgressionTest {
 protected:
  /// The managers, then a garage with one display car, started.
  void StartGarage(GarageScene::RigTemplateFor rigs = &GarageRig::TemplateFor) {
    StartManagers();
    engine::SceneObject& root = engine::SceneObject::Create("Garage");
    root.SetActive(false);
    garage = &root.AddComponent<GarageScene>();
    garage->rigTemplateFor = std::move(rigs);
    engine::SceneObject& car = engine::SceneObject::Create("DisplayCar", &root);
    car.GetTransform().SetLocalPosition({1.0f, 0.5f, 2.0f});
    placed = &car.AddComponent<GaragePlayer>();
    garage->garagePlayerInstance = placed;
    root.SetActive(true);
    world->StepFrames(1);
  }

  GaragePlayer& Car() const { return *garage->garagePlayerInstance; }
  engine::Animator* RigAnimator() const {
    return Car().Rig() ? Car().Rig()->GetSceneObject().GetComponent<engine::Animator>() : nullptr;
  }
  std::string State() const {
    engine::Animator* animator = RigAnimator();
    return animator ? std::string(animator->CurrentStateName()) : "(no rig)";
  }
  CharacterObject& FirstLocked() {
    for (CharacterObject* c : characters->Characters())
      if (!c->IsUnlocked()) return *c;
    ADD_FAILURE() << "every character is unlocked";
    return *characters->Characters().front();
  }

  GarageScene* garage = nullptr;
  GaragePlayer* placed = nullptr;
};

TEST_F(GarageTest, TheShippedControllerLoads) {
  testsupport::LogCapture log;
  engine::AnimatorControllers::ClearCache();
  ASSERT_NE(engine::AnimatorControllers::Load(GarageRig::ControllerPath), nullptr);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(GarageTest, StartUpShowsTheSelectedCarIdlingOnTheScenesOwnCar) {
  StartGarage();
  CharacterObject& selected = *characters->SelectedCharacter();
  ASSERT_TRUE(selected.IsUnlocked());
  // The scene's car is its own template and stays where the scene placed it.
  EXPECT_EQ(&Car(), placed);
  EXPECT_EQ(Car().Template(), placed);
  EXPECT_EQ(Car().GetTransform().LocalPosition(), engine::Vector3(1.0f, 0.5f, 2.0f));
  ASSERT_NE(Car().Rig(), nullptr);
  EXPECT_EQ(Car().Rig()->Template(), GarageRig::TemplateFor(selected));
  EXPECT_EQ(&Car().Rig()->GetSceneObject().Parent()->GetTransform(), &Car().GetTransform());
  ASSERT_NE(RigAnimator(), nullptr);
  EXPECT_TRUE(RigAnimator()->GetBool("IsIdle"));
  world->StepFrames(2);
  EXPECT_EQ(State(), "Idle");
  // Idling is a gentle move of the model, never a drive: the car itself stays put.
  world->StepFrames(45);
  EXPECT_EQ(Car().GetTransform().LocalPosition(), engine::Vector3(1.0f, 0.5f, 2.0f));
  EXPECT_NE(Car().Rig()->GetSceneObject().FindChild("Model")->GetTransform().LocalPosition().y, 0.0f);
}

TEST_F(GarageTest, ALockedSelectionEmptiesTheGarageUntilAnUnlockedCarIsSwitchedIn) {
  StartGarage();
  CharacterObject& unlocked = *characters->SelectedCharacter();
  characters->SetSelectedCharacter(&FirstLocked());
  garage->SwitchCharacter();
  EXPECT_EQ(Car().Rig(), nullptr);
  // Showing the car again is not enough: it comes back only with a character switch.
  garage->SetGaragePlayerVisible(true);
  EXPECT_EQ(Car().Rig(), nullptr);
  garage->AnimateCharacterSwap();  // nothing to animate, nothing breaks
  world->StepFrames(1);

  characters->SetSelectedCharacter(&unlocked);
  garage->SwitchCharacter();
  garage->AnimateCharacterSwap();
  ASSERT_NE(Car().Rig(), nullptr);
  EXPECT_EQ(Car().Rig()->Template(), GarageRig::TemplateFor(unlocked));
  world->StepFrames(1);
  EXPECT_EQ(State(), "Swap");
  world->StepFrames(40);  // the bounce-in is half a second
  EXPECT_EQ(State(), "Idle");
}

// A draw can unlock any car mid-session: its rig was made with the garage, so the reveal
// wears a copy made at start-up and touches the heap for nothing.
TEST_F(GarageTest, ACarUnlockedAfterStartUpIsShownFromARigMadeWithTheGarage) {
  int rigsAsked = 0;
  StartGarage([&rigsAsked](const CharacterObject& c) {
    ++rigsAsked;
    return GarageRig::TemplateFor(c);
  });
  EXPECT_EQ(rigsAsked, static_cast<int>(characters->Characters().size()));
  CharacterObject& newcomer = FirstLocked();
  Poolable* pooled = ObjectPool::GetPool(GarageRig::TemplateFor(newcomer)).at(0).Get();
  ASSERT_NE(pooled, nullptr);

  newcomer.LevelUp();  // the draw that completes its puzzle
  characters->SetSelectedCharacter(&newcomer);
  const std::uint64_t before = engine::Allocations::CountOnThisThread();
  garage->SwitchCharacter();
  garage->AnimateCharacterLevelUp(true);
  world->StepFrames(1);
  EXPECT_EQ(engine::Allocations::CountOnThisThread() - before, 0u);
  EXPECT_EQ(rigsAsked, static_cast<int>(characters->Characters().size()));
  EXPECT_EQ(Car().Rig(), pooled);
  EXPECT_EQ(State(), "Unlock");
}

TEST_F(GarageTest, EachRevealPlaysItsOwnMoveAndReturnsToIdle) {
  struct Case {
    const char* name;
    void (*play)(GarageScene&);
    const char* state;
    int framesToIdle;
  };
  const Case cases[] = {
      {"swap", [](GarageScene& g) { g.AnimateCharacterSwap(); }, "Swap", 40},
      {"unlock", [](GarageScene& g) { g.AnimateCharacterLevelUp(true); }, "Unlock", 70},
      {"level up", [](GarageScene& g) { g.AnimateCharacterLevelUp(); }, "LevelUp", 50},
  };
  StartGarage();
  world->StepFrames(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.play(*garage);
    world->StepFrames(1);
    EXPECT_EQ(State(), c.state);
    // A second press mid-move starts it again rather than being dropped.
    world->StepFrames(5);
    c.play(*garage);
    world->StepFrames(1);
    EXPECT_EQ(State(), c.state);
    EXPECT_LT(RigAnimator()->CurrentNormalizedTime(), 0.2f);
    world->StepFrames(c.framesToIdle);
    EXPECT_EQ(State(), "Idle");
  }
}

// A car changed while the garage is switched off (a run, a debug unlock) still idles
// and plays its moves once the garage is shown again.
TEST_F(GarageTest, ACarSwitchedInWhileTheGarageIsHiddenAnimatesWhenItIsShown) {
  StartGarage();
  CharacterObject* other = nullptr;
  for (CharacterObject* c : characters->Characters())
    if (c->IsUnlocked() && c != characters->SelectedCharacter()) other = c;
  ASSERT_NE(other, nullptr);
  garage->ShowCamera(false);
  EXPECT_FALSE(garage->GetSceneObject().ActiveInHierarchy());
  characters->SetSelectedCharacter(other);
  garage->SwitchCharacter();
  world->StepFrames(1);
  garage->ShowCamera(true);
  world->StepFrames(2);
  ASSERT_NE(Car().Rig(), nullptr);
  EXPECT_EQ(Car().Rig()->Template(), GarageRig::TemplateFor(*other));
  EXPECT_EQ(State(), "Idle");
  garage->AnimateCharacterSwap();
  world->StepFrames(1);
  EXPECT_EQ(State(), "Swap");
}

TEST_F(GarageTest, ARigWithoutAPlayableAnimatorIgnoresTriggers) {
  // One car model with no animator at all, one whose animator is switched off.
  StartGarage([](const CharacterObject& character) -> Poolable* {
    const bool disabled = character.IsBonusCharacter();
    engine::SceneObject& rig =
        engine::SceneObject::CreateTemplate(character.Name() + "Rig", [disabled](engine::SceneObject& o) {
          o.AddComponent<Poolable>();
          if (!disabled) return;
          auto& animator = o.AddComponent<engine::Animator>();
          animator.SetController(engine::AnimatorControllers::Load(GarageRig::ControllerPath));
          animator.SetEnabled(false);
        });
    return rig.GetComponent<Poolable>();
  });
  testsupport::LogCapture log;
  for (CharacterObject* c : characters->Characters()) {
    if (!c->IsUnlocked()) continue;
    SCOPED_TRACE(c->Name());
    characters->SetSelectedCharacter(c);
    garage->SwitchCharacter();
    ASSERT_NE(Car().Rig(), nullptr);
    garage->AnimateCharacterSwap();
    garage->AnimateCharacterLevelUp(true);
    garage->AnimateCharacterLevelUp(false);
    world->StepFrames(1);
    if (engine::Animator* animator = RigAnimator()) {
      EXPECT_FALSE(animator->GetBool("IsIdle"));
      for (const char* trigger : {"CharacterSwap", "CharacterUnlock", "CharacterLevelUp"})
        EXPECT_FALSE(animator->IsTriggerSet(trigger)) << trigger;
    }
  }
  EXPECT_FALSE(log.Contains("Character")) << "no animator was asked for a parameter";
  EXPECT_TRUE(log.Errors().empty());
}

// In the main scene the session shows the garage in the menu and hides it for a run;
// browsing the collection reaches the display car through the session's car switch.
TEST_F(ProgressionTest, TheMainSceneSwitchesTheGarageWithTheSessionsViews) {
  world = std::make_unique<engine::Engine>();
  world->Time().fixedStep = true;
  testsupport::MarkTutorialDone();  // the menu, not the first launch's run
  RegisterGameScenes();
  engine::Scenes::Load("Main");
  world->StepFrames(3);
  Game* game = Game::Instance();
  GarageScene* garage = GarageScene::Instance();
  ASSERT_TRUE(game && garage && garage->garageCamera);
  CharacterManager& manager = *CharacterManager::Instance();
  GaragePlayer& car = *garage->garagePlayerInstance;
  auto state = [&] {
    auto* animator = car.Rig() ? car.Rig()->GetSceneObject().GetComponent<engine::Animator>() : nullptr;
    return animator ? std::string(animator->CurrentStateName()) : "(no rig)";
  };

  // The menu: the garage camera is the one that draws, looking through the garage rig.
  EXPECT_TRUE(garage->GetSceneObject().ActiveInHierarchy());
  EXPECT_TRUE(garage->garageCamera->IsActiveAndEnabled());
  EXPECT_FALSE(game->Cameras().gameCamera->IsActiveAndEnabled());
  EXPECT_EQ(engine::Camera::Main(), garage->garageCamera);
  auto* brain = garage->garageCamera->GetSceneObject().GetComponent<engine::CameraBrain>();
  ASSERT_NE(brain, nullptr);
  ASSERT_NE(brain->LiveCamera(), nullptr);
  EXPECT_GT(brain->LiveCamera()->Priority(), game->Cameras().gameVirtualCamera->Priority());
  EXPECT_GT(brain->LiveCamera()->Priority(), game->Cameras().crashVirtualCamera->Priority());
  ASSERT_NE(car.Rig(), nullptr);
  EXPECT_EQ(car.Rig()->Template(), GarageRig::TemplateFor(*manager.SelectedCharacter()));
  EXPECT_EQ(state(), "Idle");

  game->MainMenuPlay();
  for (int frame = 0; frame < 300 && !game->IsStarted(); ++frame) world->StepFrames(1);  // behind the doors
  ASSERT_TRUE(game->IsStarted());
  EXPECT_FALSE(garage->GetSceneObject().ActiveInHierarchy());
  EXPECT_TRUE(game->Cameras().gameCamera->IsActiveAndEnabled());

  // Back in the menu after the run, the car is still idling, not standing stiff.
  game->RestartGame();
  world->StepFrames(2);
  EXPECT_TRUE(garage->GetSceneObject().ActiveInHierarchy());
  EXPECT_EQ(state(), "Idle");

  // Browsing onto a locked car empties the garage; browsing back brings the car back.
  const int start = manager.SelectedIndex();
  int index = start;
  while (manager.SelectedCharacter()->IsUnlocked() && index + 1 < static_cast<int>(manager.Characters().size()))
    index = manager.ChangeCharacter(-1);
  ASSERT_FALSE(manager.SelectedCharacter()->IsUnlocked());
  EXPECT_EQ(car.Rig(), nullptr);
  while (manager.SelectedIndex() != start) manager.ChangeCharacter(1);
  ASSERT_NE(car.Rig(), nullptr);
  EXPECT_EQ(car.Rig()->Template(), GarageRig::TemplateFor(*manager.SelectedCharacter()));
}

}  // namespace
