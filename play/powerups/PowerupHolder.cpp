#include "play/powerups/PowerupHolder.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "foundation/Poolable.h"
#include "play/powerups/PowerPellet.h"
#include "play/powerups/DanceParty.h"
#include "play/powerups/DoubleDots.h"
#include "play/powerups/Invisibility.h"
#include "play/powerups/Magnet.h"
#include "play/powerups/SnowDay.h"
#include "play/powerups/Spring.h"
#include "play/powerups/StreetSweeper.h"
#include "world/WorldTemplates.h"

namespace {

// A decoration shown above a car (its look comes through the world's visual hook).
Poolable* Decoration(const std::string& name, int prewarm) {
  return WorldTemplates::Register(name, [prewarm](engine::SceneObject& o) {
    o.AddComponent<Poolable>().prewarmAmount = prewarm;
  });
}

template <class Kind>
Kind& Make(engine::SceneObject& holder, const char* name) {
  return engine::SceneObject::Create(name, &holder).AddComponent<Kind>();
}

}  // namespace

void PowerupHolder::Build(engine::SceneObject& holder) {
  // The counters exist from the start, so counting during a run never allocates.
  for (std::string_view name : {"BeepBeep", "DanceParty", "DoubleDots", "Invisibility", "Magnet", "SnowDay", "Spring",
                                "StreetSweeper"})
    engine::Report::Add("powerups.started." + std::string(name), 0);

  // The horn frightens the chasers: they flee, can be eaten, turn blue and blink white
  // in the last seconds. The object keeps the boost's name; its behaviour is the
  // blue-and-white swap of PowerPellet (BeepBeep itself adds nothing to the flags).
  PowerPellet& beep = Make<PowerPellet>(holder, "BeepBeep");
  beep.SetReportPath("powerups.started.BeepBeep");
  beep.blueMaterial = std::make_shared<engine::Material>("FrightenedBlue", engine::Color::FromBytes(60, 110, 255));
  beep.blueMaterial->SetEmission(0.35f);
  beep.whiteMaterial = std::make_shared<engine::Material>("FrightenedWhite", engine::Color::FromBytes(245, 245, 255));
  beep.whiteMaterial->SetEmission(0.6f);
  beep.scareEnemies = true;
  beep.invincible = true;
  beep.playerAttachment = Decoration("Attachment.Horn", 1);
  beep.yOffset = 1.5f;

  DanceParty& dance = Make<DanceParty>(holder, "DanceParty");
  dance.stopEnemies = true;
  dance.undetectable = true;
  dance.invulnerable = true;
  dance.enemyAttachment = Decoration("Attachment.MusicNotes", 48);
  dance.yOffset = 1.5f;

  DoubleDots& dots = Make<DoubleDots>(holder, "DoubleDots");
  dots.playerAttachment = Decoration("Attachment.DoubleDots", 1);
  dots.yOffset = 1.5f;

  Invisibility& invisible = Make<Invisibility>(holder, "Invisibility");
  invisible.invulnerable = true;
  invisible.undetectable = true;
  auto glass = std::make_shared<engine::Material>("PlayerAlpha", engine::Color{0.8f, 0.9f, 1.0f, 0.35f});
  glass->SetTransparent(true);
  invisible.playerAlpha = glass;

  Magnet& magnet = Make<Magnet>(holder, "Magnet");
  magnet.radius = 2.5f;
  magnet.playerAttachment = Decoration("Attachment.Magnet", 1);
  magnet.yOffset = 1.5f;

  SnowDay& snow = Make<SnowDay>(holder, "SnowDay");
  snow.stopEnemies = true;
  snow.undetectable = true;
  snow.enemyAttachment = Decoration("Attachment.SnowCloud", 48);
  snow.yOff = 2.0f;

  Spring& spring = Make<Spring>(holder, "Spring");
  spring.extendedSize = 2.0f;
  spring.playerAttachment = Decoration("Attachment.Spring", 1);
  spring.yOffset = 0.0f;

  StreetSweeper& sweeper = Make<StreetSweeper>(holder, "StreetSweeper");
  sweeper.minEnemies = 2;
  sweeper.maxEnemies = 5;
  sweeper.enemyAttachment = Decoration("Attachment.SweepTarget", 16);
  sweeper.secondaryEnemyAttachment = Decoration("Attachment.SweepDust", 8);
  sweeper.yOffset = 1.5f;
}
