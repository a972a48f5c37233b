#pragma once
// Time of the current frame (reads the running Engine).

namespace engine {

struct TimeState {
  float deltaTime = 0.0f;          ///< scaled frame time, seconds
  float unscaledDeltaTime = 0.0f;  ///< frame time independent of the time scale
  float timeScale = 1.0f;
  double time = 0.0;          ///< scaled time since start
  double unscaledTime = 0.0;  ///< unscaled time since start
  double realtimeSinceStartup = 0.0;
  long long frameCount = 0;
  float maximumDeltaTime = 1.0f / 3.0f;  ///< longer frames are clamped to this
  bool fixedStep = false;                ///< every frame exactly FixedStepSeconds
  int targetFrameRate = 60;
};

class Time {
 public:
  static constexpr float FixedStepSeconds = 1.0f / 60.0f;
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static double TimeSinceStart();
  static double UnscaledTime();
  static double RealtimeSinceStartup();
  static long long FrameCount();
  static float MaximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  static bool FixedStep();
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static TimeState& State();
};

}  // namespace engine
