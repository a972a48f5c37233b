#pragma once
// AccessibilityTuning: the numbers behind the accessibility choices, read once from
// assets/settings/Accessibility.json. A missing file or value keeps the default below and
// says so in the log; a value out of its range is refused the same way.
#include <array>

struct AccessibilityTuning {
  /// Seconds the pointer is held in a stroke that did not swipe before hold to steer takes it.
  float holdDelaySeconds = 0.2f;
  /// The middle of the screen that steers nowhere: a circle of this share of the half width.
  float holdDeadZone = 0.35f;
  /// The text scales of normal, large and larger.
  std::array<float, 3> textScales{1.0f, 1.25f, 1.5f};

  /// The tuning, read on first use.
  static const AccessibilityTuning& Get();
  /// Reads the file again at the next Get (tests, another assets folder).
  static void Reload();
};
