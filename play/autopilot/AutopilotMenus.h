#pragma once
// AutopilotMenus: the bot's hands on the screens between runs. It knows them only as a
// player does, by what they show: it finds buttons by their object names, reads
// whether they can be pressed from their looks, and taps them with the pointer (down,
// then up over the button's centre, one frame apart), never calling the screens.
//
// On the post-game screen: once the rows have arrived, claim the free gift when its
// button is showing and pressable (then wait for the coins to land), then press the
// garage button when a draw is affordable or there is no Play to press (the tutorial's
// way on), else Play. On the gacha screen it leads to: buy a draw, tap the two pieces
// once the doors have opened, and let the doors bring the menu back (a refused buy
// leaves by the back button).
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

class AutopilotMenus {
 public:
  /// Frames the bot gives the post-game rows to arrive before it taps.
  static constexpr int SettleFrames = 60;
  /// Frames after a claim: the coin storm lands and the counter counts up.
  static constexpr int ClaimFrames = 100;
  /// Press the garage button when a draw is affordable.
  static constexpr bool UseGarage = true;
  /// Frames for the gacha machine's doors to open after the buy.
  static constexpr int DoorFrames = 80;
  /// Frames between the two piece taps (a piece's flip).
  static constexpr int FlipFrames = 45;

  /// What the bot did on the post-game screen this frame.
  enum class Step { Waiting, PressedPlay, PressedGarage };

  /// One frame on the post-game screen (the run is over). Waiting while the screen is
  /// not up yet or a tap is under way.
  Step PostGameFrame();
  /// Is the post-game screen showing.
  bool PostGameShowing();
  /// Forget what was under way (a new run started).
  void Reset();

  /// Is the gacha screen showing.
  bool GachaShowing();
  /// One frame on the gacha screen.
  void GachaFrame();

  /// The first object named `name` that is showing, or null.
  static engine::SceneObject* Showing(std::string_view name);
  /// Is the content of the cell's group `group` (a cell's alternative contents) showing.
  static bool ContentShowing(std::string_view group);
  /// Showing, and its button looks pressable (neither disabled nor hidden).
  static bool Pressable(engine::SceneObject* button);

 private:
  /// Starts a tap on `element`; true once the tap is complete (pointer up).
  bool Tap(engine::SceneObject& element);

  /// A piece button of the gacha screen ("Piece1", "Piece2") in its machine.
  static engine::SceneObject* GachaPiece(std::string_view name);

  int settle = 0;
  bool bought = false;
  int piecesTapped = 0;
  int busy = 0;
  int tapFrame = -1;
  engine::Handle<engine::SceneObject> tapping;
  engine::Vector2 tapAt{0.0f};
};
