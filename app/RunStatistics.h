#pragma once
// The run statistics behind `zippity --simulate-runs N [--character NAME] [--seed S]`:
// N autopilot runs per character, each a headless copy of the game on a fresh profile
// with its own seed (S, S+1, ...), several at a time on the machine's cores; printed
// as one JSON summary per character (score, coins, run length, deaths by cause,
// power-ups, enemies eaten: mean, median and percentiles). tools/run-stats-chart draws it.
#include <iosfwd>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

namespace RunStatistics {

/// Plays the runs and writes the summary to `out`. Returns 0, 2 for an unknown
/// character, or 1 when runs failed (each named on `err`).
int Run(const CommandLine& options, std::ostream& out, std::ostream& err);

/// In one of those runs: selects the character and ends the session once its runs
/// are over (--play-character-id, --stop-after-runs). Nothing otherwise.
void PrepareRun(const CommandLine& options, engine::Engine& engine);

}  // namespace RunStatistics
