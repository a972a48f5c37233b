#pragma once
// The game window: portrait, resizable, high-DPI aware, with an OpenGL context.
// Pumping its events feeds engine::Input (keys, mouse, touch and game controllers,
// pointer positions inside the letterboxed 9:16 game area) and the application pause
// and focus hooks.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class Window {
 public:
  struct Settings {
    int width = 540;  ///< logical pixels
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Zippity";
    bool offscreen = false;  ///< draw without a display (SDL's offscreen driver)
  };

  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens the window and its OpenGL 3.3 core context. False (with a log line) when no
  /// display or no OpenGL is available.
  bool Open(const Settings& settings);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  /// Handles pending window and device events. Returns false once the window was closed.
  bool PumpEvents();
  /// Whether device events reach engine::Input and the pause and focus hooks (on unless
  /// a replay feeds them instead).
  void SetFeedsInput(bool feeds) { feedsInput_ = feeds; }
  /// Shows the frame drawn since the last call.
  void Present();
  /// Size of the drawable in physical pixels (differs from the logical size on high DPI).
  Vector2 DrawableSize() const;
  void ToggleFullscreen();
  /// Sets the title bar's text (the notification badge shows there as a count).
  void SetTitle(const std::string& title);
  /// Brings the window to the front (a clicked notification).
  void Raise();
  bool IsFullscreen() const { return fullscreen_; }
  /// The 9:16 game area within the drawable; pointer positions are relative to it.
  PixelRect GameViewport() const { return LetterboxRect(DrawableSize()); }
  /// The native handles (SDL_Window*, SDL_GLContext) for the renderer and the UI layer.
  void* NativeWindow() const { return window_; }
  void* NativeContext() const { return context_; }

 private:
  void* window_ = nullptr;
  void* context_ = nullptr;
  void UpdateScreen();
  Vector2 ToGamePixels(float windowX, float windowY) const;
  void SetStickKeys(int axis, int value);
  void CloseControllers();

  bool fullscreen_ = false;
  bool feedsInput_ = true;
  float dpi_ = 0.0f;
  int stickX_ = 0;  // -1, 0, 1: where the left stick points, with a dead zone
  int stickY_ = 0;
  static constexpr int MaxControllers = 4;
  void* controllers_[MaxControllers] = {};
};

}  // namespace engine
