#pragma once
// FTUTriggers: the moments of play the tutorial waits for, each raised by the piece of
// the game where it happens (the session, the post-game cells, the gacha screen, the
// hand hint) through Game::OnTutorialTrigger. The tutorial sits above all of them and
// listens; a step names the one trigger that completes it.
#include <cstdint>
#include <optional>
#include <string_view>

enum class FTUTriggers : std::int32_t {
  GameComplete = 0,             ///< a run ended, just before the post-game screen
  ClaimGift = 1,                ///< the post-game gift was claimed
  BuyGacha = 2,                 ///< a paid gacha draw
  SwipeUpFirstTime = 3,         ///< the player's first move of a run
  GarageButtonPressed = 4,      ///< the post-game garage button
  GachaPieceButtonPressed = 5,  ///< a face-down gacha piece was tapped
  NONE = 1000,                  ///< raised by nobody: a step waiting on it never completes by a trigger
};

/// One row per trigger: the value and the name the tutorial's data and logs use.
struct FTUTriggerKind {
  FTUTriggers trigger;
  std::string_view name;
};

inline constexpr FTUTriggerKind kFTUTriggerKinds[] = {
    {FTUTriggers::GameComplete, "GameComplete"},
    {FTUTriggers::ClaimGift, "ClaimGift"},
    {FTUTriggers::BuyGacha, "BuyGacha"},
    {FTUTriggers::SwipeUpFirstTime, "SwipeUpFirstTime"},
    {FTUTriggers::GarageButtonPressed, "GarageButtonPressed"},
    {FTUTriggers::GachaPieceButtonPressed, "GachaPieceButtonPressed"},
    {FTUTriggers::NONE, "NONE"},
};

/// The trigger's name ("?" for a value outside the table).
constexpr std::string_view FTUTriggerName(FTUTriggers trigger) {
  for (const FTUTriggerKind& kind : kFTUTriggerKinds)
    if (kind.trigger == trigger) return kind.name;
  return "?";
}

/// The trigger named `name`, or nothing when no trigger bears it.
constexpr std::optional<FTUTriggers> FTUTriggerNamed(std::string_view name) {
  for (const FTUTriggerKind& kind : kFTUTriggerKinds)
    if (kind.name == name) return kind.trigger;
  return std::nullopt;
}
