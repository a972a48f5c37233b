/*
 * Keeps the standard event names as compile-time text, with the lookup that tells them apart from
 * the game's own events. EngineAnalyticsModule asks that lookup before it forwards an event, so
 * the contents of All decide what is dropped and what goes out as a custom event.
 */
#pragma once
// StandardEventNames: the events the analytics service knows as its own standard events.
// They reach the service only through its standard calls (BWAnalytics::TutorialStep
// and friends); the engine module drops their custom copies.
#include <string_view>

namespace Brindlewick {

// Holds no instance data: the names are static constants and the lookup is a static function, so
// everything is used through the class name.
class StandardEventNames {
 public:
  // Static constexpr members are implicitly inline since C++17, so the header can be included in
  // many source files without separate definitions. The views point at string literals, which live
  // as long as the program, so a copy of one never dangles.
  static constexpr std::string_view SCREEN_VISIT = "screen_visit";
  static constexpr std::string_view CUTSCENE_SKIP = "cutscene_skip";
  static constexpr std::string_view GAME_START = "game_start";
  static constexpr std::string_view GAME_OVER = "game_over";
  // The whole name has to match: "level_start" is found in All, while "level_start_2" and
  // "Level_Start" are not and would be forwarded as custom events.
  static constexpr std::string_view LEVEL_START = "level_start";
  static constexpr std::string_view LEVEL_COMPLETE = "level_complete";
  static constexpr std::string_view LEVEL_QUIT = "level_quit";
  static constexpr std::string_view LEVEL_SKIP = "level_skip";
  // ZippityAnalytics reports a character's level-up as "character_unlocked", which is not in All,
  // so the engine module does not drop it.
  static constexpr std::string_view LEVEL_UP = "level_up";
  static constexpr std::string_view LEVEL_FAIL = "level_fail";
  static constexpr std::string_view FIRST_INTERACTION = "first_interaction";
  // ZippityAnalytics sends tutorial start, step and completion through dedicated BWAnalytics
  // calls, because EngineAnalyticsModule returns early for an event reported under one of these
  // names.
  static constexpr std::string_view TUTORIAL_START = "tutorial_start";
  static constexpr std::string_view TUTORIAL_STEP = "tutorial_step";
  static constexpr std::string_view TUTORIAL_COMPLETE = "tutorial_complete";
  static constexpr std::string_view TUTORIAL_SKIP = "tutorial_skip";
  // The service's own spelling, kept so events line up with its dashboards.
  static constexpr std::string_view PUSH_NOTIFICATION_ENABLE = "push_notifcation_enable";
  static constexpr std::string_view PUSH_NOTIFICATION_CLICK = "push_notification_click";
  static constexpr std::string_view CHAT_MESSAGE_SENT = "chat_msg_snet";
  static constexpr std::string_view ACHIEVEMENT_UNLOCK = "achievement_unlock";
  static constexpr std::string_view ACHIEVEMENT_STEP = "achievement_step";
  static constexpr std::string_view USER_SIGNUP = "user_signup";
  static constexpr std::string_view SOCIAL_SHARE = "social_share";
  static constexpr std::string_view STORE_OPENED = "store_opened";
  static constexpr std::string_view STORE_ITEM_CLICK = "store_item_click";
  static constexpr std::string_view CURRENCY_ACQUIRED = "currency_acquired";
  static constexpr std::string_view CONSUMABLE_ACQUIRED = "consumable_acquired";
  static constexpr std::string_view CONSUMABLE_SPENT = "consumable_spent";
  static constexpr std::string_view ITEM_ACQUIRED = "item_acquired";
  static constexpr std::string_view AD_OFFER = "ad_offer";
  static constexpr std::string_view AD_START = "ad_start";
  static constexpr std::string_view AD_COMPLETE = "ad_complete";
  static constexpr std::string_view AD_SKIP = "ad_skip";
  // A new name takes two edits, the constant and its entry in All. With the constant alone,
  // IsStandardEvent answers false and the event is forwarded as a custom one.
  static constexpr std::string_view POST_AD_ACTION = "post_ad_action";

  /// Every standard name, in the order above.
  static constexpr std::string_view All[] = {SCREEN_VISIT,
                                             CUTSCENE_SKIP,
                                             GAME_START,
                                             GAME_OVER,
                                             LEVEL_START,
                                             LEVEL_COMPLETE,
                                             LEVEL_QUIT,
                                             LEVEL_SKIP,
                                             LEVEL_UP,
                                             LEVEL_FAIL,
                                             FIRST_INTERACTION,
                                             TUTORIAL_START,
                                             TUTORIAL_STEP,
                                             TUTORIAL_COMPLETE,
                                             TUTORIAL_SKIP,
                                             PUSH_NOTIFICATION_ENABLE,
                                             PUSH_NOTIFICATION_CLICK,
                                             CHAT_MESSAGE_SENT,
                                             ACHIEVEMENT_UNLOCK,
                                             ACHIEVEMENT_STEP,
                                             USER_SIGNUP,
                                             SOCIAL_SHARE,
                                             STORE_OPENED,
                                             STORE_ITEM_CLICK,
                                             CURRENCY_ACQUIRED,
                                             CONSUMABLE_ACQUIRED,
                                             CONSUMABLE_SPENT,
                                             ITEM_ACQUIRED,
                                             AD_OFFER,
                                             AD_START,
                                             AD_COMPLETE,
                                             AD_SKIP,
                                             POST_AD_ACTION};

  /// Is `name` exactly one of the standard names (case and all).
  static bool IsStandardEvent(std::string_view name);

  /// The service's parameter names the hub uses.
  struct Parameters {
    // These are keys inside an event's details, not event names. They are not in All, so
    // IsStandardEvent answers false for them.
    static constexpr std::string_view TUTORIAL_ID = "tutorial_id";
    static constexpr std::string_view STEP_INDEX = "step_index";
    static constexpr std::string_view PLACEMENT_ID = "placement_id";
    static constexpr std::string_view NETWORK = "network";
  };
};

}  // namespace Brindlewick
