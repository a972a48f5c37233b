/*
 * Holds a table that ties sprite names to icon font glyphs and colours, and hands it row by row to
 * the engine's sprite registry. After Register has run, an icon is asked for by its name alone. A
 * new icon needs a row here, and a button icon also gets its name constant in the header.
 */
#include "screens/kit/MenuIcons.h"

#include <string>

#include "engine/render/Color.h"
#include "engine/ui/Sprite.h"
#include "screens/kit/Theme.h"

namespace MenuIcons {
namespace {

// Rows may share a glyph and differ in colour: StarOn and StarOff are the same star in two
// colours, Puzzle and PieceCount the same piece.
struct IconRow {
  // A view without a copy of its own; the names are string literals, which live as long as the
  // program.
  std::string_view name;
  char32_t glyph;  // Font Awesome 4.7 code point
  engine::Color colour;
};

// Each of these five tints serves two boosts; a tint used once is written in its row. They must
// stay above Rows, which copies them when it is initialised.
const engine::Color BoostBlue = engine::Color::FromBytes(90, 170, 255);
const engine::Color BoostPink = engine::Color::FromBytes(255, 110, 170);
const engine::Color BoostGreen = engine::Color::FromBytes(80, 205, 140);
const engine::Color BoostGold = engine::Color::FromBytes(255, 190, 50);
const engine::Color BoostViolet = engine::Color::FromBytes(170, 120, 255);

// The boosts' icons carry the names the boost assets give as their interface sprite.
const IconRow Rows[] = {
    {"Boost_BeepBeep", U'\uf0a1', BoostGold},                                    // bullhorn
    {"Boost_DanceParty", U'\uf001', BoostPink},                                  // music
    {"Boost_DoubleDots", U'\uf24d', BoostViolet},                                // clone
    {"Boost_Invisibility", U'\uf070', BoostBlue},                                // eye-slash
    {"Boost_Magnet", U'\uf076', engine::Color::FromBytes(240, 80, 80)},          // magnet
    {"Boost_SnowDay", U'\uf2dc', engine::Color::FromBytes(150, 220, 255)},       // snowflake-o
    {"Boost_Spring", U'\uf0aa', BoostGreen},                                     // arrow-circle-up
    {"Boost_StreetSweeper", U'\uf1fc', engine::Color::FromBytes(255, 150, 60)},  // paint-brush
    {"Boost_ExtraPowerups", U'\uf0e7', BoostBlue},                               // bolt
    {"Boost_MoreCoins", U'\uf1c0', BoostGold},                                   // database: a stack of coins
    {"Boost_PowerupBoost", U'\uf252', BoostViolet},                              // hourglass-half
    {"Boost_ScoreBooster", U'\uf201', BoostGreen},                               // line-chart
    {"Boost_SpecialCoins", U'\uf219', BoostPink},                                // diamond
    {"Boost_SuperDots", U'\uf192', engine::Color::FromBytes(255, 230, 120)},     // dot-circle-o
    {Play, U'\uf04b', Theme::White},
    {Padlock, U'\uf023', Theme::White},
    {Pause, U'\uf04c', Theme::White},
    {Home, U'\uf015', Theme::White},
    {Info, U'\uf129', Theme::White},
    {Settings, U'\uf013', Theme::White},
    {Left, U'\uf053', Theme::White},
    {Right, U'\uf054', Theme::White},
    {ArrowUp, U'\uf062', Theme::White},
    {ArrowRight, U'\uf061', Theme::White},
    {ArrowDown, U'\uf063', Theme::White},
    {ArrowLeft, U'\uf060', Theme::White},
    {Puzzle, U'\uf12e', Theme::White},
    {Garage, U'\uf1b9', Theme::White},
    {PieceCount, U'\uf12e', Theme::Calm},
    {Close, U'\uf00d', Theme::White},
    {StarOn, U'\uf005', Theme::Gold},
    {StarOff, U'\uf005', Theme::StarOff},
};

}  // namespace

void Register() {
  // The name is registered exactly as written, so a sprite tag has to spell it the same way: Close
  // is found as "Icon_Close".
  for (const IconRow& row : Rows) engine::SpriteRegistry::RegisterGlyph(std::string(row.name), row.glyph, row.colour);
}

}  // namespace MenuIcons
