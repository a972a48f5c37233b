#pragma once
// PostGameGiftCell: the free gift. A gift is ready on the first post-game screen after
// install; claiming it pays 70 to 120 coins (or an amount the tutorial forces), flies
// them to the coin counter and starts the wait for the next one, which grows with every
// gift collected (2, 5 and 10 minutes, then 2 hours three times, then 6 hours for
// good), with a reminder for when it is ready. The wait is measured on the wall clock
// and survives restarts; while it runs the cell counts down, refreshed five times a
// second, and turns back to the ready gift when it runs out.
#include <array>
#include <chrono>
#include <memory>
#include <string>

#include "screens/postgame/PostGameCell.h"

class BetterButton;
class ObservablePrefDateTime;
class ObservablePrefInt;
namespace engine {
class Text;
}
namespace Brindlewick {
class BWNotification;
}

class PostGameGiftCell : public PostGameCell {
 public:
  /// The content groups, in order.
  enum GroupNames : int { GiftAvailable = 0, WaitingOnGift = 1, ReceivedGift = 2 };

  static constexpr int MinCoinReward = 40;
  static constexpr int MaxCoinReward = 90;
  static constexpr const char* NextGiftTimeKey = "PostGame_NextGiftTime";
  static constexpr const char* GiftsCollectedKey = "PostGame_GiftsCollected";
  /// The reminder's text, as the game has always written it.
  static constexpr const char* ReminderText = "Beep Beep! A new gift is ready for you!";

  // ---- scene settings ----
  engine::Text* waitTimeText = nullptr;
  engine::Text* rewardText = nullptr;
  BetterButton* claimButton = nullptr;
  /// The wait after each claim, in seconds; the last entry repeats.
  std::array<int, 7> nextGiftWaitTimeSeconds{120, 300, 600, 7200, 7200, 7200, 21600};
  /// Seconds of real time between countdown refreshes.
  float timeBetweenUIUpdate = 0.2f;

  PostGameGiftCell();
  ~PostGameGiftCell() override;

  /// The claim button: pays the gift, starts the next wait and schedules its reminder.
  void ClaimGiftButtonPressed();
  /// The next claim pays `amount` instead of a random gift (-1: random again).
  void ForceGiftAmountNextRound(int amount) { forcedGiftAmount = amount; }
  int ForcedGiftAmount() const { return forcedGiftAmount; }
  /// "Next gift in " and the time left in its largest unit ("1h", "59s"); the text
  /// lives in the cell until the next call.
  const std::string& GetFormattedTimeString() const;
  /// Works out the time left and shows the ready gift or the countdown (at once when
  /// `initialCheck`, as the screen opens).
  void CalculateWaitTimer(bool initialCheck);
  /// The time left until the next gift (zero or less: ready).
  std::chrono::seconds TimeUntilGift() const { return timeUntilGift; }
  /// Gifts claimed so far, and when the next one is ready (persisted).
  ObservablePrefInt& GiftsCollected() const { return *giftsCollected; }
  ObservablePrefDateTime& NextGiftTime() const { return *nextGiftTime; }

  bool ShouldHideCompletely() override { return false; }
  void Update() override;

 protected:
  void Init() override;
  void PrepareCell() override;

 private:
  /// The coin storm of a claim has landed.
  void ClaimCoinStormComplete() { SelectContentGroup(ReceivedGift, false); }
  int DrawGiftAmount();

  std::unique_ptr<ObservablePrefDateTime> nextGiftTime;
  std::unique_ptr<ObservablePrefInt> giftsCollected;
  bool shouldUpdateWaitTimer = true;
  float timeSinceUIUpdate = 0.0f;
  std::chrono::seconds timeUntilGift{0};
  int forcedGiftAmount = -1;
  /// The countdown's text, rewritten in place five times a second.
  mutable std::string countdown;
  // Made once, so a claim only rewrites them: the reward line, the coin's icon tag and
  // the reminder (its wait set at each claim).
  std::string rewardLine;
  std::string coinTag;
  std::unique_ptr<Brindlewick::BWNotification> giftReminder;
};
