/*
 * Checks asset reading against a throwaway folder. The fixture points Resources at a temporary
 * directory, each test writes its own files there and reads them back through the static calls.
 * That directory setting is shared static state, so it is reset after every fixture test. The
 * default search is tested outside the fixture, where no override is in force.
 */
#include "engine/platform/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TestSupport.h"

namespace {

using engine::Resources;

class ResourcesTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so nothing runs against the wrong
  // folder.
  void SetUp() override { ASSERT_TRUE(Resources::SetAssetsDirectory(dir.Path())); }
  void TearDown() override { Resources::ResetAssetsDirectory(); }
  void Write(const std::string& relative, const std::string& text) {
    // An ofstream does not create missing folders, so they come first. The temporary stream closes
    // at the end of its statement, which leaves the file complete on return.
    std::filesystem::create_directories(std::filesystem::path(dir.File(relative)).parent_path());
    std::ofstream(dir.File(relative), std::ios::binary) << text;
  }
  testsupport::TempDir dir;
};

TEST_F(ResourcesTest, LoadAllListsOneTypeInByteOrderOfPath) {
  Write("Segments/b.txt", "b");
  Write("Segments/B.txt", "B");
  Write("Segments/a/z.txt", "az");
  Write("Segments/a.txt", "a");
  Write("Segments/notes.md", "skip");
  Write("Other/c.txt", "skip");
  const auto assets = Resources::LoadAll("Segments/", ".txt");
  std::vector<std::string> paths, names, texts;
  for (const auto& a : assets) {
    paths.push_back(a.path);
    names.push_back(a.name);
    texts.push_back(a.text);
  }
  // Bytes decide: 'B' (0x42) sorts before 'a' (0x61), and "a.txt" before "a/z.txt" because '.'
  // (0x2E) is below '/' (0x2F).
  EXPECT_EQ(paths,
            (std::vector<std::string>{"Segments/B.txt", "Segments/a.txt", "Segments/a/z.txt", "Segments/b.txt"}));
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "z", "b"}));
  EXPECT_EQ(texts, (std::vector<std::string>{"B", "a", "az", "b"}));
}

TEST_F(ResourcesTest, ErrorsNameTheFile) {
  Write("Data/x.json", "{}");
  testsupport::LogCapture log;
  EXPECT_FALSE(Resources::ReadText("Data/missing.json"));
  // Data exists here, but as the folder made for x.json, so reading it as text must fail too.
  EXPECT_FALSE(Resources::ReadText("Data"));
  EXPECT_TRUE(Resources::List("Nowhere", ".json").empty());
  ASSERT_EQ(log.Errors().size(), 3u);
  EXPECT_NE(log.Errors()[0].find(dir.File("Data/missing.json")), std::string::npos);
  EXPECT_NE(log.Errors()[1].find(dir.File("Data")), std::string::npos);
  EXPECT_NE(log.Errors()[2].find("Nowhere"), std::string::npos);

  // Paths stay inside the assets folder.
  for (const char* path : {"../x.json", "Data/../../x.json", "/etc/passwd"}) {
    EXPECT_FALSE(Resources::ReadText(path)) << path;
    EXPECT_FALSE(Resources::Exists(path)) << path;
  }
  EXPECT_EQ(*Resources::ReadText("Data/x.json"), "{}");
  EXPECT_FALSE(Resources::SetAssetsDirectory(dir.File("no-such-dir")));
}

TEST(ResourcesSearch, FindsTheSourceTreeAssetsWithoutAFlag) {
  Resources::ResetAssetsDirectory();
  const std::string found = Resources::AssetsDirectory();
  EXPECT_TRUE(std::filesystem::is_directory(found + "/localization")) << found;
  Resources::ResetAssetsDirectory();
}

}  // namespace
