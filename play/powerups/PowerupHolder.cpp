#include "play/powerups/PowerupHolder.h"

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "foundation/BWLog.h"
#include "foundation/Poolable.h"
#include "play/powerups/DanceParty.h"
#include "play/powerups/DoubleDots.h"
#include "play/powerups/Invisibility.h"
#include "play/powerups/Magnet.h"
#include "play/powerups/PowerPellet.h"
#include "play/powerups/PowerupTuningAsset.h"
#include "play/powerups/SnowDay.h"
#include "play/powerups/Spring.h"
#include "play/powerups/StreetSweeper.h"
#include "world/WorldTemplates.h"

namespace {

// A decoration shown above a car (its look comes through the world's visual hook); none
// for a row without that look.
Poolable* Decoration(std::string_view look, int prewarm) {
  if (look.empty()) return nullptr;
  return WorldTemplates::Register(
      std::string(look), [prewarm](engine::SceneObject& o) { o.AddComponent<Poolable>().prewarmAmount = prewarm; });
}

template <class Kind>
Powerup& Add(engine::SceneObject& object) {
  return object.AddComponent<Kind>();
}

// Broad diagonal stripes of `stripe` on `ground`, two across a face.
std::shared_ptr<engine::Texture> Stripes(const engine::Color& ground, const engine::Color& stripe) {
  constexpr int Size = 32, Period = 16;
  auto texture = std::make_shared<engine::Texture>(Size, Size, "FrightenedStripes");
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) texture->SetPixel(x, y, ((x + y) % Period) < Period / 2 ? stripe : ground);
  return texture;
}

// The horn frightens the chasers: they flee, can be eaten, turn blue and blink white in
// the last seconds. Its behaviour is the blue-and-white swap of PowerPellet (the horn
// itself adds nothing to the flags).
Powerup& AddHorn(engine::SceneObject& object) {
  PowerPellet& beep = object.AddComponent<PowerPellet>();
  beep.blueMaterial = std::make_shared<engine::Material>("FrightenedBlue", engine::Color::FromBytes(60, 110, 255));
  beep.blueMaterial->SetEmission(0.35f);
  beep.whiteMaterial = std::make_shared<engine::Material>("FrightenedWhite", engine::Color::FromBytes(245, 245, 255));
  beep.whiteMaterial->SetEmission(0.6f);
  // The colour-blind look: a deep blue that red-green colour blindness keeps apart from
  // every car's paint, striped white (and the blink the other way round), so a frightened
  // car reads by its pattern too.
  const engine::Color deepBlue = engine::Color::FromBytes(0, 90, 181);
  const engine::Color paleWhite = engine::Color::FromBytes(250, 250, 255);
  beep.blueStripedMaterial = std::make_shared<engine::Material>("FrightenedBlueStriped");
  beep.blueStripedMaterial->SetMainTexture(Stripes(deepBlue, paleWhite));
  beep.blueStripedMaterial->SetEmission(0.35f);
  beep.whiteStripedMaterial = std::make_shared<engine::Material>("FrightenedWhiteStriped");
  beep.whiteStripedMaterial->SetMainTexture(Stripes(paleWhite, deepBlue));
  beep.whiteStripedMaterial->SetEmission(0.6f);
  return beep;
}

// The car turns see-through.
Powerup& AddInvisibility(engine::SceneObject& object) {
  Invisibility& invisible = object.AddComponent<Invisibility>();
  auto glass = std::make_shared<engine::Material>("PlayerAlpha", engine::Color{0.8f, 0.9f, 1.0f, 0.35f});
  glass->SetTransparent(true);
  invisible.playerAlpha = glass;
  return invisible;
}

// The behaviour of each power-up, by its row in kPowerupKinds. A row without one here
// is an error at start-up that names it.
struct KindBehaviour {
  PowerupKind kind;
  Powerup& (*add)(engine::SceneObject& object);
};
constexpr KindBehaviour kBehaviours[] = {
    {PowerupKind::BeepBeep, &AddHorn},           {PowerupKind::DanceParty, &Add<DanceParty>},
    {PowerupKind::DoubleDots, &Add<DoubleDots>}, {PowerupKind::Invisibility, &AddInvisibility},
    {PowerupKind::Magnet, &Add<Magnet>},         {PowerupKind::SnowDay, &Add<SnowDay>},
    {PowerupKind::Spring, &Add<Spring>},         {PowerupKind::StreetSweeper, &Add<StreetSweeper>},
};

const KindBehaviour* BehaviourOf(PowerupKind kind) {
  for (const KindBehaviour& behaviour : kBehaviours)
    if (behaviour.kind == kind) return &behaviour;
  return nullptr;
}

}  // namespace

int PowerupHolder::Build(engine::SceneObject& holder, const std::string& tuningPath) {
  // The counters exist from the start, so counting during a run never allocates.
  Powerup::PrepareCounters();
  PowerupTuningAsset tuning;
  std::string error;
  if (!PowerupTuningAsset::LoadFile(tuningPath, tuning, error))
    Brindlewick::BWLog::LogError("Power-up tuning not loaded, the power-ups run on defaults: " + error);
  int missing = 0;
  for (const PowerupKindRow& row : kPowerupKinds) {
    const KindBehaviour* behaviour = BehaviourOf(row.kind);
    if (!behaviour) {
      Brindlewick::BWLog::LogError("Power-up " + std::string(row.name) +
                                   " has no behaviour: add its class to the list in play/powerups/PowerupHolder.cpp");
      ++missing;
      continue;
    }
    // The object keeps the power-up's name, which is also its boost's name.
    Powerup& powerup = behaviour->add(engine::SceneObject::Create(std::string(row.name), &holder));
    powerup.SetKind(row.kind);
    const PowerupTuning& settings = tuning.Of(row.kind);
    powerup.ApplyTuning(settings);
    powerup.playerAttachment = Decoration(row.playerLook, settings.playerAttachmentPrewarm);
    powerup.enemyAttachment = Decoration(row.enemyLook, settings.enemyAttachmentPrewarm);
    if (auto* sweeper = dynamic_cast<StreetSweeper*>(&powerup))
      sweeper->secondaryEnemyAttachment = Decoration(row.secondaryEnemyLook, settings.secondaryEnemyAttachmentPrewarm);
  }
  return missing;
}
