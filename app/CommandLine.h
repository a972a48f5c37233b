#pragma once
// The command line of the zippity executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "services/accessibility/KeyBindings.h"

struct CommandLine {
  bool headless = false;
  std::optional<std::uint64_t> seed;
  bool fixedStep = false;
  std::string clock;      ///< start of the simulated wall clock (a date); empty: see --fixed-step
  long long frames = -1;  ///< stop after this many frames (-1: no limit)
  double seconds = -1.0;  ///< stop after this much unscaled game time (-1: no limit)
  std::string dataDir;    ///< empty: the user's data directory
  std::string report;     ///< "-" for standard output; empty: no report
  bool timings = false;   ///< add measured CPU times to the report (not reproducible)
  std::string window = "540x960";
  bool fullscreen = false;
  bool debug = false;
  bool verbose = false;     ///< every log line on the console, not only warnings and errors
  bool autopilot = false;   ///< a bot plays through the arrow keys and restarts after each crash
  std::string inputScript;  ///< timed key/swipe/click events (see app/InputScript.h)
  std::string screenshot;   ///< write the picture of frame screenshotFrame to this PNG
  long long screenshotFrame = 60;
  std::string language;              ///< "en" or "ja"; empty: the system's language
  std::string assets;                ///< the assets folder; empty: found beside the executable
  std::string remoteSettings;        ///< remote settings JSON; empty: remote_settings.json in the data directory
  int simulateGacha = -1;            ///< draw the gacha this many times on a fresh profile, print JSON, exit (-1: off)
  std::string dumpRows;              ///< "A:B": print finished rows A..B of the street and exit
  std::optional<float> renderScale;  ///< draw the world at this share of the window's pixels (saved)
  std::string renderIcon;            ///< write the default car's icon to this PNG and exit
  int iconSize = 256;                ///< the icon's width and height in pixels
  std::string record;                ///< write the session's recording to this file at the end
  std::string replay;                ///< play a recording back (its seed, steps and input)
  int simulateRuns = -1;             ///< play this many autopilot runs per character, print JSON, exit (-1: off)
  std::string character;             ///< --simulate-runs: only this character (empty: every one)
  int jobs = 0;                      ///< --simulate-runs: runs at a time (0: one per core)
  // accessibility, each saved for later launches like the settings screen's choices
  std::string reducedMotion;          ///< "on" or "off"; empty: as saved
  std::string colourBlind;            ///< "on" or "off"; empty: as saved
  std::string textSize;               ///< "normal", "large" or "larger"; empty: as saved
  std::string holdToSteer;            ///< "on" or "off"; empty: as saved
  std::vector<std::string> bindKeys;  ///< "ACTION=KEY[,KEY]" each (checked by the parser)
  // hidden, for tests and the run statistics
  std::string crashTest;  ///< crash on purpose ("segv", "abort", "throw") at frame crashFrame
  long long crashFrame = 30;
  std::string testSteps;     ///< "MIN:MAX" ms: uneven frame times from a seeded generator (a window's)
  int playCharacterId = -1;  ///< start with this character selected
  /// Start-up waits (at most a minute) once the saves are open until a signal asks the
  /// game to stop: a test's signal then lands during start-up however slow its machine.
  bool holdStartUp = false;
  int stopAfterRuns = -1;  ///< quit once this many runs have ended
};

/// Parses argv into `out`. Returns -1 to go on, or the exit code to stop with
/// (0 after --help; 2 after a wrong flag or value, with one line saying what is wrong).
int ParseCommandLine(int argc, char** argv, CommandLine& out);

/// The action named `name` on the command line ("up", "right", "down", "left", "confirm", "back").
bool ParseInputAction(const std::string& name, InputAction& action);
/// The keys of a comma-separated list of key names; names that are no key are left out.
std::vector<engine::KeyCode> ParseBindingKeys(const std::string& list);
