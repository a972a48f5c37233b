#pragma once
// TextMesh: a line of text placed in the 3-D world (floating score and "+1" labels).
// The renderer lays it out with the game font; headless runs keep only the values.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

/// Where the text sits relative to its object's origin along the line.
enum class TextAlignment { Left, Center, Right };

class TextMesh : public Component {
 public:
  TextMesh() = default;

  /// The text shown (UTF-8).
  const std::string& Text() const { return text_; }
  /// Replaces the text; reuses the string's storage when it fits.
  void SetText(std::string_view text);

  const engine::Color& Color() const { return color_; }
  void SetColor(const engine::Color& color) { color_ = color; }

  /// Height of one line in world units (before the object's scale).
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size > 0.0f ? size : 0.0f; }

  TextAlignment Alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

  /// When set (the default) the text turns to face the camera; otherwise it lies in
  /// its object's local XY plane, reading along +X.
  bool FacesCamera() const { return facesCamera_; }
  void SetFacesCamera(bool faces) { facesCamera_ = faces; }

  /// Drawn over the world, ignoring depth (labels that must never hide behind cars).
  bool AlwaysOnTop() const { return alwaysOnTop_; }
  void SetAlwaysOnTop(bool onTop) { alwaysOnTop_ = onTop; }

  /// Changes each time the text changes (lets the renderer cache its layout).
  unsigned Revision() const { return revision_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  int registrySlot_ = -1;
  std::string text_;
  engine::Color color_ = engine::Color::White();
  float fontSize_ = 1.0f;
  TextAlignment alignment_ = TextAlignment::Center;
  bool facesCamera_ = true;
  bool alwaysOnTop_ = false;
  unsigned revision_ = 0;
};

}  // namespace engine
