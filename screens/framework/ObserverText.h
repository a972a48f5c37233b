#pragma once
// ObserverText: a label whose format string carries placeholders bound to observable
// integers: "{Type.Property}" names one reachable through a singleton, "{0}" one that
// code binds with SetFormatString. The first binding is the counted one: with a tween
// style the display counts from the shown number to the new one (game time for Tween,
// real time for TweenUnscaled, so it also counts while the game is paused). A label runs
// at most one count: a new one replaces it and an instant change ends it. Numbers
// are written with group separators ("1,500").
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"
#include "foundation/Observable.h"

namespace engine {
class Text;
}

class ObserverText : public engine::Component {
 public:
  enum class TextChangeStyle : int { Instant = 0, Tween = 1, TweenUnscaled = 2, Frozen = 3 };

  /// The label's scene data: its format string and style, bound when the label starts.
  explicit ObserverText(std::string format = {}, TextChangeStyle style = TextChangeStyle::Instant)
      : formatString(std::move(format)), changeStyle(style) {}

  /// Binds the scene's format now rather than when the label starts (a panel prepared
  /// with the scene, shown first mid-session); nothing once bound.
  void BindAhead() {
    if (!initilized) Setup();
  }
  /// The displayed value of the first binding.
  Observable<int>& Value() { return value; }
  TextChangeStyle ChangeStyle() const { return changeStyle; }
  /// A different style is stored and applied at once.
  void SetChangeStyle(TextChangeStyle style);
  float TweenTime() const { return tweenTime; }
  void SetTweenTime(float seconds) { tweenTime = seconds; }
  const std::string& FormatString() const { return formatString; }
  /// Rebinds every placeholder of `format`.
  void SetFormatString(std::string_view format);
  /// SetFormatString("{0}", observable).
  void SetFormatString(Observable<int>& observable) { SetFormatString("{0}", observable); }
  /// Binds `observable0` under the whole format string as its placeholder.
  void SetFormatString(std::string_view format, Observable<int>& observable0);
  /// Shows `v` at once (the style is kept for later changes).
  void SetValue(int v);
  void ForceUpdate() { OnValueChanged(); }
  /// Unbinds everything; the displayed value goes back to 0.
  void ClearReplacements();
  /// The refresh; observes every bound value.
  virtual void OnValueChanged();
  /// Composes and shows the text.
  void UpdateText();

  /// `n` with group separators and no decimals, e.g. "1,500" and "-12,345".
  static void FormatNumber(int n, std::string& out);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Setup();
  void Bind(std::string_view format);

  std::string formatString;
  engine::Text* text = nullptr;
  std::string currentString;
  std::string numberScratch;
  std::vector<std::pair<std::string, Observable<int>*>> replacements;
  Observable<int> value{0};
  engine::TweenHandle tween;
  TextChangeStyle changeStyle = TextChangeStyle::Instant;
  bool initilized = false;
  float tweenTime = 0.5f;
};
