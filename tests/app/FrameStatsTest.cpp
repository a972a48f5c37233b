// The report's frame figures: measured CPU times (with their worst frames) and the
// renderer's figures appear only under --timings, so the deterministic report stays the
// same byte for byte.
#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include "engine/core/Report.h"

namespace {

TEST(FrameStats, TimingsAddTheWorstFramesAndTheRenderersFigures) {
  for (bool timings : {false, true}) {
    SCOPED_TRACE(timings ? "with --timings" : "without");
    engine::Report::Clear();
    static FrameStats stats;  // large histograms
    stats = FrameStats();
    // 980 quick frames, 19 slow ones, one hitch in play and a slow start-up frame
    for (int frame = 1; frame <= 1000; ++frame) {
      const double cpu = frame == 2 ? 0.050 : frame == 500 ? 0.020 : frame % 50 == 0 ? 0.005 : 0.001;
      stats.Record(frame, 1.0f / 60.0f, cpu, 0);
      stats.RecordDrawing(frame, 25 + frame % 3, frame == 2 || frame == 700 ? 1 : 0);
    }
    stats.WriteReport(timings);
    EXPECT_EQ(engine::Report::GetInt("frames"), 1000);
    EXPECT_EQ(engine::Report::Has("cpuTime.p99Ms"), timings);
    EXPECT_EQ(engine::Report::Has("render.drawCallsMax"), timings);
    if (!timings) continue;
    const std::string json = engine::Report::ToJson();
    EXPECT_NE(json.find("\"p99Ms\": 5.005"), std::string::npos) << json;
    EXPECT_NE(json.find("\"maxMs\": 50"), std::string::npos) << json;
    // after warm-up the start-up frame is left out and the hitch in play is the worst
    const std::size_t measured = json.find("\"measured\": {");
    ASSERT_NE(measured, std::string::npos) << json;
    EXPECT_EQ(json.find("\"maxMs\": 20", measured), json.find("\"maxMs\"", measured)) << json;
    EXPECT_NE(json.find("\"p99Ms\": 5.005", measured), std::string::npos) << json;
    EXPECT_EQ(engine::Report::GetInt("render.drawCallsMax"), 27);
    // only the request after warm-up counts
    EXPECT_EQ(engine::Report::GetInt("render.storageRequestsAfterWarmup"), 1);
  }
  engine::Report::Clear();
}

}  // namespace
