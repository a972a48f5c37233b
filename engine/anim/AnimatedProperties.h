#pragma once
// AnimatedProperties: implemented by components that expose named float channels to
// animation clips (an image's "alpha", a text's "color.r"...).

#include <string_view>

namespace engine {

class AnimatedProperties {
 public:
  virtual ~AnimatedProperties() = default;
  /// Sets the channel `property` to `value`; false when this component has no such
  /// channel. The animator binds a track to the first component that answers true.
  virtual bool SetAnimatedFloat(std::string_view property, float value) = 0;
};

}  // namespace engine
