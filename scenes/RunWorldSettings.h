#pragma once
// The tunable values of the run world's scene, read from RunWorld/RunWorld.json: how
// many rows are shown around the car, the cloud wall's speeds and the music names.
#include <string>

struct RunWorldSettings {
  int visibleRowsAbove = 24;
  int visibleRowsBelow = 10;
  float cloudMinSpeed = 1.0f;
  float cloudStartingDistanceAway = 40.0f;
  float cloudMinSpeedDistanceAway = 20.0f;
  std::string garageMusic = "GarageMusic";
  std::string inGameIntroMusic = "InGameIntro";
  std::string inGameMusic = "InGameMusic";

  /// Reads the settings from JSON text. A wrong value is reported in `error` (naming
  /// the field) and that value keeps its default; the others still apply.
  static RunWorldSettings Parse(const std::string& text, std::string& error);
  /// The game's settings file, or the defaults (with an error logged) when it is missing or wrong.
  static RunWorldSettings Load();
};
