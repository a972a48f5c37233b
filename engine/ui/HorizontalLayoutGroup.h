#pragma once
// HorizontalLayoutGroup: places its active children left to right, each at its own
// size, with padding and spacing, aligned vertically at the top, middle or bottom of
// the group. With fitContentWidth the group's own width follows its children (the
// content of a horizontal scroll view). Applied every frame before the interface is
// laid out.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace engine {

class HorizontalLayoutGroup : public Component {
 public:
  struct Padding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
  };
  Padding GetPadding() const { return padding_; }
  void SetPadding(Padding padding) { padding_ = padding; }
  float Spacing() const { return spacing_; }
  void SetSpacing(float spacing) { spacing_ = spacing; }
  VerticalAlignment ChildAlignment() const { return alignment_; }
  void SetChildAlignment(VerticalAlignment alignment) { alignment_ = alignment; }
  bool FitContentWidth() const { return fitContentWidth_; }
  void SetFitContentWidth(bool fit) { fitContentWidth_ = fit; }

  /// Places the children now.
  void Apply();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Padding padding_;
  float spacing_ = 0.0f;
  VerticalAlignment alignment_ = VerticalAlignment::Middle;
  bool fitContentWidth_ = false;
};

}  // namespace engine
