#pragma once
// TweenManager: the engine service that owns the pooled tween records and steps them
// in the frame's tween phase. Internal to engine/tween; the game uses Tweens and the
// handles.
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

template <class T>
struct TweenAccess {
  std::function<T()> get;
  std::function<void(T)> set;
};

struct TweenRecord;

struct SequenceStep {
  double time = 0.0;
  TweenRecord* tween = nullptr;  // null for a callback step
  std::function<void()> callback;
};

struct TweenRecord {
  enum class Kind { Tweener, Sequence };
  enum class Mode { Lerp, Punch, Shake };

  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 while free or killed
  Kind kind = Kind::Tweener;
  Mode mode = Mode::Lerp;

  std::variant<std::monostate, TweenAccess<float>, TweenAccess<int>, TweenAccess<Vector2>, TweenAccess<Vector3>,
               TweenAccess<Vector4>, TweenAccess<Quaternion>>
      access;
  Vector4 startValue{0.0f};
  Vector4 endValue{0.0f};
  Quaternion startRotation = IdentityRotation();
  Quaternion endRotation = IdentityRotation();

  // punch and shake
  Vector3 strength{0.0f};
  int vibrato = 10;
  float elasticity = 1.0f;
  float randomness = 90.0f;
  bool fadeOut = true;
  int shakeSegment = -1;
  Vector3 shakeFrom{0.0f};
  Vector3 shakeTo{0.0f};

  // options
  float delay = 0.0f;
  double duration = 0.0;  // one loop; for a sequence the length of its time line
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool realTime = false;
  bool autoKill = true;
  const void* target = nullptr;
  ObjectId link;
  bool hasLink = false;
  std::function<void()> onComplete;
  std::function<void()> onKill;
  std::function<void()> onUpdate;

  // state
  bool killed = false;
  bool playing = true;
  bool started = false;
  bool complete = false;
  bool rendered = false;
  bool nested = false;
  double position = 0.0;  // seconds since the tween began, delay included

  // sequence
  std::vector<SequenceStep> steps;
  double lastInsertTime = 0.0;

  /// Delay plus every loop (infinite for endless loops).
  double FullDuration() const;
};

class TweenManager : public Service {
 public:
  TweenManager();
  ~TweenManager() override;

  /// The manager of the running engine, or null when no engine runs.
  static TweenManager* Current();

  TweenRecord& NewRecord(TweenRecord::Kind kind);
  TweenRecord* Resolve(const TweenHandle& handle);
  static TweenHandle HandleOf(const TweenRecord& record) { return TweenHandle(record.index, record.generation); }
  static Sequence SequenceOf(const TweenRecord& record) { return Sequence(record.index, record.generation); }

  void Kill(TweenRecord& record);
  void Complete(TweenRecord& record);
  /// Places `child` on `sequence`'s time line at `time`; false when it cannot be added.
  bool AddToSequence(TweenRecord& sequence, TweenRecord& child, double time);
  void AddCallback(TweenRecord& sequence, double time, std::function<void()> callback);

  int KillByTarget(const void* target, bool complete, bool everything);
  bool IsTweening(const void* target) const;
  int ActiveCount() const;

 private:
  void Update();
  void Goto(TweenRecord& r, double position);
  void ApplyValue(TweenRecord& r, double local);
  void CaptureStart(TweenRecord& r);
  void RenderSequence(TweenRecord& r, double from, double to);
  void RenderPass(TweenRecord& r, double from, double to);
  void RewindSteps(TweenRecord& r, bool rewindValues);
  bool LinkAlive(TweenRecord& r);
  void Release(TweenRecord& r);

  Engine* engine_ = nullptr;
  int systemId_ = 0;
  std::vector<std::unique_ptr<TweenRecord>> records_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> freeSequences_;  // free records whose step lists have room
  std::vector<TweenRecord*> active_;          // top-level records being stepped
  std::vector<TweenRecord*> pending_;         // made since the last step began
  std::vector<TweenRecord*> killed_;          // released at the end of the step
  int live_ = 0;
};

}  // namespace engine
