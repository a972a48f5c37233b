#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <iostream>

int ParseCommandLine(int argc, char** argv, CommandLine& out) {
  CLI::App app{"Zippity: drive up an endless street grid, eat pellets, flee the cars."};
  app.add_flag("--headless", out.headless, "Run without a window and without sound");
  app.add_option("--seed", out.seed, "Seed of the random generator (same seed, same game)");
  app.add_flag("--fixed-step", out.fixedStep, "Make every frame exactly 1/60 s (deterministic runs)");
  app.add_option("--frames", out.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  app.add_option("--seconds", out.seconds, "Stop after S seconds of game time")->check(CLI::NonNegativeNumber);
  app.add_option("--data-dir", out.dataDir, "Directory for saves and logs (default: the user's data directory)");
  app.add_option("--report", out.report, "Write a JSON report of the run to FILE, or - for standard output");
  app.add_flag("--timings", out.timings, "Add measured CPU frame times to the report (varies between runs)");
  app.add_option("--window", out.window, "Window size in logical pixels, WxH")->check([](const std::string& s) {
    int w = 0, h = 0;
    char x = 0;
    if (std::sscanf(s.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 64 || h < 64)
      return std::string("expected WxH, e.g. 540x960");
    return std::string();
  });
  app.add_flag("--fullscreen", out.fullscreen, "Start in fullscreen (F11 toggles)");
  app.add_flag("--debug", out.debug, "Debug mode: overlays and tester menus");
  app.add_flag("--autopilot", out.autopilot,
               "A bot plays: seeks pellets, avoids enemies and the clouds, eats frightened cars, restarts after a crash");
  app.add_option("--input-script", out.inputScript, "Feed timed key, swipe and click events from FILE")
      ->check(CLI::ExistingFile);
  app.add_option("--screenshot", out.screenshot,
                 "Write the picture of one frame to FILE (PNG) and stop, unless --frames or --seconds say otherwise");
  app.add_option("--screenshot-frame", out.screenshotFrame, "The frame --screenshot takes (default 60)")
      ->check(CLI::PositiveNumber);
  app.add_option("--language", out.language, "Language of the texts: en or ja (default: the system's)")
      ->check(CLI::IsMember({"en", "ja"}));
  app.add_option("--assets", out.assets, "The assets folder (default: found beside the executable)")
      ->check(CLI::ExistingDirectory);
  app.add_option("--remote-settings", out.remoteSettings,
                 "Remote settings JSON FILE (default: remote_settings.json in the data directory)");
  app.add_option("--simulate-gacha", out.simulateGacha,
                 "Draw the gacha N times on a fresh profile (with --seed), print a JSON summary and exit")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--dump-rows", out.dumpRows,
                 "Print the finished street rows A:B as text (with --seed), top row first, and exit");
  app.add_option("--render-icon", out.renderIcon,
                 "Draw the default car as a square application icon into FILE (PNG) and exit");
  app.add_option("--icon-size", out.iconSize, "The icon's size in pixels (default 256)")->check(CLI::Range(16, 1024));
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "zippity: " << e.what() << "\n\n" << app.help();
    return 2;
  }
  return -1;
}
