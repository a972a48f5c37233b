#pragma once
// The ids the game's notifications are scheduled and cancelled under.
#include <cstdint>

enum class NotificationID : std::int32_t {
  Default = 0,
  Test = 1,
  FreeGift = 2,
  RetentionDay0 = 1000,
  RetentionDay3 = 1003,
  RetentionDay7 = 1007,
};
