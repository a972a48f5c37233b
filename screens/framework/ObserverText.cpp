#include "screens/framework/ObserverText.h"

#include <exception>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "foundation/BWLog.h"

void ObserverText::Awake() {
  text = GetSceneObject().GetComponent<engine::Text>();
  // A label without a text is a scene mistake: say so and stay inert.
  if (!text)
    Brindlewick::BWLog::LogError("ObserverText on " + GetSceneObject().Name() + ": missing argument \"text\"");
}

void ObserverText::Start() {
  if (!initilized) Setup();
}

void ObserverText::OnDestroy() {
  tween.Kill();
  ClearReplacements();
}

void ObserverText::Setup() {
  initilized = true;
  if (!replacements.empty()) return;
  const TextChangeStyle saved = changeStyle;
  // the first display of a label set up from its scene text never animates
  if (changeStyle != TextChangeStyle::Frozen) changeStyle = TextChangeStyle::Instant;
  Bind(formatString);
  changeStyle = saved;
}

void ObserverText::SetChangeStyle(TextChangeStyle style) {
  if (style == changeStyle) return;
  changeStyle = style;
  OnValueChanged();
}

void ObserverText::SetFormatString(std::string_view format) { Bind(format); }

void ObserverText::Bind(std::string_view format) {
  ClearReplacements();
  formatString.assign(format.data(), format.size());
  std::size_t pos = 0;
  while (true) {
    const std::size_t open = formatString.find('{', pos);
    const std::size_t close = formatString.find('}', pos);
    if (open == std::string::npos || close == std::string::npos) break;
    if (close < open) {  // a stray "}" before the next placeholder
      pos = close + 1;
      continue;
    }
    const std::string placeholder = formatString.substr(open, close - open + 1);
    pos = close + 1;
    bool bound = false;
    for (const auto& r : replacements) bound = bound || r.first == placeholder;
    if (bound) continue;
    try {
      Observable<int>& o = Observable<int>::Find(std::string_view(placeholder).substr(1, placeholder.size() - 2));
      o.AddObserver(this, &ObserverText::OnValueChanged);
      replacements.emplace_back(placeholder, &o);
    } catch (const std::exception& e) {
      // A name that reaches no observable: the label shows its text as written.
      Brindlewick::BWLog::LogError("ObserverText on " + GetSceneObject().Name() + ": " + e.what());
    }
  }
  OnValueChanged();
}

void ObserverText::SetFormatString(std::string_view format, Observable<int>& observable0) {
  ClearReplacements();
  formatString.assign(format.data(), format.size());
  observable0.AddObserver(this, &ObserverText::OnValueChanged);
  replacements.emplace_back(formatString, &observable0);
  OnValueChanged();
}

void ObserverText::SetValue(int v) {
  value.SetValue(v);
  const TextChangeStyle saved = changeStyle;
  changeStyle = TextChangeStyle::Instant;
  OnValueChanged();
  changeStyle = saved;
}

void ObserverText::ClearReplacements() {
  tween.Kill();  // a count towards an unbound value would overwrite the reset
  value.SetValue(0);
  for (auto it = replacements.rbegin(); it != replacements.rend(); ++it)
    it->second->RemoveObserver(this, &ObserverText::OnValueChanged);
  replacements.clear();
}

void ObserverText::OnValueChanged() {
  if (!initilized) Setup();
  if (changeStyle == TextChangeStyle::Frozen) {
    tween.Kill();
    UpdateText();
    return;
  }
  if (replacements.empty()) {
    if (text) text->SetText(formatString);
    return;
  }
  const int target = replacements.front().second->Value();
  if (changeStyle == TextChangeStyle::Tween || changeStyle == TextChangeStyle::TweenUnscaled) {
    tween.Kill();
    ObserverText* self = this;
    tween = engine::Tweens::To([self] { return self->value.Value(); },
                               [self](int v) {
                                 self->value.SetValue(v);
                                 self->UpdateText();
                               },
                               target, tweenTime)
                .SetUpdate(changeStyle == TextChangeStyle::TweenUnscaled)
                .SetTarget(this)
                .SetLink(GetSceneObject());
    return;
  }
  // An instant change ends a count still running, or it would carry on to its old target.
  tween.Kill();
  value.SetValue(target);
  UpdateText();
}

void ObserverText::FormatNumber(int n, std::string& out) {
  // group separators of the player's language: English and Japanese both use ","
  out.clear();
  long long v = n;
  const bool negative = v < 0;
  if (negative) v = -v;
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0);
  if (negative) out.push_back('-');
  for (int i = count - 1; i >= 0; --i) {
    out.push_back(digits[i]);
    if (i > 0 && i % 3 == 0) out.push_back(',');
  }
}

void ObserverText::UpdateText() {
  // bound before its object was first switched on: the text is fetched now
  if (!text) text = GetSceneObject().GetComponent<engine::Text>();
  if (!text) return;
  currentString = formatString;
  for (std::size_t i = replacements.size(); i-- > 0;) {
    const std::string& placeholder = replacements[i].first;
    FormatNumber(i == 0 ? value.Value() : replacements[i].second->Value(), numberScratch);
    for (std::size_t at = currentString.find(placeholder); at != std::string::npos;
         at = currentString.find(placeholder, at + numberScratch.size()))
      currentString.replace(at, placeholder.size(), numberScratch);
  }
  text->SetText(currentString);
}
