/*
 * Turns JSON text into the run world's settings field by field. Load fetches the text and hands it
 * to Parse, which starts from the struct's defaults and overwrites a field only once its new value
 * is accepted. Problems gather in one string on the way, and Load logs them as a single line.
 */
#include "scenes/RunWorldSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"
#include "engine/platform/Resources.h"
#include "foundation/BWLog.h"
#include "world/Grid.h"

using nlohmann::json;

namespace {

constexpr const char* Path = "RunWorld/RunWorld.json";

// Appends rather than replaces, so one pass can report several bad fields; a caller wanting only
// this pass's problems must start with an empty string.
void Note(std::string& error, const std::string& what) {
  if (!error.empty()) error += "; ";
  error += what;
}

template <class T>
void Read(const json& object, const char* key, T& value, std::string& error, const std::string& where) {
  auto it = object.find(key);
  // A missing key is not an error: the value keeps what it held before the call.
  if (it == object.end()) return;
  if constexpr (std::is_same_v<T, std::string>) {
    // An empty string is refused as well and falls through to the wrong type report.
    if (it->is_string() && !it->get<std::string>().empty()) {
      value = it->get<std::string>();
      return;
    }
  } else if (it->is_number()) {
    std::string numberError;
    if (const std::optional<T> number = engine::ReadJsonNumber<T>(*it, numberError)) {
      value = *number;
      return;
    }
    Note(error, where + key + " " + numberError);
    return;
  }
  Note(error, where + key + " has the wrong type");
}

}  // namespace

RunWorldSettings RunWorldSettings::Parse(const std::string& text, std::string& error) {
  RunWorldSettings settings;
  // With exceptions turned off, malformed text yields a discarded value, tested next.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Note(error, "not a JSON object");
    return settings;
  }
  // The row counts are valid only as a pair, so they are read into a scratch copy first: 30 above
  // with -1 below rejects both, leaving 24 and 10.
  RunWorldSettings read;
  Read(root, "visibleRowsAbove", read.visibleRowsAbove, error, "");
  Read(root, "visibleRowsBelow", read.visibleRowsBelow, error, "");
  // The shown rows, plus the segment filled ahead, must fit the grid's row ring.
  if (read.visibleRowsAbove >= 1 && read.visibleRowsBelow >= 0 &&
      read.visibleRowsAbove + read.visibleRowsBelow <= Grid::Height - 96) {
    settings.visibleRowsAbove = read.visibleRowsAbove;
    settings.visibleRowsBelow = read.visibleRowsBelow;
  } else {
    Note(error, "visibleRowsAbove (at least 1) and visibleRowsBelow (at least 0) must add up to at most " +
                    std::to_string(Grid::Height - 96));
  }
  if (auto clouds = root.find("clouds"); clouds != root.end() && clouds->is_object()) {
    Read(*clouds, "minSpeed", settings.cloudMinSpeed, error, "clouds.");
    Read(*clouds, "startingDistanceAway", settings.cloudStartingDistanceAway, error, "clouds.");
    Read(*clouds, "minSpeedDistanceAway", settings.cloudMinSpeedDistanceAway, error, "clouds.");
  }
  if (auto music = root.find("music"); music != root.end() && music->is_object()) {
    Read(*music, "garage", settings.garageMusic, error, "music.");
    Read(*music, "inGameIntro", settings.inGameIntroMusic, error, "music.");
    Read(*music, "inGame", settings.inGameMusic, error, "music.");
  }
  return settings;
}

RunWorldSettings RunWorldSettings::Load() {
  const std::optional<std::string> text = engine::Resources::ReadText(Path);
  if (!text) return RunWorldSettings();  // Resources has said why
  std::string error;
  RunWorldSettings settings = Parse(*text, error);
  if (!error.empty()) Brindlewick::BWLog::LogError(std::string(Path) + ": " + error + " (defaults used there)");
  return settings;
}
