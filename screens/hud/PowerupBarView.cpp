#include "screens/hud/PowerupBarView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "play/powerups/Powerup.h"
#include "play/powerups/PowerupTimer.h"

void PowerupBarView::Update() {
  if (!timer) return;
  if (fill) fill->SetFillAmount(timer->FillAmount());
  // SetText keeps the layout when the text is the same, so this costs nothing per frame
  if (name && name->GetText() != timer->PowerupName()) name->SetText(timer->PowerupName());
}
