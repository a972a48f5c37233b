// The main menu in the shipped Main scene, used as a player uses it: taps on its
// buttons, the arrow and confirm keys, swipes and the back key.
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/GarageScene.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/MessagePanel.h"
#include "screens/framework/StarRating.h"
#include "screens/framework/TransitionPanel.h"
#include "progression/PuzzleBoard.h"
#include "progression/CarContent.h"
#include "progression/CharacterState.h"
#include "progression/Puzzle.h"
#include "progression/PuzzlePieceMode.h"
#include "engine/ui/Image.h"
#include "screens/hud/InGameHUDPanel.h"
#include "screens/hud/PowerUpPanel.h"
#include "screens/menu/CarItemView.h"
#include "screens/menu/CharacterScrollController.h"
#include "screens/kit/BoostText.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/postgame/PostGamePanel.h"
#include "screens/puzzle/PuzzlePanel.h"
#include "screens/puzzle/PuzzleScrollController.h"
#include "screens/settings/SettingsPanel.h"
#include "tests/screens/MenuSceneFixture.h"
#include "world/Game.h"
#include "world/boosts/Boost.h"

namespace {

using screenstest::MenuScene;

// Fetches the panel anew on each call and dereferences it unchecked, so it can be used only once
// the scene has loaded and registered its panels.
MainMenuPanel& Menu() { return *PanelManager::Instance()->GetPanel<MainMenuPanel>(); }
std::string TextOf(engine::Text* text) { return text ? text->GetText() : "<none>"; }

TEST_F(MenuScene, ALaunchStartsOnTheMainMenuOverTheHud) {
  EXPECT_NE(Active<MainMenuPanel>(), nullptr) << "the menu is on top";
  EXPECT_FALSE(Game::Instance()->IsInputEnabled()) << "the car takes no keys under the menu";
  EXPECT_EQ(TextOf(Menu().carName), Characters().SelectedCharacter()->CharacterName());
}

// The settings button opens the settings screen; its language switch relabels the menu
// and the kit's other screens (built once, most not shown yet) at once.
TEST_F(MenuScene, TheSettingsButtonOpensSettingsWhoseLanguageSwitchRelabelsEveryScreen) {
  // The language is static state that outlives the scene. The destructor puts English back even
  // when a failed ASSERT returns from the test early, so the tests that follow still find English
  // labels.
  struct EnglishAfterwards {
    ~EnglishAfterwards() { engine::Localization::SetLanguage(engine::Language::English); }
  } restore;
  auto textUnder = [this](std::string_view panel, std::initializer_list<std::string_view> path) {
    engine::SceneObject* o = &Find(panel);
    for (std::string_view name : path) o = o ? o->FindChild(name) : nullptr;
    engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  };
  ASSERT_TRUE(Menu().settingsButton->GetSceneObject().ActiveInHierarchy()) << "the button is shown";
  // Both the image and its colour are taken before the language changes. The last check reads the
  // same image again, so a relabelling that redrew the selected car as an ordinary one would show
  // up there.
  const engine::Image* frame = Menu()
                                   .characterScrollController->GetCarContentAtIndex(Selected())
                                   ->GetSceneObject()
                                   .GetComponent<CarItemView>()
                                   ->frame;
  const engine::Color selectedFrame = frame->GetColor();
  Click("SettingsButton", 40);
  ASSERT_NE(Active<SettingsPanel>(), nullptr) << "the tap opened the settings screen";
  EXPECT_TRUE(Find("SettingsPanel").ActiveInHierarchy());

  Click("JapaneseButton", 10);
  // The expected strings below come from the same Localization lookup as the labels. If the switch
  // had failed, English would match English and the checks would pass, so the test has to stop
  // here in that case.
  ASSERT_EQ(engine::Localization::CurrentLanguage(), "Japanese");
  using engine::Localization;
  EXPECT_EQ(textUnder("SettingsPanel", {"Card", "Title"}), Localization::Text("SettingsPanel/Title"));
  EXPECT_EQ(TextOf(Menu().playButton->GetSceneObject().FindChild("Label")->GetComponent<engine::Text>()),
            Localization::Text("General/Play"));
  // This text sits on the button's own object and is searched, not compared whole, so it may hold
  // more than the translated word.
  EXPECT_NE(TextOf(Menu().puzzleButton->GetComponent<engine::Text>()).find(Localization::Text("Menu/Puzzle")),
            std::string::npos);
  EXPECT_EQ(textUnder("PausePanel", {"Card", "Title"}), Localization::Text("Menu/Paused"));
  EXPECT_EQ(textUnder("PowerUpPanel", {"Card", "Title"}), Localization::Text("Menu/Boosts"));
  EXPECT_EQ(textUnder("PowerUpPanel", {"Card", "ActiveBoost", "Kind"}), Localization::Text("Menu/ActiveBoost"));

  Key(engine::KeyCode::Escape, 40);
  EXPECT_NE(Active<MainMenuPanel>(), nullptr) << "the back key returns to the menu";
  EXPECT_EQ(frame->GetColor(), selectedFrame) << "the selected car keeps its bright frame";
}

TEST_F(MenuScene, ArrowsKeysAndSwipesBrowseTheCarsInStepWithTheStripAndTheGarage) {
  // The car selected at launch must not be the last one, since the arrow tap and the first swipe
  // both expect start + 1 to exist.
  const int start = Selected();
  const int last = static_cast<int>(Characters().Characters().size()) - 1;
  CharacterScrollController& strip = *Menu().characterScrollController;

  Click("RightNavigation", 70);  // then the strip's one-second glide
  EXPECT_EQ(Selected(), start + 1);
  EXPECT_EQ(strip.CenteredItem(), start + 1) << "the strip stands on the new car";
  EXPECT_EQ(strip.LastPosition(), start + 1);
  EXPECT_EQ(TextOf(Menu().carName), Characters().SelectedCharacter()->CharacterName());

  Key(engine::KeyCode::LeftArrow, 70);
  EXPECT_EQ(Selected(), start);
  EXPECT_EQ(strip.CenteredItem(), start);

  // A finger swipe to the left brings the next car; a vertical one keeps the car.
  Swipe({0.8f, 0.55f}, {0.2f, 0.55f});
  EXPECT_EQ(Selected(), start + 1);
  // Only the height changes, from 0.7 to 0.3, while x stays at 0.5, so there is no sideways
  // movement to browse by.
  Swipe({0.5f, 0.7f}, {0.5f, 0.3f});
  EXPECT_EQ(Selected(), start + 1) << "a vertical swipe shows the same car again";

  // Both ends: the arrow that leads nowhere is hidden, and pressing on stays put.
  BrowseTo(0);
  EXPECT_TRUE(Menu().leftNavigation->Hidden());
  EXPECT_FALSE(Menu().rightNavigation->Hidden());
  // The hidden arrow cannot be tapped, so the ends are tried by other input: a key at the first
  // car and a swipe at the last.
  Key(engine::KeyCode::LeftArrow);
  EXPECT_EQ(Selected(), 0);
  BrowseTo(last);
  EXPECT_TRUE(Menu().rightNavigation->Hidden());
  EXPECT_FALSE(Menu().leftNavigation->Hidden());
  Swipe({0.8f, 0.55f}, {0.2f, 0.55f});
  EXPECT_EQ(Selected(), last);
}

// The padlock rule: what a locked, an unlocked and a fully levelled car show and allow.
TEST_F(MenuScene, PlayAndTheToggleFollowTheCarsLock) {
  struct Case {
    const char* name;
    bool unlocked;
    int level;  // 0: as saved
  };
  // The cases share one scene and SetLevel is not undone. Both unlocked rows ask FirstWhere the
  // same question, so the max level row has to come last, or the plain unlocked row could meet a
  // car already at the top level.
  const Case cases[] = {{"locked", false, 0}, {"unlocked", true, 0}, {"max level", true, CharacterObject::MaxLevel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int index = FirstWhere(c.unlocked);
    // A negative index means that no car fits the case. It must stop here, because the cast to
    // size_t below would turn -1 into a huge index.
    ASSERT_GE(index, 0);
    CharacterObject& car = *Characters().Characters()[static_cast<std::size_t>(index)];
    if (c.level > 0) car.SetLevel(c.level);
    BrowseTo(index);
    Menu().CarChanged(car);  // the level was set behind the menu's back
    MainMenuPanel& menu = Menu();
    EXPECT_EQ(menu.playIcon->ActiveSelf(), c.unlocked);
    EXPECT_EQ(menu.lockedIcon->ActiveSelf(), !c.unlocked);
    EXPECT_EQ(menu.abilities->ActiveSelf(), c.unlocked);
    EXPECT_EQ(menu.garagePuzzleToggleButton->Interactable(), c.unlocked);
    // Details() reads the opposite way round from the display: it is Puzzle while the puzzle panel
    // is closed and Garage while it is open, as the next check confirms.
    EXPECT_EQ(menu.Details(), c.unlocked ? MainMenuPanel::CarDetails::Puzzle : MainMenuPanel::CarDetails::Garage)
        << "a locked car shows its puzzle";
    EXPECT_EQ(PanelManager::Instance()->GetPanel<PuzzlePanel>()->IsBeingPresented(), !c.unlocked);
    // Below the top level the label counts owned against required pieces, so a four-piece car
    // without any reads "0/4". The test relies on the saved cars owning no pieces yet.
    if (c.level == CharacterObject::MaxLevel) EXPECT_EQ(TextOf(menu.puzzlePieceCountText), "MAX LEVEL");
    else EXPECT_EQ(TextOf(menu.puzzlePieceCountText), "0/" + std::to_string(car.PiecesRequired()));

    // The toggle opens the puzzle view of an unlocked car and closes it again.
    if (c.unlocked) {
      // Two taps leave the puzzle view closed again, so Play below is pressed from the same state
      // the case began with.
      Click("GaragePuzzleToggle", 30);
      EXPECT_TRUE(PanelManager::Instance()->GetPanel<PuzzlePanel>()->IsBeingPresented());
      Click("GaragePuzzleToggle", 30);
      EXPECT_FALSE(PanelManager::Instance()->GetPanel<PuzzlePanel>()->IsBeingPresented());
    }
    Click("PlayButton", 5);
    // Either sign counts as leaving the menu: a transition on display or another active panel.
    // Five frames after the tap the run itself may not have started, so that is waited for
    // separately below.
    const bool stayed =
        !TransitionPanel::Instance()->IsShowing() && PanelManager::Instance()->GetActiveNormalPanel() == &Menu();
    EXPECT_EQ(stayed, !c.unlocked) << "Play does nothing for a locked car";
    if (c.unlocked) {
      // The wait ends as soon as the run starts and gives up after 120 frames, so a run that never
      // starts fails the check below instead of hanging the test.
      for (int frame = 0; frame < 120 && !Game::Instance()->IsStarted(); ++frame) run.Step(1);
      EXPECT_TRUE(Game::Instance()->IsStarted()) << "Play starts a run with an unlocked car";
      // The next case browses the menu again, so the run just started cannot be left going.
      Game::Instance()->RestartGame();
      run.Step(5);
    }
  }
}

// Seconds keep the decimals they need and drop trailing zeros, while percentages are rounded to
// whole numbers.
TEST(BoostTextTest, ValuesAreWrittenInTheirShortestForm) {
  EXPECT_EQ(BoostText::Seconds(12.5f), "12.5s");
  EXPECT_EQ(BoostText::Seconds(6.0f), "6s");
  EXPECT_EQ(BoostText::Seconds(7.25f), "7.25s");
  EXPECT_EQ(BoostText::Percent(0.25f), "25%");
  EXPECT_EQ(BoostText::Percent(0.05f), "5%");
  // 0.125 is exact in binary, so this is a true tie at 12.5 and has to round up. Formatting with
  // printf's "%.0f" would typically round half to even and give "12%".
  EXPECT_EQ(BoostText::Percent(0.125f), "13%");
}

TEST_F(MenuScene, TheDetailsShowTheBoostValuesAndStarsOfTheCarsLevel) {
  const int index = FirstWhere(true);
  BrowseTo(index);
  CharacterObject& car = *Characters().SelectedCharacter();
  car.SetLevel(3);
  Menu().CarChanged(car);
  // Worked out from the boost itself at level 3, so retuning the boost does not break the test.
  // The same value is expected again on the boost-info screen.
  const float active = car.ActiveBoost()->CalculateBoostValue(3);
  EXPECT_EQ(TextOf(Menu().activeBoostText), BoostText::Seconds(active));
  EXPECT_EQ(TextOf(Menu().passiveBoostText), BoostText::Percent(car.PassiveBoost()->CalculateBoostValue(3)));
  const auto& stars = Menu().starRating->Stars();
  ASSERT_EQ(stars.size(), 7u);
  // Stars fill from the left: at level 3, stars 0, 1 and 2 are on and 3 to 6 are off.
  for (std::size_t i = 0; i < stars.size(); ++i) EXPECT_EQ(stars[i]->ActiveSelf(), i < 3) << "star " << i;
  // Sets the widget directly, without touching the car's level, to cover the lower end where no
  // star is lit.
  Menu().starRating->SetStarRating(0);
  for (auto* star : stars) EXPECT_FALSE(star->ActiveSelf());

  // The boost-info screen shows the same values, with names and descriptions.
  Click("BoostInfoButton", 30);
  PowerUpPanel* info = Active<PowerUpPanel>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(TextOf(info->powerUp01Bonus), BoostText::Seconds(active));
  EXPECT_EQ(TextOf(info->powerUp01Name), car.ActiveBoost()->BoostName());
  EXPECT_EQ(TextOf(info->powerUp02Info), car.PassiveBoost()->BoostDescription());
  Click("CloseButton", 30);
  EXPECT_NE(Active<MainMenuPanel>(), nullptr);
}

TEST_F(MenuScene, ThePuzzleStripSnapsToTheSelectedCarWhenOpened) {
  const int index = FirstWhere(true);
  BrowseTo(index);
  ASSERT_FALSE(PanelManager::Instance()->GetPanel<PuzzlePanel>()->IsBeingPresented());
  // Picks a neighbour that surely exists: the following car, or the one before when index is
  // already the last.
  const int next = index + 1 < static_cast<int>(Characters().Characters().size()) ? index + 1 : index - 1;
  // browse while the view is closed, to an unlocked car, then open the view
  BrowseTo(next);
  BrowseTo(index);
  // Two frames are deliberately short: a strip that glided to the car would still be moving when
  // IsScrolling and CenteredItem are read.
  Click("GaragePuzzleToggle", 2);
  PuzzlePanel& puzzles = *PanelManager::Instance()->GetPanel<PuzzlePanel>();
  ASSERT_TRUE(puzzles.IsBeingPresented());
  PuzzleScrollController& strip = *puzzles.puzzleScrollController;
  EXPECT_FALSE(strip.IsScrolling()) << "a jump, not a glide";
  EXPECT_EQ(strip.CenteredItem(), index);
  EXPECT_EQ(strip.PuzzleBoards().size(), Characters().Characters().size()) << "one board per car";
  EXPECT_EQ(strip.PuzzleBoards()[static_cast<std::size_t>(index)]->ActiveCharacter(),
            Characters().SelectedCharacter());
}

TEST_F(MenuScene, TheBackKeyAsksWhetherToQuit) {
  // The quit request is static and outlives the scene. It is cleared first so that an earlier
  // request cannot satisfy the check, and again at the end so that later tests do not inherit this
  // one.
  engine::Application::ResetQuit();
  Key(engine::KeyCode::Escape, 20);
  MessagePanel* question = Active<MessagePanel>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->messageText->GetText(), "Are you sure you want to quit?");
  Click("CancelButton", 30);
  EXPECT_NE(Active<MainMenuPanel>(), nullptr) << "No keeps the menu";
  EXPECT_FALSE(engine::Application::QuitRequested());
  Key(engine::KeyCode::Escape, 20);
  Click("OkayButton", 5);
  EXPECT_TRUE(engine::Application::QuitRequested()) << "Yes ends the game";
  engine::Application::ResetQuit();
}

TEST_F(MenuScene, TheEndOfARunShowsThePostGameScreen) {
  Key(engine::KeyCode::Return, 2);
  Game& game = *Game::Instance();
  for (int frame = 0; frame < 120 && !game.IsInputEnabled(); ++frame) run.Step(1);
  ASSERT_TRUE(game.IsInputEnabled()) << "Return pressed Play and the run is under way";
  EXPECT_NE(Active<InGameHUDPanel>(), nullptr);
  game.Die();
  run.Step(60);
  EXPECT_NE(Active<PostGamePanel>(), nullptr);
  EXPECT_EQ(Active<MainMenuPanel>(), nullptr);
}

}  // namespace

namespace {

// A draw that levels one car up from 3 to 4 and unlocks another queues two reveals: the
// first shows the old level until its car is revealed, the second follows, and the
// interface takes no input until the last is over.
TEST_F(MenuScene, QueuedRevealsPlayOneAfterTheOtherWithInputHeld) {
  // Both indices are looked up before any LevelUp, because levelling the locked car unlocks it and
  // FirstWhere(false) would no longer find it.
  const int levelled = FirstWhere(true);
  const int unlocked = FirstWhere(false);
  ASSERT_GE(levelled, 0);
  ASSERT_GE(unlocked, 0);
  CharacterObject& first = *Characters().Characters()[static_cast<std::size_t>(levelled)];
  CharacterObject& second = *Characters().Characters()[static_cast<std::size_t>(unlocked)];
  first.SetLevel(3);
  first.LevelUp();
  second.LevelUp();
  ASSERT_EQ(first.Level().Value(), 4);
  ASSERT_EQ(second.Level().Value(), 1);
  // The cars already hold their final levels, 4 and 1, when the reveals are queued. What the menu
  // shows from here on lags behind the cars, and the order of these two calls is the order of the
  // reveals.
  Menu().ScrollToCharacter(first);
  Menu().ScrollToCharacter(second);
  run.Step(10);

  EXPECT_TRUE(Menu().IsScrollingToCharacter());
  EXPECT_EQ(Selected(), levelled);
  EXPECT_EQ(Menu().starRating->Rating(), 3) << "the old level first";
  EXPECT_EQ(TextOf(Menu().activeBoostText), BoostText::Seconds(first.ActiveBoost()->CalculateBoostValue(3)));
  EXPECT_TRUE(Menu().playButton->Hidden());
  Key(engine::KeyCode::RightArrow);
  Click("LeftNavigation");
  EXPECT_EQ(Selected(), levelled) << "input is held during a reveal";

  // These 300 frames must outlast the first reveal yet end before the second takes over the
  // display, since the rating has to read 4 and not the second car's 1. Changing the length of a
  // reveal may mean changing this number.
  run.Step(60 * 5);  // the first reveal is over
  EXPECT_EQ(Menu().starRating->Rating(), 4);
  EXPECT_EQ(TextOf(Menu().activeBoostText), BoostText::Seconds(first.ActiveBoost()->CalculateBoostValue(4)));
  EXPECT_TRUE(Menu().IsScrollingToCharacter()) << "the second reveal is still to come";

  for (int frame = 0; frame < 60 * 10 && Menu().IsScrollingToCharacter(); ++frame) run.Step(1);
  EXPECT_FALSE(Menu().IsScrollingToCharacter());
  EXPECT_EQ(Selected(), unlocked);
  EXPECT_EQ(Menu().starRating->Rating(), 1);
  EXPECT_TRUE(Menu().playIcon->ActiveSelf()) << "the new car can be played";
  EXPECT_FALSE(Menu().playButton->Hidden());
  // The strip's own item must have followed the unlock too, not just the car and the Play button.
  auto* item = Menu().characterScrollController->GetCarContentAtIndex(unlocked);
  EXPECT_EQ(item->GetCharacterState()->Status(), CharacterState::CharacterStatus::unlocked);
  // The left arrow can only change the selection if the unlocked car is not the first in the list.
  Key(engine::KeyCode::LeftArrow);
  EXPECT_NE(Selected(), unlocked) << "input is back";
}

}  // namespace

namespace {

// Owned pieces show their part of the car's picture (its paint, in a headless game with
// no portraits); missing ones show the empty slot. A piece won meanwhile shows the next
// time the view opens.
TEST_F(MenuScene, TheBoardShowsTheOwnedPiecesAndTheEmptySlots) {
  const int index = FirstWhere(true);
  BrowseTo(index);
  CharacterObject& car = *Characters().SelectedCharacter();
  // Bit i stands for slot i, so 0b0101 owns slots 0 and 2 and leaves slot 1 empty. The car needs
  // at least three pieces for the checks below to stay within the list.
  car.CurrentPieces().SetValue(0b0101);
  Click("GaragePuzzleToggle", 30);
  PuzzlePanel& puzzles = *PanelManager::Instance()->GetPanel<PuzzlePanel>();
  ASSERT_TRUE(puzzles.IsBeingPresented());
  PuzzleBoard& board = *puzzles.puzzleScrollController->PuzzleBoards()[static_cast<std::size_t>(index)];
  ASSERT_NE(board.ActiveBoard(), nullptr);
  const auto& slots = board.ActiveBoard()->PuzzlePieces();
  ASSERT_EQ(static_cast<int>(slots.size()), car.PiecesRequired());
  // Asks the displayed slot, not the car's piece mask, so it shows what the board has actually
  // drawn. It reads through the slots reference even after the view is reopened, which relies on
  // the same board staying in place.
  auto owned = [&](std::size_t i) { return slots[i]->UnlockedState()->ActiveSelf(); };
  EXPECT_TRUE(owned(0));
  EXPECT_FALSE(owned(1));
  EXPECT_TRUE(owned(2));
  EXPECT_TRUE(slots[1]->LockedState()->ActiveSelf()) << "a missing piece is an empty slot";
  const auto* picture = slots[0]->UnlockedState()->GetComponent<engine::Image>();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetColor(), car.Look().bodyColor);

  Click("GaragePuzzleToggle", 30);
  // Won while the view is closed, this fills the gap at slot 1, so only a refresh on opening can
  // make it appear.
  car.SetPiece(1);
  Click("GaragePuzzleToggle", 30);
  EXPECT_TRUE(owned(1)) << "the new piece shows when the view opens again";
}

}  // namespace
