#pragma once
// Named physics layers (0..31) and which pairs of them may touch. The contact matrix is
// data: a JSON file lists the layer names and the pairs that do NOT touch (everything
// else touches, as in a fresh project).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PhysicsLayers {
 public:
  static constexpr int Count = 32;

  /// The layer number of `name`, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  /// The name of a layer ("" when unnamed).
  static const std::string& LayerToName(int layer);
  static void SetName(int layer, std::string name);
  /// Whether colliders on these two layers report contacts.
  static bool Touch(int a, int b);
  static void SetTouch(int a, int b, bool touch);
  /// Back to unnamed layers that all touch.
  static void Reset();
  /// Loads names and the matrix from a JSON file:
  ///   {"layers": {"Default": 0, "Player": 8, ...}, "ignore": [["Player", "PlayerFlashing"], ...]}
  /// Returns false with one error line naming the file and the problem; the current
  /// settings stay as they were.
  static bool LoadFile(const std::string& path);
};

}  // namespace engine
