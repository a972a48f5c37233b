/*
 * Writes prefix plus translated term into the text beside it, on waking and on each language
 * change.
 */
#include "screens/framework/LocalizedText.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"
#include "services/startup/LanguageChoice.h"

void LocalizedText::Awake() {
  LanguageChoice::OnLanguageChanged.AddListener(this, &LocalizedText::Refresh);
  Refresh();
}

// The event outlives the label, so the listener must go before the label does.
void LocalizedText::OnDestroy() { LanguageChoice::OnLanguageChanged.RemoveListener(this, &LocalizedText::Refresh); }

void LocalizedText::Refresh() {
  // Without a term the text keeps what it already shows.
  if (term.empty()) return;
  engine::Text* text = GetSceneObject().GetComponent<engine::Text>();
  if (!text) return;
  // Composed in a kept buffer: a label switched on mid-session allocates nothing.
  static std::string composed;
  // The buffer is shared by all labels, so assign must first replace the previous label's text.
  composed.assign(prefix);
  composed += engine::Localization::Text(term);
  text->SetText(composed);
}
