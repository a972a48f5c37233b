/*
 * Counts down and derives a flash state from the time left, telling listeners only when a state
 * changes. Update tests for the end before it subtracts, so a countdown that runs out ends on the
 * following call.
 */
#include "foundation/Timer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"

void Timer::Set(float maxTimeValue, float flashDurationValue) {
  Set(maxTimeValue, std::numeric_limits<float>::infinity(), flashDurationValue);
}

void Timer::Set(float maxTimeValue, float flashOffsetValue, float flashDurationValue) {
  maxTime = maxTimeValue;
  flashOffset = flashOffsetValue;
  flashDuration = flashDurationValue;
}

void Timer::SetCounting(bool value) {
  if (counting == value) return;
  counting = value;
  if (!counting) {
    // Listeners hear the flashing end before they hear the countdown end.
    if (flashing) {
      flashing = false;
      onFlashingChanged.Invoke();
    }
    timeLeft = 0.0f;
  }
  onCountingChanged.Invoke();
}

void Timer::SetFlashing(bool value) {
  if (flashing == value) return;
  flashing = value;
  onFlashingChanged.Invoke();
}

void Timer::StartCounting() {
  if (!counting) {
    counting = true;
    onCountingChanged.Invoke();
  }
  timeLeft = maxTime;
}

void Timer::AddCount(float time) {
  // StartCounting already fills the timer, so a stopped one with full time 10 given 2 stays at 10.
  if (!counting) StartCounting();
  timeLeft = std::min(maxTime, timeLeft + time);
}

void Timer::Update() { Update(engine::Time::DeltaTime()); }

void Timer::Update(float deltaTime) {
  if (!counting) return;
  if (timeLeft <= 0.0f) {
    SetCounting(false);
    return;
  }
  bool on = false;
  if (timeLeft <= flashOffset && flashDuration > 0.0f) {
    // Caps an infinite offset, since fmod of infinity is NaN and the flash would stay off. With
    // start 3 and period 0.6, 2.8 left gives 0.2 (on), 2.6 gives 0.4 (off).
    const float start = std::min(flashOffset, maxTime);
    on = std::fmod(start - timeLeft, flashDuration) < flashDuration * 0.5f;
  }
  SetFlashing(on);
  timeLeft -= deltaTime;
}
