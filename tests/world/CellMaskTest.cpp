// Kerb patterns: matching, rotations and the asset format.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/TestSupport.h"
#include "world/UintExtensions.h"
#include "world/layout/CellMaskAsset.h"

namespace {

using M = CellMask;

// A value matches when the mask's road bits are all set and its wall bits are all clear; bits
// outside combinedMask are not compared. Zminus beside Zplus is therefore ignored, while Xplus
// beside Zplus fails because it lies in the wall mask.
TEST(CellMaskTest, MatchesRoadAndWallBitsAndIgnoresTheRest) {
  const CellMask mask(M::Zplus, M::Xplus | M::Xminus, {}, 0.0f);
  EXPECT_EQ(mask.combinedMask, M::Zplus | M::Xplus | M::Xminus);
  EXPECT_TRUE(mask.Matches(M::Zplus));
  EXPECT_TRUE(mask.Matches(M::Zplus | M::ZplusXplus | M::Zminus)) << "free bits may be anything";
  EXPECT_FALSE(mask.Matches(M::Zplus | M::Xplus)) << "a wall bit is road";
  EXPECT_FALSE(mask.Matches(M::Zminus)) << "a road bit is missing";

  testsupport::LogCapture log;
  // Zplus stands in both masks, which is logged but does not stop construction. The log capture
  // has to exist before this line to see the message.
  CellMask overlapping(M::Zplus, M::Zplus | M::Xplus, {}, 0.0f);
  EXPECT_TRUE(log.Contains("Cell mask road and walls overlap"));
  EXPECT_TRUE(overlapping.Matches(M::Zplus)) << "built anyway: the shared bit counts as road";
}

TEST(CellMaskTest, RotatablePatternsYieldFourQuarterTurns) {
  CellMaskAsset asset;
  asset.canRotate = true;
  asset.roadMask = M::Zplus;
  asset.wallMask = M::Xplus;
  asset.rotation = 10.0f;
  std::vector<CellMask> masks;
  asset.GetCellMasks(masks);
  ASSERT_EQ(masks.size(), 4u);
  // A quarter turn moves a bit two places round an eight-bit ring: the road goes 1, 4, 16, 64, and
  // the wall, one turn ahead, wraps from 64 back to 1. The angle adds 90 per turn to the asset's
  // own 10, giving 10, 100, 190, 280.
  const unsigned road[] = {1, 4, 16, 64};
  const unsigned wall[] = {4, 16, 64, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(masks[i].roadMask, road[i]) << i;
    EXPECT_EQ(masks[i].combinedMask, road[i] | wall[i]) << i;
    EXPECT_EQ(masks[i].rotation, 10.0f + 90.0f * i) << i;
  }
  asset.canRotate = false;
  // Emptied so that the size below counts only the second call's masks.
  masks.clear();
  asset.GetCellMasks(masks);
  EXPECT_EQ(masks.size(), 1u);
}

TEST(CellMaskAssetTest, ReadsThePicture) {
  std::string error;
  auto asset = CellMaskAsset::Parse(R"({"pattern": ["?R?", ".*R", "..?"], "canRotate": true, "rotation": 45,
                                        "pieces": ["Grass.KerbCorner", "Pavement.KerbCorner"]})",
                                    "KerbCorner.json", error);
  ASSERT_TRUE(asset) << error;
  // In the picture Z grows upwards and X to the right around the '*'. R sets a road bit, '.' a
  // wall bit and '?' neither, so "..?" yields ZminusXminus and Zminus and leaves the last corner
  // free.
  EXPECT_EQ(asset->roadMask, M::Zplus | M::Xplus);
  EXPECT_EQ(asset->wallMask, M::Xminus | M::ZminusXminus | M::Zminus);
  EXPECT_TRUE(asset->canRotate);
  EXPECT_EQ(asset->rotation, 45.0f);
  EXPECT_EQ(asset->pieceNames[1], "Pavement.KerbCorner");
}

TEST(CellMaskAssetTest, BadAssetsNameTheFileAndTheProblem) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"{", "Bad.json: not valid JSON"},
      {R"({"pattern": ["?R?", ".*R"], "pieces": ["a", "b"]})", "\"pattern\" must be 3 strings"},
      {R"({"pattern": ["?R?", ".*X", "..."], "pieces": ["a", "b"]})", "line 2 column 3: unknown character 'X'"},
      {R"({"pattern": ["?R?", ".R.", "..."], "pieces": ["a", "b"]})", "centre must be '*'"},
      {R"({"pattern": ["?R?", ".*.", "..."], "pieces": ["a"]})", "\"pieces\" must be two piece names"},
      {R"({"pattern": ["?R?", ".*.", "..."], "pieces": ["a", "b"], "canRotate": "yes"})", "\"canRotate\" must be"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(CellMaskAsset::Parse(c.text, "Bad.json", error)) << c.text;
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
  }
}

}  // namespace
