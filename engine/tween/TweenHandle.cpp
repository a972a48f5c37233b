/*
 * Turns calls on handles into reads and writes of the pooled TweenRecord behind them. A call first
 * resolves its index and generation through the current TweenManager; if that fails, queries give
 * false or 0 and commands change nothing. Options and pausing write record fields that the manager
 * reads on later steps, while killing, completing and placing steps go through the manager. Option
 * setters return a plain TweenHandle even when called on a Sequence, so sequence methods must come
 * first in a chain.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// Sets `manager` even when the lookup fails, and to null when no engine runs, so callers use it
// only after getting a record. Killing zeroes the record's generation, so a handle goes stale at
// once, before the record is released.
TweenRecord* Find(const TweenHandle& handle, TweenManager*& manager) {
  manager = TweenManager::Current();
  return manager ? manager->Resolve(handle) : nullptr;
}

TweenRecord* Find(const TweenHandle& handle) {
  TweenManager* manager;
  return Find(handle, manager);
}

}  // namespace

bool TweenHandle::IsActive() const { return Find(*this) != nullptr; }

bool TweenHandle::IsPlaying() const {
  const TweenRecord* r = Find(*this);
  return r && r->playing && !r->complete;
}

bool TweenHandle::IsComplete() const {
  const TweenRecord* r = Find(*this);
  return r && r->complete;
}

float TweenHandle::Elapsed() const {
  const TweenRecord* r = Find(*this);
  // Position counts the delay too: at position 1.5 with a delay of 2 the difference is -0.5,
  // reported as 0.
  return r ? static_cast<float>(std::max(0.0, r->position - r->delay)) : 0.0f;
}

float TweenHandle::Duration() const {
  const TweenRecord* r = Find(*this);
  return r ? static_cast<float>(r->duration) : 0.0f;
}

// AddToSequence works out the sequence's length from the child's delay and loops at that moment,
// so a later change would not move the sequence's end.
TweenHandle TweenHandle::SetDelay(float seconds) const {
  if (TweenRecord* r = Find(*this)) r->delay = std::max(0.0f, seconds);
  return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
  if (TweenRecord* r = Find(*this)) {
    // Any negative count means endless, and 0 becomes 1.
    r->loops = count < 0 ? -1 : std::max(1, count);
    r->loopType = type;
  }
  return *this;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (TweenRecord* r = Find(*this)) r->ease = ease;
  return *this;
}

TweenHandle TweenHandle::SetUpdate(bool realTime) const {
  if (TweenRecord* r = Find(*this)) r->realTime = realTime;
  return *this;
}

TweenHandle TweenHandle::SetTarget(const void* target) const {
  if (TweenRecord* r = Find(*this)) r->target = target;
  return *this;
}

TweenHandle TweenHandle::SetLink(const SceneObject& object) const {
  if (TweenRecord* r = Find(*this)) {
    r->link = object.Id();
    r->hasLink = true;
  }
  return *this;
}

TweenHandle TweenHandle::SetAutoKill(bool autoKill) const {
  if (TweenRecord* r = Find(*this)) r->autoKill = autoKill;
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
  if (TweenRecord* r = Find(*this)) r->onComplete = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::OnKill(std::function<void()> callback) const {
  if (TweenRecord* r = Find(*this)) r->onKill = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const {
  if (TweenRecord* r = Find(*this)) r->onUpdate = std::move(callback);
  return *this;
}

void TweenHandle::Kill(bool complete) const {
  TweenManager* manager;
  TweenRecord* r = Find(*this, manager);
  if (!r) return;
  if (complete) manager->Complete(*r);
  // Complete already kills a top-level tween with auto-kill on; one kept alive or nested in a
  // sequence still has to be killed here.
  if (!r->killed) manager->Kill(*r);
}

void TweenHandle::Complete() const {
  TweenManager* manager;
  if (TweenRecord* r = Find(*this, manager)) manager->Complete(*r);
}

void TweenHandle::Pause() const {
  if (TweenRecord* r = Find(*this)) r->playing = false;
}

void TweenHandle::Play() const {
  if (TweenRecord* r = Find(*this)) r->playing = true;
}

// ---- sequences ----

namespace {
TweenRecord* FindSequence(const Sequence& s, TweenManager*& manager) {
  TweenRecord* r = Find(s, manager);
  return r && r->kind == TweenRecord::Kind::Sequence ? r : nullptr;
}
}  // namespace

Sequence Sequence::Append(TweenHandle tween) const {
  TweenManager* manager;
  TweenRecord* s = FindSequence(*this, manager);
  TweenRecord* child = s ? manager->Resolve(tween) : nullptr;
  if (!child) return *this;
  // Read before adding, which lengthens the sequence: appending a 1 s tween to a 2 s sequence
  // gives a duration of 3 but a lastInsertTime of 2, where Join then starts.
  const double at = s->duration;
  if (manager->AddToSequence(*s, *child, at)) s->lastInsertTime = at;
  return *this;
}

Sequence Sequence::Join(TweenHandle tween) const {
  TweenManager* manager;
  TweenRecord* s = FindSequence(*this, manager);
  TweenRecord* child = s ? manager->Resolve(tween) : nullptr;
  // lastInsertTime stays put, so several joins in a row share one start.
  if (child) manager->AddToSequence(*s, *child, s->lastInsertTime);
  return *this;
}

Sequence Sequence::Insert(float atTime, TweenHandle tween) const {
  TweenManager* manager;
  TweenRecord* s = FindSequence(*this, manager);
  TweenRecord* child = s ? manager->Resolve(tween) : nullptr;
  if (!child) return *this;
  const double at = std::max(0.0f, atTime);
  if (manager->AddToSequence(*s, *child, at)) s->lastInsertTime = at;
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  TweenManager* manager;
  // No step is stored; the longer duration alone moves the next Append.
  if (TweenRecord* s = FindSequence(*this, manager)) s->duration += std::max(0.0f, seconds);
  return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
  TweenManager* manager;
  TweenRecord* s = FindSequence(*this, manager);
  if (!s || seconds <= 0.0f) return *this;
  // Shifting all steps equally keeps them sorted by time, which RenderPass relies on to stop
  // early.
  for (SequenceStep& step : s->steps) step.time += seconds;
  s->duration += seconds;
  s->lastInsertTime += seconds;
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
  TweenManager* manager;
  if (TweenRecord* s = FindSequence(*this, manager)) manager->AddCallback(*s, s->duration, std::move(callback));
  return *this;
}

Sequence Sequence::InsertCallback(float atTime, std::function<void()> callback) const {
  TweenManager* manager;
  // A time past the end lengthens the sequence: a callback at 5 on a 3 s time line makes it 5 s.
  if (TweenRecord* s = FindSequence(*this, manager))
    manager->AddCallback(*s, std::max(0.0f, atTime), std::move(callback));
  return *this;
}

}  // namespace engine
