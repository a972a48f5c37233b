#pragma once
// Theme: the one look of every screen: colours, text sizes and element sizes, in
// canvas units of the 1080x1920 portrait reference. Screens take their look from here
// so the menus, the heads-up display and the dialogues read as one game.
#include "engine/render/Color.h"

namespace Theme {

// ---- colours ----
inline const engine::Color Ink = engine::Color::FromBytes(40, 36, 60);       ///< text on light cards
inline const engine::Color Paper = engine::Color::FromBytes(255, 250, 240);  ///< cards and dialogues
inline const engine::Color PaperShade = engine::Color::FromBytes(238, 230, 214);
inline const engine::Color Accent = engine::Color::FromBytes(255, 140, 60);    ///< the main action (Play)
inline const engine::Color Calm = engine::Color::FromBytes(90, 160, 230);      ///< secondary actions
inline const engine::Color Berry = engine::Color::FromBytes(236, 84, 120);     ///< ending things (End run)
inline const engine::Color Mint = engine::Color::FromBytes(80, 200, 150);      ///< good news
inline const engine::Color Locked = engine::Color::FromBytes(150, 150, 168);   ///< locked cars and buttons
inline const engine::Color Gold = engine::Color::FromBytes(255, 200, 50);      ///< stars, coins, selection
inline const engine::Color StarOff = engine::Color::FromBytes(214, 206, 190);  ///< an unearned star
inline const engine::Color DoorColour = engine::Color::FromBytes(250, 200, 70);
inline const engine::Color Muted = engine::Color::FromBytes(120, 112, 150);     ///< secondary text on cards
inline const engine::Color Night = engine::Color::FromBytes(34, 30, 72);        ///< behind start-up and settings
inline const engine::Color RowShade = engine::Color::FromBytes(244, 238, 228);  ///< a row on a card
inline const engine::Color SwitchOn = engine::Color::FromBytes(88, 190, 110);
inline const engine::Color SwitchOff = engine::Color::FromBytes(190, 184, 200);  ///< also unchosen options
inline const engine::Color Dim = engine::Color(0.0f, 0.0f, 0.0f, 0.55f);         ///< backdrop behind dialogues
inline const engine::Color TextShadow = engine::Color(0.0f, 0.0f, 0.0f, 0.35f);
inline const engine::Color PillShadow = engine::Color(0.0f, 0.0f, 0.0f, 0.3f);  ///< under pill buttons' labels
inline const engine::Color White = engine::Color::White();

// ---- text sizes ----
inline constexpr float TitleSize = 84.0f;
inline constexpr float HeadingSize = 64.0f;
inline constexpr float ButtonTextSize = 56.0f;
inline constexpr float BodySize = 46.0f;
inline constexpr float SmallSize = 38.0f;
inline constexpr float ScoreSize = 120.0f;
inline constexpr float CounterSize = 64.0f;

// ---- element sizes ----
inline constexpr float ButtonWidth = 360.0f;
inline constexpr float ButtonHeight = 130.0f;
inline constexpr float ButtonRadius = 48.0f;
inline constexpr float PillRoundness = 0.45f;     ///< a pill button's corner radius over its height
inline constexpr float RoundButtonSize = 130.0f;  ///< icon buttons (pause, info, arrows)
inline constexpr float CardRadius = 60.0f;
inline constexpr float Margin = 40.0f;       ///< from the screen's edges
inline constexpr float OutlineWidth = 4.0f;  ///< of white text over the 3-D view

}  // namespace Theme
