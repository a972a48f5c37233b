#pragma once
// LocalizedText: keeps a text element showing its localization term, and shows it again
// in the new language whenever the player switches language.
#include <string>

#include "engine/core/Component.h"

class LocalizedText : public engine::Component {
 public:
  std::string term;
  /// Shown before the term's text (an icon tag and a space, say); not translated.
  std::string prefix;

  /// Looks the term up again now.
  void Refresh();

  void Awake() override;
  void OnDestroy() override;
};
