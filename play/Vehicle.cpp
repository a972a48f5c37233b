#include "play/Vehicle.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "play/visuals/MaterialSwapper.h"
#include "world/Game.h"
#include "world/Grid.h"
#include "foundation/ObjectPool.h"

namespace {
constexpr float FlashTime = 1.5f;
constexpr float FlashPeriod = 0.2f;
constexpr float WrapStopTime = 0.5f;
}  // namespace

// ---------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------

float Vehicle::Speed() const { return stopTimer > 0.0f ? 0.0f : speed; }

int Vehicle::CurrentLayer() const { return flashTimer.Counting() ? FlashingLayer() : DefaultLayer(); }

std::string_view Vehicle::CurrentTag() const { return DefaultTag(); }

bool Vehicle::IsFlashing() const { return flashTimer.Counting(); }

void Vehicle::SetDirectionIndex(int value) {
  rotation = value & 3;
  GetTransform().SetLocalRotation(::Point::Direction(value).Rotation());
}

void Vehicle::UpdateLayer() { GetSceneObject().SetLayer(CurrentLayer()); }

void Vehicle::UpdateTag() {
  const std::string_view tag = CurrentTag();
  if (!GetSceneObject().CompareTag(tag)) GetSceneObject().SetTag(std::string(tag));
}

// ---------------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------------

void Vehicle::Awake() {
  game = engine::Handle<Game>(Game::Instance());
  flashTimer.Set(FlashTime, FlashPeriod);
  flashTimer.AddCountingListener(Callback<>(this, &Vehicle::OnFlashCountingChanged));
}

void Vehicle::OnFlashCountingChanged() { UpdateLayer(); }

void Vehicle::OnSpawn() {
  // A car made before the session registered (scene assembly order) finds it now.
  if (!game) game = engine::Handle<Game>(Game::Instance());
  UpdateTag();
  UpdateLayer();
  const ::Point rounded(GetTransform().LocalPosition());
  point = ::Point(Grid::WrapColumn(rounded.x), rounded.z);
  isCentered = true;
  cell = game ? &game->GetGrid()[point] : nullptr;
  spawned = true;
  SubscribeGameEvents();
}

void Vehicle::OnDespawn() {
  if (rig) ObjectPool::Despawn(rig);
  rig = nullptr;
  // The rig's parts went with it; OnSetRig finds them again on the next rig.
  animator = nullptr;
  swapper = nullptr;
  material = nullptr;
  direction = ::Point::zero;
  queuedDirection = ::Point::zero;
  flashTimer.ResetCount();
  stopTimer = 0.0f;
  spawned = false;
}

void Vehicle::OnDestroy() { UnsubscribeGameEvents(); }

// A car hears the session's start and reset only while it is spawned. It subscribes on
// its first spawn and stays subscribed until it is destroyed: pooled cars come and go
// with every row, and changing an event's listeners copies its list.
void Vehicle::SubscribeGameEvents() {
  if (subscribed || !game) return;
  game->OnGameStart.AddListener(this, &Vehicle::GameStartListener);
  game->OnGameReset.AddListener(this, &Vehicle::GameResetListener);
  subscribed = true;
}

void Vehicle::UnsubscribeGameEvents() {
  if (!subscribed) return;
  subscribed = false;
  if (Game* session = game.Get()) {
    session->OnGameStart.RemoveListener(this, &Vehicle::GameStartListener);
    session->OnGameReset.RemoveListener(this, &Vehicle::GameResetListener);
  }
}

void Vehicle::GameStartListener() {
  if (spawned) OnGameStart();
}

void Vehicle::GameResetListener() {
  if (spawned) OnGameReset();
}

// ---------------------------------------------------------------------------------
// Rig and attachment
// ---------------------------------------------------------------------------------

void Vehicle::SetRig(Poolable* rigTemplate) {
  if (!rig || rig->Template() != rigTemplate) {
    if (rig) ObjectPool::Despawn(rig);
    rig = ObjectPool::Spawn(rigTemplate, engine::Vector3(0.0f), engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                            &GetSceneObject());
  }
  if (rig) OnSetRig();
}

void Vehicle::OnSetRig() {
  if (Poolable* source = rig->Template()) rig->GetTransform().SetLocalScale(source->GetTransform().LocalScale());
  engine::SceneObject& model = rig->GetSceneObject();
  animator = model.GetComponentInChildren<engine::Animator>();
  swapper = model.GetComponentInChildren<MaterialSwapper>();
  auto* body = model.GetComponentInChildren<engine::SkinnedMeshRenderer>();
  // A pooled model may come back still tinted by a power-up: show its own materials
  // first, take the body's instance copy for the flash, and let the swapper record that
  // copy as the body's own material so swapping back keeps the flash visible.
  if (swapper) swapper->ResetAll();
  material = body ? body->GetMaterial() : nullptr;
  if (swapper) swapper->Reset();
}

void Vehicle::SetAttachment(Poolable* attachmentTemplate, float yOffset) {
  if (attachment) ObjectPool::Despawn(attachment);
  attachment = ObjectPool::Spawn(attachmentTemplate, engine::Vector3(0.0f, yOffset, 0.0f),
                                 engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), &GetSceneObject());
}

// ---------------------------------------------------------------------------------
// Per frame
// ---------------------------------------------------------------------------------

void Vehicle::Update() {
  Move();
  flashTimer.Update();
  if (stopTimer > 0.0f) stopTimer -= engine::Time::DeltaTime();
  if (animator) animator->SetBool("IsDriving", game && game->IsPlaying() && direction != ::Point::zero);
  SetVehicleFlash(IsFlashing());
}

engine::Vector3 Vehicle::NextCentre(const engine::Vector3& position, ::Point direction) {
  // floor(x) + 1, not floor(x + 1): a car a hair short of a centre (x = 18.9999995)
  // would have x + 1 round up to 20 and skip the centre at 19.
  engine::Vector3 next = position;
  switch (direction.DirectionIndex()) {
    case 0: next.z = std::floor(position.z) + 1.0f; break;
    case 1: next.x = std::floor(position.x) + 1.0f; break;
    case 2: next.z = std::ceil(position.z) - 1.0f; break;
    default: next.x = std::ceil(position.x) - 1.0f; break;
  }
  return next;
}

bool Vehicle::CanMove(::Point target) const {
  if (target == ::Point::zero) return false;
  if (isCentered) return cell && (cell->mask & target.DirectionMask()) != 0;
  return direction != ::Point::zero && (target.DirectionIndex() & 1) == (direction.DirectionIndex() & 1);
}

void Vehicle::Move() {
  float budget = Speed() * engine::Time::DeltaTime();
  engine::Transform& transform = GetTransform();
  while (budget > 0.0f) {
    if (CanMove(queuedDirection)) {
      if (queuedDirection != direction) {
        PlayTurnAnimation(rotation, queuedDirection.DirectionIndex());
        OnTurn();
        direction = queuedDirection;
      }
      queuedDirection = ::Point::zero;
      OnCanMove();
    }
    // Before the run starts a car may turn in place, but it does not drive.
    if (!game || !game->IsPlaying()) return;
    if (!CanMove(direction)) {
      if (direction == ::Point::zero) return;
      direction = ::Point::zero;
      OnHitWall();
      return;
    }
    SetDirectionIndex(direction.DirectionIndex());

    engine::Vector3 position = transform.LocalPosition();
    const engine::Vector3 next = NextCentre(position, direction);
    const float nextX = next.x;
    const float nextZ = next.z;
    const float distance = std::fabs((nextX - position.x) + (nextZ - position.z));
    const ::Point heading = direction;
    float step = budget;
    bool arrived = distance <= budget;
    if (!arrived) {
      // A step that falls short of the centre by less than the floats can tell apart
      // lands on it (or past it): that is an arrival too. Counted as short, the car would
      // take the centre beyond for its next one, miss its turn and leave the road.
      const engine::Vector3 after = position + direction * budget;
      arrived =
          (after.x - nextX) * static_cast<float>(direction.x) + (after.z - nextZ) * static_cast<float>(direction.z) >=
          0.0f;
    }
    if (arrived) {
      step = distance;
      isCentered = true;
      const ::Point centre(nextX, nextZ);
      point = ::Point(Grid::WrapColumn(centre.x), centre.z);
      cell = &game->GetGrid()[point];
      OnCentered();
    } else {
      isCentered = false;
    }

    if (arrived && direction == heading) {
      // Land exactly on the centre: a sum of float steps that falls a hair short would
      // otherwise count the same centre again on the next pass.
      position.x = nextX;
      position.z = nextZ;
    } else {
      position += direction * step;
    }
    if (position.x + 0.5f < 0.0f) {
      position.x += static_cast<float>(Grid::Columns);
      StartFlashing();
    } else if (position.x + 0.5f > static_cast<float>(Grid::Columns)) {
      position.x -= static_cast<float>(Grid::Columns);
      StartFlashing();
    }
    transform.SetLocalPosition(position);
    budget -= step;
  }
}

// ---------------------------------------------------------------------------------
// Effects
// ---------------------------------------------------------------------------------

void Vehicle::StartFlashing() {
  flashTimer.StartCounting();
  stopTimer = WrapStopTime;
}

void Vehicle::PlayTurnAnimation(int from, int to) {
  if (!animator) return;
  switch ((to - from) & 3) {
    case 1: animator->SetTrigger("TurnRight"); break;
    case 2: animator->SetTrigger("Turn180"); break;
    case 3: animator->SetTrigger("TurnLeft"); break;
    default: break;
  }
}

void Vehicle::SetVehicleFlash(bool flashing) {
  if (!material) return;
  const float t = static_cast<float>(engine::Time::TimeSinceStart());
  material->SetFloat("_FlashAmount", flashing ? std::sin(10.0f * t) * 0.25f : 0.0f);
}
