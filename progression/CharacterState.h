#pragma once
// CharacterState: how one car of the main menu's list looks: full colour or grey when
// locked, a drop shadow, larger scale and the bright outline while selected. It holds
// the look as state the list's widgets draw from.
#include "engine/core/Component.h"
#include "engine/render/Color.h"

class CharacterState : public engine::Component {
 public:
  enum class CharacterStatus { locked = 0, unlocked = 1 };

  CharacterStatus Status() const { return status; }
  /// Stores the status and applies it (CheckState).
  void SetStatus(CharacterStatus value);
  /// Applies the status: the outline goes to the locked colour, and the front picture
  /// is grey while locked and in full colour while unlocked.
  void CheckState();
  /// Shadow on, selected scale and unlocked outline colour when `selected`; shadow off,
  /// unselected scale and locked outline colour otherwise.
  void Selected(bool selected = true);

  // ---- scene settings ----
  float unselectedScale = 0.9f;
  float selectedScale = 1.0f;
  engine::Color unlockedOutlineColor{1.0f, 0.84f, 0.25f};
  engine::Color lockedOutlineColor{0.35f, 0.35f, 0.4f};

  // ---- what the widgets show ----
  bool ShadowEnabled() const { return shadowEnabled; }
  const engine::Color& OutlineColor() const { return outlineColor; }
  /// Is the front picture drawn with the grey-scale material.
  bool FrontGrey() const { return frontGrey; }

  void Awake() override;

 private:
  CharacterStatus status = CharacterStatus::locked;
  bool shadowEnabled = false;
  engine::Color outlineColor{0.35f, 0.35f, 0.4f};
  bool frontGrey = true;
};
