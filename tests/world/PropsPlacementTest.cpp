/*
 * Puts scenery on a small grid and reads back which cells took a prop. Most tests hand mask assets
 * to Setup, which sorts them into bins by footprint and ground, then paint rows with Ground, and
 * last call ChoosePropsForRows. That call stores a template in the anchor cell and marks the whole
 * footprint as taken. The order matters, because choosing relies on the bins and on the marks
 * already in the grid. Two further tests cover tunnel mouths in a running game session and the
 * reading of the prop files.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "foundation/Poolable.h"
#include "tests/support/TestSupport.h"
#include "tests/world/GameTestFixture.h"
#include "world/Grid.h"
#include "world/scenery/GameProps.h"
#include "world/scenery/PropMaskAsset.h"

namespace {

// Fills just the fields that placement uses; the prop pointer also serves the tests as the asset's
// identity.
PropMaskAsset Asset(Point size, GridCellGroup group, float chance, Poolable* prop) {
  PropMaskAsset asset;
  asset.size = size;
  asset.group = group;
  asset.chance = chance;
  asset.prop = prop;
  return asset;
}

// A props component on its own object over a grid the test fills by hand.
struct PropsFixture {
  // The engine and grid members exist before this body runs, so scene objects can be created here.
  // The fixed seed makes the random choices repeat from run to run.
  PropsFixture() {
    engine::Random::InitState(5);
    engine::SceneObject& object = engine::SceneObject::Create("Props");
    object.SetActive(false);  // no session: the component is only driven by hand
    props = &object.AddComponent<GameProps>();
    for (int i = 0; i < 3; ++i)
      templates[i] = &engine::SceneObject::Create("Prop" + std::to_string(i)).AddComponent<Poolable>();
  }
  // Rows zStart..zEnd-1 of grass, with road (taken for props) where `road` says.
  void Ground(int zStart, int zEnd, GridCellGroup group, bool (*road)(int x, int z) = nullptr) {
    // Reset comes first because it would wipe the group and the mark set after it. Road cells get
    // only the taken mark, not isRoad, since that mark is what keeps props away. Without a road
    // function all cells stay free.
    for (Point p : Grid::Rows(zStart, zEnd)) {
      GridCell& cell = grid[p];
      cell.Reset();
      cell.group = group;
      cell.isProp = road && road(p.x, p.z);
    }
  }
  engine::Engine engine;
  Grid grid;
  GameProps* props = nullptr;
  Poolable* templates[3] = {};
};

}  // namespace

TEST(PropsPlacementTest, BinsGroupByFootprintAndGroundLargestFirst) {
  PropsFixture f;
  // Five assets make four bins, because the two 2 x 2 grass entries share footprint and ground.
  // Larger footprints come first, as small props placed earlier would break up the room they need.
  f.props->Setup(f.grid, {Asset({1, 1}, GridCellGroup::Grass, 0.05f, f.templates[0]),
                          Asset({2, 2}, GridCellGroup::Grass, 0.1f, f.templates[0]),
                          Asset({2, 2}, GridCellGroup::Pavement, 0.2f, f.templates[1]),
                          Asset({2, 2}, GridCellGroup::Grass, 0.3f, f.templates[2]),
                          Asset({3, 2}, GridCellGroup::Pavement, 0.2f, f.templates[1])});
  const auto& bins = f.props->PropBins();
  ASSERT_EQ(bins.size(), 4u);
  EXPECT_EQ(bins[0].size, Point(3, 2));
  EXPECT_EQ(bins[1].size, Point(2, 2));
  EXPECT_EQ(bins[1].group, GridCellGroup::Grass);
  EXPECT_NEAR(bins[1].chance, 0.37f, 1e-6f);  // 1 - 0.9 * 0.7
  ASSERT_EQ(bins[1].props.size(), 2u);
  // The weights stay the assets' own chances, so once the bin has hit, the second prop is three
  // times as likely as the first.
  EXPECT_FLOAT_EQ(bins[1].props[0].weight, 0.1f);
  EXPECT_FLOAT_EQ(bins[1].props[1].weight, 0.3f);
  EXPECT_EQ(bins[2].group, GridCellGroup::Pavement);
  EXPECT_EQ(bins[3].size, Point(1, 1));
  // With no props the product of misses is 1, so the chance is 1 - 1 = 0.
  EXPECT_FLOAT_EQ(GameProps::BinChance({}), 0.0f);
}

TEST(PropsPlacementTest, FootprintsStayInsideTheColumnsAndOffRoadsAndEachOther) {
  PropsFixture f;
  // Every candidate takes a prop; a big bin first, then a wide one.
  f.props->Setup(f.grid, {Asset({3, 1}, GridCellGroup::Grass, 1.0f, f.templates[0]),
                          Asset({2, 2}, GridCellGroup::Grass, 1.0f, f.templates[1])});
  f.Ground(0, 12, GridCellGroup::Grass, [](int x, int z) { return x == 9 || (z == 4 && x > 15); });
  f.props->ChoosePropsForRows(0, 12);

  std::set<std::pair<int, int>> covered;
  int placed = 0;
  for (Point p : Grid::Rows(0, 12)) {
    const GridCell& anchor = f.grid[p];
    if (!anchor.prop) continue;
    ++placed;
    // Only the anchor holds the template, so the footprint is worked out from which template it
    // is.
    const Point size = anchor.prop == f.templates[0] ? Point(3, 1) : Point(2, 2);
    // Props do not wrap round the side: a 2 x 2 prop may start no further right than column 25.
    EXPECT_LE(p.x + size.x, Grid::Columns) << "anchor " << p.ToString();
    EXPECT_LE(p.z + size.z, 12) << "anchor " << p.ToString();
    for (int dz = 0; dz < size.z; ++dz)
      for (int dx = 0; dx < size.x; ++dx) {
        const int x = p.x + dx, z = p.z + dz;
        EXPECT_FALSE(x == 9 || (z == 4 && x > 15)) << "prop over the road at " << x << "," << z;
        // insert reports false for a cell that is already in the set, which means a second prop
        // lies on it.
        EXPECT_TRUE(covered.insert({x, z}).second) << "two props on " << x << "," << z;
        EXPECT_TRUE(f.grid[Point(x, z)].isProp);
      }
  }
  // The checks above run only for placed props, so this makes sure that there were some.
  EXPECT_GT(placed, 10);
}

TEST(PropsPlacementTest, AnAnchoredPropIsCentredOnItsFootprint) {
  PropsFixture f;
  f.props->Setup(f.grid, {Asset({2, 2}, GridCellGroup::Grass, 1.0f, f.templates[0])});
  f.Ground(8, 14, GridCellGroup::Pavement);
  // Only the anchor's own ground decides; the rest of the footprint only has to be free.
  f.grid[Point(4, 10)].group = GridCellGroup::Grass;
  f.props->ChoosePropsForRows(8, 14);
  const GridCell& anchor = f.grid[Point(4, 10)];
  EXPECT_EQ(anchor.prop, f.templates[0]);
  // The offset from the anchor to the middle is (size - 1) / 2 along each axis, so 0.5 for two
  // cells.
  EXPECT_EQ(anchor.propPosition, engine::Vector3(0.5f, 0.0f, 0.5f));
  for (Point p : {Point(4, 10), Point(5, 10), Point(4, 11), Point(5, 11)}) EXPECT_TRUE(f.grid[p].isProp);
  EXPECT_FALSE(f.grid[Point(6, 10)].isProp);
  EXPECT_FALSE(f.grid[Point(4, 12)].isProp);
}

TEST(PropsPlacementTest, GroundOfTheWrongKindCostsNoRandomDraw) {
  PropsFixture f;
  f.props->Setup(f.grid, {Asset({1, 1}, GridCellGroup::Pavement, 0.5f, f.templates[0])});
  f.Ground(0, 32, GridCellGroup::Grass);
  // The same seed is set before and after. If choosing took even one number, the next value would
  // differ from the first one of a fresh sequence. So cells on other ground do not shift the
  // random choices that follow.
  engine::Random::InitState(9);
  f.props->ChoosePropsForRows(0, 32);
  const std::uint32_t next = engine::Random::NextUInt();
  engine::Random::InitState(9);
  EXPECT_EQ(engine::Random::NextUInt(), next);
  EXPECT_FALSE(f.grid[Point(3, 3)].isProp);
}

TEST(PropsPlacementTest, TunnelMouthsGoWhereTheRoadCrossesTheWrap) {
  gametest::Session session;
  Game& game = session.Begin();
  const int z = 200;  // a row no segment has reached
  RoadLayout& layout = game.Layout();
  // Both end columns of row 200 are road, so the road runs out on one side and in on the other.
  // Row 201 has only column 0, which leads nowhere.
  layout.SetRoadMask(Point(0, z), true);
  layout.SetRoadMask(Point(26, z), true);
  layout.SetRoadMask(Point(0, z + 1), true);  // column 0 alone: no tunnel
  game.ChooseTunnelPropTemplatesForRows(z, z + 2);
  EXPECT_EQ(game.GetGrid()[Point(0, z)].prop, game.leftTunnelTemplate);
  EXPECT_EQ(game.GetGrid()[Point(26, z)].prop, game.rightTunnelTemplate);
  EXPECT_EQ(game.GetGrid()[Point(0, z + 1)].prop, nullptr);
  EXPECT_EQ(game.GetGrid()[Point(26, z + 1)].prop, nullptr);
}

TEST(PropsPlacementTest, PropLibraryCoversBothGroundsAndReportsBrokenEntries) {
  engine::Engine engine;
  std::vector<PropMaskAsset> assets;
  std::vector<std::string> errors;
  // Fills both lists, so a broken file would show up in errors while the readable entries still
  // arrive in assets.
  PropMaskAsset::LoadFolder(testsupport::AssetsDir() + "/PropMasks", assets, errors);
  EXPECT_TRUE(errors.empty());
  for (GridCellGroup group : {GridCellGroup::Grass, GridCellGroup::Pavement})
    for (Point size : {Point(1, 1), Point(2, 1), Point(2, 2), Point(3, 2)}) {
      const bool found = std::any_of(assets.begin(), assets.end(),
                                     [&](const PropMaskAsset& a) { return a.size == size && a.group == group; });
      EXPECT_TRUE(found) << size.ToString() << " on group " << static_cast<int>(group);
    }

  struct Case {
    std::string text, mentions;
  };
  // The entries after the first two each break one field, and the message must give its path, such
  // as props[0].size. The size [0, 1] fails because a footprint needs at least one cell each way,
  // and a chance of 2 is above 1.
  const Case cases[] = {
      {"[]", "not a JSON object"},
      {R"({"props": {}})", "\"props\""},
      {R"({"props": [{"size": [1, 1], "group": "Grass"}]})", "props[0].prop"},
      {R"({"props": [{"prop": "T", "size": [0, 1], "group": "Grass"}]})", "props[0].size"},
      {R"({"props": [{"prop": "T", "size": [1, 1], "chance": 2, "group": "Grass"}]})", "props[0].chance"},
      {R"({"props": [{"prop": "T", "size": [1, 1], "group": "Sand"}]})", "props[0].group"},
  };
  for (const Case& c : cases) {
    std::vector<PropMaskAsset> out;
    std::string error;
    EXPECT_FALSE(PropMaskAsset::Parse(c.text, "broken.json", out, error)) << c.text;
    EXPECT_NE(error.find("broken.json"), std::string::npos);
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    // A failed parse must not leave any entries behind in the list.
    EXPECT_TRUE(out.empty());
  }
}
