#pragma once
// The application icon: the default car on its own, drawn by the game's renderer into a
// square picture with a clear background (the desktop icon, in every size it is
// installed in). It uses the garage the game opens on, so the icon shows the car as the
// game draws it.
#include <memory>
#include <string>

namespace engine {
class Engine;
class Texture;
}  // namespace engine

class IconRender {
 public:
  /// Draws the icon into `path` (PNG, `size` x `size`) once the garage is dressed, then
  /// asks the game to quit. Failed() tells after the run whether it went wrong.
  void Install(engine::Engine& engine, std::string path, int size);
  bool Written() const { return written_; }
  bool Failed() const { return failed_; }

 private:
  void Step();

  std::string path_;
  int size_ = 0;
  std::shared_ptr<engine::Texture> picture_;
  unsigned blankRevision_ = 0;
  bool written_ = false;
  bool failed_ = false;
};
