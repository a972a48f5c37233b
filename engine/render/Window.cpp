/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns its events into engine input.
 * After Open succeeds, each PumpEvents call drains the SDL queue, maps keys, pointer, touch and
 * controllers to Input calls, and passes focus and pause changes to the engine. Pointer positions
 * are measured from the game area's corner in drawable pixels, and the screen size is published
 * again when the window changes size. Close gives back what Open took and clears the handles,
 * which the other methods test before they touch SDL.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <epoxy/gl.h>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Keys without a counterpart give None, which PumpEvents does not pass on to Input.
KeyCode MapKey(SDL_Keycode key) {
  // Letters and digits come as themselves: the game's key bindings decide what they do
  // (W, A, S and D steer unless the player binds them otherwise).
  if (key >= SDLK_a && key <= SDLK_z) {
    if (key == SDLK_d) return KeyCode::D;
    // e is 4, past d, so it lands at A + 3, while c is 2 and lands at A + 2. This relies on
    // KeyCode listing A, B, C and then E to Z in a row.
    const int letter = key - SDLK_a;  // 0 for a; D has its own place before the others
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + letter - (letter > 3 ? 1 : 0));
  }
  // Relies on the digit codes following Alpha0 in order.
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  switch (key) {
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_F11: return KeyCode::F11;
    default: return KeyCode::None;
  }
}

}  // namespace

Window::~Window() { Close(); }

// One mask serves both starting and quitting, so SDL's count for each subsystem stays balanced.
constexpr Uint32 Subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
// SDL reports an axis from -32768 to 32767, so a press takes about half the stick's travel.
constexpr int StickPress = 16000;    // past this the stick counts as an arrow key
constexpr int StickRelease = 10000;  // and back below this it lets go (no chatter)

bool Window::Open(const Settings& settings) {
  // SDL picks its video driver while the subsystem starts, so the hint has to come first.
  if (settings.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(Subsystems) != 0) {
    Log::Error(std::string("No display for the window: ") + SDL_GetError());
    return false;
  }
  // These attributes must be set before the window is created, because they shape its pixel format
  // and the context made for it.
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
    SDL_QuitSubSystem(Subsystems);
    return false;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  // The members are assigned only after this last check, so Close could not see these handles; a
  // failure has to undo the window and the subsystems here.
  if (!context) {
    Log::Error(std::string("No OpenGL 3.3 context: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(Subsystems);
    return false;
  }
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  window_ = window;
  context_ = context;
  fullscreen_ = settings.fullscreen;
  // Has to come before UpdateScreen, which passes dpi_ on to Input; 0 stands for an unknown
  // density.
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi_, nullptr, nullptr) != 0) dpi_ = 0.0f;
  UpdateScreen();
  return true;
}

void Window::UpdateScreen() { Input::SetScreen(Vector2(GameViewport().width, GameViewport().height), dpi_); }

Vector2 Window::ToGamePixels(float windowX, float windowY) const {
  // window coordinates are logical; the game area is in drawable pixels
  int lw = 1, lh = 1;
  SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &lw, &lh);
  // On a 400-wide window with 800 drawable pixels the scale is 2: windowX 150 becomes 300, and
  // with game.x at 100 the result is 200. Points left of or above the game area come out negative.
  const Vector2 scale =
      DrawableSize() / Vector2(static_cast<float>(std::max(1, lw)), static_cast<float>(std::max(1, lh)));
  const PixelRect game = GameViewport();
  return Vector2(windowX * scale.x - static_cast<float>(game.x), windowY * scale.y - static_cast<float>(game.y));
}

// Turns one stick axis into two arrow keys with a dead band between the thresholds: 17000 presses,
// 12000 then changes nothing, and 9000 releases. Input hears only about changes of state.
void Window::SetStickKeys(int axis, int value) {
  int& state = axis == SDL_CONTROLLER_AXIS_LEFTX ? stickX_ : stickY_;
  int next = state;
  if (value > StickPress) next = 1;
  else if (value < -StickPress) next = -1;
  else if (std::abs(value) < StickRelease) next = 0;
  if (next == state) return;
  // SDL's vertical stick axis grows downwards, so negative values mean up.
  const KeyCode negative = axis == SDL_CONTROLLER_AXIS_LEFTX ? KeyCode::LeftArrow : KeyCode::UpArrow;
  const KeyCode positive = axis == SDL_CONTROLLER_AXIS_LEFTX ? KeyCode::RightArrow : KeyCode::DownArrow;
  // Releases come before presses, so a stick thrown from 17000 straight to -17000 lets go of one
  // arrow before the opposite one goes down.
  if (state < 0) Input::SetKey(negative, false);
  if (state > 0) Input::SetKey(positive, false);
  if (next < 0) Input::SetKey(negative, true);
  if (next > 0) Input::SetKey(positive, true);
  state = next;
}

void Window::CloseControllers() {
  // Taken by reference, so that clearing c empties the slot itself and a second call finds nothing
  // to close.
  for (void*& c : controllers_) {
    if (c) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    c = nullptr;
  }
}

// May run twice, once by hand and again from the destructor, so each step tests its handle. The
// context goes before the window it was made for, and the subsystems go last.
void Window::Close() {
  CloseControllers();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) {
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    // Tied to the window because a failed Open has already quit the subsystems itself; quitting
    // again would upset SDL's count.
    SDL_QuitSubSystem(Subsystems);
  }
  context_ = nullptr;
  window_ = nullptr;
}

// Without a window this gives 0 x 0, for which LetterboxRect returns an empty rectangle.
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

// Returns false when there is no window or a quit event was seen. The quit does not end the loop,
// so events queued behind it are still handled in this call.
bool Window::PumpEvents() {
  if (!window_) return false;
  bool open = true;
  SDL_Event e;
  // The window can be pumped without an engine; focus and pause changes are then not sent.
  const bool haveEngine = Engine::Exists();
  while (SDL_PollEvent(&e)) {
    // During a replay the recording feeds the game: the devices only close the window
    // and toggle fullscreen.
    if (!feedsInput_ && e.type != SDL_QUIT) {
      if (e.type == SDL_KEYDOWN && !e.key.repeat && MapKey(e.key.keysym.sym) == KeyCode::F11) ToggleFullscreen();
      continue;
    }
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // A held key repeats its down event; without this check, holding F11 would keep flipping
        // between fullscreen and window.
        if (e.key.repeat) break;
        const KeyCode key = MapKey(e.key.keysym.sym);
        if (key == KeyCode::F11 && e.type == SDL_KEYDOWN) ToggleFullscreen();
        if (key != KeyCode::None) Input::SetKey(key, e.type == SDL_KEYDOWN);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // SDL also makes mouse events out of touches. The finger cases below handle those, so
        // without the second test one touch would be reported twice.
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
        // a press, a drag and a release: the game reads a drag as a swipe
        Input::SetPointer(e.type == SDL_MOUSEBUTTONDOWN,
                          ToGamePixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      }
      case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::MovePointer(ToGamePixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        // finger positions come as fractions of the whole window
        const Vector2 size = DrawableSize();
        const PixelRect game = GameViewport();
        // Multiplying by the drawable size gives pixels directly, with no logical scale: 0.5 of
        // 800 is 400, less a game.x of 100 is 300.
        const Vector2 p(e.tfinger.x * size.x - static_cast<float>(game.x),
                        e.tfinger.y * size.y - static_cast<float>(game.y));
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
            // The release of a held key may never arrive once another window has the focus, so
            // everything is let go before the engine is told.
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
          case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreen(); break;
          default: break;
        }
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // Takes the first empty slot; when all are full the controller is not opened.
        for (void*& c : controllers_)
          if (!c) {
            c = SDL_GameControllerOpen(e.cdevice.which);
            if (c)
              Log::Info(std::string("Game controller connected: ") +
                        SDL_GameControllerName(static_cast<SDL_GameController*>(c)));
            break;
          }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        // On removal, which holds a joystick instance id, not the device index given on arrival,
        // so each open controller's id is looked up and compared.
        for (void*& c : controllers_)
          if (c && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(c))) ==
                       e.cdevice.which) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
            c = nullptr;
            Input::ReleaseAll();
          }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        // The D-pad sets the same arrow keys as the left stick and the keyboard, so the game needs
        // no separate controller input.
        switch (e.cbutton.button) {
          case SDL_CONTROLLER_BUTTON_DPAD_UP: Input::SetKey(KeyCode::UpArrow, down); break;
          case SDL_CONTROLLER_BUTTON_DPAD_DOWN: Input::SetKey(KeyCode::DownArrow, down); break;
          case SDL_CONTROLLER_BUTTON_DPAD_LEFT: Input::SetKey(KeyCode::LeftArrow, down); break;
          case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: Input::SetKey(KeyCode::RightArrow, down); break;
          case SDL_CONTROLLER_BUTTON_A: Input::SetKey(KeyCode::Return, down); break;  // confirm
          case SDL_CONTROLLER_BUTTON_B: Input::SetKey(KeyCode::Escape, down); break;  // back
          default: break;
        }
        break;
      }
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
          SetStickKeys(e.caxis.axis, e.caxis.value);
        break;
      default: break;
    }
  }
  return open;
}

// With vsync on, the swap can wait for the display and so pace the frames.
void Window::Present() {
  if (window_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

}  // namespace engine

namespace engine {

// Has no effect before Open or after Close, and the same goes for Raise.
void Window::SetTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(static_cast<SDL_Window*>(window_), title.c_str());
}

void Window::Raise() {
  if (window_) SDL_RaiseWindow(static_cast<SDL_Window*>(window_));
}

}  // namespace engine
