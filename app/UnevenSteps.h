#pragma once
// UnevenSteps (hidden --test-steps MIN:MAX): frame times drawn evenly between MIN and MAX
// milliseconds from a generator of its own, the uneven frames of a window without its
// clock, so tests can record and replay a window-style session headless.
#include <cstdio>
#include <random>
#include <string>

class UnevenSteps {
 public:
  /// Reads "MIN:MAX" (checked by the command line); an empty text leaves it off.
  explicit UnevenSteps(const std::string& range) {
    if (range.empty()) return;
    on_ = std::sscanf(range.c_str(), "%lf:%lf", &low_, &high_) == 2;
  }
  bool On() const { return on_; }
  /// The next frame's time in seconds.
  float Next() { return static_cast<float>(std::uniform_real_distribution<double>(low_, high_)(generator_) / 1000.0); }

 private:
  bool on_ = false;
  double low_ = 0.0, high_ = 0.0;
  std::mt19937 generator_{20261224u};
};
