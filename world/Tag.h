/*
 * Fixed text labels shared by code that tags objects and code that tests them, so both sides spell
 * a label alike. They view string literals, so they stay valid for the whole program.
 */
#pragma once

#include <string_view>

// Object tags that contact handling compares.
struct Tag {
  static constexpr std::string_view Untagged = "Untagged";
  static constexpr std::string_view Player = "Player";
  static constexpr std::string_view Enemy = "Enemy";
  static constexpr std::string_view Clouds = "Clouds";
  static constexpr std::string_view Weapon = "Weapon";
  static constexpr std::string_view Pellet = "Pellet";
  static constexpr std::string_view PowerPellet = "PowerPellet";
  static constexpr std::string_view Coin = "Coin";
  static constexpr std::string_view ScoreMultiplier = "ScoreMultiplier";
  static constexpr std::string_view BigCoin = "BigCoin";
  static constexpr std::string_view BigPellet = "BigPellet";
};
