#pragma once
// WorldTemplates: the named pooled templates of the run world (road pieces, pickups,
// props, tunnels, side strips, enemy cars and car models). A template is an inactive
// object made by a builder; every pooled copy runs the same builder again. Game logic
// only adds small marker components; the renderer dresses the same objects through the
// one visual hook, WorldVisuals, which every template builder calls.
//
// The registry belongs to the running engine (a fresh engine starts empty), and the
// templates live under one inactive holder object of the active scene.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"

class Poolable;

/// The renderer's hook: called on every template and copy right after its builder, with
/// the template's name as its kind ("Pellet", "TreeRound", "RoadStraight"...).
struct WorldVisuals {
  using Hook = void (*)(engine::SceneObject& object, std::string_view kind);
  /// Set by the renderer; null in headless runs and tests.
  static inline Hook hook = nullptr;
  /// Runs the hook when one is set.
  static void Apply(engine::SceneObject& object, std::string_view kind) {
    if (hook) hook(object, kind);
  }
};

class WorldTemplates {
 public:
  /// The template named `name`, or null when none is registered (or it was destroyed).
  static Poolable* Find(std::string_view name);
  /// Registers the template `name` made by `builder` (which must add a Poolable, or a
  /// class derived from it, to the object); returns the existing one when `name` is
  /// already registered. Null (with an error logged) when the builder adds no Poolable.
  static Poolable* Register(const std::string& name, engine::Builder builder);
  /// The inactive object the templates live under (made on first use).
  static engine::SceneObject& Holder();
  /// Number of live registered templates.
  static std::size_t Count();
};
