/*
 * Runs a Dear ImGui overlay on top of the game, in a real window or headless. Install or
 * InstallHeadless creates the ImGui context and Start hooks RunFrame into the engine's Render
 * phase; each frame then feeds the pointer, runs the registered drawers with a DebugDraw, and
 * publishes the rectangles their widgets took for CoversPoint. Everything lives in one shared
 * OverlayState. DebugDraw takes positions in game-area pixels and turns them into overlay pixels
 * with its origin and scale, so its drawing calls belong inside a drawer, between ImGui's NewFrame
 * and Render.
 */
#include "engine/ui/DebugOverlay.h"

#ifndef SDL_DISABLE_IMMINTRIN_H
#define SDL_DISABLE_IMMINTRIN_H
#endif
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiFont.h"

namespace engine {
namespace {

// A removed drawer is only flagged while the list is being run, because erasing it could destroy
// the very function that is executing.
struct Drawer {
  int id;
  std::function<void(DebugDraw&)> fn;
  bool removed = false;
};

// A rectangle of the game area an overlay widget took, in game-area pixels.
struct Covered {
  Vector2 min, max;
};

// The state shared by the free functions, DebugDraw and DebugOverlay. The installed flag, not the
// window, tells whether the overlay is up, since a headless overlay has no window.
struct OverlayState {
  SDL_Window* window = nullptr;  // null: headless
  bool installed = false;
  int system = 0;
  Engine* engine = nullptr;
  int nextId = 1;
  std::vector<Drawer> drawers;
  std::vector<Drawer> added;  // added by a drawer while the drawers run
  bool drawing = false;
  int graphSuspended = 0;  // the graph shows at 0
  // Two lists: widgets fill coveredNext while drawing, and covered keeps the last finished frame
  // for CoversPoint.
  std::vector<Covered> covered, coveredNext;
  FrameGraph graph;
};

// Texts are baked this high; widgets scale them to the line height they ask for.
constexpr float FontBakeSize = 32.0f;
// The labels the segment overlay and the frame graph write, in overlay pixels.
constexpr float SmallTextSize = 15.0f;

// Built on first use, so drawers can be added before the overlay is installed.
OverlayState& S() {
  static OverlayState s;
  return s;
}

ImU32 ToImColor(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

Color Shade(const Color& c, float by) { return Color(c.r * by, c.g * by, c.b * by, c.a); }

// The game's rounded text face for every overlay text (ImGui's own when it is missing),
// and a calm look: dark translucent windows, rounded corners.
void SetUpLook() {
  ImGuiIO& io = ImGui::GetIO();
  std::string error;
  const std::string path = UiFont::FindFile(FontFace::Text, error);
  // The order matters: an empty path skips the load, and either an empty path or a failed load
  // falls back to ImGui's font at the same bake size, so the scale factors below hold for both.
  if (path.empty() || !io.Fonts->AddFontFromFileTTF(path.c_str(), FontBakeSize)) {
    ImFontConfig config;
    config.SizePixels = FontBakeSize;
    io.Fonts->AddFontDefault(&config);
  }
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 12.0f;
  style.FrameRounding = 8.0f;
  style.WindowPadding = ImVec2(12, 10);
  style.ItemSpacing = ImVec2(8, 6);
  style.WindowBorderSize = 0.0f;
  style.Colors[ImGuiCol_WindowBg] = ImVec4(0.13f, 0.12f, 0.28f, 0.97f);
  style.Colors[ImGuiCol_TitleBg] = ImVec4(0.20f, 0.18f, 0.40f, 1.0f);
  style.Colors[ImGuiCol_TitleBgActive] = ImVec4(0.24f, 0.22f, 0.48f, 1.0f);
  style.Colors[ImGuiCol_Button] = ImVec4(0.35f, 0.63f, 0.90f, 1.0f);
  style.Colors[ImGuiCol_ButtonHovered] = ImVec4(0.45f, 0.70f, 0.95f, 1.0f);
  style.Colors[ImGuiCol_ButtonActive] = ImVec4(0.28f, 0.52f, 0.78f, 1.0f);
}

// ImGui hears the pointer as engine::Input has it this frame, in overlay pixels. A
// press and its release within one frame still make a press here, released next frame.
void FeedPointer(Vector2 origin, float scale) {
  ImGuiIO& io = ImGui::GetIO();
  // From game-area pixels to overlay pixels, the same mapping DebugDraw uses, so the pointer and
  // the widgets line up.
  const Vector2 p = origin + Input::PointerPosition() * scale;
  io.MousePos = ImVec2(p.x, p.y);
  io.MouseDown[0] = Input::PointerHeld() || Input::PointerDown();
  // Only the first button comes from the game; the others are held up.
  for (int i = 1; i < 5; ++i) io.MouseDown[i] = false;
}

// Takes game-area pixels, not overlay pixels, because CoversPoint compares in that space.
void Cover(Vector2 min, Vector2 max) { S().coveredNext.push_back({min, max}); }

// A small window on the left, below the testers' menu buttons: the last few seconds as
// three plots, the latest value of each in its caption.
void DrawFrameGraph(const FrameGraph& graph, Vector2 at) {
  // With no samples the index below would count back from zero in an unsigned type, and there
  // would be no latest value to show.
  if (graph.Count() == 0) return;
  // The samples sit in a ring that starts at Offset. With a capacity of 8, offset 3 and 8 samples,
  // the latest is (3 + 8 - 1) % 8 = 2, the slot just before the oldest.
  const std::size_t latest = (graph.Offset() + graph.Count() - 1) % FrameGraph::Capacity;
  const int count = static_cast<int>(graph.Count()), offset = static_cast<int>(graph.Offset());
  ImGui::SetNextWindowPos(ImVec2(at.x, at.y), ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.6f);
  // NoInputs: the graph never takes a press from the menu buttons beneath it
  ImGui::Begin("Frames", nullptr,
               ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoInputs);
  ImGui::SetWindowFontScale(SmallTextSize / FontBakeSize);
  char caption[64];
  const float maxCpu = graph.MaxCpuMilliseconds();
  std::snprintf(caption, sizeof caption, "CPU %.2f ms (max %.2f)", graph.CpuMilliseconds()[latest], maxCpu);
  // The scale reaches at least 16.7 ms, so small times look small: a maximum of 4 ms plots against
  // 16.7, one of 40 ms against 40.
  ImGui::PlotLines("##cpu", graph.CpuMilliseconds(), count, offset, caption, 0.0f, std::max(maxCpu, 16.7f),
                   ImVec2(220, 50));
  std::snprintf(caption, sizeof caption, "draw calls %.0f", graph.DrawCalls()[latest]);
  // FLT_MAX as the upper bound makes ImGui fit the scale to the data.
  ImGui::PlotLines("##draws", graph.DrawCalls(), count, offset, caption, 0.0f, FLT_MAX, ImVec2(220, 40));
  std::snprintf(caption, sizeof caption, "allocations %.0f", graph.Allocations()[latest]);
  ImGui::PlotHistogram("##allocs", graph.Allocations(), count, offset, caption, 0.0f, FLT_MAX, ImVec2(220, 40));
  ImGui::End();
}

}  // namespace

// Draws a dark copy one pixel down and right first, then the text over it, to stay readable on any
// scene. The size is fixed in overlay pixels; only the position follows the scale. Passing both
// ends of the text means it needs no terminating null.
void DebugDraw::Text(Vector2 p, std::string_view text, const Color& color) {
  const Vector2 q = origin_ + p * scale_;
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  ImFont* font = ImGui::GetFont();
  dl->AddText(font, SmallTextSize, ImVec2(q.x + 1, q.y + 1), ToImColor(Color(0, 0, 0, color.a * 0.8f)), text.data(),
              text.data() + text.size());
  dl->AddText(font, SmallTextSize, ImVec2(q.x, q.y), ToImColor(color), text.data(), text.data() + text.size());
}

// The end points are scaled, but the thickness is in overlay pixels.
void DebugDraw::Line(Vector2 from, Vector2 to, const Color& color, float thickness) {
  const Vector2 a = origin_ + from * scale_, b = origin_ + to * scale_;
  ImGui::GetBackgroundDrawList()->AddLine(ImVec2(a.x, a.y), ImVec2(b.x, b.y), ToImColor(color), thickness);
}

void DebugDraw::FilledRect(Vector2 min, Vector2 max, const Color& color) {
  const Vector2 a = origin_ + min * scale_, b = origin_ + max * scale_;
  ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), ToImColor(color));
}

bool DebugDraw::Button(std::string_view label, Vector2 min, Vector2 size, float lineHeight, const Color& fill) {
  const Vector2 a = origin_ + min * scale_, extent = size * scale_;
  // Each button is a window of its own, just its size: ImGui's hover test and the
  // rectangle the interface below is kept from are then one and the same.
  char name[96];
  // The name is the window's and button's identity, and is cut to fit: after the nine-character
  // prefix, 86 bytes of the label remain. Buttons shown in the same frame must differ within those
  // bytes.
  std::snprintf(name, sizeof name, "##button %.*s", static_cast<int>(label.size()), label.data());
  ImGui::SetNextWindowPos(ImVec2(a.x, a.y));
  ImGui::SetNextWindowSize(ImVec2(extent.x, extent.y));
  // Without these two, ImGui's padding and minimum window size could make the window differ from
  // the requested rectangle. They must be pushed before Begin, and the pop below must match their
  // number.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
  ImGui::Begin(name, nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  ImGui::PopStyleVar(2);
  const bool pressed = ImGui::InvisibleButton(name, ImVec2(extent.x, extent.y));
  // Active is tested before hovered, since a pressed button is normally hovered too. The 1.1 does
  // not brighten the fill, which is capped at 1; it selects the white outline.
  const float shade = ImGui::IsItemActive() ? 0.8f : (ImGui::IsItemHovered() ? 1.1f : 1.0f);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const float radius = std::min(extent.x, extent.y) * 0.22f;
  // The shadow and the face overlap, leaving a rim at the bottom. At a height of 100 the shadow
  // spans 6 to 100 and the face 0 to 94.
  dl->AddRectFilled(ImVec2(a.x, a.y + extent.y * 0.06f), ImVec2(a.x + extent.x, a.y + extent.y),
                    ToImColor(Color(0, 0, 0, 0.25f * fill.a)), radius);
  dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(a.x + extent.x, a.y + extent.y * 0.94f),
                    ToImColor(Shade(fill, std::min(shade, 1.0f))), radius);
  if (shade > 1.0f)
    dl->AddRect(ImVec2(a.x, a.y), ImVec2(a.x + extent.x, a.y + extent.y * 0.94f), ToImColor(Color(1, 1, 1, 0.7f)),
                radius, 0, 1.5f);
  // the label's lines, each centred, the block in the middle
  ImFont* font = ImGui::GetFont();
  const float textSize = lineHeight * scale_;
  int lines = 1;
  for (char c : label) lines += c == '\n';
  // Centres on the face, without the rim: at height 100 with two lines of 20, the text starts (94
  // - 40) / 2 = 27 below the top.
  float y = a.y + (extent.y * 0.94f - textSize * static_cast<float>(lines)) * 0.5f;
  std::size_t begin = 0;
  // The comparison includes the end so that a last line, even an empty one, gets its pass. For
  // "A\nB" begin goes 0, 2, 4, and 4 is past the size of 3, which ends the loop.
  while (begin <= label.size()) {
    std::size_t end = label.find('\n', begin);
    if (end == std::string_view::npos) end = label.size();
    const char* first = label.data() + begin;
    const char* last = label.data() + end;
    const float width = font->CalcTextSizeA(textSize, FLT_MAX, 0.0f, first, last).x;
    dl->AddText(font, textSize, ImVec2(a.x + (extent.x - width) * 0.5f, y), ToImColor(Color::White()), first, last);
    y += textSize;
    begin = end + 1;
  }
  ImGui::End();
  Cover(min, min + size);
  return pressed;
}

// Opens a window that the user can move and resize, as the given place and size apply only when it
// appears. Returns false in the frame its close button is pressed. EndWindow must follow in either
// case, because ImGui needs an End for each Begin.
bool DebugDraw::BeginWindow(std::string_view title, Vector2 min, Vector2 size, float lineHeight) {
  const Vector2 a = origin_ + min * scale_, extent = size * scale_;
  char name[96];
  std::snprintf(name, sizeof name, "%.*s", static_cast<int>(title.size()), title.data());
  ImGui::SetNextWindowPos(ImVec2(a.x, a.y), ImGuiCond_Appearing);
  ImGui::SetNextWindowSize(ImVec2(extent.x, extent.y), ImGuiCond_Appearing);
  bool open = true;
  ImGui::Begin(name, &open, ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse);
  // The font is baked at 32, so a line height of 24 at scale 0.5 gives 12 / 32 = 0.375.
  ImGui::SetWindowFontScale(lineHeight * scale_ / FontBakeSize);
  return open;
}

void DebugDraw::EndWindow() {
  // Read before End, while this is still the current window. The actual rectangle is used, not the
  // one given to BeginWindow, since the user may have moved or resized it.
  const ImVec2 p = ImGui::GetWindowPos(), sz = ImGui::GetWindowSize();
  ImGui::End();
  // The inverse of the DebugDraw mapping: overlay pixels back to game-area pixels.
  const Vector2 min = (Vector2(p.x, p.y) - origin_) / scale_;
  Cover(min, min + Vector2(sz.x, sz.y) / scale_);
}

void DebugDraw::WindowText(std::string_view text, const Color& color) {
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(color.r, color.g, color.b, color.a));
  // Prints the text as it is, so a percent sign is not taken as a format.
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopStyleColor();
}

bool DebugDraw::WindowButton(std::string_view label) {
  char name[96];
  // ImGui::Button wants a null-terminated string, which a string_view does not promise. Labels are
  // cut at 95 bytes.
  std::snprintf(name, sizeof name, "%.*s", static_cast<int>(label.size()), label.data());
  return ImGui::Button(name);
}

void DebugDraw::SameLine() { ImGui::SameLine(); }

void DebugDraw::Separator() { ImGui::Separator(); }

// One overlay frame: ImGui's frame over the game area, the drawers, the frame graph.
void DebugOverlay::RunFrame() {
  OverlayState& st = S();
  ImGuiIO& io = ImGui::GetIO();
  DebugDraw draw;
  if (st.window) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(st.window, &w, &h);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    int lw = 0, lh = 0;
    SDL_GetWindowSize(st.window, &lw, &lh);
    // ImGui draws in window (logical) pixels; the game area is letterboxed inside
    const PixelRect game = LetterboxRect(Vector2(static_cast<float>(w), static_cast<float>(h)));
    // Drawable pixels can outnumber window pixels on high-density screens: a window 1080 wide with
    // a drawable of 2160 gives 0.5. A width of zero falls back to 1.
    const float logical = w > 0 ? static_cast<float>(lw) / static_cast<float>(w) : 1.0f;
    draw.origin_ = Vector2(static_cast<float>(game.x), static_cast<float>(game.y)) * logical;
    const Vector2 screen = Input::ScreenSize();
    draw.scale_ = screen.x > 0.0f ? static_cast<float>(game.width) * logical / screen.x : 1.0f;
  } else {
    const Vector2 screen = Input::ScreenSize();
    io.DisplaySize = ImVec2(screen.x, screen.y);
    const float dt = Time::UnscaledDeltaTime();
    // ImGui expects a positive time step, so a frame in which no time passed uses the fixed step
    // instead.
    io.DeltaTime = dt > 0.0f ? dt : Time::FixedStepSeconds;
  }
  // Comes after the SDL backend's NewFrame, so that the game's pointer replaces what the backend
  // wrote, and before ImGui::NewFrame, which reads it.
  FeedPointer(draw.origin_, draw.scale_);
  ImGui::NewFrame();
  st.coveredNext.clear();
  st.drawing = true;
  // A drawer flagged as removed by an earlier one is skipped in this same frame.
  for (std::size_t i = 0; i < st.drawers.size(); ++i)
    if (!st.drawers[i].removed) st.drawers[i].fn(draw);
  st.drawing = false;
  std::erase_if(st.drawers, [](const Drawer& d) { return d.removed; });
  // Drawers added during the loop join at the end and first run next frame.
  for (Drawer& d : st.added) st.drawers.push_back(std::move(d));
  st.added.clear();
  // Swapped only once all drawers are done, so CoversPoint sees a complete frame. Swapping also
  // keeps both buffers' memory for reuse.
  st.covered.swap(st.coveredNext);
  if (st.window && st.graphSuspended == 0) {
    // in the game area, 36 % of its height down (the menu buttons end above that)
    const Vector2 screen = Input::ScreenSize();
    DrawFrameGraph(st.graph, draw.origin_ + Vector2(8.0f, screen.y * 0.36f) * draw.scale_);
  }
  // Also called headless, to close the ImGui frame; only the drawing of its data needs a window.
  ImGui::Render();
  if (st.window) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

namespace {

// The shared last step of both installs, run once the ImGui context is ready, because the system
// it adds uses that context every frame.
bool Start(SDL_Window* window) {
  OverlayState& s = S();
  s.window = window;
  s.installed = true;
  s.covered.reserve(32);
  s.coveredNext.reserve(32);
  // Remembered so that Shutdown can tell whether the engine running then is the one holding this
  // system.
  s.engine = &Engine::Current();
  s.system = s.engine->AddSystem(FramePhase::Render, 200, [] { DebugOverlay::RunFrame(); });
  return true;
}

}  // namespace

bool DebugOverlay::Install(void* sdlWindow, void* glContext) {
  OverlayState& s = S();
  // A second install succeeds without doing anything, even when given another window or headless
  // mode.
  if (s.installed) return true;
  if (!sdlWindow || !glContext) return false;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;                                // nothing written next to the game
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // the game's cursor stays
  SetUpLook();
  if (!ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(sdlWindow), glContext) ||
      !ImGui_ImplOpenGL3_Init("#version 330 core")) {
    Log::Error("The debug overlay could not start on this OpenGL context");
    ImGui::DestroyContext();
    return false;
  }
  return Start(static_cast<SDL_Window*>(sdlWindow));
}

// Sets up the same context and look without SDL or OpenGL backends, so drawers and CoversPoint
// work with no window. RunFrame then supplies the display size and time step itself.
bool DebugOverlay::InstallHeadless() {
  OverlayState& s = S();
  if (s.installed) return true;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  SetUpLook();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);  // builds the atlas no renderer would
  return Start(nullptr);
}

// Does nothing unless installed. The drawers and the id counter are kept, so drawers still
// registered run again after a later install.
void DebugOverlay::Shutdown() {
  OverlayState& s = S();
  if (!s.installed) return;
  // The engine may be gone or replaced by now, and the stored system id means something only to
  // the engine that issued it.
  if (Engine::Exists() && &Engine::Current() == s.engine) s.engine->RemoveSystem(s.system);
  if (s.window) {
    // The backends go first, since they keep their data in the ImGui context destroyed below.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
  }
  ImGui::DestroyContext();
  s.installed = false;
  s.window = nullptr;
  s.engine = nullptr;
  s.covered.clear();
  s.coveredNext.clear();
  s.graphSuspended = 0;
}

bool DebugOverlay::IsInstalled() { return S().installed; }

FrameGraph& DebugOverlay::Graph() { return S().graph; }

// Suspensions are counted, so two callers can overlap: the graph returns only after both have
// resumed.
void DebugOverlay::SuspendGraph() { ++S().graphSuspended; }

void DebugOverlay::ResumeGraph() {
  // An extra resume is ignored, so the count cannot go negative and cancel a later suspend.
  if (S().graphSuspended > 0) --S().graphSuspended;
}

// Returns the id that RemoveDrawer takes. Ids count up from 1 and are not reused after a removal.
int DebugOverlay::AddDrawer(std::function<void(DebugDraw&)> drawer) {
  OverlayState& s = S();
  // while the drawers run, the list they run from must not move
  (s.drawing ? s.added : s.drawers).push_back({s.nextId, std::move(drawer)});
  return s.nextId++;
}

// An unknown id is harmless. The waiting list is handled first because it can be erased from even
// during drawing, so a drawer added and removed in the same frame does not run.
void DebugOverlay::RemoveDrawer(int id) {
  OverlayState& s = S();
  std::erase_if(s.added, [id](const Drawer& d) { return d.id == id; });
  if (s.drawing) {
    for (Drawer& d : s.drawers)
      if (d.id == id) d.removed = true;
    return;
  }
  std::erase_if(s.drawers, [id](const Drawer& d) { return d.id == id; });
}

bool DebugOverlay::CoversPoint(Vector2 point) {
  for (const Covered& c : S().covered)
    if (point.x >= c.min.x && point.x < c.max.x && point.y >= c.min.y && point.y < c.max.y) return true;
  return false;
}

}  // namespace engine
