#pragma once
// MenuIcons: the interface icons of the boosts and the menus' buttons, one row a name,
// each a Font Awesome 4.7 glyph in its own colour, registered in the engine's sprite
// registry so images, buttons and texts (<sprite name="...">) can show them.
#include <string_view>

namespace MenuIcons {

// Names of the buttons' icons.
inline constexpr std::string_view Play = "Icon_Play";
inline constexpr std::string_view Padlock = "Icon_Lock";
inline constexpr std::string_view Pause = "Icon_Pause";
inline constexpr std::string_view Home = "Icon_Home";
inline constexpr std::string_view Info = "Icon_Info";
inline constexpr std::string_view Settings = "Icon_Settings";
inline constexpr std::string_view Left = "Icon_Left";
inline constexpr std::string_view Right = "Icon_Right";
/// The arrow keys, as their caps show them.
inline constexpr std::string_view ArrowUp = "Icon_ArrowUp";
inline constexpr std::string_view ArrowRight = "Icon_ArrowRight";
inline constexpr std::string_view ArrowDown = "Icon_ArrowDown";
inline constexpr std::string_view ArrowLeft = "Icon_ArrowLeft";
inline constexpr std::string_view Puzzle = "Icon_Puzzle";
inline constexpr std::string_view Garage = "Icon_Garage";
inline constexpr std::string_view PieceCount = "Icon_PieceCount";  ///< the puzzle piece, on light cards
inline constexpr std::string_view Close = "Icon_Close";
inline constexpr std::string_view StarOn = "Icon_StarOn";
inline constexpr std::string_view StarOff = "Icon_StarOff";

/// Registers every icon (boosts and buttons); safe to call again.
void Register();

}  // namespace MenuIcons
