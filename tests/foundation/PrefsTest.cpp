/*
 * Exercises saved preferences from the typed observables down to the database and back. An
 * observable loads its value through BWPlayerPrefs, writes a change there and only then tells its
 * observers; a relaunch shows what really reached the disk. Further tests cover the text
 * encodings, the version stamps, and the import of an old save file, whose format depends on the
 * stored version. The store is shared static state, so the fixture shuts it down around each test
 * and points it at a fresh directory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <variant>

#include "engine/platform/Application.h"
#include "engine/platform/PreferenceStore.h"
#include "foundation/BWAndroidPrefs.h"
#include "foundation/BWPlayerPrefs.h"
#include "foundation/LivePrefs.h"
#include "foundation/ObservablePrefBool.h"
#include "foundation/ObservablePrefDateTime.h"
#include "foundation/ObservablePrefDictionary.h"
#include "foundation/ObservablePrefFloat.h"
#include "foundation/ObservablePrefInt.h"
#include "foundation/ObservablePrefString.h"
#include "tests/support/TestSupport.h"

namespace {

using Brindlewick::BWPlayerPrefs;
using Brindlewick::BWVersion;
using Brindlewick::DateTime;
using namespace std::chrono;

// Each case runs against its own data directory and a store opened afresh.
class Prefs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store is static, so one left open by an earlier test must be closed before the data
    // directory changes, or values would go to the old place.
    BWPlayerPrefs::Shutdown();
    ASSERT_TRUE(engine::Application::UseDataDirectory(dir.Path()));
  }
  // Closes the store while its directory still exists; dir is destroyed only after TearDown.
  void TearDown() override { BWPlayerPrefs::Shutdown(); }
  // As at the next launch: everything read back from disk.
  void Relaunch() {
    BWPlayerPrefs::Shutdown();
    BWPlayerPrefs::Init();
  }
  // Binary mode keeps the line ends and odd bytes exactly as given. The temporary stream closes at
  // the end of the statement, so the file is complete before Init reads it.
  void WriteSaveFile(const std::string& bytes) { std::ofstream(dir.File("savefile"), std::ios::binary) << bytes; }
  bool SaveFileExists() const { return std::filesystem::exists(dir.File("savefile")); }

  testsupport::TempDir dir;
};

TEST_F(Prefs, FirstLaunchTakesDefaultsAndTheFirstChangeStampsVersions) {
  BWPlayerPrefs::Init();
  ObservablePrefInt coins("Player_Coins", 0);
  ObservablePrefBool music("BW_MusicEnabled", true);
  EXPECT_EQ(coins.Value(), 0);
  EXPECT_TRUE(music.Value());
  // Constructing observables and reading defaults must not count as saving, so no version is
  // stamped yet.
  EXPECT_FALSE(BWPlayerPrefs::HasKey(BWPlayerPrefs::LAST_SAVED_BW_CODE_VERSION));

  coins.SetValue(250);
  EXPECT_EQ(BWPlayerPrefs::GetString(BWPlayerPrefs::LAST_SAVED_BW_CODE_VERSION), "1.2.0");
  EXPECT_EQ(BWPlayerPrefs::GetString(BWPlayerPrefs::LAST_SAVED_GAME_VERSION), engine::Application::Version());

  Relaunch();
  // The default is 0 again, so 250 can only come from disk.
  ObservablePrefInt again("Player_Coins", 0);
  EXPECT_EQ(again.Value(), 250);
}

TEST_F(Prefs, ObservablesSaveBeforeOtherObserversHear) {
  BWPlayerPrefs::Init();
  ObservablePrefFloat reroll("Gacha_DuplicateRerollCount", 1.0f);
  ObservablePrefString name("Player_Name", "");
  std::vector<std::string> heard;
  // Each observer logs what the store holds, not what the observable holds. Were observers told
  // before the save, the entries would be the fallbacks, -1 and absent.
  reroll.AddObserver(this, [&] { heard.push_back(std::to_string(BWPlayerPrefs::GetFloat(reroll.Key(), -1))); });
  name.AddObserver(this, [&] { heard.push_back(BWPlayerPrefs::GetString(name.Key(), "absent")); });
  reroll.SetValue(0.5f);
  name.SetValue("Zip");
  name.SetValue("Zip");  // no change, no write, no observer
  EXPECT_EQ(heard, (std::vector<std::string>{std::to_string(0.5f), "Zip"}));
  // Loading never notifies.
  reroll.LoadPref();
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(Prefs, DictionaryHandsOutOneObservablePerKey) {
  BWPlayerPrefs::Init();
  // Stored under the full key before the dictionary exists. The dictionary joins its prefix and
  // the index, so steps["FirstRun"] must pick this value up instead of the default false.
  BWPlayerPrefs::SetBool("FTU_CompletedStep_FirstRun", true);
  ObservablePrefDictionary<ObservablePrefBool, bool> steps("FTU_CompletedStep_", false);
  ObservablePrefBool& first = steps["FirstRun"];
  EXPECT_EQ(&first, &steps["FirstRun"]);
  EXPECT_TRUE(first.Value());
  ObservablePrefBool& gift = steps["FirstGift"];
  EXPECT_NE(&gift, &first);
  EXPECT_FALSE(gift.Value());
  gift.SetValue(true);
  // A true flag is stored as the integer 1, under the prefixed key and not under the bare index.
  EXPECT_EQ(BWPlayerPrefs::GetInt("FTU_CompletedStep_FirstGift", -1), 1);
  EXPECT_FALSE(BWPlayerPrefs::HasKey("FirstGift"));
}

// ---------------------------------------------------------------------------------
// encodings
// ---------------------------------------------------------------------------------

TEST_F(Prefs, BooleansAreIntegersAndAnyNonZeroIsTrue) {
  BWPlayerPrefs::SetInt("flag", 7);
  EXPECT_TRUE(BWPlayerPrefs::GetBool("flag"));
  BWPlayerPrefs::SetBool("flag", false);
  EXPECT_EQ(BWPlayerPrefs::GetInt("flag", -1), 0);
  EXPECT_TRUE(BWPlayerPrefs::GetBool("absent", true));
}

TEST_F(Prefs, StringListsKeepEmptyItems) {
  BWPlayerPrefs::SetStringArray("list", {"Red", "", "Blue"});
  // The empty item leaves two separators side by side, which is how it survives the split on
  // reading.
  EXPECT_EQ(BWPlayerPrefs::GetString("list"), "Red,,Blue");
  EXPECT_EQ(BWPlayerPrefs::GetStringArray("list"), (std::vector<std::string>{"Red", "", "Blue"}));
  BWPlayerPrefs::SetStringArray("list", {"", "a::b", ""}, "::");
  // Items are not escaped: the list is stored as ::a::b::, and splitting that gives four items, so
  // an item that contains the separator does not come back whole.
  EXPECT_EQ(BWPlayerPrefs::GetStringArray("list", "::"), (std::vector<std::string>{"", "a", "b", ""}));
  // An absent key gives a list of one empty item, not an empty list; callers cannot use the size
  // to detect absence.
  EXPECT_EQ(BWPlayerPrefs::GetStringArray("absent"), (std::vector<std::string>{""}));
}

TEST_F(Prefs, DatesRoundTripToWholeSeconds) {
  const auto day = sys_days(year(2026) / December / 23);
  // The cast drops the 750 ms, so the time handed to SetDate is 10:30:15.
  const auto written = time_point_cast<seconds>(day + hours(10) + minutes(30) + seconds(15) + milliseconds(750));
  BWPlayerPrefs::SetDate("when", written);
  EXPECT_EQ(BWPlayerPrefs::GetDate("when", Brindlewick::MinDateTime()), day + hours(10) + minutes(30) + seconds(15));

  // The gift's default, the smallest date, survives the text form too.
  ObservablePrefDateTime gift("PostGame_NextGiftTime", Brindlewick::MinDateTime());
  // One hour past the default makes this a real change, so it is written. LoadPref then parses the
  // stored text, in the smallest year the type is used with.
  gift.SetValue(Brindlewick::MinDateTime() + hours(1));
  gift.LoadPref();
  EXPECT_EQ(gift.Value(), Brindlewick::MinDateTime() + hours(1));

  const DateTime fallback = day;
  // The fallback is used for text that is empty or not a date, for month 13, for 30 February, and
  // for a valid date followed by extra characters: the whole text has to parse.
  for (const char* text :
       {"", "yesterday", "2026-13-01 00:00:00", "2026-02-30 10:00:00", "2026-12-23 10:30:15 extra"}) {
    BWPlayerPrefs::SetString("when", text);
    EXPECT_EQ(BWPlayerPrefs::GetDate("when", fallback), fallback) << text;
  }
  EXPECT_EQ(BWPlayerPrefs::GetDate("absent", fallback), fallback);
}

TEST(BWVersionTest, ComparesPartByPartWithMissingPartsLowest) {
  BWVersion a, b;
  ASSERT_TRUE(a.TryParse("1.2"));
  ASSERT_TRUE(b.TryParse("1.2.0"));
  // A missing part ranks below a present zero, so 1.2 comes before 1.2.0.
  EXPECT_LT(a, b);
  ASSERT_TRUE(a.TryParse("1.10"));
  ASSERT_TRUE(b.TryParse("1.9.5.1"));
  EXPECT_GT(a, b);
  EXPECT_EQ(b.ToString(), "1.9.5.1");
  // A version needs two to four non-negative numeric parts with none empty.
  for (const char* bad : {"", "1", "1.", "a.b", "1.2.3.4.5", "-1.0", "1..2"}) EXPECT_FALSE(a.TryParse(bad)) << bad;
}

// ---------------------------------------------------------------------------------
// migration of the old save file
// ---------------------------------------------------------------------------------

using Stored = std::variant<int, float, std::string>;

// One save file with the version stored before it is read, and what the store must and must not
// hold afterwards. An empty storedCodeVersion means the key is not set at all.
struct MigrationCase {
  const char* name;
  std::optional<std::string> storedCodeVersion;
  std::string file;
  std::vector<std::pair<std::string, Stored>> expected;
  std::vector<std::string> absent;
  bool migrates;  // false: skipped, the file stays
};

std::string GarbageFile() {
  std::string bytes = "Player_Coins,1\n";
  // The step 37 is odd, so the sequence runs through all 256 byte values before it repeats; line
  // feeds, commas and zero bytes turn up in the middle of the noise.
  for (int i = 0; i < 4000; ++i) bytes += static_cast<char>((i * 37 + 11) % 256);
  bytes += "\nlong," + std::string(1 << 20, 'z') + "\n";
  // Repeats the key from the first line, and the later value, 2, has to win. The invalid UTF-8
  // after it is stored with replacement characters: two for the key bytes, one for the cut-off
  // sequence in the value.
  bytes += "Player_Coins,2\n\xff\xfe,\xc3\n";
  return bytes;
}

// The separator is a comma when no readable version is stored and a bar after an older one. A line
// splits at its first separator, so label|a,b|c keeps a,b|c; lines without one are dropped. A
// value becomes an int if it parses whole, else a float, else text: 3000000000 is too large for an
// int and becomes 3e9, while 12abc and inf stay text.
const MigrationCase kMigrations[] = {
    {"CommaWhenNoVersion",
     std::nullopt,
     "Player_Coins,250\nPlayer_Nickname,Zippy\n\nno separator here\n",
     {{"Player_Coins", 250}, {"Player_Nickname", std::string("Zippy")}},
     {"no separator here", ""},
     true},
    {"CommaWhenVersionUnreadable", std::string("soon"), "Player_Coins,9", {{"Player_Coins", 9}}, {}, true},
    {"BarAfterAnOldVersion",
     std::string("0.5"),
     "Player_Coins,250\nPlayer_Level|3\nratio| 0.5 \nlabel|a,b|c\r\n",
     {{"Player_Level", 3}, {"ratio", 0.5f}, {"label", std::string("a,b|c")}},
     {"Player_Coins", "Player_Coins,250"},
     true},
    {"TypesFoundByParsing",
     std::nullopt,
     "a, 42 \nb,-7\nc,+3\nd,3000000000\ne,1e3\nf,12abc\ng,\nh,inf\n",
     {{"a", 42},
      {"b", -7},
      {"c", 3},
      {"d", 3e9f},
      {"e", 1000.0f},
      {"f", std::string("12abc")},
      {"g", std::string("")},
      {"h", std::string("inf")}},
     {},
     true},
    {"SkippedOnceStamped", std::string("1.2.0"), "Player_Coins,250\n", {}, {"Player_Coins"}, false},
    {"GarbageLongLinesAndRepeatedKeysStillFinish",
     std::nullopt,
     GarbageFile(),
     {{"Player_Coins", 2},
      {"long", std::string(1 << 20, 'z')},
      {"\xEF\xBF\xBD\xEF\xBF\xBD", std::string("\xEF\xBF\xBD")}},
     {},
     true},
};

// GoogleTest finds this overload for its messages; without it a failing case would be printed as
// raw bytes.
void PrintTo(const MigrationCase& c, std::ostream* os) { *os << c.name; }

class Migration : public Prefs, public ::testing::WithParamInterface<MigrationCase> {};

TEST_P(Migration, MovesTheSaveFileIntoTheStoreOnce) {
  const MigrationCase& c = GetParam();
  // Has to be stored before Init, which picks the separator by it or skips the import.
  if (c.storedCodeVersion) BWPlayerPrefs::SetString(BWPlayerPrefs::LAST_SAVED_BW_CODE_VERSION, *c.storedCodeVersion);
  WriteSaveFile(c.file);
  BWPlayerPrefs::Init();

  for (const auto& [key, value] : c.expected) {
    // The type held by the variant selects the getter. No case expects one of the fallbacks, so an
    // absent key cannot pass.
    if (auto* i = std::get_if<int>(&value)) {
      EXPECT_EQ(BWPlayerPrefs::GetInt(key, -12345), *i) << key;
    } else if (auto* f = std::get_if<float>(&value)) {
      EXPECT_FLOAT_EQ(BWPlayerPrefs::GetFloat(key, -12345.0f), *f) << key;
    } else {
      EXPECT_EQ(BWPlayerPrefs::GetString(key, "absent"), std::get<std::string>(value)) << key;
    }
  }
  for (const auto& key : c.absent) EXPECT_FALSE(BWPlayerPrefs::HasKey(key)) << key;
  EXPECT_EQ(SaveFileExists(), !c.migrates);
  if (c.migrates) {
    EXPECT_EQ(BWPlayerPrefs::GetString(BWPlayerPrefs::LAST_SAVED_BW_CODE_VERSION), "1.2.0");
    EXPECT_EQ(BWPlayerPrefs::GetString(BWPlayerPrefs::LAST_SAVED_GAME_VERSION), engine::Application::Version());
    // A save file appearing again later is left alone.
    WriteSaveFile("late,1\n");
    // The import stamped the current version, so this launch takes the same path as the case
    // SkippedOnceStamped: the new file is neither read nor removed.
    Relaunch();
    EXPECT_FALSE(BWPlayerPrefs::HasKey("late"));
    EXPECT_TRUE(SaveFileExists());
  }
}

// The case name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Migration, ::testing::ValuesIn(kMigrations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Prefs, ASaveFileIsKeptUntilItsValuesCanBeSaved) {
  { engine::PreferenceStore store(dir.File("prefs.db")); }
  WriteSaveFile("Player_Coins,250\n");
  // Another program holds the database: this launch cannot save.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("prefs.db").c_str(), &other), SQLITE_OK);
  // The exclusive transaction locks out writes from other connections until the rollback. Init
  // must then keep the imported values in memory and leave the file in place as the only lasting
  // copy.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  BWPlayerPrefs::Init();
  EXPECT_EQ(BWPlayerPrefs::GetInt("Player_Coins"), 250);  // played on from memory
  EXPECT_TRUE(SaveFileExists());
  // Shut down while the lock is still held, so nothing can be saved at the last moment and the
  // launch ends with its values unsaved.
  BWPlayerPrefs::Shutdown();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  Relaunch();
  EXPECT_FALSE(SaveFileExists());
  // With the file gone, this second launch can only get 250 from the database.
  Relaunch();
  EXPECT_EQ(BWPlayerPrefs::GetInt("Player_Coins"), 250);
}

TEST_F(Prefs, ClearPrefsKeepsOnlyTheStamps) {
  BWPlayerPrefs::SetInt("Player_Coins", 5);
  BWPlayerPrefs::ClearPrefs();
  EXPECT_FALSE(BWPlayerPrefs::HasKey("Player_Coins"));
  EXPECT_EQ(BWPlayerPrefs::GetString(BWPlayerPrefs::LAST_SAVED_BW_CODE_VERSION), "1.2.0");
}

}  // namespace

// Wiping the saves: every value alive goes back to its default and tells its observers,
// and none writes itself back into the emptied store. An observer may destroy a value
// the walk has not reached yet, or make a new one, while it runs.
TEST_F(Prefs, LiveValuesFallBackToTheirDefaultsAfterAWipeWithoutWritingThemselves) {
  BWPlayerPrefs::Init();
  // Taken as a baseline, so the checks below hold whatever the number of values already alive.
  const int alive = LivePrefs::Count();
  ObservablePrefInt coins("Player_Coins", 0);
  ObservablePrefString name("Player_Name", "Zippy");
  ObservablePrefDictionary<ObservablePrefBool, bool> steps("FTU_CompletedStep_", false);
  auto doomed = std::make_unique<ObservablePrefFloat>("Doomed", 0.5f);
  std::unique_ptr<ObservablePrefInt> madeDuringTheWipe;
  // coins, name and doomed make three. The dictionary adds nothing until an index is used, so
  // steps["FirstRun"] below brings the count to four.
  EXPECT_EQ(LivePrefs::Count(), alive + 3);
  coins.SetValue(900);
  name.SetValue("Biscuit");
  steps["FirstRun"].SetValue(true);
  doomed->SetValue(2.0f);
  EXPECT_EQ(LivePrefs::Count(), alive + 4);

  int told = 0;
  const char token = 0;
  // Changes the list from inside the walk over it: destroys a value still to come and adds a new
  // one. The walk must neither touch the destroyed value nor lose its place.
  coins.AddObserver(&token, [&] {
    ++told;
    doomed.reset();  // later in the list than coins
    madeDuringTheWipe = std::make_unique<ObservablePrefInt>("Made", 3);
  });
  // The store is emptied first, then the values in memory are reset. If a reset saved its default,
  // the emptied store would hold keys again, which the HasKey checks below rule out.
  BWPlayerPrefs::DeleteAll();
  LivePrefs::ResetAllToDefaults();

  // coins is told once in the whole wipe, by the reset; deleting the stored keys does not notify.
  EXPECT_EQ(told, 1);
  EXPECT_EQ(coins.Value(), 0);
  EXPECT_EQ(name.Value(), "Zippy");
  EXPECT_FALSE(steps["FirstRun"].Value());
  for (const char* key : {"Player_Coins", "Player_Name", "FTU_CompletedStep_FirstRun", "Doomed", "Made"})
    EXPECT_FALSE(BWPlayerPrefs::HasKey(key)) << key;
  EXPECT_EQ(LivePrefs::Count(), alive + 4) << "the doomed one left, the new one joined";
  // After the reset an ordinary change saves as before. It also runs the observer again, which
  // finds doomed already empty and replaces the value it made.
  coins.SetValue(5);
  Relaunch();
  EXPECT_EQ(BWPlayerPrefs::GetInt("Player_Coins", -1), 5);
}
