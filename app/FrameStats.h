#pragma once
// Frame statistics of a run for the report: frame durations, CPU time per frame and
// heap allocations per frame after warm-up, and for drawing runs the renderer's draw
// calls and driver storage requests. Recording never allocates (histograms).
#include <array>
#include <cstdint>

class FrameStats {
 public:
  /// Frames up to this one count as warm-up for the allocation figures.
  static constexpr long long WarmupFrames = 120;

  void Record(long long frame, float frameSeconds, double cpuSeconds, std::uint64_t allocations);
  /// What the renderer did in `frame`: its draw calls and new driver storage requests.
  void RecordDrawing(long long frame, int drawCalls, std::uint64_t storageRequests);
  /// Writes the figures into the engine's report ("frames", "frameTime", ...).
  void WriteReport(bool withTimings) const;

 private:
  // Durations in 10 µs buckets up to 250 ms; longer ones land in the last bucket.
  struct Histogram {
    static constexpr int Buckets = 25000;
    std::array<std::uint32_t, Buckets> counts{};
    std::uint64_t n = 0;
    double sum = 0.0;
    double max = 0.0;
    void Add(double seconds);
    double Quantile(double q) const;
    void Write(const char* prefix) const;
  };
  long long frames_ = 0;
  Histogram frameTime_;
  Histogram cpuTime_;
  Histogram measuredCpuTime_;  // frames after warm-up only
  std::uint64_t allocationsAfterWarmup_ = 0;
  bool drawing_ = false;
  long long drawnFrames_ = 0;
  std::uint64_t drawCalls_ = 0;
  int maxDrawCalls_ = 0;
  std::uint64_t storageRequestsAfterWarmup_ = 0;
  std::uint64_t maxAllocationsAfterWarmup_ = 0;
  long long framesAfterWarmup_ = 0;
};
