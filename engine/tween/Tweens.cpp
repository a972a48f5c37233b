/*
 * Builds tweens as records taken from the current TweenManager and hands back handles to them.
 * Most creation runs through MakeTween, which stores the getter, setter, end value, duration and
 * mode; the punch, shake and rotation builders then complete the same record through RecordOf
 * before the caller sees the handle. The Transform helpers wrap a raw Transform pointer in small
 * lambdas and finish in Linked. With no current manager the creating calls assert, or return an
 * empty handle where asserts are compiled out, while the kill and query calls simply answer zero
 * or false.
 */
#include "engine/tween/Tweens.h"

#include <cassert>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// T picks which TweenAccess alternative the record holds, so it must match the type the getter
// returns and the setter takes. The end value travels as a Vector4 whatever T is; narrower types
// leave the spare components at zero.
template <class T>
TweenHandle MakeTween(std::function<T()> getter, std::function<void(T)> setter, const Vector4& end, float duration,
                      TweenRecord::Mode mode = TweenRecord::Mode::Lerp) {
  TweenManager* manager = TweenManager::Current();
  assert(manager && "tweens need a running Engine");
  // Still needed after the assert: with NDEBUG defined the assert vanishes, and the next line
  // would dereference null.
  if (!manager) return {};
  TweenRecord& r = manager->NewRecord(TweenRecord::Kind::Tweener);
  r.access.template emplace<TweenAccess<T>>(TweenAccess<T>{std::move(getter), std::move(setter)});
  r.endValue = end;
  // A negative or NaN duration fails the comparison and becomes zero, so -2 is stored as 0 and 0.5
  // stays 0.5.
  r.duration = duration > 0.0f ? duration : 0.0;
  r.mode = mode;
  return TweenManager::HandleOf(r);
}

// Dereferences the result of Resolve without a check, so the handle must be known to be active.
// The builders below test IsActive first, which also covers the empty handle MakeTween returns
// when there is no manager.
TweenRecord& RecordOf(TweenHandle handle) { return *TweenManager::Current()->Resolve(handle); }

// The target is the Transform's own address, which is what lets Tweens::Kill(&transform) find the
// tween. The link to the owner matters for lifetime: the accessors hold a bare pointer to the
// Transform, so the tween has to end with the object.
TweenHandle Linked(TweenHandle handle, Transform& transform) {
  return handle.SetTarget(&transform).SetLink(transform.Owner());
}

// Makes an ordinary Vector3 tween in Punch mode, then fills in the fields that shape the swing.
// The end value is passed as zero because the size of the motion is carried by strength.
TweenHandle MakePunch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                      float duration, int vibrato, float elasticity) {
  TweenHandle h =
      MakeTween<Vector3>(std::move(getter), std::move(setter), Vector4(0.0f), duration, TweenRecord::Mode::Punch);
  if (!h.IsActive()) return h;
  TweenRecord& r = RecordOf(h);
  // The switch is read here and the result stored, so changing it later leaves this tween as it
  // is. Only the strength is zeroed; the duration stays, which keeps the timing of a sequence
  // built around it.
  r.strength = Tweens::ShakesEnabled() ? punch : Vector3(0.0f);
  // At least one oscillation: 0 and -3 both become 1.
  r.vibrato = vibrato > 0 ? vibrato : 1;
  // Out-of-range elasticity is pulled to the nearest bound, so 1.5 acts as 1 and -0.2 as 0.
  r.elasticity = Clamp01(elasticity);
  r.ease = Ease::Linear;  // the punch shapes itself
  return h;
}

// Same pattern as MakePunch, in Shake mode. The randomness is stored as given, with no clamping to
// its 0 to 180 degree range here.
TweenHandle MakeShake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                      Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  TweenHandle h =
      MakeTween<Vector3>(std::move(getter), std::move(setter), Vector4(0.0f), duration, TweenRecord::Mode::Shake);
  if (!h.IsActive()) return h;
  TweenRecord& r = RecordOf(h);
  r.strength = Tweens::ShakesEnabled() ? strength : Vector3(0.0f);
  r.vibrato = vibrato > 0 ? vibrato : 1;
  r.randomness = randomness;
  r.fadeOut = fadeOut;
  // Replaces the default ease, so progress through the shake runs evenly in time.
  r.ease = Ease::Linear;
  return h;
}

// Tweens a Quaternion read and written in world or local space. The goal goes into endRotation and
// not into endValue, which stays zero, because Euler angles have to be turned into a rotation
// first.
TweenHandle MakeRotation(Transform& transform, Vector3 endEuler, float duration, bool world) {
  // The lambdas capture this pointer by value; capturing the reference parameter by reference
  // would tie them to this call's scope.
  Transform* t = &transform;
  std::function<Quaternion()> get;
  std::function<void(Quaternion)> set;
  if (world) {
    get = [t] { return t->Rotation(); };
    set = [t](Quaternion q) { t->SetRotation(q); };
  } else {
    get = [t] { return t->LocalRotation(); };
    set = [t](Quaternion q) { t->SetLocalRotation(q); };
  }
  TweenHandle h = MakeTween<Quaternion>(std::move(get), std::move(set), Vector4(0.0f), duration);
  // Leaves before RecordOf, which needs an active handle.
  if (!h.IsActive()) return h;
  RecordOf(h).endRotation = EulerDegrees(endEuler.x, endEuler.y, endEuler.z);
  return Linked(h, transform);
}

}  // namespace

// ---- values ----

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                       float duration) {
  return MakeTween<float>(std::move(getter), std::move(setter), Vector4(endValue, 0, 0, 0), duration);
}
TweenHandle Tweens::To(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration) {
  // The end value is carried as a float, which holds whole numbers exactly up to 16,777,216 in
  // size.
  return MakeTween<int>(std::move(getter), std::move(setter), Vector4(static_cast<float>(endValue), 0, 0, 0),
                        duration);
}
TweenHandle Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                       float duration) {
  return MakeTween<Vector2>(std::move(getter), std::move(setter), Vector4(endValue, 0, 0), duration);
}
TweenHandle Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                       float duration) {
  return MakeTween<Vector3>(std::move(getter), std::move(setter), Vector4(endValue, 0), duration);
}
TweenHandle Tweens::To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 endValue,
                       float duration) {
  return MakeTween<Vector4>(std::move(getter), std::move(setter), endValue, duration);
}
TweenHandle Tweens::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                          float duration, int vibrato, float elasticity) {
  return MakePunch(std::move(getter), std::move(setter), punch, duration, vibrato, elasticity);
}
TweenHandle Tweens::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                          Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  return MakeShake(std::move(getter), std::move(setter), duration, strength, vibrato, randomness, fadeOut);
}

// ---- transforms ----

TweenHandle Tweens::Move(Transform& transform, Vector3 endPosition, float duration) {
  Transform* t = &transform;
  // Both lambdas capture one pointer, small enough for the std::function storage described in the
  // header.
  return Linked(To([t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, endPosition, duration),
                transform);
}
TweenHandle Tweens::LocalMove(Transform& transform, Vector3 endLocalPosition, float duration) {
  Transform* t = &transform;
  return Linked(
      To([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, endLocalPosition, duration),
      transform);
}
TweenHandle Tweens::Scale(Transform& transform, Vector3 endScale, float duration) {
  Transform* t = &transform;
  return Linked(To([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, endScale, duration),
                transform);
}
TweenHandle Tweens::Scale(Transform& transform, float endScale, float duration) {
  // One number is spread over the three axes, so 2 means a goal of (2, 2, 2).
  return Scale(transform, Vector3(endScale), duration);
}
TweenHandle Tweens::Rotate(Transform& transform, Vector3 endEulerDegrees, float duration) {
  return MakeRotation(transform, endEulerDegrees, duration, true);
}
TweenHandle Tweens::LocalRotate(Transform& transform, Vector3 endEulerDegrees, float duration) {
  return MakeRotation(transform, endEulerDegrees, duration, false);
}
TweenHandle Tweens::PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  Transform* t = &transform;
  // The accessors use the local position, so the punch is along the parent's axes and follows the
  // parent if it moves meanwhile.
  return Linked(MakePunch([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, punch,
                          duration, vibrato, elasticity),
                transform);
}
TweenHandle Tweens::PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  Transform* t = &transform;
  return Linked(MakePunch([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, punch, duration,
                          vibrato, elasticity),
                transform);
}
TweenHandle Tweens::PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  Transform* t = &transform;
  // Works on Euler angles, not on a Quaternion as MakeRotation does, because the punch adds a
  // Vector3 offset to a Vector3 start value.
  return Linked(MakePunch([t] { return t->LocalEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); }, punch,
                          duration, vibrato, elasticity),
                transform);
}
TweenHandle Tweens::ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato,
                                  float randomness, bool fadeOut) {
  Transform* t = &transform;
  return Linked(MakeShake([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, duration,
                          strength, vibrato, randomness, fadeOut),
                transform);
}
TweenHandle Tweens::ShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                               bool fadeOut) {
  Transform* t = &transform;
  return Linked(MakeShake([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, duration, strength,
                          vibrato, randomness, fadeOut),
                transform);
}
TweenHandle Tweens::ShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato,
                                  float randomness, bool fadeOut) {
  Transform* t = &transform;
  return Linked(MakeShake([t] { return t->LocalEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); },
                          duration, strength, vibrato, randomness, fadeOut),
                transform);
}

// ---- sequences and calls ----

Sequence Tweens::NewSequence() {
  TweenManager* manager = TweenManager::Current();
  assert(manager && "tweens need a running Engine");
  if (!manager) return {};
  // The record is of Kind::Sequence and is wrapped as a Sequence, so the caller gets the type
  // meant for adding steps and not a plain TweenHandle.
  return TweenManager::SequenceOf(manager->NewRecord(TweenRecord::Kind::Sequence));
}

// A tweener used purely as a timer: it gets no getter or setter, only a duration and a completion
// callback. No target or link is set here, so a callback that uses an object needs the caller to
// tie the returned handle to it.
TweenHandle Tweens::DelayedCall(float seconds, std::function<void()> callback, bool realTime) {
  TweenManager* manager = TweenManager::Current();
  assert(manager && "tweens need a running Engine");
  if (!manager) return {};
  TweenRecord& r = manager->NewRecord(TweenRecord::Kind::Tweener);
  // Zero, negative and NaN delays are all stored as zero.
  r.duration = seconds > 0.0f ? seconds : 0.0;
  r.ease = Ease::Linear;
  r.realTime = realTime;
  r.onComplete = std::move(callback);
  return TweenManager::HandleOf(r);
}

// ---- by target ----

int Tweens::Kill(const void* target, bool complete) {
  TweenManager* manager = TweenManager::Current();
  // There is no assert here, unlike in the creating calls: killing when no engine runs is a valid
  // request that ends nothing and returns 0.
  return manager ? manager->KillByTarget(target, complete, false) : 0;
}
int Tweens::KillAll(bool complete) {
  TweenManager* manager = TweenManager::Current();
  // The last argument asks for all tweens, which is why the target can be null.
  return manager ? manager->KillByTarget(nullptr, complete, true) : 0;
}
bool Tweens::IsTweening(const void* target) {
  TweenManager* manager = TweenManager::Current();
  return manager && manager->IsTweening(target);
}
int Tweens::ActiveCount() {
  TweenManager* manager = TweenManager::Current();
  return manager ? manager->ActiveCount() : 0;
}

}  // namespace engine
