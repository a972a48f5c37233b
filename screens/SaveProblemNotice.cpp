/*
 * Warns through the message box that progress cannot be saved, at most once between resets.
 */
#include "screens/SaveProblemNotice.h"

#include "foundation/BWPlayerPrefs.h"
#include "screens/framework/MessagePanel.h"
#include "screens/framework/PanelManager.h"

namespace {
bool g_shown = false;
}

void ShowSaveProblemOnce() {
  // A call made while saving works leaves the flag clear, so a later failure can still be
  // announced.
  if (g_shown || Brindlewick::BWPlayerPrefs::CanSave()) return;
  PanelManager* panels = PanelManager::Instance();
  MessagePanel* box = panels ? panels->GetPanel<MessagePanel>() : nullptr;
  if (!box) return;  // no screens yet: the next menu shows it
  g_shown = true;
  box->ShowTerm("Saves/CannotSave");
}

void ResetSaveProblemNotice() { g_shown = false; }
