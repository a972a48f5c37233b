/*
 * Pays a coin gift and then makes the player wait for the next one. Init loads the stored due time
 * and claim count, so it must run before anything reads them. PrepareCell and Update compare the
 * due time with the clock through CalculateWaitTimer, which picks the ready gift or the countdown.
 * A claim pays first, then stores the next due time and the raised count and schedules the
 * reminder.
 */
#include "screens/postgame/PostGameGiftCell.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "foundation/BWLog.h"
#include "foundation/BWPlayerPrefs.h"
#include "foundation/ObservablePrefDateTime.h"
#include "foundation/ObservablePrefInt.h"
#include "foundation/TimeFormatter.h"
#include "progression/PlayerManager.h"
#include "screens/framework/BetterButton.h"
#include "screens/kit/CoinStorm.h"
#include "screens/kit/UiKit.h"
#include "services/notifications/BWNotification.h"
#include "services/notifications/BWNotificationManager.h"
#include "world/Game.h"

// What a claim rewrites is made with the cell, when the screens are built.
PostGameGiftCell::PostGameGiftCell()
    : coinTag(UiKit::IconTag("Coin")),
      giftReminder(std::make_unique<Brindlewick::BWNotification>(ReminderText, NotificationID::FreeGift, 0)) {
  rewardLine.reserve(64);
  countdown.reserve(64);
}
// Defined here because the header only forward-declares the types its unique pointers own, and
// deleting them needs the full types.
PostGameGiftCell::~PostGameGiftCell() = default;

void PostGameGiftCell::Init() {
  // The far past by default: the first gift is ready at once.
  nextGiftTime = std::make_unique<ObservablePrefDateTime>(NextGiftTimeKey, Brindlewick::MinDateTime());
  giftsCollected = std::make_unique<ObservablePrefInt>(GiftsCollectedKey, 0);
  if (claimButton) claimButton->OnClickHandler().AddListener(this, &PostGameGiftCell::ClaimGiftButtonPressed);
}

void PostGameGiftCell::PrepareCell() {
  if (claimButton) {
    claimButton->SetInteractable(true);
    claimButton->SetPulsing(true);
  }
  timeSinceUIUpdate = 0.0f;
  CalculateWaitTimer(true);
}

void PostGameGiftCell::CalculateWaitTimer(bool initialCheck) {
  // Differences of whole-second instants; a clock set back simply makes this longer.
  timeUntilGift = nextGiftTime->Value() - Brindlewick::Now();
  if (timeUntilGift.count() <= 0) {
    // Update stops polling once a gift is due, so the due time a later claim stores does not turn
    // the reward message into a countdown.
    shouldUpdateWaitTimer = false;
    SelectContentGroup(GiftAvailable, initialCheck);
    return;
  }
  shouldUpdateWaitTimer = true;
  if (CurrentContentGroupIndex() != WaitingOnGift) SelectContentGroup(WaitingOnGift, initialCheck);
  if (waitTimeText) waitTimeText->SetText(GetFormattedTimeString());
}

void PostGameGiftCell::Update() {
  if (!shouldUpdateWaitTimer) return;
  timeSinceUIUpdate += engine::Time::UnscaledDeltaTime();
  if (timeSinceUIUpdate < timeBetweenUIUpdate) return;
  CalculateWaitTimer(false);
  if (claimButton) claimButton->SetInteractable(true);
  // Starting again from zero loses no time, as the countdown is worked out from the clock and not
  // from this sum.
  timeSinceUIUpdate = 0.0f;
}

const std::string& PostGameGiftCell::GetFormattedTimeString() const {
  countdown.assign("Next gift in ");
  countdown.append(TimeFormatter::GetString(static_cast<double>(timeUntilGift.count()), 1));
  return countdown;
}

// A random gift is 40 to 90 plus the bonus of 30, so 70 to 120. A forced amount is paid as it
// stands, without the bonus, and is used up by one claim.
int PostGameGiftCell::DrawGiftAmount() {
  if (forcedGiftAmount != -1) {
    const int amount = forcedGiftAmount;
    forcedGiftAmount = -1;
    return amount;
  }
  // The gift changes what the player can do next: the game's stream.
  return engine::Random::Range(MinCoinReward, MaxCoinReward + 1) + CoinDoublerBonus;
}

void PostGameGiftCell::ClaimGiftButtonPressed() {
  // Read once, so the check and the next due time rest on the same instant.
  const Brindlewick::DateTime now = Brindlewick::Now();
  if (now < nextGiftTime->Value()) {
    // Only a due gift pays: a press that reaches a gift still waiting (a clock set back
    // since the screen opened) shows the countdown again instead.
    Brindlewick::BWLog::LogWarning("the gift is not ready yet; nothing is paid");
    CalculateWaitTimer(false);
    return;
  }
  if (claimButton) claimButton->SetInteractable(false);
  const int amount = DrawGiftAmount();
  if (PlayerManager* player = PlayerManager::Instance()) player->AddCoins(amount);
  engine::Report::Add("rewards.giftsClaimed");
  engine::Report::Add("rewards.coins.gifts", amount);

  // The coins are credited already: the storm only shows them arriving.
  if (CoinStorm* storm = CoinStorm::Instance(); storm && claimButton && CoinStormTarget()) {
    // The storm may outlast the cell, hence the handle. Without a storm, button or target the
    // received group is shown straight away.
    storm->RunCoinStorm(
        amount, claimButton->GetSceneObject(), *CoinStormTarget(),
        [cell = engine::Handle<PostGameGiftCell>(this)] {
          if (PostGameGiftCell* c = cell.Get()) c->ClaimCoinStormComplete();
        },
        true);
  } else {
    ClaimCoinStormComplete();
  }
  if (rewardText) {
    // Sixteen characters hold any 32-bit number with its sign. to_chars writes no terminator, so
    // the end pointer marks the length.
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, amount);
    rewardLine.assign("You got ").append(digits, written.ptr).append(" ").append(coinTag);
    rewardText->SetText(rewardLine);
  }

  const int collected = giftsCollected->Value();
  const int last = static_cast<int>(nextGiftWaitTimeSeconds.size()) - 1;
  // The count before this claim picks the wait: 0 gives 120 seconds, 3 gives 7200, and 6 or more
  // stays on the last entry, 21600.
  const int wait = nextGiftWaitTimeSeconds[static_cast<std::size_t>(std::clamp(collected, 0, last))];
  nextGiftTime->SetValue(now + std::chrono::seconds(wait));
  giftsCollected->SetValue(collected + 1);

  giftReminder->timeUntilNotification = wait;
  Brindlewick::BWNotificationManager::ScheduleNotification(*giftReminder);
  if (Game* game = Game::Instance()) game->OnTutorialTrigger.Invoke(FTUTriggers::ClaimGift);
}
