#include "screens/framework/LocalizedText.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"
#include "services/startup/LanguageChoice.h"

void LocalizedText::Awake() {
  LanguageChoice::OnLanguageChanged.AddListener(this, &LocalizedText::Refresh);
  Refresh();
}

void LocalizedText::OnDestroy() { LanguageChoice::OnLanguageChanged.RemoveListener(this, &LocalizedText::Refresh); }

void LocalizedText::Refresh() {
  if (term.empty()) return;
  if (engine::Text* text = GetSceneObject().GetComponent<engine::Text>())
    text->SetText(prefix + engine::Localization::Text(term));
}
