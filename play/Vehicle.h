#pragma once
// Vehicle: the base of every car that drives on the run grid (the player's car, the
// enemy cars, the garage display car). It owns the one movement rule they share:
//
//  * a car drives at a constant speed from cell centre to cell centre along the road;
//  * it may reverse at any moment, but turns left or right only on a centre whose road
//    continues that way;
//  * it holds one queued direction and takes it as soon as the road allows;
//  * it wraps around the left and right edges of the 27-column grid, and after a wrap
//    it stands for 0.5 s and flashes for 1.5 s (on its flashing layer, so it passes
//    through the other side's cars).
//
// A fast car may pass several centres in one frame; OnCentered runs at each of them
// before that step's position is written (handlers see the new point and cell while the
// transform still holds the previous position), and the step is then applied with the
// direction as it stands after OnCentered.
//
// It also owns the car's model (the rig, a pooled child), an optional attachment above
// it, the turn animations ("TurnLeft", "Turn180", "TurnRight"), "IsDriving", the
// "_FlashAmount" flash of the body material, and the physics layer and tag.
//
// Cell (x, z) has its centre at local position (x, 0, z) under the session's root.
#include <string_view>

#include "engine/core/Handle.h"
#include "foundation/Timer.h"
#include "world/Point.h"
#include "world/RiggedCar.h"

class Game;
class GridCell;
class MaterialSwapper;
namespace engine {
class Animator;
class Material;
}  // namespace engine

class Vehicle : public RiggedCar {
 public:
  /// Base speed in cells per second (template data; 10 unless a template says otherwise).
  float speed = 10.0f;

  // ---- pooling (Poolable) ----
  /// Tag and layer set, point taken from the spawn position, centred, game events subscribed.
  void OnSpawn() override;
  /// Rig despawned, directions and timers cleared, game events unsubscribed.
  void OnDespawn() override;

  // ---- overridable properties ----
  /// Cells per second this frame: 0 while the post-wrap stop runs, else `speed`.
  virtual float Speed() const;
  /// The physics layer in the normal state.
  virtual int DefaultLayer() const = 0;
  /// The physics layer while flashing.
  virtual int FlashingLayer() const = 0;
  /// The tag in the normal state.
  virtual std::string_view DefaultTag() const = 0;
  /// FlashingLayer while the flash timer counts, else DefaultLayer.
  virtual int CurrentLayer() const;
  /// DefaultTag.
  virtual std::string_view CurrentTag() const;
  /// Whether the flash timer counts.
  virtual bool IsFlashing() const;

  // ---- engine hooks ----
  /// Creation: fetches the session and sets up the flash timer.
  void Awake() override;
  /// Leaves the session's events (a deriving class that overrides it must call it).
  void OnDestroy() override;
  /// Runs after SetRig: copies the template's scale and finds animator, swapper and material.
  virtual void OnSetRig();
  /// Move, advance the flash and stop timers, "IsDriving", flash amount.
  void Update() override;

  // ---- movement hooks (empty in the base) ----
  /// The car takes a new direction (before `direction` changes).
  virtual void OnTurn() {}
  /// The car reached the centre of `point` (may set queuedDirection or clear direction).
  virtual void OnCentered() {}
  /// The queued direction was accepted.
  virtual void OnCanMove() {}
  /// The road ended ahead and the car stopped.
  virtual void OnHitWall() {}
  /// The session's game-start event (subscribed while spawned).
  virtual void OnGameStart() {}
  /// The session's reset event (subscribed while spawned).
  virtual void OnGameReset() {}

  // ---- queries and operations ----
  /// The cell whose centre the car reached last (x in 0..26).
  ::Point GetPoint() const { return point; }
  /// The index (0..3) of the direction the car faces.
  int DirectionIndex() const { return rotation; }
  /// Faces direction `value & 3` (stored in rotation; turns the car about the vertical axis).
  void SetDirectionIndex(int value);
  /// The current direction of travel (zero when standing).
  ::Point Direction() const { return direction; }
  /// The direction the car takes next (zero when none).
  ::Point QueuedDirection() const { return queuedDirection; }
  /// Whether the car stands exactly on the centre of GetPoint().
  bool IsCentered() const { return isCentered; }
  /// The grid cell at GetPoint() (null before the first spawn).
  GridCell* Cell() const { return cell; }
  /// GetPoint() once the car has a cell.
  std::optional<::Point> GridPoint() const override { return cell ? std::optional<::Point>(point) : std::nullopt; }
  /// Seconds left of the post-wrap stop.
  float StopTimer() const { return stopTimer; }
  /// The flash countdown after an edge wrap.
  const Timer& FlashTimer() const { return flashTimer; }
  /// The current model, or null.
  Poolable* Rig() const { return rig; }
  /// The current attachment, or null.
  Poolable* Attachment() const { return attachment; }
  /// The animator under the rig, or null.
  engine::Animator* GetAnimator() const { return animator; }
  /// The material swapper under the rig, or null.
  MaterialSwapper* Swapper() const { return swapper; }
  /// The body material that flashes, or null.
  engine::Material* BodyMaterial() const { return material; }

  /// Sets the object's physics layer to CurrentLayer.
  void UpdateLayer();
  /// Sets the object's tag to CurrentTag.
  void UpdateTag();
  /// Keeps the rig when it came from `rigTemplate`, else replaces it with a new copy; then OnSetRig.
  void SetRig(Poolable* rigTemplate) override;
  /// Replaces the attachment with a copy of `attachmentTemplate` (null: none) at height `yOffset`.
  void SetAttachment(Poolable* attachmentTemplate, float yOffset);
  /// Whether the car may take `targetDirection` now (see the rules at the top).
  bool CanMove(::Point targetDirection) const;
  /// The centre a car at `position` driving along `direction` (not zero) reaches next;
  /// from a centre, the one after it.
  static engine::Vector3 NextCentre(const engine::Vector3& position, ::Point direction);
  /// Starts the 1.5 s flash and the 0.5 s stop.
  void StartFlashing();
  /// Fires "TurnRight", "Turn180" or "TurnLeft" for a turn from index `from` to `to`.
  void PlayTurnAnimation(int from, int to);
  /// Sets "_FlashAmount" of the body material to the oscillation when flashing, else 0.
  void SetVehicleFlash(bool flashing);

 protected:
  /// Spends this frame's movement budget (several centres may be passed).
  void Move();
  /// The flash timer's counting-changed notification.
  void OnFlashCountingChanged();
  void SubscribeGameEvents();
  void UnsubscribeGameEvents();
  void GameStartListener();
  void GameResetListener();

  engine::Handle<Game> game;
  Poolable* rig = nullptr;
  Poolable* attachment = nullptr;
  engine::Animator* animator = nullptr;
  MaterialSwapper* swapper = nullptr;
  ::Point direction;
  ::Point queuedDirection;
  ::Point point;
  bool isCentered = true;
  GridCell* cell = nullptr;
  Timer flashTimer;
  float stopTimer = 0.0f;
  engine::Material* material = nullptr;
  int rotation = 0;

 private:
  bool subscribed = false;
  bool spawned = false;
};
