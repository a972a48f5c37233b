/*
 * Checks how text terms are looked up per language: the fallbacks, the choice of language from the
 * environment, and the shipped table's completeness. The language and the assets directory are
 * process-wide state, so the fixture resets them around each test. A test that reads a table
 * points Resources at a directory first and then sets a language. Lookups never fail outright, as
 * a missing translation gives the English text and a missing term gives its own name, so the
 * completeness test has to look for those fallbacks.
 */
#include "engine/platform/Localization.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Resources.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Language;
using engine::Localization;
using engine::Resources;

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override { Localization::Reset(); }
  // Also drops the assets directory, which may be a temporary one that ends with the test.
  void TearDown() override {
    Localization::Reset();
    Resources::ResetAssetsDirectory();
  }
};

TEST_F(LocalizationTest, MissingTermShowsItselfAndIsLoggedOnce) {
  testsupport::TempDir assets;
  std::filesystem::create_directories(assets.File("localization"));
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // anything loads it.
  std::ofstream(assets.File("localization/a.json")) << R"({"General/Yes": {"en": "Yes", "ja": "はい"},
      "Only/English": {"en": "Plain"}})";
  std::ofstream(assets.File("localization/broken.json")) << "{ not json";
  ASSERT_TRUE(Resources::SetAssetsDirectory(assets.Path()));

  // Capturing starts before the first use of Localization, so the complaint about the broken file
  // is caught. That file must not cost the good one its terms.
  testsupport::LogCapture log;
  Localization::SetLanguage(Language::Japanese);
  EXPECT_EQ(Localization::Text("General/Yes"), "はい");
  EXPECT_EQ(Localization::CurrentLanguage(), "Japanese");
  EXPECT_EQ(Localization::Text("Only/English"), "Plain");  // no Japanese text: the English one
  EXPECT_EQ(log.Count("broken.json"), 1);

  EXPECT_EQ(Localization::Text("General/Maybe"), "General/Maybe");
  EXPECT_EQ(Localization::Text("General/Maybe"), "General/Maybe");
  // Two lookups, one log line: a term asked for every frame would otherwise flood the log.
  EXPECT_EQ(log.Count("General/Maybe"), 1);

  Localization::SetLanguage(Language::English);
  EXPECT_EQ(Localization::Text("General/Yes"), "Yes");
  EXPECT_EQ(Localization::CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, SystemLocaleChoosesTheLanguage) {
  // A null means the variable is unset for that case, not empty.
  struct Case {
    const char* lcAll;
    const char* lang;
    Language expected;
  } cases[] = {
      {nullptr, "ja_JP.UTF-8", Language::Japanese}, {"en_US.UTF-8", "ja_JP.UTF-8", Language::English},  // LC_ALL wins
      {"ja", nullptr, Language::Japanese},          {nullptr, "C", Language::English},
      {nullptr, nullptr, Language::English},
  };
  const char* savedAll = getenv("LC_ALL");
  const char* savedMessages = getenv("LC_MESSAGES");
  const char* savedLang = getenv("LANG");
  // Copied because setenv and unsetenv may invalidate what getenv returned. Afterwards the saved
  // pointers only tell whether a variable was set, so an empty one is restored as empty.
  const std::string keepAll = savedAll ? savedAll : "", keepMessages = savedMessages ? savedMessages : "",
                    keepLang = savedLang ? savedLang : "";
  // LC_MESSAGES ranks between LC_ALL and LANG, so one left from the machine could decide the cases
  // that set only LANG.
  unsetenv("LC_MESSAGES");
  for (const Case& c : cases) {
    // Both variables are set or cleared in every case, so nothing carries over from the one
    // before.
    c.lcAll ? setenv("LC_ALL", c.lcAll, 1) : unsetenv("LC_ALL");
    c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
    EXPECT_EQ(Localization::SystemLanguage(), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-");
  }
  // The checks above are EXPECTs, which don't leave the test, so a failed case still reaches this
  // restore.
  savedAll ? setenv("LC_ALL", keepAll.c_str(), 1) : unsetenv("LC_ALL");
  savedMessages ? setenv("LC_MESSAGES", keepMessages.c_str(), 1) : unsetenv("LC_MESSAGES");
  savedLang ? setenv("LANG", keepLang.c_str(), 1) : unsetenv("LANG");

  EXPECT_TRUE(Localization::SetLanguageCode("ja"));
  EXPECT_EQ(Localization::CurrentLanguageId(), Language::Japanese);
  // A refused code returns false and leaves Japanese in place.
  EXPECT_FALSE(Localization::SetLanguageCode("fr"));
  EXPECT_EQ(Localization::CurrentLanguageId(), Language::Japanese);
}

// Every term the game's code names is in the shipped table, with a Japanese text.
TEST_F(LocalizationTest, ShippedTableHoldsEveryTermTheGameUses) {
  // The list is kept by hand: a term newly used by the game has to be added here to be checked.
  std::vector<std::string> terms = {"General/OK",
                                    "General/Okay",
                                    "General/Cancel",
                                    "General/Yes",
                                    "General/No",
                                    "Character/MaxLevel",
                                    "Ads/Unavailable",
                                    "SettingsPanel/CustomerSupportDescription",
                                    "SettingsPanel/PrivacyPolicyDescription",
                                    "SettingsPanel/TermsOfServiceDescription",
                                    "SettingsPanel/CustomerSupportButton",
                                    "SettingsPanel/PrivacyPolicyButton",
                                    "SettingsPanel/TermsOfService",
                                    "Notifications/FreeGift",
                                    "Notifications/RetentionDay3",
                                    "Notifications/RetentionDay7",
                                    "Notifications/Prompt/Title",
                                    "Notifications/Prompt/Message"};
  for (const char* name :
       {"BeepBeep", "DanceParty", "DoubleDots", "Invisibility", "Magnet", "SnowDay", "Spring", "StreetSweeper"}) {
    // Each name gives two terms, so "Magnet" adds Powerups/Active/Magnet and
    // Powerups/Active/MagnetDescription. With both loops the list grows from 18 to 46.
    terms.push_back(std::string("Powerups/Active/") + name);
    terms.push_back(std::string("Powerups/Active/") + name + "Description");
  }
  for (const char* name :
       {"ExtraPowerups", "MoreCoins", "PowerupBoost", "ScoreBooster", "SpecialCoins", "SuperDots"}) {
    terms.push_back(std::string("Powerups/Passive/") + name);
    terms.push_back(std::string("Powerups/Passive/") + name + "Description");
  }
  ASSERT_TRUE(Resources::SetAssetsDirectory(testsupport::AssetsDir()));
  testsupport::LogCapture log;
  Localization::SetLanguage(Language::English);
  std::vector<std::string> english;
  for (const auto& term : terms) {
    // Text alone would not show a gap, since a missing term comes back as its own non-empty name.
    EXPECT_TRUE(Localization::HasTerm(term)) << term;
    english.push_back(Localization::Text(term));
  }
  Localization::SetLanguage(Language::Japanese);
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const std::string& japanese = Localization::Text(terms[i]);
    EXPECT_FALSE(japanese.empty()) << terms[i];
    // A term without Japanese text falls back to English, so equal texts reveal the gap.
    // "General/OK" is exempt, as its text may be the same in both languages.
    if (terms[i] != "General/OK") {
      EXPECT_NE(japanese, english[i]) << terms[i] << " has no Japanese text";
    }
  }
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
