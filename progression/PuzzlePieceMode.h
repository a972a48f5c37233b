#pragma once
// PuzzlePieceMode: one slot of a puzzle board. Its first child is the locked look and
// its second the unlocked look; every frame it shows the one that matches `locked`, and
// its drop shadow (a descendant named "DropShadow") only while the piece is out of its
// slot (flying in on the gacha screen).
#include <string>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

class PuzzlePieceMode : public engine::Component {
 public:
  static constexpr const char* DropShadowName = "DropShadow";

  bool locked = true;
  bool notInSlot = false;  ///< scene setting: the piece is shown away from its board slot

  /// Puts the piece's picture on both looks.
  void SetSprite(const std::string& sprite) { this->sprite = sprite; }
  const std::string& Sprite() const { return sprite; }
  engine::SceneObject* LockedState() const { return lockedState; }
  engine::SceneObject* UnlockedState() const { return unlockedState; }

  static constexpr std::size_t SpriteRoom = 64;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::SceneObject* lockedState = nullptr;
  engine::SceneObject* unlockedState = nullptr;
  engine::SceneObject* dropShadow = nullptr;
  std::string sprite;
};
