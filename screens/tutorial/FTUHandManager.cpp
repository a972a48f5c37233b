/*
 * Drives the swipe hints from game session events and a countdown. The events set the state and
 * the wait, Update counts the wait down, and PlayCurrentState turns the state into one tween
 * sequence on the hand. The hand's scale doubles as its visibility flag, so whatever hides it must
 * also stop the tweens that write the scale. Without a session at Awake nothing is subscribed, and
 * the state stays Ready unless a method is called from outside.
 */
#include "screens/tutorial/FTUHandManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "play/Player.h"
#include "world/FTUTriggers.h"
#include "world/Game.h"

void FTUHandManager::Awake() {
  if (hand) hand->SetLocalScale(engine::Vector3(0.0f));
  Register();
}

void FTUHandManager::Start() {
  if (hand) hand->SetLocalScale(engine::Vector3(0.0f));
}

engine::Transform* FTUHandManager::PlayerTransform() {
  // The car registers when its object first turns on, which may be after this starts.
  if (!player)
    if (Player* car = Player::Instance()) player = &car->GetTransform();
  return player;
}

void FTUHandManager::Register() {
  Game* session = Game::Instance();
  if (!session) return;
  // Kept so that OnDestroy unsubscribes from the session used here, not from whichever one
  // Instance() returns by then.
  game = engine::Handle<Game>(session);
  session->OnGameStart.AddListener(this, &FTUHandManager::ResetHand);
  session->OnPlayerMove.AddListener(this, &FTUHandManager::PlayerMoved);
  session->OnPlayerDie.AddListener(this, &FTUHandManager::OnPlayerDie);
  session->OnGameReset.AddListener(this, &FTUHandManager::OnGameReset);
}

void FTUHandManager::OnDestroy() {
  StopHand();
  if (Game* session = game.Get()) {
    session->OnGameStart.RemoveListener(this, &FTUHandManager::ResetHand);
    session->OnPlayerMove.RemoveListener(this, &FTUHandManager::PlayerMoved);
    session->OnPlayerDie.RemoveListener(this, &FTUHandManager::OnPlayerDie);
    session->OnGameReset.RemoveListener(this, &FTUHandManager::OnGameReset);
  }
}

bool FTUHandManager::IsHandVisible() const { return hand && hand->LocalScale() != engine::Vector3(0.0f); }

// Two kinds of tween can be running: the demonstration held in handSequence, and the lone fade
// from CancelSwipe, which is found only through its target.
void FTUHandManager::StopHand() {
  if (handSequence.IsActive()) handSequence.Kill();
  if (hand) engine::Tweens::Kill(hand);
}

void FTUHandManager::Update() {
  if (currentFTUState == FTUState::Ready || currentFTUState == FTUState::Done) return;
  currentWaitTime -= engine::Time::DeltaTime();
  if (currentWaitTime < 0.0f) {
    PlayCurrentState();
    // The wait restarts as a swipe begins. A swipe lasts 0.3 + 1.0 + 0.3 = 1.6 s, so the hand is
    // gone for about 0.4 s before the next one.
    currentWaitTime = WaitTime;
  }
}

void FTUHandManager::ResetHand() {
  StopHand();
  if (hand) hand->SetLocalScale(engine::Vector3(0.0f));
  currentFTUState = FTUState::PlayUp;
  currentWaitTime = FirstUpWaitTime;
}

void FTUHandManager::PlayerMoved() {
  if (currentFTUState == FTUState::Done) return;
  CancelSwipe();
  // Ready counts as PlayUp, so a move that arrives before the start event still reports the first
  // swipe.
  if (currentFTUState == FTUState::Ready || currentFTUState == FTUState::PlayUp) {
    // Sent before the state advances, so listeners still see the old state and wait.
    if (Game* session = game.Get()) session->OnTutorialTrigger.Invoke(FTUTriggers::SwipeUpFirstTime);
    currentWaitTime = FirstLeftWaitTime;
    currentFTUState = FTUState::PlayLeft;
  } else if (currentFTUState == FTUState::PlayLeft) {
    currentFTUState = FTUState::Done;
  }
}

// A crashed car has nothing left to steer: the hint would swipe over the wreck and the
// post-game screen.
void FTUHandManager::OnPlayerDie() {
  CancelSwipe();
  Done();
}

// Back to the menu before the run got going (the heads-up display's menu button): no
// hints over the garage; the next run starts them again.
void FTUHandManager::OnGameReset() {
  // Stop first: a tween left running would write its own scale over the zero set next.
  StopHand();
  if (hand) hand->SetLocalScale(engine::Vector3(0.0f));
  currentFTUState = FTUState::Ready;
}

void FTUHandManager::PlayCurrentState() {
  if (currentFTUState == FTUState::PlayUp) SwipeUp();
  else if (currentFTUState == FTUState::PlayLeft) SwipeLeft();
}

void FTUHandManager::SwipeUp() { Swipe(engine::Vector3(0.0f, 0.0f, 5.0f)); }

void FTUHandManager::SwipeLeft() { Swipe(engine::Vector3(-5.0f, 0.0f, 0.0f)); }

void FTUHandManager::Swipe(engine::Vector3 endPosition) {
  if (!hand) return;
  StopHand();
  hand->SetLocalScale(engine::Vector3(0.0f));
  engine::Transform* car = PlayerTransform();
  // Taken once per swipe, so the hand does not follow a moving car. With the default offset and a
  // car at (0, 0, 10), the hand starts at (1, 2, 9) and a swipe up ends at (1, 2, 14). Without a
  // car the offset is measured from the world origin.
  const engine::Vector3 start = (car ? car->Position() : engine::Vector3(0.0f)) + playerOffset;
  hand->SetPosition(start);
  handSequence = engine::Tweens::NewSequence();
  handSequence.Append(engine::Tweens::Scale(*hand, ShownScale, ShowHideTime))
      .Append(engine::Tweens::Move(*hand, start + endPosition, SwipeTime))
      .Append(engine::Tweens::Scale(*hand, 0.0f, ShowHideTime));
  handSequence.SetLink(hand->Owner());
}

void FTUHandManager::CancelSwipe() {
  if (!IsHandVisible()) return;
  StopHand();
  // The explicit target lets StopHand find this fade, which is not stored in handSequence.
  engine::Tweens::Scale(*hand, 0.0f, ShowHideTime).SetTarget(hand).SetLink(hand->Owner());
}

void FTUHandManager::Done() { currentFTUState = FTUState::Done; }
