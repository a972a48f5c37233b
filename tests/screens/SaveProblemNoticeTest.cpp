// The Main scene tells the player when progress cannot be saved this time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <optional>

#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/BWPlayerPrefs.h"
#include "progression/PlayerManager.h"
#include "screens/SaveProblemNotice.h"
#include "screens/framework/MessagePanel.h"
#include "screens/framework/PanelManager.h"
#include "tests/support/MainSceneRun.h"

namespace {

void LimitFileSize(rlim_t bytes) {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(SaveProblemNotice, AFullDiskAtStartIsShownInAMessageBoxOnce) {
  engine::Localization::SetLanguage(engine::Language::English);
  ResetSaveProblemNotice();
  std::optional<testsupport::MainSceneRun> run;
  {
    // A disk with no room at all while the game starts: the store cannot write.
    auto previous = ::signal(SIGXFSZ, SIG_IGN);
    LimitFileSize(0);
    run.emplace();
    LimitFileSize(RLIM_INFINITY);
    ::signal(SIGXFSZ, previous);
  }
  run->Step(3);
  EXPECT_FALSE(Brindlewick::BWPlayerPrefs::CanSave());
  MessagePanel* box = PanelManager::Instance()->GetPanel<MessagePanel>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->GetSceneObject().ActiveSelf());
  EXPECT_EQ(box->messageText->GetText(), engine::Localization::Text("Saves/CannotSave"));
  EXPECT_NE(box->messageText->GetText().find("can't be saved"), std::string::npos);

  // Play goes on with the values in memory; the box is not shown a second time.
  box->OkayButtonPressed();
  run->Step(60);
  PlayerManager::Instance()->AddCoins(5);
  ShowSaveProblemOnce();
  run->Step(3);
  EXPECT_FALSE(box->GetSceneObject().ActiveSelf());
}

}  // namespace
