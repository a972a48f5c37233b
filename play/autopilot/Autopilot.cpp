#include "play/autopilot/Autopilot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Report.h"
#include "engine/core/Time.h"
#include "play/Player.h"
#include "play/enemies/Enemy.h"
#include "world/Game.h"
#include "world/GridCell.h"
#include "world/scenery/Clouds.h"

namespace {

// The bot as an engine service, so it is destroyed with the engine.
struct AutopilotService : engine::Service {
  Autopilot bot;
};

engine::KeyCode KeyFor(::Point direction) {
  if (direction == ::Point::up) return engine::KeyCode::UpArrow;
  if (direction == ::Point::right) return engine::KeyCode::RightArrow;
  if (direction == ::Point::down) return engine::KeyCode::DownArrow;
  return engine::KeyCode::LeftArrow;
}

}  // namespace

Autopilot& Autopilot::Install(engine::Engine& engine) {
  Autopilot& bot = engine.GetService<AutopilotService>().bot;
  // ZP_AUTOPILOT_TRACE=N prints the bot's view every N frames on standard error.
  if (const char* every = std::getenv("ZP_AUTOPILOT_TRACE")) {
    bot.trace = true;
    bot.traceEvery = std::max(1, std::atoi(every));
  }
  engine::Report::Add("autopilot.menuPlays", 0);
  engine::Report::Add("autopilot.restarts", 0);
  // After the window's events (-100) and an input script (-50).
  engine.AddSystem(engine::FramePhase::Input, -10, [&bot] { bot.Frame(); });
  return bot;
}

void Autopilot::Watch(Game& game) {
  if (watched.Get() == &game) return;
  watched = engine::Handle<Game>(&game);
  game.OnPlayerDie.AddListener(this, &Autopilot::OnPlayerDie);
  game.OnGameEnd.AddListener(this, &Autopilot::OnGameEnd);
}

void Autopilot::ReleaseKeys() {
  if (!keyHeld) return;
  engine::Input::SetKey(static_cast<engine::KeyCode>(heldKey), false);
  keyHeld = false;
}

void Autopilot::Press(::Point direction) { PressKey(KeyFor(direction)); }

void Autopilot::PressKey(engine::KeyCode key) {
  // A key already held must come up before it can go down again.
  ReleaseKeys();
  engine::Input::SetKey(key, true);
  keyHeld = true;
  heldKey = static_cast<int>(key);
}

void Autopilot::Frame() {
  ReleaseKeys();
  Game* game = Game::Instance();
  Player* player = Player::Instance();
  if (!game || !player) {
    // The splash: Return accepts the terms and allows notifications, as a player would.
    if (++confirmFrames >= ConfirmEvery) {
      confirmFrames = 0;
      engine::Input::SetKey(engine::KeyCode::Return, true);
      keyHeld = true;
      heldKey = static_cast<int>(engine::KeyCode::Return);
    }
    return;
  }
  Watch(*game);

  if ((game->IsStarted() || game->IsPlaying()) && engine::Time::TimeScale() == 0.0f) {
    // The pause screen is up (the window lost focus): End run, with the back key.
    if (++waitFrames >= MenuWait) {
      waitFrames = 0;
      PressKey(engine::KeyCode::Escape);
    }
    return;
  }
  if (game->IsStarted() || game->IsPlaying()) {
    startRequestedFrames = -1;
    crashed = false;
    ended = false;
    if (game->IsInputEnabled()) Steer(*game, *player);
    return;
  }
  // A Play press is on its way (the restart takes a frame or two to start the run).
  if (startRequestedFrames >= 0 && ++startRequestedFrames < 120) return;
  // Between the crash and the post-game screen: wait.
  if (crashed && !ended) return;
  if (ended && menus.PostGameShowing()) {
    const AutopilotMenus::Step step = menus.PostGameFrame();
    if (step == AutopilotMenus::Step::Waiting) return;
    ended = false;
    crashed = false;
    waitFrames = 0;
    // Play starts the next run behind the doors; the garage leads to the menu.
    if (step == AutopilotMenus::Step::PressedPlay) {
      engine::Report::Add("autopilot.restarts");
      startRequestedFrames = 0;
    }
    return;
  }
  // The gacha screen the garage button led to: a draw, both pieces; its doors bring
  // the menu back, where Play is pressed as after a launch.
  if (menus.GachaShowing()) {
    menus.GachaFrame();
    waitFrames = 0;
    return;
  }
  if (++waitFrames < (ended ? PostGameWait : MenuWait)) return;
  waitFrames = 0;
  startRequestedFrames = 0;
  if (ended) {
    ended = false;
    crashed = false;
    engine::Report::Add("autopilot.restarts");
  }
  // Play on the main menu, pressed with the confirm key as a player would.
  engine::Report::Add("autopilot.menuPlays");
  PressKey(engine::KeyCode::Return);
}

void Autopilot::Steer(Game& game, Player& player) {
  AutopilotPlanner::Situation situation;
  const ::Point heading = player.Direction();
  const engine::Vector3 position = player.GetTransform().LocalPosition();
  if (player.IsCentered() || heading == ::Point::zero) {
    situation.cell = player.GetPoint();
    situation.heading = heading;
  } else {
    // The next centre ahead, found from the position the way the car finds it (after a
    // turn round between centres it is the car's own point again), and the one behind.
    const ::Point ahead(Vehicle::NextCentre(position, heading));
    situation.cell = ::Point(Grid::WrapColumn(ahead.x), ahead.z);
    situation.behind = ::Point(Grid::WrapColumn(ahead.x - heading.x), ahead.z - heading.z);
    situation.heading = heading;
    situation.betweenCentres = true;
  }
  if (player.IsCentered() || player.GetPoint() != lastPoint) turnedRound = false;
  lastPoint = player.GetPoint();
  situation.turnedRound = turnedRound;
  if (Clouds* clouds = game.GetClouds()) situation.cloudRow = clouds->Row();
  situation.powered = player.PowerupTimer().Counting();

  planner.ClearThreats();
  const float playerSpeed = std::max(1.0f, player.speed);
  for (Poolable* poolable : game.Enemies()) {
    auto* enemy = dynamic_cast<Enemy*>(poolable);
    // Dead and flashing cars pass through the player's car.
    if (!enemy || enemy->IsDead() || enemy->IsFlashing()) continue;
    AutopilotPlanner::Threat threat;
    threat.cell = enemy->GetPoint();
    threat.heading = enemy->Direction();
    threat.speedRatio = enemy->Speed() / playerSpeed;
    threat.edible = player.IsInvincible() && enemy->IsScared();
    // Cars count while a power-up makes the car invulnerable (that ends, often in the
    // middle of a plan), but not when it is invulnerable for good (a tester's switch).
    if (player.IsInvulnerable() && !player.PowerupTimer().Counting() && !threat.edible) continue;
    planner.AddThreat(threat);
  }

  // The goal: a row well ahead that the streets are already laid out to.
  const int row = player.GetPoint().z;
  const int goalRow = std::min(row + GoalRowsAhead, game.ZLength() - 2);
  planner.BuildDistanceField(game.GetGrid(), row - AutopilotPlanner::FieldRowsBehind, goalRow);
  const ::Point choice = planner.Choose(game.GetGrid(), situation);
  if (trace && ++traceFrame % traceEvery == 0)
    std::fprintf(
        stderr,
        "autopilot active %d dt %.3f f%d mask %u road %d row %d speed %.1f stop %.2f at (%d,%d) pos (%.2f,%.2f) "
        "heading (%d,%d) queued (%d,%d) choice (%d,%d) score %.1f threats %d clouds %.1f playing %d\n",
        player.IsActiveAndEnabled() ? 1 : 0, engine::Time::DeltaTime(), traceFrame,
        player.Cell() ? player.Cell()->mask : 0u, player.Cell() ? player.Cell()->isRoad : -1,
        player.Cell() ? player.Cell()->point.z : -1, player.Speed(), player.StopTimer(), player.GetPoint().x,
        player.GetPoint().z, position.x, position.z, heading.x, heading.z, player.QueuedDirection().x,
        player.QueuedDirection().z, choice.x, choice.z, planner.BestScore(), planner.ThreatCount(), situation.cloudRow,
        game.IsPlaying() ? 1 : 0);
  if (trace && traceFrame % traceEvery == 0) {
    for (Poolable* poolable : game.Enemies()) {
      auto* enemy = dynamic_cast<Enemy*>(poolable);
      if (!enemy || ::Point::Distance(enemy->GetPoint(), player.GetPoint()) > 4) continue;
      const engine::Vector3 p = enemy->GetTransform().LocalPosition();
      std::fprintf(
          stderr,
          "   enemy %d at (%d,%d) pos (%.2f,%.2f) heading (%d,%d) speed %.1f dead %d flashing %d scared %d layer %d\n",
          static_cast<int>(enemy->Kind()), enemy->GetPoint().x, enemy->GetPoint().z, p.x, p.z, enemy->Direction().x,
          enemy->Direction().z, enemy->Speed(), enemy->IsDead(), enemy->IsFlashing(), enemy->IsScared(),
          enemy->GetSceneObject().Layer());
    }
  }
  if (choice == ::Point::zero) return;
  // Press only what changes the car's course: a new direction, or the current one to
  // drop a stale queued turn.
  if (situation.betweenCentres && choice == ::Point(-heading.x, -heading.z)) turnedRound = true;
  const ::Point queued = player.QueuedDirection();
  if (choice == heading && (queued == ::Point::zero || queued == heading)) return;
  if (choice != heading && choice == queued) return;
  Press(choice);
}
