/*
 * Measures how characters fare by playing many automatic runs. Run starts this same program as
 * child processes, one for each character and seed, waits for them, then reads their JSON reports
 * and prints one summary. PrepareRun is the child's side: it selects the requested character and
 * quits after the requested number of deaths. Parent and children share nothing but command-line
 * options and files in a temporary directory.
 */
#include "app/RunStatistics.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Report.h"
#include "engine/platform/Application.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Resources.h"

// Handed to posix_spawn, so the children inherit this process's environment.
extern char** environ;

namespace RunStatistics {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The saved selection the garage starts on (progression's CharacterManager).
constexpr const char* LastPlayedKey = "Player_LastPlayedCharacterID";
// A run that never ends (a bot stuck for good) stops here.
constexpr const char* RunSecondsCap = "1800";

struct Character {
  int id = 0;
  std::string name, activeBoost, passiveBoost;
};

std::vector<Character> LoadCharacters(std::ostream& err) {
  std::vector<Character> characters;
  for (const engine::TextAsset& asset : engine::Resources::LoadAll("CharacterObjects", ".json")) {
    // With exceptions turned off, broken JSON yields a discarded value that is not an object, so
    // the test below catches it too.
    const json data = json::parse(asset.text, nullptr, false);
    if (!data.is_object() || !data.contains("id") || !data.contains("characterName")) {
      err << "zippity: character asset " << asset.name << " is not readable: left out of the statistics\n";
      continue;
    }
    characters.push_back({data.value("id", 0), data.value("characterName", std::string()),
                          data.value("activeBoost", std::string()), data.value("passiveBoost", std::string())});
  }
  // Fixes the order in which runs are started, whatever order LoadAll returns.
  std::sort(characters.begin(), characters.end(), [](const Character& a, const Character& b) { return a.id < b.id; });
  return characters;
}

// Borrows the character and the assets path, so the character list must not change once jobs
// exist. A pid of -1 marks a run that did not start or failed, and its report is left out.
struct Job {
  const Character* character;
  std::uint64_t seed;
  fs::path directory;
  const std::string* assets;
  pid_t pid = -1;
};

pid_t Launch(const Job& job) {
  // The link names the running executable, so the children are the same build however this one was
  // started.
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  // Each child gets its own data directory and report file, so parallel runs cannot touch each
  // other's saves.
  std::vector<std::string> args = {self,
                                   "--headless",
                                   "--fixed-step",
                                   "--autopilot",
                                   "--seed",
                                   std::to_string(job.seed),
                                   "--data-dir",
                                   (job.directory / "data").string(),
                                   "--report",
                                   (job.directory / "report.json").string(),
                                   "--play-character-id",
                                   std::to_string(job.character->id),
                                   "--stop-after-runs",
                                   "1",
                                   "--seconds",
                                   RunSecondsCap};
  if (!job.assets->empty()) {
    args.push_back("--assets");
    args.push_back(*job.assets);
  }
  // The pointers lead into the strings of `args`, which must not change from here until the spawn.
  // The closing null is required.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // The child's standard output is dropped so it cannot mix with the JSON printed by the parent;
  // its errors go to the file that the failure message names.
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, (job.directory / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = -1;
  // posix_spawn returns an error number instead of setting -1, so failure is turned into the -1
  // that Run looks for.
  if (posix_spawn(&pid, self.c_str(), &files, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

/// One figure over the runs: mean, median and percentiles (nearest rank).
json Summary(std::vector<double> values) {
  if (values.empty()) return json::object();
  std::sort(values.begin(), values.end());
  auto at = [&values](double q) {
    // The rank counts from 1: for 10 values and q = 0.25, ceil(2.5) gives 3, which is values[2].
    // The clamps keep the index inside the list at either end.
    const std::size_t rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
  };
  double sum = 0;
  for (double v : values) sum += v;
  auto rounded = [](double v) { return std::round(v * 100.0) / 100.0; };
  const std::size_t n = values.size();
  // An even count averages the two middle values, unlike the percentiles, which are always values
  // that occurred: 1, 2, 3, 10 gives 2.5.
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
  return {{"mean", rounded(sum / static_cast<double>(n))},
          {"median", rounded(median)},
          {"p10", rounded(at(0.10))},
          {"p25", rounded(at(0.25))},
          {"p75", rounded(at(0.75))},
          {"p90", rounded(at(0.90))},
          {"min", rounded(values.front())},
          {"max", rounded(values.back())}};
}

// Anything but an object sums to 0, and entries that are not numbers are skipped.
double SumOf(const json& object) {
  double sum = 0;
  if (object.is_object())
    for (const auto& [key, value] : object.items())
      if (value.is_number()) sum += value.get<double>();
  return sum;
}

}  // namespace

// Returns 2 when the assets directory or the character name is not accepted, 1 when any run
// failed, and 0 otherwise. The summary is printed even if some runs failed.
int Run(const CommandLine& options, std::ostream& out, std::ostream& err) {
  if (!options.assets.empty() && !engine::Resources::SetAssetsDirectory(options.assets)) return 2;
  std::vector<Character> characters = LoadCharacters(err);
  if (!options.character.empty()) {
    std::erase_if(characters, [&](const Character& c) { return c.name != options.character; });
    if (characters.empty()) {
      err << "zippity: --character " << options.character << ": no such character (see assets/CharacterObjects)\n";
      return 2;
    }
  }
  const std::uint64_t seed = options.seed.value_or(1);
  std::error_code ec;
  // The process id in the name keeps two invocations running side by side apart.
  const fs::path root = fs::temp_directory_path() / ("zippity-runs-" + std::to_string(::getpid()));
  fs::create_directories(root, ec);

  std::vector<Job> jobs;
  for (const Character& c : characters)
    for (int i = 0; i < options.simulateRuns; ++i) {
      // Every character plays the same seeds, which makes their figures comparable: seed 5 with
      // three runs gives 5, 6 and 7.
      Job job{&c, seed + static_cast<std::uint64_t>(i), root / (c.name + "-" + std::to_string(i)), &options.assets};
      fs::create_directories(job.directory, ec);
      jobs.push_back(job);
    }
  // hardware_concurrency may return 0 when the count is unknown; with no slot at all nothing would
  // ever start.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t parallel = options.jobs > 0 ? static_cast<std::size_t>(options.jobs) : cores;
  std::size_t next = 0, running = 0;
  // Points into `jobs`, so that vector must not grow while children run.
  std::map<pid_t, Job*> live;
  int failed = 0;
  while (next < jobs.size() || running > 0) {
    while (running < parallel && next < jobs.size()) {
      Job& job = jobs[next++];
      job.pid = Launch(job);
      if (job.pid < 0) {
        err << "zippity: run " << job.character->name << " seed " << job.seed << " could not be started\n";
        ++failed;
        continue;
      }
      live[job.pid] = &job;
      ++running;
    }
    // Reached with nothing running only when the remaining launches all failed, so there is no
    // child left to wait for.
    if (running == 0) break;
    int status = 0;
    const pid_t done = ::waitpid(-1, &status, 0);
    if (done < 0) break;
    auto it = live.find(done);
    // A child that is not in the map was not started here, so it must not lower `running`.
    if (it == live.end()) continue;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      err << "zippity: run " << it->second->character->name << " seed " << it->second->seed << " failed; see "
          << (it->second->directory / "stderr.txt").string() << "\n";
      // Keeps the failed run out of the figures below.
      it->second->pid = -1;
      ++failed;
    }
    live.erase(it);
    --running;
  }

  json result = {
      {"runsPerCharacter", options.simulateRuns}, {"seed", seed}, {"version", engine::Application::Version()}};
  json& byCharacter = result["characters"] = json::object();
  for (const Character& c : characters) {
    std::map<std::string, std::vector<double>> figures;
    std::map<std::string, long long> deaths;
    std::map<std::string, double> powerups;
    int runs = 0;
    for (const Job& job : jobs) {
      if (job.character != &c || job.pid < 0) continue;
      std::ifstream in(job.directory / "report.json");
      // A missing or broken report is not an object after parsing, so it is passed over and not
      // counted in `runs`.
      const json report = json::parse(in, nullptr, false);
      if (!report.is_object()) continue;
      ++runs;
      const json play = report.value("play", json::object());
      const json deathCounts = play.value("deaths", json::object());
      figures["score"].push_back(play.value("score", 0.0));
      figures["coins"].push_back(play.value("coins", 0.0));
      figures["rows"].push_back(play.value("bestRow", 0.0));
      // Frames are converted at 60 per second, as the children run with a fixed step: 3600 frames
      // count as 60 seconds.
      figures["seconds"].push_back(report.value("frames", 0.0) / 60.0);
      const json started = report.value("powerups", json::object()).value("started", json::object());
      figures["powerups"].push_back(SumOf(started));
      figures["enemiesEaten"].push_back(SumOf(report.value("enemies", json::object()).value("eaten", json::object())));
      for (const auto& [cause, count] : deathCounts.items()) deaths[cause] += count.get<long long>();
      for (const auto& [kind, count] : started.items()) powerups[kind] += count.get<double>();
    }
    json entry = {{"id", c.id}, {"activeBoost", c.activeBoost}, {"passiveBoost", c.passiveBoost}, {"runs", runs}};
    // A character without a readable report has no figures here, only its `runs` of 0.
    for (const auto& [name, values] : figures) entry[name] = Summary(values);
    entry["deaths"] = deaths;
    json perRun = json::object();
    // Total starts divided by the runs that reported, to two decimals: 7 starts in 4 runs give
    // 1.75. Kinds that never started are left out.
    for (const auto& [kind, count] : powerups)
      if (count > 0) perRun[kind] = runs ? std::round(count / runs * 100.0) / 100.0 : 0.0;
    entry["powerupsPerRun"] = perRun;
    byCharacter[c.name] = entry;
  }
  out << result.dump(2) << std::endl;  // before the clean-up, which takes a while
  // After a failure the directory stays, because the messages point to the stderr.txt files in it.
  if (failed == 0) fs::remove_all(root, ec);
  return failed == 0 ? 0 : 1;
}

// Each half acts only when its option is given: a character id of 0 or more, and a run count above
// 0.
void PrepareRun(const CommandLine& options, engine::Engine& engine) {
  if (options.playCharacterId >= 0) {
    engine::PreferenceStore& store = engine::PreferenceStore::Shared();
    store.SetInt(LastPlayedKey, options.playCharacterId);
    // The menu plays only unlocked cars: the car under study starts unlocked, at level 1.
    for (const Character& character : LoadCharacters(std::cerr))
      if (character.id == options.playCharacterId) {
        const std::string levelKey = "Character_" + character.name + "_CurrentLevel";
        // Only a level below 1 is raised, so a character already unlocked in this profile keeps
        // its level.
        if (store.GetInt(levelKey, 0) < 1) store.SetInt(levelKey, 1);
      }
  }
  if (options.stopAfterRuns > 0) {
    const long long runs = options.stopAfterRuns;
    // Checked at the end of each frame. Deaths by Enemy and by Clouds are added together, so with
    // a limit of 1 either kind ends the process.
    engine.AddSystem(engine::FramePhase::EndOfFrame, 1000, [runs] {
      if (engine::Report::GetInt("play.deaths.Enemy") + engine::Report::GetInt("play.deaths.Clouds") >= runs)
        engine::Application::Quit();
    });
  }
}

}  // namespace RunStatistics
