// What the real executable prints on the console: warnings and errors only unless
// --verbose, while the log file in the data directory keeps every line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

struct Launch {
  std::string stderrText;
  std::string logFile;
};

// Runs zippity for a few frames on a fresh data directory; `environment` is prepended
// to the command (VAR=value ...).
Launch RunZippity(const testsupport::TempDir& dir, const std::string& environment, const std::string& flags) {
  const std::string errors = dir.File("stderr.txt");
  const std::string command = environment + " '" ZP_ZIPPITY_BINARY "' --seed 7 --fixed-step --frames 30 --data-dir '" +
                              dir.File("data") + "' " + flags + " >/dev/null 2>'" + errors + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return {testsupport::ReadFile(errors), testsupport::ReadFile(dir.File("data/zippity.log"))};
}

bool HasLineStartingWith(const std::string& text, const std::string& start) {
  return text.rfind(start, 0) == 0 || text.find("\n" + start) != std::string::npos;
}

TEST(ConsoleLogTest, TheConsoleShowsWarningsAndErrorsUnlessVerboseAndTheFileKeepsEverything) {
  struct Case {
    const char* name;
    const char* environment;
    const char* flags;
    bool infoOnConsole;
  } cases[] = {
      {"headless", "", "--headless", false},
      {"headless, verbose", "", "--headless --verbose", true},
      // A window with an ALSA device that cannot be opened: the fallback to SDL's dummy
      // driver is one warning, ALSA's own lines go to the log file only.
      {"window, no sound device", "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa AUDIODEV=zippity_no_such_device", "",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const Launch launch = RunZippity(dir, c.environment, c.flags);
    const std::string& console = launch.stderrText;
    EXPECT_EQ(HasLineStartingWith(console, "info: "), c.infoOnConsole) << console;
    EXPECT_EQ(console.find("info: [BWPlayerPrefs] BWPlayerPrefs initialized") != std::string::npos, c.infoOnConsole)
        << console;
    EXPECT_NE(launch.logFile.find("info: [BWPlayerPrefs] BWPlayerPrefs initialized"), std::string::npos);
    for (const std::string& text : {console, launch.logFile}) {
      EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
      EXPECT_EQ(text.find("Version string: \n"), std::string::npos) << text;  // a fresh profile has no version yet
      EXPECT_EQ(text.find("[NoClass] main()"), std::string::npos) << text;
      EXPECT_EQ(text.find("(?) Ln:0"), std::string::npos) << text;
    }
  }
}

}  // namespace
