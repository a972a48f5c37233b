// The analytics files: one whole JSON object per line in the documented field order,
// rotation that keeps the folder under its cap, disk trouble reported without a crash,
// and the service's session ids (new per launch and after a long absence).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/platform/AnalyticsFileWriter.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/Application.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using engine::AnalyticsDetails;
using engine::AnalyticsFileWriter;
using engine::WallClock;

// A file that cannot be opened gives an empty list, the same as an empty file, so callers assert
// the size before they index into the result.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A fixed instant, 12.345 s after the simulated start, lets the tests compare the time field as
// literal text, milliseconds included.
const WallClock::TimePoint At = WallClock::DefaultSimulatedStart() + milliseconds{12345};

TEST(AnalyticsFileWriter, WritesOneObjectPerLineWithEveryFieldInOrder) {
  testsupport::TempDir dir;
  AnalyticsDetails details;
  details.Set("reason", "Enemy");
  details.Set("distance", 61.5f);
  details.Set("whole", 3.0f);
  details.Set("score", 118);
  details.Set("first", true);
  // The raw newline must be escaped, or this event would spread over two lines and break the count
  // of two below. The quote, backslash, control character and non-ASCII letter have to survive the
  // round trip as well.
  details.Set("note", "a \"quoted\"\nline\\ \x01 ジ");
  {
    // The inner block ends the writer's life before the file is read, so the checks see its final
    // content.
    AnalyticsFileWriter writer(dir.Path());
    EXPECT_TRUE(writer.Append(At, "0123456789abcdef", "round_end", false, &details));
    // The flag picks the kind: false writes "custom" and true "standard". Null details still
    // produce an empty "values" object, so readers find the field on every line.
    EXPECT_TRUE(writer.Append(At, "0123456789abcdef", "tutorial_start", true, nullptr));
    writer.Flush();
    EXPECT_EQ(writer.LinesWritten(), 2u);
  }
  const std::vector<std::string> lines = Lines(dir.File("analytics/events.jsonl"));
  ASSERT_EQ(lines.size(), 2u);
  // Calling rfind with position 0 can match only at the start, which makes this a prefix test. It
  // stops before "note", whose escapes may be spelled in more than one valid way; that field is
  // parsed and compared below.
  EXPECT_EQ(
      lines[0].rfind(
          R"({"time":"2027-01-04T09:00:12.345Z","session":"0123456789abcdef","name":"round_end","kind":"custom","values":{"reason":"Enemy","distance":61.5,"whole":3.0,"score":118,"first":true,)",
          0),
      0u)
      << lines[0];
  const nlohmann::json first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["values"]["note"], "a \"quoted\"\nline\\ \x01 ジ");
  EXPECT_TRUE(first["values"]["whole"].is_number_float()) << "a real stays a real";
  EXPECT_EQ(
      lines[1],
      R"({"time":"2027-01-04T09:00:12.345Z","session":"0123456789abcdef","name":"tutorial_start","kind":"standard","values":{}})");

  struct stat st {};
  // Event data is meant for the owner alone, so both the folder and the file inside it must be
  // closed to group and others.
  ASSERT_EQ(::stat(dir.File("analytics").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(dir.File("analytics/events.jsonl").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AnalyticsFileWriter, RotatesBetweenLinesAndKeepsTheFolderUnderItsCap) {
  testsupport::TempDir dir;
  AnalyticsFileWriter::Limits limits;
  // One event takes about 100 bytes, so the 200 written come to roughly 20,000, several times the
  // 3 x 1000 the folder may hold. Rotation therefore has to delete old files, not just rename
  // them.
  limits.maxFileBytes = 1000;
  limits.maxFiles = 3;
  AnalyticsDetails details;
  {
    AnalyticsFileWriter writer(dir.Path(), limits);
    for (int i = 0; i < 200; ++i) {
      details.Set("index", i);
      writer.Append(At, "s", "tick", false, &details);
    }
    writer.Flush();
  }
  std::uintmax_t total = 0;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir.File("analytics"))) {
    ++files;
    total += entry.file_size();
    EXPECT_LE(entry.file_size(), 1000u) << entry.path();
    // Parsing runs with exceptions off and marks bad text as discarded, so a line cut by a
    // rotation is reported with its file instead of ending the test.
    for (const std::string& line : Lines(entry.path()))
      EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << "cut line in " << entry.path();
  }
  EXPECT_EQ(files, 3);
  EXPECT_LE(total, 3000u);
  const std::vector<std::string> newest = Lines(dir.File("analytics/events.jsonl"));
  ASSERT_FALSE(newest.empty());
  EXPECT_NE(newest.back().find("\"index\":199"), std::string::npos) << "the newest events are kept";
  // Higher numbers are older: with three files allowed, events.2.jsonl is the last one kept, and
  // its first line is the oldest event left.
  const std::vector<std::string> oldest = Lines(dir.File("analytics/events.2.jsonl"));
  ASSERT_FALSE(oldest.empty());
  EXPECT_EQ(oldest.front().find("\"index\":0}"), std::string::npos) << "the oldest events went";
}

TEST(AnalyticsFileWriter, AFolderThatCannotBeMadeIsReportedAndNothingElseHappens) {
  // A plain file takes the folder's name, so creating the folder fails whatever rights the test
  // runs with.
  testsupport::TempDir dir;
  { std::ofstream(dir.File("analytics")) << "a file where the folder should be"; }
  AnalyticsFileWriter writer(dir.Path());
  // Neither the constructor nor these calls may throw. The trouble shows only through the line
  // count and TakeError, which empties the stored message as it returns it.
  writer.Append(At, "s", "round_end", false, nullptr);
  writer.Flush();
  EXPECT_EQ(writer.LinesWritten(), 0u);
  EXPECT_NE(writer.TakeError().find("analytics"), std::string::npos);
  EXPECT_TRUE(writer.TakeError().empty()) << "each error is handed over once";
  // The file in the way is the user's data: it must be left as it was, neither deleted nor
  // overwritten to make room for the folder.
  std::ifstream in(dir.File("analytics"));
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "a file where the folder should be");
}

TEST(AnalyticsFileWriter, AnEventLargerThanTheWaitingRoomIsDroppedAndCounted) {
  testsupport::TempDir dir;
  AnalyticsFileWriter::Limits limits;
  limits.bufferBytes = 64;
  AnalyticsFileWriter writer(dir.Path(), limits);
  AnalyticsDetails details;
  // The text alone is 200 bytes against a buffer of 64, so waiting or flushing could never make it
  // fit. Append must refuse it at once and count the loss.
  details.Set("text", std::string(200, 'x'));
  EXPECT_FALSE(writer.Append(At, "s", "big", false, &details));
  EXPECT_EQ(writer.LinesDropped(), 1u);
}

// ---- the service's sessions ----

class AnalyticsSessions : public ::testing::Test {
 protected:
  void SetUp() override { WallClock::UseSimulated(WallClock::DefaultSimulatedStart()); }
  // The shared preference store outlives a test unless it is closed. TearDown runs before the
  // fixture's members are destroyed, so the store is closed while its directory still exists.
  void TearDown() override {
    WallClock::UseSystem();
    engine::PreferenceStore::CloseShared();
  }
  testsupport::TempDir dir;
};

TEST_F(AnalyticsSessions, ANewSessionAtEveryLaunchAndAfterHalfAnHourAway) {
  // Launches of a deterministic run start at the same simulated instant: the stored id
  // still tells them apart.
  engine::PreferenceStore::CloseShared();
  // The order matters: any store left open is closed, then the data directory is switched, and
  // only then is the shared store requested again, so it belongs to this test's directory.
  ASSERT_TRUE(engine::Application::UseDataDirectory(dir.Path()));
  engine::PreferenceStore::Shared();
  engine::FileAnalyticsService first(dir.Path());
  // Both services start at the same simulated instant, so an id derived from the time alone would
  // repeat.
  engine::FileAnalyticsService second(dir.Path());
  EXPECT_EQ(first.SessionId().size(), 16u);
  EXPECT_NE(first.SessionId(), second.SessionId());

  struct Case {
    minutes away;
    bool newSession;
  };
  // Half an hour is the inclusive limit: 29 minutes keeps the session and 30 starts a new one. A
  // clock set back by 600 minutes gives a negative absence, which must not count as a long one.
  const Case cases[] = {{minutes{29}, false}, {minutes{30}, true}, {-minutes{600}, false}, {minutes{45}, true}};
  for (const Case& c : cases) {
    // Read again on each round, because an earlier case may already have replaced the id.
    const std::string before = first.SessionId();
    first.OnApplicationPause(true);
    WallClock::Advance(c.away);
    first.OnApplicationPause(false);
    EXPECT_EQ(first.SessionId() != before, c.newSession) << c.away.count() << " min away";
  }
}

TEST_F(AnalyticsSessions, TheCurrentIdIsKeptInThePreferenceStoreAndStampsEveryEvent) {
  engine::PreferenceStore::CloseShared();
  ASSERT_TRUE(engine::Application::UseDataDirectory(dir.Path()));
  engine::PreferenceStore& store = engine::PreferenceStore::Shared();
  {
    engine::FileAnalyticsService service(dir.Path());
    // The id is stored as soon as the service is built and stored again when the return from a
    // long pause changes it, so the store and the service agree at both points.
    EXPECT_EQ(store.GetString(engine::AnalyticsService::SessionIdKey), service.SessionId());
    service.CustomEvent("round_end", nullptr);
    service.OnApplicationPause(true);
    WallClock::Advance(hours{1});
    service.OnApplicationPause(false);
    EXPECT_EQ(store.GetString(engine::AnalyticsService::SessionIdKey), service.SessionId());
    service.CustomEvent("round_end", nullptr);
    service.Flush();
  }
  const std::vector<std::string> lines = Lines(dir.File("analytics/events.jsonl"));
  ASSERT_EQ(lines.size(), 2u);
  const auto session = [](const std::string& line) {
    return nlohmann::json::parse(line)["session"].get<std::string>();
  };
  EXPECT_NE(session(lines[0]), session(lines[1]));
  // The second event carries the time after the hour away, 09:00 plus one hour, and not the time
  // its service was started.
  EXPECT_EQ(nlohmann::json::parse(lines[1])["time"], "2027-01-04T10:00:00.000Z");
}

}  // namespace
