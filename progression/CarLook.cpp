/*
 * Turns the texts of a character asset into CarLook values. Names must match a table entry
 * exactly, case included, and anything unreadable gives an empty optional for the caller to
 * report.
 */
#include "progression/CarLook.h"

#include <array>

namespace {

// The parsers cast the index straight to the enum, so both tables must keep the order of their
// enumerators.
constexpr std::array<std::string_view, static_cast<int>(CarLook::BodyKind::Count)> BodyNames = {
    "Hatchback", "Van", "Coupe", "Pickup", "Bubble", "Taxi"};
constexpr std::array<std::string_view, static_cast<int>(CarLook::EyeStyle::Count)> EyeNames = {
    "Round", "Sleepy", "Happy", "Angry", "Star"};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<CarLook::BodyKind> CarLook::ParseBody(std::string_view name) {
  for (std::size_t i = 0; i < BodyNames.size(); ++i)
    if (BodyNames[i] == name) return static_cast<BodyKind>(i);
  return std::nullopt;
}

std::optional<CarLook::EyeStyle> CarLook::ParseEyes(std::string_view name) {
  for (std::size_t i = 0; i < EyeNames.size(); ++i)
    if (EyeNames[i] == name) return static_cast<EyeStyle>(i);
  return std::nullopt;
}

std::optional<engine::Color> CarLook::ParseColor(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  float channels[3];
  for (int c = 0; c < 3; ++c) {
    const int hi = HexDigit(text[1 + 2 * c]), lo = HexDigit(text[2 + 2 * c]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // Two hex digits give 0..255: "C9" is 12 * 16 + 9 = 201, so the channel becomes 201 / 255,
    // about 0.788.
    channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return engine::Color(channels[0], channels[1], channels[2]);
}
