// The build manifest: fields read from the document, release builds told apart, bad
// documents logged without a manifest.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/Resources.h"
#include "services/startup/CloudBuildManifest.h"
#include "tests/support/TestSupport.h"

// "extra" is a key this test never reads back, and it holds a number where the others hold
// strings; the document must still parse. scmBranch is not in the document and must come back
// empty.
TEST(CloudBuildManifestTest, ReadsFieldsAndLeavesAbsentOnesEmpty) {
  auto manifest = CloudBuildManifest::Parse(
      R"({"scmCommitId": "abc123", "buildNumber": "42", "cloudBuildTargetName": "Release Android", "extra": 1})",
      "m.json");
  ASSERT_NE(manifest, nullptr);
  EXPECT_EQ(manifest->scmCommitId, "abc123");
  EXPECT_EQ(manifest->buildNumber, "42");
  EXPECT_EQ(manifest->cloudBuildTargetName, "Release Android");
  EXPECT_TRUE(manifest->scmBranch.empty());
}

TEST(CloudBuildManifestTest, BrokenDocumentsGiveNoManifestAndNameTheSource) {
  // The last two texts are valid JSON, an array and a bare string, so they are refused for not
  // being an object.
  for (const char* text : {"not json", "[1, 2]", "\"text\""}) {
    // A new capture for each text, so a line logged for one cannot satisfy the check for the next.
    testsupport::LogCapture log;
    EXPECT_EQ(CloudBuildManifest::Parse(text, "CloudBuildManifest.json"), nullptr) << text;
    EXPECT_TRUE(log.Contains("CloudBuildManifest.json")) << text;
  }
}

TEST(CloudBuildManifestTest, ReleaseOnlyWhenTheTargetNameStartsWithRelease) {
  struct Case {
    const char* document;  // null: no manifest file in the assets
    bool release;
  } cases[] = {
      {nullptr, false},
      {R"({"cloudBuildTargetName": "Release Android"})", true},
      {R"({"cloudBuildTargetName": "release android"})", false},  // ordinal: case matters
      {R"({"cloudBuildTargetName": "Development Release"})", false},
      {R"({"buildNumber": "7"})", false},
  };
  for (const Case& c : cases) {
    testsupport::TempDir assets;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load reads it.
    if (c.document) std::ofstream(assets.File("CloudBuildManifest.json")) << c.document;
    ASSERT_TRUE(engine::Resources::SetAssetsDirectory(assets.Path()));
    // Drops the manifest of the previous row; otherwise a row could be judged by the document
    // before it.
    CloudBuildManifest::Reset();
    CloudBuildManifest::Load();
    EXPECT_EQ(CloudBuildManifest::Instance() != nullptr, c.document != nullptr) << (c.document ? c.document : "none");
    EXPECT_EQ(CloudBuildManifest::IsReleaseBuild(), c.release) << (c.document ? c.document : "none");
  }
  engine::Resources::ResetAssetsDirectory();
  CloudBuildManifest::Reset();
}
