#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

// Generations come from one counter shared by every engine, so a handle kept from an
// earlier engine (tests make many) can never match a record of a later one.
std::uint32_t g_nextGeneration = 1;

std::uint32_t NextGeneration() {
  if (g_nextGeneration == 0) g_nextGeneration = 1;
  return g_nextGeneration++;
}

// Records made with the manager: tweens, sequences (with room for their steps), and the
// room of the lists that hold them. More are made when a frame needs them.
constexpr std::size_t PooledTweens = 256;
constexpr std::size_t PooledSequences = 32;
constexpr std::size_t SequenceRoom = 64;
constexpr std::size_t ListRoom = 1024;

constexpr double Infinite = std::numeric_limits<double>::infinity();
constexpr float Pi = 3.14159265358979f;

template <class T>
Vector4 ToVector4(const T& v) {
  if constexpr (std::is_same_v<T, float>) return Vector4(v, 0, 0, 0);
  else if constexpr (std::is_same_v<T, int>) return Vector4(static_cast<float>(v), 0, 0, 0);
  else if constexpr (std::is_same_v<T, Vector2>) return Vector4(v, 0, 0);
  else if constexpr (std::is_same_v<T, Vector3>) return Vector4(v, 0);
  else return v;
}

template <class T>
T FromVector4(const Vector4& v) {
  if constexpr (std::is_same_v<T, float>) return v.x;
  else if constexpr (std::is_same_v<T, int>) return RoundToInt(v.x);
  else if constexpr (std::is_same_v<T, Vector2>) return Vector2(v);
  else if constexpr (std::is_same_v<T, Vector3>) return Vector3(v);
  else return v;
}

// A random direction for the next shake jump: roughly opposite the last one, turned by
// up to `randomness` degrees (at 180 anywhere). A shake is only seen: cosmetic stream.
Vector3 ShakeDirection(const Vector3& previous, float randomness) {
  RandomStream& cosmetic = Random::Cosmetic();
  Vector3 random(cosmetic.Range(-1.0f, 1.0f), cosmetic.Range(-1.0f, 1.0f), cosmetic.Range(-1.0f, 1.0f));
  const float length = glm::length(random);
  random = length > 1e-4f ? random / length : Vector3(1, 0, 0);
  const float prevLength = glm::length(previous);
  if (prevLength < 1e-4f) return random;
  const float freedom = std::clamp(randomness / 180.0f, 0.0f, 1.0f);
  Vector3 dir = -previous / prevLength * (1.0f - freedom) + random * freedom;
  const float dirLength = glm::length(dir);
  return dirLength > 1e-4f ? dir / dirLength : random;
}

}  // namespace

double TweenRecord::FullDuration() const {
  if (loops < 0) return Infinite;
  return delay + duration * loops;
}

// ---------------------------------------------------------------------------------
// service
// ---------------------------------------------------------------------------------

TweenManager::TweenManager() {
  // The pool is filled up front, so tweens and sequences made in play (a coin storm, a
  // gacha reveal) reuse records and step lists instead of growing them.
  records_.reserve(ListRoom);
  free_.reserve(ListRoom);
  freeSequences_.reserve(ListRoom);
  active_.reserve(ListRoom);
  pending_.reserve(ListRoom);
  killed_.reserve(ListRoom);
  for (std::size_t i = 0; i < PooledSequences + PooledTweens; ++i) {
    records_.push_back(std::make_unique<TweenRecord>());
    TweenRecord& r = *records_.back();
    r.index = static_cast<std::uint32_t>(i);
    if (i < PooledSequences) r.steps.reserve(SequenceRoom);
  }
  // Taken from the back: the lowest indices go first.
  for (std::size_t i = PooledSequences + PooledTweens; i-- > PooledSequences;)
    free_.push_back(static_cast<std::uint32_t>(i));
  for (std::size_t i = PooledSequences; i-- > 0;) freeSequences_.push_back(static_cast<std::uint32_t>(i));
  engine_ = &Engine::Current();
  systemId_ = engine_->AddSystem(FramePhase::Tweens, 0, [this] { Update(); });
}

TweenManager::~TweenManager() { engine_->RemoveSystem(systemId_); }

TweenManager* TweenManager::Current() {
  if (!Engine::Exists()) return nullptr;
  return &Engine::Current().GetService<TweenManager>();
}

TweenRecord& TweenManager::NewRecord(TweenRecord::Kind kind) {
  // A sequence takes a record whose step list has room, a tween one without if it can.
  const bool sequence = kind == TweenRecord::Kind::Sequence;
  std::vector<std::uint32_t>& preferred = sequence ? freeSequences_ : free_;
  std::vector<std::uint32_t>& other = sequence ? free_ : freeSequences_;
  std::vector<std::uint32_t>* from = !preferred.empty() ? &preferred : !other.empty() ? &other : nullptr;
  TweenRecord* r;
  if (from) {
    r = records_[from->back()].get();
    from->pop_back();
  } else {
    records_.push_back(std::make_unique<TweenRecord>());
    r = records_.back().get();
    r->index = static_cast<std::uint32_t>(records_.size() - 1);
  }
  if (sequence && r->steps.capacity() < SequenceRoom) r->steps.reserve(SequenceRoom);
  r->generation = NextGeneration();
  r->kind = kind;
  r->ease = kind == TweenRecord::Kind::Sequence ? Ease::Linear : Ease::OutQuad;
  pending_.push_back(r);
  ++live_;
  return *r;
}

TweenRecord* TweenManager::Resolve(const TweenHandle& handle) {
  if (handle.generation_ == 0 || handle.index_ >= records_.size()) return nullptr;
  TweenRecord* r = records_[handle.index_].get();
  return r->generation == handle.generation_ ? r : nullptr;
}

void TweenManager::Release(TweenRecord& r) {
  for (SequenceStep& step : r.steps)
    if (step.tween) Release(*step.tween);
  const std::uint32_t index = r.index;
  // Reset field by field: the step list keeps its capacity for the next sequence.
  r.generation = 0;
  r.kind = TweenRecord::Kind::Tweener;
  r.mode = TweenRecord::Mode::Lerp;
  r.access = std::monostate{};
  r.startValue = r.endValue = Vector4(0.0f);
  r.startRotation = r.endRotation = IdentityRotation();
  r.strength = Vector3(0.0f);
  r.vibrato = 10;
  r.elasticity = 1.0f;
  r.randomness = 90.0f;
  r.fadeOut = true;
  r.shakeSegment = -1;
  r.shakeFrom = r.shakeTo = Vector3(0.0f);
  r.delay = 0.0f;
  r.duration = 0.0;
  r.loops = 1;
  r.loopType = LoopType::Restart;
  r.realTime = false;
  r.autoKill = true;
  r.target = nullptr;
  r.link = {};
  r.hasLink = false;
  r.onComplete = nullptr;
  r.onKill = nullptr;
  r.onUpdate = nullptr;
  r.killed = false;
  r.playing = true;
  r.started = r.complete = r.rendered = r.nested = false;
  r.position = 0.0;
  r.steps.clear();
  r.lastInsertTime = 0.0;
  r.index = index;
  (r.steps.capacity() >= SequenceRoom ? freeSequences_ : free_).push_back(index);
}

// ---------------------------------------------------------------------------------
// the frame step
// ---------------------------------------------------------------------------------

void TweenManager::Update() {
  for (TweenRecord* r : pending_)
    if (!r->killed && !r->nested) active_.push_back(r);
  pending_.clear();

  const TimeState& time = engine_->Time();
  // Walk by index over the records present when the step began: tweens made by
  // callbacks wait in pending_ for the next frame.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    TweenRecord& r = *active_[i];
    if (r.killed || r.nested || !r.playing) continue;
    const float dt = r.realTime ? time.unscaledDeltaTime : time.deltaTime;
    if (r.complete) continue;  // kept alive by SetAutoKill(false)
    Goto(r, r.position + dt);
    if (!r.killed && r.complete && r.autoKill) Kill(r);
  }

  std::erase_if(active_, [](const TweenRecord* r) { return r->killed || r->nested; });
  std::erase_if(pending_, [](const TweenRecord* r) { return r->killed; });
  for (TweenRecord* r : killed_) Release(*r);
  killed_.clear();
}

void TweenManager::Kill(TweenRecord& r) {
  if (r.killed) return;
  r.killed = true;
  r.generation = 0;
  --live_;
  for (SequenceStep& step : r.steps)
    if (step.tween) Kill(*step.tween);
  // A nested tween is released with its sequence, so the sequence's step never
  // points at a reused record.
  if (!r.nested) killed_.push_back(&r);
  if (r.onKill) r.onKill();
}

void TweenManager::Complete(TweenRecord& r) {
  if (r.killed || r.complete) return;
  if (r.loops < 0) {
    // An endless tween ends with its current loop.
    const double t = std::max(0.0, r.position - r.delay);
    const int loop = r.duration > 0.0 ? static_cast<int>(std::floor(t / r.duration)) : 0;
    r.loops = loop + 1;
  }
  Goto(r, r.FullDuration());
  if (!r.killed && r.complete && r.autoKill && !r.nested) Kill(r);
}

bool TweenManager::LinkAlive(TweenRecord& r) {
  if (!r.hasLink || Object::Resolve(r.link)) return true;
  if (!r.nested) Kill(r);
  return false;
}

void TweenManager::CaptureStart(TweenRecord& r) {
  std::visit(
      [&](auto& access) {
        using A = std::decay_t<decltype(access)>;
        if constexpr (!std::is_same_v<A, std::monostate>) {
          if (!access.get) return;
          if constexpr (std::is_same_v<A, TweenAccess<Quaternion>>) r.startRotation = access.get();
          else r.startValue = ToVector4(access.get());
        }
      },
      r.access);
}

void TweenManager::ApplyValue(TweenRecord& r, double local) {
  if (std::holds_alternative<std::monostate>(r.access)) return;
  if (!LinkAlive(r)) return;
  const float linear = r.duration > 0.0 ? static_cast<float>(std::clamp(local / r.duration, 0.0, 1.0)) : 1.0f;
  const float e = Evaluate(r.ease, linear);

  Vector4 value = r.startValue;
  switch (r.mode) {
    case TweenRecord::Mode::Lerp: value = r.startValue + (r.endValue - r.startValue) * e; break;
    case TweenRecord::Mode::Punch: {
      if (linear < 1.0f) {
        float wave = std::sin(2.0f * Pi * static_cast<float>(r.vibrato) * e);
        if (wave < 0.0f) wave *= r.elasticity;
        value += Vector4(r.strength * ((1.0f - e) * wave), 0.0f);
      }
      break;
    }
    case TweenRecord::Mode::Shake: {
      const int segments = std::max(2, static_cast<int>(std::lround(r.vibrato * r.duration)));
      if (linear >= 1.0f) {
        r.shakeSegment = -1;
        break;
      }
      const float scaled = e * static_cast<float>(segments);
      const int segment = std::clamp(static_cast<int>(scaled), 0, segments - 1);
      if (segment < r.shakeSegment) {  // a new loop: start from rest again
        r.shakeSegment = -1;
        r.shakeTo = Vector3(0.0f);
      }
      while (r.shakeSegment < segment) {
        ++r.shakeSegment;
        r.shakeFrom = r.shakeTo;
        if (r.shakeSegment == segments - 1) {
          r.shakeTo = Vector3(0.0f);  // the last jump returns to rest
        } else {
          const float fade = r.fadeOut ? 1.0f - static_cast<float>(r.shakeSegment) / segments : 1.0f;
          r.shakeTo = ShakeDirection(r.shakeFrom, r.randomness) * r.strength * fade;
        }
      }
      const float within = scaled - static_cast<float>(segment);
      value += Vector4(r.shakeFrom + (r.shakeTo - r.shakeFrom) * within, 0.0f);
      break;
    }
  }

  std::visit(
      [&](auto& access) {
        using A = std::decay_t<decltype(access)>;
        if constexpr (!std::is_same_v<A, std::monostate>) {
          if (!access.set) return;
          if constexpr (std::is_same_v<A, TweenAccess<Quaternion>>) {
            access.set(e >= 1.0f ? r.endRotation : glm::slerp(r.startRotation, r.endRotation, e));
          } else {
            using T = std::decay_t<decltype(access.get())>;
            access.set(FromVector4<T>(value));
          }
        }
      },
      r.access);
}

void TweenManager::Goto(TweenRecord& r, double to) {
  const double full = r.FullDuration();
  to = std::clamp(to, 0.0, full);
  const double from = r.position;
  const bool first = !r.rendered;
  r.position = to;
  r.rendered = true;

  if (to < r.delay) {
    // Only a sequence playing backwards brings a started tween back before its start.
    if (r.started && r.kind == TweenRecord::Kind::Tweener) ApplyValue(r, 0.0);
    return;
  }
  if (!r.started) {
    r.started = true;
    if (!LinkAlive(r)) return;
    CaptureStart(r);
  }

  const double t = to - r.delay;
  if (r.kind == TweenRecord::Kind::Tweener) {
    double local;
    int loop;
    if (r.duration <= 0.0) {
      loop = 0;
      local = 0.0;  // zero length: ApplyValue goes straight to the end
    } else if (to >= full) {
      loop = r.loops - 1;
      local = r.duration;
    } else {
      loop = static_cast<int>(std::floor(t / r.duration));
      local = t - loop * r.duration;
    }
    if (r.loopType == LoopType::Yoyo && loop % 2 == 1) local = r.duration - local;
    ApplyValue(r, local);
  } else {
    RenderSequence(r, first ? -1.0 : from - r.delay, t);
  }
  if (r.killed) return;
  if (r.onUpdate) {
    r.onUpdate();
    if (r.killed) return;
  }
  if (to >= full && !r.complete) {
    r.complete = true;
    if (r.onComplete) r.onComplete();
  }
}

// ---------------------------------------------------------------------------------
// sequences
// ---------------------------------------------------------------------------------

void TweenManager::RenderSequence(TweenRecord& r, double from, double to) {
  const double length = r.duration;
  const bool yoyo = r.loopType == LoopType::Yoyo;
  if (length <= 0.0) {
    // An empty time line (callbacks only): everything happens at once.
    if (from < 0.0) RenderPass(r, -1.0, 0.0);
    return;
  }
  const int lastLoop = r.loops < 0 ? std::numeric_limits<int>::max() : r.loops - 1;
  auto split = [&](double t, int& loop, double& local) {
    if (t < 0.0) {
      loop = 0;
      local = -1.0;
      return;
    }
    // A time on a loop boundary ends the earlier loop; the next one begins (rewinds,
    // fires its callbacks at 0) on the first step past it.
    loop = t <= 0.0 ? 0 : std::min(static_cast<int>(std::ceil(t / length)) - 1, lastLoop);
    local = t - loop * length;
  };
  int fromLoop, toLoop;
  double fromLocal, toLocal;
  split(from, fromLoop, fromLocal);
  split(to, toLoop, toLocal);
  // A frame longer than two loops skips the loops in between.
  if (toLoop - fromLoop > 2) fromLoop = toLoop - 1, fromLocal = -1.0;

  for (int loop = fromLoop; loop <= toLoop; ++loop) {
    double start = loop == fromLoop ? fromLocal : -1.0;
    const double end = loop == toLoop ? toLocal : length;
    if (loop != fromLoop || (start < 0.0 && loop > 0)) RewindSteps(r, !yoyo);
    if (r.killed) return;
    if (yoyo && loop % 2 == 1) {
      RenderPass(r, start < 0.0 ? length : length - start, length - end);
    } else {
      RenderPass(r, start, end);
    }
    if (r.killed) return;
  }
}

void TweenManager::RewindSteps(TweenRecord& r, bool rewindValues) {
  for (std::size_t i = r.steps.size(); i-- > 0;) {
    TweenRecord* child = r.steps[i].tween;
    if (!child || child->killed) continue;
    if (rewindValues && child->started) Goto(*child, 0.0);
    if (r.killed) return;
    child->complete = false;
    child->rendered = false;
    child->shakeSegment = -1;
    child->shakeTo = Vector3(0.0f);
  }
}

void TweenManager::RenderPass(TweenRecord& r, double from, double to) {
  if (to >= from) {
    // Forward: steps in time order (callbacks once each, at from < time <= to).
    for (std::size_t i = 0; i < r.steps.size(); ++i) {
      SequenceStep& step = r.steps[i];
      if (step.time > to) break;
      if (!step.tween) {
        if (from < step.time || (from < 0.0 && step.time <= 0.0)) {
          if (step.callback) step.callback();
        }
      } else if (!step.tween->killed) {
        TweenRecord& child = *step.tween;
        if (from < step.time + child.FullDuration() || !child.complete) Goto(child, to - step.time);
      }
      if (r.killed) return;
    }
  } else {
    // Backward (the return leg of a yoyo): tweens only, latest first.
    for (std::size_t i = r.steps.size(); i-- > 0;) {
      SequenceStep& step = r.steps[i];
      if (!step.tween || step.tween->killed) continue;
      TweenRecord& child = *step.tween;
      if (step.time > from || step.time + child.FullDuration() < to) continue;
      Goto(child, std::max(0.0, to - step.time));
      if (r.killed) return;
    }
  }
}

bool TweenManager::AddToSequence(TweenRecord& sequence, TweenRecord& child, double time) {
  if (sequence.kind != TweenRecord::Kind::Sequence || &sequence == &child || child.nested || child.started) {
    Log::Error("Tweens: a tween can join one sequence only, before it has started");
    return false;
  }
  if (child.loops < 0) {
    Log::Warning("Tweens: an endless tween inside a sequence plays one loop");
    child.loops = 1;
  }
  child.nested = true;
  child.playing = true;
  child.position = 0.0;  // it may have waited a frame in its delay already
  child.rendered = false;
  // Steps stay sorted by time (equal times keep the order they were added in).
  auto it = std::upper_bound(sequence.steps.begin(), sequence.steps.end(), time,
                             [](double t, const SequenceStep& s) { return t < s.time; });
  sequence.steps.insert(it, SequenceStep{time, &child, nullptr});
  sequence.duration = std::max(sequence.duration, time + child.FullDuration());
  if (sequence.complete && sequence.position < sequence.FullDuration()) sequence.complete = false;
  return true;
}

void TweenManager::AddCallback(TweenRecord& sequence, double time, std::function<void()> callback) {
  auto it = std::upper_bound(sequence.steps.begin(), sequence.steps.end(), time,
                             [](double t, const SequenceStep& s) { return t < s.time; });
  sequence.steps.insert(it, SequenceStep{time, nullptr, std::move(callback)});
  sequence.duration = std::max(sequence.duration, time);
}

// ---------------------------------------------------------------------------------
// queries by target
// ---------------------------------------------------------------------------------

int TweenManager::KillByTarget(const void* target, bool complete, bool everything) {
  int killed = 0;
  auto visit = [&](std::vector<TweenRecord*>& list) {
    // Callbacks may add records: walk by index over the records there now.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
      TweenRecord& r = *list[i];
      if (r.killed || r.nested || (!everything && r.target != target)) continue;
      if (complete) Complete(r);
      if (!r.killed) Kill(r);
      ++killed;
    }
  };
  visit(active_);
  visit(pending_);
  return killed;
}

bool TweenManager::IsTweening(const void* target) const {
  for (const auto* list : {&active_, &pending_})
    for (const TweenRecord* r : *list)
      if (!r->killed && !r->nested && r->target == target) return true;
  return false;
}

int TweenManager::ActiveCount() const { return live_; }

}  // namespace engine
