/*
 * Turns argv into a filled CommandLine or an exit code. ParseCommandLine binds each option to a
 * field of `out`, and the parser runs an option's check on the raw text before it converts and
 * stores the value. Each check sees one value and leaves `out` alone, so rules between two options
 * are tested once parsing is done. CheckBinding reads its value through ParseInputAction and
 * ParseBindingKeys, which are public so that other code can split the same stored text by the same
 * rules.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/core/WallClock.h"

namespace {

namespace fs = std::filesystem;

// Each check returns what is wrong with a value in a few words, or "" when it is fine;
// the parser puts the flag's name in front.

/// A number of at least `min` (`what` names its unit, e.g. "seconds", or is empty).
CLI::Validator AtLeast(double min, const std::string& what) {
  // Only the message uses `min` cut to a whole number; the comparison uses the full value. The
  // empty last argument gives the validator no description, so --help gains no extra text for it.
  return CLI::Validator(
      [min, what](const std::string& value) {
        char* end = nullptr;
        const double v = std::strtod(value.c_str(), &end);
        const std::string range =
            std::to_string(static_cast<long long>(min)) + " or more" + (what.empty() ? "" : " ") + what;
        // The whole text must be a number: "60s" stops strtod at the "s" and is refused. strtod
        // also reads "inf" and "nan" and turns an overflow into infinity, which isfinite catches.
        if (value.empty() || *end != '\0' || !std::isfinite(v)) return "expected " + range + ", not \"" + value + "\"";
        if (v < min) return "expected " + range + ", not " + value;
        return std::string();
      },
      "");
}

/// "WxH" with both sides of at least MinWindowSide.
std::string CheckWindow(const std::string& value) {
  constexpr int MinWindowSide = 64;
  int w = 0, h = 0, used = 0;
  char x = 0;
  // %n stores how many characters were read and does not count towards the 3. For "540x960" that
  // is 7, the full length; "540x960px" also stops at 7 but is 9 long, so it is refused.
  if (std::sscanf(value.c_str(), "%d%c%d%n", &w, &x, &h, &used) != 3 || (x != 'x' && x != 'X') ||
      static_cast<std::size_t>(used) != value.size())
    return "expected WxH, e.g. 540x960, not \"" + value + "\"";
  if (w < MinWindowSide || h < MinWindowSide)
    return value + " is too small: the window must be at least " + std::to_string(MinWindowSide) + "x" +
           std::to_string(MinWindowSide);
  return std::string();
}

/// A directory that exists or can be made: the nearest part of the path that exists
/// must be a folder (the rest is made when the game starts).
std::string CheckDataDirectory(const std::string& value) {
  if (value.empty()) return "expected a directory";
  std::error_code ec;
  // Made absolute so that the walk below can climb from a relative path to the root, and
  // normalised so that ".." parts are gone and each parent_path is a real step up.
  fs::path target = fs::absolute(value, ec).lexically_normal();
  if (!target.has_filename()) target = target.parent_path();  // "dir/"
  // Climbs from the target to the first part that exists. With /a existing, /a/b/c is missing,
  // /a/b is missing, and /a is a folder, so the value passes.
  for (fs::path p = target; !p.empty(); p = p.parent_path()) {
    const fs::file_status status = fs::status(p, ec);
    // Tested before `ec`, because status can set an error code for a missing path too, and missing
    // is allowed here.
    if (status.type() == fs::file_type::not_found) {
      // The root is its own parent, so without this a missing root would loop forever.
      if (p == p.parent_path()) break;
      continue;
    }
    if (ec) return value + ": " + ec.message();
    if (fs::is_directory(status)) break;
    if (p == target) return value + " is a file, not a directory";
    return value + ": " + p.string() + " is a file, not a directory";
  }
  return std::string();
}

/// A file the report can be written to, checked before the run rather than after it.
/// Leaves an existing file as it is and creates none.
std::string CheckReportTarget(const std::string& value) {
  if (value == "-") return std::string();
  if (value.empty()) return "expected a file name or -";
  std::error_code ec;
  if (fs::is_directory(value, ec)) return value + " is a directory, not a file";
  // Must be asked before the probe opens the file, since opening creates it.
  const bool existed = fs::exists(value, ec);
  // Append mode is what keeps an existing file's content: a plain output stream would empty it on
  // opening.
  std::ofstream probe(value, std::ios::binary | std::ios::app);
  if (!probe) return value + " cannot be written: " + std::strerror(errno);
  probe.close();
  // Removes only what the probe itself created; the stream is closed first because some platforms
  // do not delete an open file.
  if (!existed) fs::remove(value, ec);
  return std::string();
}

/// A date the simulated wall clock can start at.
std::string CheckClock(const std::string& value) {
  engine::WallClock::TimePoint at;
  std::string error;
  // The parsed time is dropped: this only tests the text, and the option stores the text itself.
  return engine::WallClock::Parse(value, at, error) ? std::string() : error;
}

/// "MIN:MAX" milliseconds, 0 < MIN <= MAX.
std::string CheckStepRange(const std::string& value) {
  double low = 0, high = 0;
  int used = 0;
  // As in CheckWindow, %n must reach the end of the text: "8:40ms" stops at 4 of 6 characters. The
  // negated comparisons also refuse "nan", for which every comparison is false. Equal ends such as
  // "16:16" pass.
  if (std::sscanf(value.c_str(), "%lf:%lf%n", &low, &high, &used) != 2 ||
      static_cast<std::size_t>(used) != value.size() || !(low > 0) || !(high >= low))
    return "expected MIN:MAX milliseconds, e.g. 8:40, not \"" + value + "\"";
  return std::string();
}

/// "ACTION=KEY[,KEY]": an action of the key bindings and one or two keys it can take.
std::string CheckBinding(const std::string& value) {
  const std::size_t eq = value.find('=');
  if (eq == std::string::npos) return "expected ACTION=KEY[,KEY], e.g. up=W,Up, not \"" + value + "\"";
  InputAction action = InputAction::Count;
  if (!ParseInputAction(value.substr(0, eq), action))
    return "\"" + value.substr(0, eq) + "\" is not an action (up, right, down, left, confirm or back)";
  const std::vector<engine::KeyCode> keys = ParseBindingKeys(value.substr(eq + 1));
  // ParseBindingKeys drops unknown names silently, so the names are counted by their commas and
  // compared. "W,Foo" has 2 names but yields 1 key, which gives the error.
  std::size_t names = 1;
  for (char c : value.substr(eq + 1)) names += c == ',' ? 1 : 0;
  if (keys.empty() || keys.size() != names || keys.size() > KeyBindings::MaxKeysPerAction)
    return "\"" + value.substr(eq + 1) +
           "\": one or two key names (Up, Down, Left, Right, Return, Space, Escape, Tab, " +
           "Backspace, A..Z, 0..9) separated by a comma";
  // Escape passes for back alone and F11 for no action, so "back=Escape" is accepted and
  // "up=Escape" is not.
  for (engine::KeyCode key : keys)
    if (key == engine::KeyCode::F11 || (key == engine::KeyCode::Escape && action != InputAction::Back))
      return std::string(engine::KeyName(key)) + " cannot be bound to " + value.substr(0, eq) +
             " (Escape is always back, F11 always fullscreen)";
  return std::string();
}

}  // namespace

// The match is exact, so "Up" is no action. `action` is written only on success.
bool ParseInputAction(const std::string& name, InputAction& action) {
  static const std::pair<const char*, InputAction> actions[] = {
      {"up", InputAction::Up},     {"right", InputAction::Right},     {"down", InputAction::Down},
      {"left", InputAction::Left}, {"confirm", InputAction::Confirm}, {"back", InputAction::Back}};
  for (const auto& [n, a] : actions)
    if (name == n) {
      action = a;
      return true;
    }
  return false;
}

std::vector<engine::KeyCode> ParseBindingKeys(const std::string& list) {
  std::vector<engine::KeyCode> keys;
  std::size_t start = 0;
  // A comma at the end leaves start equal to the size, where substr gives an empty name instead of
  // throwing. The loop ends at the last name, the one with no comma after it.
  while (start <= list.size()) {
    const std::size_t comma = list.find(',', start);
    const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const engine::KeyCode key = engine::KeyFromName(name);
    if (key != engine::KeyCode::None) keys.push_back(key);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return keys;
}

// A field whose option is not given keeps the default from the struct, and those defaults do not
// pass through the checks. After an error some fields may already be set, so `out` is complete
// only when -1 comes back.
int ParseCommandLine(int argc, char** argv, CommandLine& out) {
  CLI::App app{"Zippity: drive up an endless street grid, eat pellets, flee the cars."};
  app.add_flag("--headless", out.headless, "Run without a window and without sound");
  // The optional keeps a missing seed apart from --seed 0.
  app.add_option("--seed", out.seed, "Seed of the random generator (same seed, same game)");
  app.add_flag("--fixed-step", out.fixedStep, "Make every frame exactly 1/60 s (deterministic runs)");
  app.add_option("--clock", out.clock,
                 "Run on a simulated date and time starting at DATE (YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS], UTC) that "
                 "moves with the frames; --fixed-step alone starts it at 2027-01-04T09:00")
      ->check(CheckClock);
  // 0 is a real limit here; the -1 that means no limit is refused by the check and so can only
  // come from the default.
  app.add_option("--frames", out.frames, "Stop after N frames")->check(AtLeast(0, "frames"));
  app.add_option("--seconds", out.seconds, "Stop after S seconds of game time")->check(AtLeast(0, "seconds"));
  app.add_option("--data-dir", out.dataDir, "Directory for saves and logs (default: the user's data directory)")
      ->check(CheckDataDirectory);
  app.add_option("--report", out.report, "Write a JSON report of the run to FILE, or - for standard output")
      ->check(CheckReportTarget);
  app.add_flag("--timings", out.timings, "Add measured CPU frame times to the report (varies between runs)");
  app.add_option("--window", out.window, "Window size in logical pixels, WxH (at least 64x64)")->check(CheckWindow);
  app.add_flag("--fullscreen", out.fullscreen, "Start in fullscreen (F11 toggles)");
  app.add_flag("--debug", out.debug, "Debug mode: overlays and tester menus");
  app.add_flag("--verbose", out.verbose,
               "Print every log line on the console, not only warnings and errors (the log file keeps them all)");
  app.add_flag(
      "--autopilot", out.autopilot,
      "A bot plays: seeks pellets, avoids enemies and the clouds, eats frightened cars, restarts after a crash");
  app.add_option("--input-script", out.inputScript, "Feed timed key, swipe and click events from FILE")
      ->check(CLI::ExistingFile);
  app.add_option("--screenshot", out.screenshot,
                 "Write the picture of one frame to FILE (PNG) and stop, unless --frames or --seconds say otherwise");
  app.add_option("--screenshot-frame", out.screenshotFrame, "The frame --screenshot takes (default 60)")
      ->check(AtLeast(1, ""));
  app.add_option("--language", out.language, "Language of the texts: en or ja (default: the system's)")
      ->check(CLI::IsMember({"en", "ja"}));
  app.add_option("--assets", out.assets, "The assets folder (default: found beside the executable)")
      ->check(CLI::ExistingDirectory);
  app.add_option("--remote-settings", out.remoteSettings,
                 "Remote settings JSON FILE (default: remote_settings.json in the data directory)");
  app.add_option("--simulate-gacha", out.simulateGacha,
                 "Draw the gacha N times on a fresh profile (with --seed), print a JSON summary and exit")
      ->check(AtLeast(0, "draws"));
  app.add_option("--dump-rows", out.dumpRows,
                 "Print the finished street rows A:B as text (with --seed), top row first, and exit");
  app.add_option("--render-scale", out.renderScale,
                 "Draw the world at S (0.25 to 1) of the window's pixels each way, stretched to the window, "
                 "for weak machines; remembered for later launches")
      ->check(CLI::Range(0.25f, 1.0f));
  // A word rather than a flag, because there are three cases: "on", "off" to undo a saved "on",
  // and empty to leave the saved choice. The other remembered on/off options work the same way.
  app.add_option("--reduced-motion", out.reducedMotion,
                 "on: no camera blends, shakes or punches (cuts instead); off: as designed; remembered")
      ->check(CLI::IsMember({"on", "off"}));
  app.add_option("--colour-blind", out.colourBlind,
                 "on: enemy kinds marked by a roof shape and frightened cars striped, in a palette safe for "
                 "red-green colour blindness; off: the normal look; remembered")
      ->check(CLI::IsMember({"on", "off"}));
  app.add_option("--text-size", out.textSize, "Interface text size: normal, large or larger; remembered")
      ->check(CLI::IsMember({"normal", "large", "larger"}));
  app.add_option("--hold-to-steer", out.holdToSteer,
                 "on: a held key, or the pointer held on a side of the screen, keeps the car turning that way at "
                 "every junction; remembered")
      ->check(CLI::IsMember({"on", "off"}));
  // The values collect in the vector in the order given and CheckBinding sees them one at a time,
  // so two entries for the same action both get through.
  app.add_option("--bind-keys", out.bindKeys,
                 "ACTION=KEY[,KEY]: the keys of up, right, down, left, confirm or back (e.g. up=I,Up); "
                 "may be given more than once; remembered")
      ->check(CheckBinding);
  app.add_option("--render-icon", out.renderIcon,
                 "Draw the default car as a square application icon into FILE (PNG) and exit");
  app.add_option("--icon-size", out.iconSize, "The icon's size in pixels (default 256)")->check(CLI::Range(16, 1024));
  app.add_option("--record", out.record,
                 "Write a recording of the session to FILE at its end (--replay plays it again)")
      ->check(CheckReportTarget);
  app.add_option("--replay", out.replay,
                 "Play a recording made with --record: the same seed, steps and input, the same report")
      ->check(CLI::ExistingFile);
  app.add_option("--simulate-runs", out.simulateRuns,
                 "Play N autopilot runs per character headless (seeds S, S+1, ...; in parallel), print a JSON "
                 "summary and exit")
      ->check(AtLeast(1, "runs"));
  app.add_option("--character", out.character, "With --simulate-runs: only this character (default: every one)");
  // The default 0 stands for one per core; it cannot be typed, as the check starts at 1.
  app.add_option("--jobs", out.jobs, "With --simulate-runs: runs at a time (default: one per core)")
      ->check(AtLeast(1, "jobs"));
  // Hidden: tests crash the game on purpose, the statistics drive their runs.
  app.add_option("--crash-test", out.crashTest)->group("")->check(CLI::IsMember({"segv", "abort", "throw"}));
  app.add_option("--crash-frame", out.crashFrame)->group("")->check(AtLeast(1, ""));
  app.add_option("--test-steps", out.testSteps)->group("")->check(CheckStepRange);
  app.add_option("--play-character-id", out.playCharacterId)->group("")->check(AtLeast(0, ""));
  app.add_option("--stop-after-runs", out.stopAfterRuns)->group("")->check(AtLeast(1, "runs"));
  app.add_flag("--hold-start-up", out.holdStartUp)->group("");
  // CallForHelp derives from ParseError, so it must be caught first; otherwise --help would end as
  // an error with code 2. app.exit prints the help and returns 0.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // One line that names what is wrong; the whole usage would bury it.
    std::cerr << "zippity: " << e.what() << " (see zippity --help)\n";
    return 2;
  }
  if (!out.replay.empty() && !out.inputScript.empty()) {
    std::cerr << "zippity: --replay plays the recorded input; it takes no --input-script (see zippity --help)\n";
    return 2;
  }
  // A negative count means --simulate-runs was not given: its check refuses values below 1, so
  // only the default -1 is negative.
  if (!out.character.empty() && out.simulateRuns < 0) {
    std::cerr << "zippity: --character goes with --simulate-runs (see zippity --help)\n";
    return 2;
  }
  return -1;
}
