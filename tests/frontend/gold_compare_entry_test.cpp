#include "frontend/gold_compare_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/context/workspace.h"
#include "frontend/load_entry.h"
#include "engine/workspace/workspace_load.h"
#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace gold_compare_entry_test {

// Layer "S" (item 1.00) with a 100 x 50 rectangle whose top side starts
// `shift` higher at its right end; `extraLayer` adds layer "T" (2.00).
std::vector<std::uint8_t> layeredBox(float shift = 0.0f, bool extraLayer = false) {
  testkit::DesignWriter d("BOX");
  d.open("S", 100, {0, 100, 0, 50});
  d.number(100);
  d.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 50 + shift).lineTo(0, 50).lineTo(0, 0);
  d.close();
  if (extraLayer) {
    d.open("T", 200, {0, 10, 0, 10});
    d.number(100);
    d.items().moveTo(0, 0).lineTo(10, 10);
    d.close();
  }
  return testkit::writeDesignWorkspace(d, {});
}

class GoldCompareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
    const std::string path = write("BOX.XRQ", layeredBox());
    ASSERT_NE(engineLoadWorkspaceFile(1, path, path, &workspace, WorkspaceLoadRequest{}, outcome), 0);
  }
  void TearDown() override { releaseWorkspace(&workspace); }
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (folder / name).string();
    testkit::writeFileBytes(path, bytes);
    return path;
  }
  std::filesystem::path folder = testkit::testScratchFolder("zrz-gold-");
  EngineContext workspace{engine::engineServices()};
  LoadEntryOutcome outcome;
};

TEST_F(GoldCompareTest, ResultsByHowTheGoldDesignDiffers) {
  write("SAME.XRQ", layeredBox());
  write("NEAR.XRQ", layeredBox(0.05f));
  write("EXTRA.XRQ", layeredBox(0.0f, true));
  struct Case {
    const char* name;
    float tolerance;
    int result;
  };
  for (const Case& c : {Case{"SAME.XRQ", 0.02f, kGoldMatch}, Case{"NEAR.XRQ", 0.1f, kGoldMatchWithTolerance},
                        Case{"NEAR.XRQ", 0.01f, kGoldItemsDiffer}, Case{"EXTRA.XRQ", 0.02f, kGoldLayersDiffer},
                        Case{"MISSING.XRQ", 0.02f, kGoldOpenFailed}}) {
    // The name lies in the folder of the workspace's file.
    EXPECT_EQ(compareWithGoldFile(&workspace, c.name, c.tolerance, 1), c.result) << c.name << " " << c.tolerance;
  }
  // Only a bare name: a path, even to the same file, names no gold file.
  std::filesystem::create_directories(folder / "sub");
  write("sub/SAME.XRQ", layeredBox());
  for (const std::string name : {(folder / "SAME.XRQ").string(), std::string("sub/SAME.XRQ"),
                                 std::string("../") + folder.filename().string() + "/SAME.XRQ",
                                 std::string("sub\\SAME.XRQ"), std::string(".."), std::string("C:SAME.XRQ")})
    EXPECT_EQ(compareWithGoldFile(&workspace, name, 0.02f, 1), kGoldOpenFailed) << name;
  EXPECT_EQ(compareWithGoldFile(nullptr, "SAME.XRQ", 0.02f, 1), kGoldOpenFailed);
}

TEST(GoldCompareItems, AReversedLineDeviatesByItsLength) {
  SegmentGeom forward;
  forward.start = {0, 0};
  forward.end = {10, 0};
  forward.length = 10;
  SegmentGeom backward = forward;
  std::swap(backward.start, backward.end);
  int status = 1, differences = 0;
  EXPECT_EQ(compareLayerItems({forward}, {backward}, 5.0f, 20, status, differences).size(), 1u);
  EXPECT_EQ(status, 4);
  EXPECT_EQ(differences, 1);
  status = 1;
  EXPECT_TRUE(compareLayerItems({forward}, {backward}, 10.5f, 20, status, differences).empty());
  EXPECT_EQ(status, 2);
  // Pieces of 0.005 or less are not compared; the limit caps the list.
  SegmentGeom tiny = forward;
  tiny.end = {0.004f, 0};
  tiny.length = 0.004f;
  status = 1;
  differences = 0;
  EXPECT_TRUE(compareLayerItems({tiny}, {}, 0.02f, 20, status, differences).empty());
  EXPECT_EQ(status, 1);
  EXPECT_EQ(compareLayerItems({forward, forward, forward}, {}, 0.02f, 2, status, differences).size(), 2u);
  EXPECT_EQ(differences, 2);
}

}  // namespace gold_compare_entry_test
}  // namespace
}  // namespace engine
