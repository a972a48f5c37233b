#pragma once
// PowerupTimer: the in-game display's bar of the running power-up. It shows while the
// power-up's timer counts, names the selected character's active boost, and its fill is
// the share of the power-up's time that is left. It hears every power-up through
// Powerup::OnTimerActivate while it exists.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Boost;
class Powerup;

class PowerupTimer : public engine::Component {
 public:
  /// A power-up started or stopped: the bar shows while its timer counts and takes it.
  void PowerupTimerActivate(Powerup& powerup);

  /// Only while `powerup`'s timer counts: it becomes the active power-up, with the selected
  /// character's active boost and that boost's name.
  void PowerupTimerActivated(Powerup& powerup);

  /// Whether the bar shows.
  bool IsShown() const { return shown; }
  void SetShown(bool value) { shown = value; }
  /// Time left of the active power-up as a share of its full time (0 when none).
  float FillAmount() const { return fillAmount; }
  /// The boost name the bar shows.
  const std::string& PowerupName() const { return powerupName; }
  const Boost* ActiveBoost() const { return activeBoost; }
  Powerup* ActivePowerup() const { return activePowerup.Get(); }

  /// Starts listening to the power-ups.
  void Awake() override;
  void OnDestroy() override;
  /// Updates the fill.
  void Update() override;

 private:
  std::string powerupName;
  float fillAmount = 0.0f;
  bool shown = false;
  const Boost* activeBoost = nullptr;
  engine::Handle<Powerup> activePowerup;
};
