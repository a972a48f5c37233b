#pragma once
// DebugOverlay: the immediate-mode layer testers see in debug mode (Dear ImGui over
// the game's window). Game code draws into it through DebugDraw from drawers that it
// adds and removes. The overlay takes the pointer from engine::Input, so buttons answer
// the mouse, a finger, an input script or a replay alike; where one of its buttons or
// windows lies, the interface below does not get the press.
//
// In a window it draws over the frame; installed headless it lays out and answers
// the pointer the same way and draws nothing (tests, scripted runs).
#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/ui/FrameGraph.h"

namespace engine {

/// Drawing calls of one overlay frame, in screen pixels of the game area (y down,
/// engine::Input's coordinates).
class DebugDraw {
 public:
  void Text(Vector2 position, std::string_view text, const Color& color = Color::White());
  void Line(Vector2 from, Vector2 to, const Color& color, float thickness = 1.0f);
  void FilledRect(Vector2 min, Vector2 max, const Color& color);

  /// A rounded button filling `min`..`min + size`, its label (lines split at '\n')
  /// centred in `lineHeight`-pixel lines; true on the frame a press on it is released
  /// over it. Each label names one button: give every button its own.
  bool Button(std::string_view label, Vector2 min, Vector2 size, float lineHeight, const Color& fill);

  /// A window with a title bar and a close box at `min`, `size` pixels, its text in
  /// `lineHeight`-pixel lines; the widgets below go into it until EndWindow. False when
  /// its close box was pressed this frame (EndWindow is still called).
  bool BeginWindow(std::string_view title, Vector2 min, Vector2 size, float lineHeight);
  void EndWindow();
  /// A line of text in the current window.
  void WindowText(std::string_view text, const Color& color = Color::White());
  /// A button in the current window, as wide as its label; true when clicked.
  bool WindowButton(std::string_view label);
  /// The next widget goes on the same line as the last.
  void SameLine();
  /// A thin line across the current window.
  void Separator();

 private:
  friend class DebugOverlay;
  Vector2 origin_{0.0f};  // the game area's top-left in the overlay's pixels
  float scale_ = 1.0f;    // overlay pixels per game-area pixel
};

class DebugOverlay {
 public:
  /// Starts the overlay on an SDL window and its OpenGL context and draws it at the end
  /// of every frame of the current engine; false (logged) when it cannot start.
  static bool Install(void* sdlWindow, void* glContext);
  /// Starts the overlay without a window: every frame lays out the drawers over the
  /// game area (engine::Input's screen) and answers the pointer, drawing nothing.
  static bool InstallHeadless();
  /// Stops the overlay (before the context goes).
  static void Shutdown();
  static bool IsInstalled();
  /// Adds a drawer run on every overlay frame; returns its id for RemoveDrawer. Safe
  /// from inside a drawer (the new one runs from the next frame).
  static int AddDrawer(std::function<void(DebugDraw&)> drawer);
  /// Safe from inside a drawer, its own included (it is dropped once the frame's
  /// drawers have run).
  static void RemoveDrawer(int id);
  /// Does one of the last frame's buttons or windows lie under `point` (game-area
  /// pixels)? The interface gives such a press to nothing.
  static bool CoversPoint(Vector2 point);
  /// The frame figures the overlay plots (CPU time, draw calls, allocations); the frame
  /// loop records into it once a frame, with or without the overlay.
  static FrameGraph& Graph();
  /// Hides the frame graph until the matching ResumeGraph (calls nest): while an ad
  /// covers the game, or the testers' menu uses the screen.
  static void SuspendGraph();
  static void ResumeGraph();

  /// One overlay frame (the engine runs it in the render phase).
  static void RunFrame();
};

}  // namespace engine
