/*
 * Gathers figures frame by frame and writes them to the report at the end. Record and
 * RecordDrawing only add to counters and fixed-size histograms, and WriteReport derives means and
 * quantiles from them without changing anything. Both recorders compare the frame number with
 * WarmupFrames, so start-up work stays out of the after-warm-up figures.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <string>

#include "engine/core/Report.h"

void FrameStats::Histogram::Add(double seconds) {
  // A bucket is 10 µs wide: 0.016667 s gives 1666, and 0.3 s would give 30000 and is held at
  // 24999. `sum` and `max` keep the unrounded value.
  const int bucket = std::clamp(static_cast<int>(seconds * 1e5), 0, Buckets - 1);
  ++counts[bucket];
  ++n;
  sum += seconds;
  max = std::max(max, seconds);
}

double FrameStats::Histogram::Quantile(double q) const {
  if (n == 0) return 0.0;
  // The rank counts from 0: with 100 samples and q = 0.95 it is 94, so the loop stops at the
  // bucket holding the 95th smallest. The result is that bucket's middle, 0.016665 s for bucket
  // 1666.
  const std::uint64_t target = static_cast<std::uint64_t>(q * static_cast<double>(n - 1));
  std::uint64_t seen = 0;
  for (int i = 0; i < Buckets; ++i) {
    seen += counts[i];
    if (seen > target) return (i + 0.5) * 1e-5;
  }
  // For q from 0 to 1 the rank is at most n - 1, so the loop has returned by then.
  return max;
}

void FrameStats::Histogram::Write(const char* prefix) const {
  using engine::Report;
  const std::string p = prefix;
  Report::SetNumber(p + ".meanMs", n ? sum / static_cast<double>(n) * 1000.0 : 0.0);
  Report::SetNumber(p + ".medianMs", Quantile(0.5) * 1000.0);
  Report::SetNumber(p + ".p95Ms", Quantile(0.95) * 1000.0);
  Report::SetNumber(p + ".maxMs", max * 1000.0);
}

void FrameStats::Record(long long frame, float frameSeconds, double cpuSeconds, std::uint64_t allocations) {
  ++frames_;
  frameTime_.Add(frameSeconds);
  cpuTime_.Add(cpuSeconds);
  // Frame 121 is the first one measured.
  if (frame > WarmupFrames) {
    measuredCpuTime_.Add(cpuSeconds);
    ++framesAfterWarmup_;
    allocationsAfterWarmup_ += allocations;
    maxAllocationsAfterWarmup_ = std::max(maxAllocationsAfterWarmup_, allocations);
  }
}

void FrameStats::RecordDrawing(long long frame, int drawCalls, std::uint64_t storageRequests) {
  drawing_ = true;
  ++drawnFrames_;
  drawCalls_ += static_cast<std::uint64_t>(drawCalls);
  maxDrawCalls_ = std::max(maxDrawCalls_, drawCalls);
  if (frame > WarmupFrames) storageRequestsAfterWarmup_ += storageRequests;
}

void FrameStats::WriteReport(bool withTimings) const {
  using engine::Report;
  Report::SetInt("frames", frames_);
  frameTime_.Write("frameTime");
  if (withTimings) {
    // the worst frames: what a player feels as a hitch
    cpuTime_.Write("cpuTime");
    Report::SetNumber("cpuTime.p99Ms", cpuTime_.Quantile(0.99) * 1000.0);
    Report::SetNumber("cpuTime.p999Ms", cpuTime_.Quantile(0.999) * 1000.0);
    // The same after warm-up: start-up's scene loads left out, the hitches of play kept.
    Report::SetNumber("cpuTime.measured.p99Ms", measuredCpuTime_.Quantile(0.99) * 1000.0);
    Report::SetNumber("cpuTime.measured.p999Ms", measuredCpuTime_.Quantile(0.999) * 1000.0);
    Report::SetNumber("cpuTime.measured.maxMs", measuredCpuTime_.max * 1000.0);
    // Inside the timings branch, so a report without timings has no draw figures either.
    if (drawing_) {
      Report::SetNumber("render.drawCallsMean",
                        drawnFrames_ ? static_cast<double>(drawCalls_) / static_cast<double>(drawnFrames_) : 0.0);
      Report::SetInt("render.drawCallsMax", maxDrawCalls_);
      Report::SetInt("render.storageRequestsAfterWarmup", static_cast<std::int64_t>(storageRequestsAfterWarmup_));
    }
  }
  Report::SetInt("allocations.warmupFrames", WarmupFrames);
  Report::SetInt("allocations.framesMeasured", framesAfterWarmup_);
  Report::SetInt("allocations.total", static_cast<std::int64_t>(allocationsAfterWarmup_));
  Report::SetInt("allocations.maxPerFrame", static_cast<std::int64_t>(maxAllocationsAfterWarmup_));
  // A run that ends within the warm-up has no measured frames and reports 0.
  Report::SetNumber("allocations.meanPerFrame",
                    framesAfterWarmup_ ? static_cast<double>(allocationsAfterWarmup_) / framesAfterWarmup_ : 0.0);
}
