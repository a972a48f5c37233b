#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

KeyCode MapKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP: case SDLK_w: return KeyCode::UpArrow;
    case SDLK_DOWN: case SDLK_s: return KeyCode::DownArrow;
    case SDLK_LEFT: case SDLK_a: return KeyCode::LeftArrow;
    case SDLK_RIGHT: case SDLK_d: return KeyCode::RightArrow;
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_F11: return KeyCode::F11;
    default: return KeyCode::None;
  }
}

}  // namespace

Window::~Window() { Close(); }

bool Window::Open(const Settings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("No display for the window: ") + SDL_GetError());
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        settings.width, settings.height, flags);
  if (!window) {
    Log::Error(std::string("The window could not be opened: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    Log::Error(std::string("No OpenGL 3.3 context: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  window_ = window;
  context_ = context;
  fullscreen_ = settings.fullscreen;
  float ddpi = 0.0f;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) != 0) ddpi = 0.0f;
  const Vector2 size = DrawableSize();
  Input::SetScreen(size, ddpi);
  return true;
}

void Window::Close() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) {
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  context_ = nullptr;
  window_ = nullptr;
}

Vector2 Window::DrawableSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::ToggleFullscreen() {
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::PumpEvents() {
  if (!window_) return false;
  bool open = true;
  SDL_Event e;
  const bool haveEngine = Engine::Exists();
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat) break;
        const KeyCode key = MapKey(e.key.keysym.sym);
        if (key == KeyCode::F11 && e.type == SDL_KEYDOWN) ToggleFullscreen();
        if (key != KeyCode::None) Input::SetKey(key, e.type == SDL_KEYDOWN);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
        int lw = 1, lh = 1;
        SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &lw, &lh);
        const Vector2 px = DrawableSize() / Vector2(static_cast<float>(lw), static_cast<float>(lh));
        Input::SetPointer(e.type == SDL_MOUSEBUTTONDOWN, Vector2(e.button.x, e.button.y) * px);
        break;
      }
      case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        int lw = 1, lh = 1;
        SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &lw, &lh);
        const Vector2 px = DrawableSize() / Vector2(static_cast<float>(lw), static_cast<float>(lh));
        Input::MovePointer(Vector2(e.motion.x, e.motion.y) * px);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        const Vector2 size = DrawableSize();
        const Vector2 p(e.tfinger.x * size.x, e.tfinger.y * size.y);
        if (e.type == SDL_FINGERMOTION) Input::MovePointer(p);
        else Input::SetPointer(e.type == SDL_FINGERDOWN, p);
        break;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (haveEngine) Engine::Current().SendApplicationFocus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            Input::ReleaseAll();
            if (haveEngine) Engine::Current().SendApplicationFocus(false);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            if (haveEngine) Engine::Current().SendApplicationPause(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            if (haveEngine) Engine::Current().SendApplicationPause(false);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            float ddpi = Input::ScreenDpi();
            Input::SetScreen(DrawableSize(), ddpi);
            break;
          }
          default: break;
        }
        break;
      default: break;
    }
  }
  return open;
}

void Window::Present() {
  if (window_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

}  // namespace engine
