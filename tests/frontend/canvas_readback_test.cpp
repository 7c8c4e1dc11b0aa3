// The parts, jobs and placements of stored canvases read back through the
// canvas entries: the bundled sample and a canvas of two jobs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/layers/job_spans.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/layout_placements.h"
#include "engine/layouts/nesting_params.h"
#include "frontend/canvas_entries.h"
#include "frontend/canvas_settings_entries.h"
#include "frontend/load_entry.h"
#include "frontend/part_entries.h"
#include "testkit/icode_writer.h"
#include "testkit/sample_designs.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace canvas_readback_test {

// Path of a bundled sample. The data root comes from the environment variable when it is set, else
// it is "tests/data"; the last ten characters, the length of "tests/data", are cut off and
// "samples/" is appended. The default root thus becomes empty, giving "samples/canvas.xcq"
// relative to the working directory. A root set in the environment has to end in "tests/data" too,
// since the cut goes by length and not by content.
std::string samplePath(const char* name) {
  std::string root = std::getenv("ZOREZA_TEST_DATA") ? std::getenv("ZOREZA_TEST_DATA") : "tests/data";
  root.resize(root.size() - std::min<size_t>(root.size(), std::string("tests/data").size()));
  return root + "samples/" + name;
}

class CanvasReadback : public ::testing::Test {
 protected:
  void SetUp() override {
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
  }
  void TearDown() override { releaseWorkspace(&workspace); }
  // A failed load ends only this helper, as a fatal assertion returns from the function it stands
  // in: the mode and the parts cache are then left alone and the calling test runs on.
  void load(const std::string& path) {
    LoadEntryOutcome outcome;
    ASSERT_NE(engineLoadWorkspaceFile(1, path, path, &workspace, WorkspaceLoadRequest{}, outcome), 0) << path;
    workspace.mode = 1;  // a canvas opens as a design workspace
    engineSyncPartsCache(&workspace);
  }
  // Takes the generated bytes through a real file, so they are read by the same load entry as the
  // bundled sample.
  void loadBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (folder / name).string();
    ASSERT_TRUE(testkit::writeFileBytes(path, bytes));
    load(path);
  }
  // Joins the part's name and file name with a bar, so one comparison checks both.
  std::string name(int ordinal) {
    std::string n, file;
    engineGetPartNames(&workspace, ordinal, &n, &file);
    return n + "|" + file;
  }
  // Takes a part number, not an ordinal, and keeps repeats: a part placed twice on a sheet is
  // listed twice.
  std::vector<int> placed(int part) {
    std::vector<int> out;
    for (const PlacementEntry& e : listPlacements(&workspace, part)) out.push_back(e.part);
    return out;
  }
  std::filesystem::path folder = testkit::testScratchFolder("zrz-canvas-");
  EngineContext workspace{engine::engineServices()};
};

TEST_F(CanvasReadback, TheBundledSampleCanvas) {
  load(samplePath("canvas.xcq"));
  // Starts at -1, which is no part, so the 1 expected below must have been written by the entry.
  int32_t current = -1;
  EXPECT_EQ(engineCountLiveParts(&workspace, &current), 3);
  EXPECT_EQ(current, 1);
  EXPECT_EQ(engineCanvasKind(&workspace), 1);
  EXPECT_EQ(name(1), "Carton|carton.xrq");
  EXPECT_EQ(name(2), "Tray|tray.xrq");
  EXPECT_EQ(enginePartTypeOfOrdinal(&workspace, 1), kPartTypeOrdinary);
  EXPECT_EQ(enginePartTypeOfOrdinal(&workspace, 3), kPartTypeLayout);
  std::string layoutName;
  EXPECT_TRUE(engineGetPartLayoutName(&workspace, 3, &layoutName));
  EXPECT_EQ(layoutName, "Layout 1");
  EXPECT_EQ(countMasterParts(&workspace), 1);
  // The only master is its own single sheet. With three live parts numbered 1 to 3, ordinals and
  // part numbers coincide in this test.
  EXPECT_EQ(listMasterSheets(&workspace, 3), (std::vector<int>{3}));
  EXPECT_EQ(placed(3), (std::vector<int>{1, 2}));
  EXPECT_EQ(engineLayoutSummary(&workspace), 2);
  EXPECT_EQ(listJobsByPosition(&workspace, true, true), (std::vector<int>{3}));
  // The sample has no nesting settings for its job: no quantities.
  EXPECT_TRUE(listLayoutPartQuantities(&workspace, 3, false).empty());
}

TEST_F(CanvasReadback, ACanvasOfTwoJobs) {
  // Parts 1 and 2 are designs. Part 3 is the one sheet of the first job; parts 4 and 5 are the
  // sheets of the second, whose master is part 4.
  loadBytes("JOBS.XCQ", testkit::writeTwoJobCanvas());
  int32_t current = -1;
  EXPECT_EQ(engineCountLiveParts(&workspace, &current), 5);
  EXPECT_EQ(name(5).substr(0, 8), "Sheet 3|");
  EXPECT_EQ(engineGetPartCopyCount(&workspace, 1), 10);
  EXPECT_EQ(engineGetPartCopyCount(&workspace, 4), 3);
  EXPECT_EQ(countMasterParts(&workspace), 2);
  EXPECT_EQ(findMasterPart(&workspace, 2), 4);
  EXPECT_EQ(listMasterSheets(&workspace, 4), (std::vector<int>{4, 5}));
  EXPECT_EQ(getPartMaster(&workspace, 5), 4);
  EXPECT_EQ(placed(3), (std::vector<int>{1, 2}));
  EXPECT_EQ(placed(4), (std::vector<int>{1, 1}));
  EXPECT_EQ(placed(5), (std::vector<int>{2}));
  std::vector<int32_t> ordinals;
  // The entry gathers the parts of the whole job and drops repeats: sheet 4 places 1 and 1, sheet
  // 5 places 2, and the answer is ordinals 1 and 2.
  EXPECT_EQ(engineLayoutSheetParts(&workspace, 4, &ordinals), 2);
  EXPECT_EQ(ordinals, (std::vector<int32_t>{1, 2}));

  // Job B: quantity 2; part 1 (ten copies) placed twice on a sheet of three
  // copies, part 2 (one copy) once on a sheet of one.
  const std::vector<PartQuantity> quantities = listLayoutPartQuantities(&workspace, 5, false);
  // Asking by sheet 5 still totals the whole job, sheet 4 included. Fatal on a wrong size, because
  // both elements are read next.
  ASSERT_EQ(quantities.size(), 2u);
  EXPECT_EQ(quantities[0].part, 1);
  // Required is job quantity times copies, 2 x 10 = 20; placed is placements times sheet copies, 2
  // x 3 = 6. Part 2 gives 2 x 1 = 2 and 1 x 1 = 1.
  EXPECT_EQ(quantities[0].required, 20);
  EXPECT_EQ(quantities[0].placed, 6);
  EXPECT_EQ(quantities[1].part, 2);
  EXPECT_EQ(quantities[1].required, 2);
  EXPECT_EQ(quantities[1].placed, 1);
  NestingOptions options;
  EXPECT_TRUE(engineGetJobNestingParams(&workspace, 5, &options));
  EXPECT_EQ(options.rotationType, 1);
  EXPECT_EQ(options.jobQuantity, 2);
  // The canvas has no canvas-wide options until they are written.
  EXPECT_FALSE(engineGetJobNestingParams(&workspace, -1, &options));
  // Part number -1 addresses the canvas-wide options. The fourth value, 50, is the search time
  // read back below through part 1, which falls back to these options.
  EXPECT_TRUE(engineSetJobNestingParams(&workspace, -1, {true, 0, 3, 50, 1, 0}));
  EXPECT_TRUE(engineGetJobNestingParams(&workspace, 1, &options));  // a design part: no job
  EXPECT_EQ(options.searchTime, 50);

  JobSpans spans;
  EXPECT_FALSE(jobSpansOverlap(&workspace, &spans));
  ASSERT_GE(spans.spans.size(), 5u);
  EXPECT_FLOAT_EQ(spans.spans[4].xmin, 500.0f);
  EXPECT_FLOAT_EQ(spans.spans[4].xmax, 1450.0f);
  // Jobs are named by their masters, so sheet 5 does not appear, and the order is not that of the
  // part numbers.
  EXPECT_EQ(listJobsByPosition(&workspace, false, false), (std::vector<int>{4, 3}));
  EXPECT_EQ(engineLayoutSummary(&workspace), 2);
}

}  // namespace canvas_readback_test
}  // namespace
}  // namespace engine
