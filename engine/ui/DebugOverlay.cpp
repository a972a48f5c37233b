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
#include "engine/render/Renderer.h"

namespace engine {
namespace {

struct Drawer {
  int id;
  std::function<void(DebugDraw&)> fn;
};

struct OverlayState {
  SDL_Window* window = nullptr;
  bool installed = false;
  int system = 0;
  Engine* engine = nullptr;
  int nextId = 1;
  std::vector<Drawer> drawers;
  FrameGraph graph;
};

OverlayState& S() {
  static OverlayState s;
  return s;
}

ImU32 ToImColor(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// A small window in the top-left corner: the last few seconds as three plots, the latest
// value of each in its caption.
void DrawFrameGraph(const FrameGraph& graph) {
  if (graph.Count() == 0) return;
  const std::size_t latest = (graph.Offset() + graph.Count() - 1) % FrameGraph::Capacity;
  const int count = static_cast<int>(graph.Count()), offset = static_cast<int>(graph.Offset());
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGui::Begin("Frames", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing);
  char caption[64];
  const float maxCpu = graph.MaxCpuMilliseconds();
  std::snprintf(caption, sizeof caption, "CPU %.2f ms (max %.2f)", graph.CpuMilliseconds()[latest], maxCpu);
  ImGui::PlotLines("##cpu", graph.CpuMilliseconds(), count, offset, caption, 0.0f, std::max(maxCpu, 16.7f),
                   ImVec2(220, 50));
  std::snprintf(caption, sizeof caption, "draw calls %.0f", graph.DrawCalls()[latest]);
  ImGui::PlotLines("##draws", graph.DrawCalls(), count, offset, caption, 0.0f, FLT_MAX, ImVec2(220, 40));
  std::snprintf(caption, sizeof caption, "allocations %.0f", graph.Allocations()[latest]);
  ImGui::PlotHistogram("##allocs", graph.Allocations(), count, offset, caption, 0.0f, FLT_MAX, ImVec2(220, 40));
  ImGui::End();
}

}  // namespace

void DebugDraw::Text(Vector2 p, std::string_view text, const Color& color) {
  const Vector2 q = origin_ + p * scale_;
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  dl->AddText(ImVec2(q.x + 1, q.y + 1), ToImColor(Color(0, 0, 0, color.a * 0.8f)), text.data(),
              text.data() + text.size());
  dl->AddText(ImVec2(q.x, q.y), ToImColor(color), text.data(), text.data() + text.size());
}

void DebugDraw::Line(Vector2 from, Vector2 to, const Color& color, float thickness) {
  const Vector2 a = origin_ + from * scale_, b = origin_ + to * scale_;
  ImGui::GetBackgroundDrawList()->AddLine(ImVec2(a.x, a.y), ImVec2(b.x, b.y), ToImColor(color), thickness);
}

void DebugDraw::FilledRect(Vector2 min, Vector2 max, const Color& color) {
  const Vector2 a = origin_ + min * scale_, b = origin_ + max * scale_;
  ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), ToImColor(color));
}

bool DebugOverlay::Install(void* sdlWindow, void* glContext) {
  OverlayState& s = S();
  if (s.installed) return true;
  if (!sdlWindow || !glContext) return false;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the game
  if (!ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(sdlWindow), glContext) ||
      !ImGui_ImplOpenGL3_Init("#version 330 core")) {
    Log::Error("The debug overlay could not start on this OpenGL context");
    ImGui::DestroyContext();
    return false;
  }
  s.window = static_cast<SDL_Window*>(sdlWindow);
  s.installed = true;
  s.engine = &Engine::Current();
  s.system = s.engine->AddSystem(FramePhase::Render, 200, [] {
    OverlayState& st = S();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(st.window, &w, &h);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    DebugDraw draw;
    int lw = 0, lh = 0;
    SDL_GetWindowSize(st.window, &lw, &lh);
    // ImGui draws in window (logical) pixels; the game area is letterboxed inside
    const PixelRect game = LetterboxRect(Vector2(static_cast<float>(w), static_cast<float>(h)));
    const float logical = w > 0 ? static_cast<float>(lw) / static_cast<float>(w) : 1.0f;
    draw.origin_ = Vector2(static_cast<float>(game.x), static_cast<float>(game.y)) * logical;
    const Vector2 screen = Input::ScreenSize();
    draw.scale_ = screen.x > 0.0f ? static_cast<float>(game.width) * logical / screen.x : 1.0f;
    for (std::size_t i = 0; i < st.drawers.size(); ++i) st.drawers[i].fn(draw);
    DrawFrameGraph(st.graph);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  });
  return true;
}

void DebugOverlay::Shutdown() {
  OverlayState& s = S();
  if (!s.installed) return;
  if (Engine::Exists() && &Engine::Current() == s.engine) s.engine->RemoveSystem(s.system);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  s.installed = false;
  s.window = nullptr;
  s.engine = nullptr;
}

bool DebugOverlay::IsInstalled() { return S().installed; }

FrameGraph& DebugOverlay::Graph() { return S().graph; }

int DebugOverlay::AddDrawer(std::function<void(DebugDraw&)> drawer) {
  OverlayState& s = S();
  s.drawers.push_back({s.nextId, std::move(drawer)});
  return s.nextId++;
}

void DebugOverlay::RemoveDrawer(int id) {
  std::erase_if(S().drawers, [id](const Drawer& d) { return d.id == id; });
}

}  // namespace engine
