#pragma once
// DebugOverlay: the immediate-mode layer testers see in debug mode (Dear ImGui over
// the game's window). Game code draws into it through DebugDraw from drawers that it
// adds and removes; nothing here runs without a window.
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

 private:
  friend class DebugOverlay;
  Vector2 origin_{0.0f};  // the game area's top-left in the drawable
  float scale_ = 1.0f;    // drawable pixels per game-area pixel
};

class DebugOverlay {
 public:
  /// Starts the overlay on an SDL window and its OpenGL context and draws it at the end
  /// of every frame of the current engine; false (logged) when it cannot start.
  static bool Install(void* sdlWindow, void* glContext);
  /// Stops the overlay (before the context goes).
  static void Shutdown();
  static bool IsInstalled();
  /// Adds a drawer run on every overlay frame; returns its id for RemoveDrawer.
  static int AddDrawer(std::function<void(DebugDraw&)> drawer);
  static void RemoveDrawer(int id);
  /// The frame figures the overlay plots (CPU time, draw calls, allocations); the frame
  /// loop records into it once a frame, with or without the overlay.
  static FrameGraph& Graph();
};

}  // namespace engine
