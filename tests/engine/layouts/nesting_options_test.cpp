// The nesting options of a canvas and its jobs, and the job record of one
// evaluation of layout parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/nesting_params.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace nesting_options_test {

using engine::testing::LayerWorkspace;

// Parts 1..4: 1 a design; 2 a job's master with sheet 3; 4 a layout part in
// no job.
struct Canvas : LayerWorkspace {
  // The number of parts is kept twice, as a variable and in the workspace, and both must agree.
  // Part 3 belongs to part 2's job through its "MASTER" variable.
  Canvas() {
    setNumber("STDR.NPARTS", 4);
    workspace.partCount = 4;
    for (int p : {2, 3, 4}) setNumber(var(p, "TYPE"), kPartTypeLayout);
    setNumber(var(2, "NSHEET"), 2);
    setNumber(var(3, "MASTER"), 2);
  }
  static std::string var(int p, const char* member) { return "STDR.P" + std::to_string(p) + "." + member; }
  float number(const std::string& name) {
    // -999 stands for a variable that cannot be read, so a test can also check that nothing was
    // written.
    float v = -999;
    platform::StatusWord status;
    return getNumberVariable(variables(), status, name, v) == 1 ? v : -999.0f;
  }
};

// Stores each value once for part 2 and once for the canvas, and compares both readers, because
// they normalise differently in places.
TEST(NestingOptions, StoredValuesReadNormalised) {
  struct Case {
    const char* member;
    float stored;
    // A pointer to the member, so that one loop can check a different field in each case.
    int CNestingParams::*field;
    int partValue, canvasValue;
  };
  // Fill and rotation types lose their sign, and a fill type 2 becomes 3. Quantities and
  // strategies lose their fraction, so 7.9 gives 7 and -2.5 gives -2, and a quantity below 1
  // becomes 1. Only the part's reader limits the search time: 5 gives 0 and 150 gives 100, while
  // the canvas keeps both.
  const Case cases[] = {
      {"FITYP", 2, &CNestingParams::fillType, 3, 3},      {"FITYP", -2, &CNestingParams::fillType, 3, 3},
      {"FITYP", -4, &CNestingParams::fillType, 4, 4},     {"ROTYP", -3, &CNestingParams::rotationType, 3, 3},
      {"PRTYP", 5, &CNestingParams::searchTime, 0, 5},    {"PRTYP", 150, &CNestingParams::searchTime, 100, 150},
      {"PRTYP", 10, &CNestingParams::searchTime, 10, 10}, {"JBQ", 0, &CNestingParams::jobQuantity, 1, 1},
      {"JBQ", -5, &CNestingParams::jobQuantity, 1, 1},    {"JBQ", 7.9f, &CNestingParams::jobQuantity, 7, 7},
      {"STRAT", -2.5f, &CNestingParams::strategy, -2, -2},
  };
  for (const Case& c : cases) {
    // A new canvas for each case, so that no member stored by an earlier case is read along.
    Canvas w;
    w.setNumber(Canvas::var(2, c.member), c.stored);
    w.setNumber(std::string("STDR.VLOTO.") + c.member, c.stored);
    CNestingParams part, canvas;
    readPartNestingParams(part, &w.workspace, 2);
    readGlobalNestingParams(canvas, &w.workspace);
    EXPECT_EQ(part.*c.field, c.partValue) << c.member << " " << c.stored;
    EXPECT_EQ(canvas.*c.field, c.canvasValue) << c.member << " " << c.stored;
    // The quantity itself reads as 1 for -5, so the sign survives only in this flag.
    EXPECT_EQ(part.negativeJobQuantity, std::string(c.member) == "JBQ" && c.stored < 0);
  }
}

TEST(NestingOptions, OnlyTheRotationTypeDecidesTheResult) {
  Canvas w;
  CNestingParams params;
  // The default is 2, a value that a stored type never yields, since a stored 2 reads as 3.
  EXPECT_EQ(params.fillType, 2);
  w.setNumber(Canvas::var(2, "FITYP"), 4);
  // The fill type is read although the result is false: false means only that there was no
  // "ROTYP".
  EXPECT_FALSE(readPartNestingParams(params, &w.workspace, 2));
  EXPECT_EQ(params.fillType, 4);
  EXPECT_EQ(params.fillType, 4);
  w.setNumber(Canvas::var(2, "ROTYP"), 0);
  // A stored 0 is enough for true; the variable has to exist, not to be nonzero.
  EXPECT_TRUE(readPartNestingParams(params, &w.workspace, 2));
  // The switch counts as on only above a small tolerance, which lies between these two values.
  for (const auto& [stored, on] : {std::pair{0.005f, false}, std::pair{0.006f, true}}) {
    w.setNumber(Canvas::var(2, "VLOT"), stored);
    readPartNestingParams(params, &w.workspace, 2);
    EXPECT_EQ(params.vlot, on) << stored;
  }
}

TEST(NestingOptions, OptionsOfAJobAndOfTheCanvas) {
  Canvas w;
  // Live index -1: the canvas-wide options, "STDR.VLOTO." made first.
  EXPECT_TRUE(setNestingParams(&w.workspace, -1, {false, -1, 2, 5, -5, 4}));
  EXPECT_EQ(w.number("STDR.VLOT"), 0.0f);
  // Values are normalised on writing too: rotation -1 becomes 1, fill type 2 becomes 3 and search
  // time 5 becomes 0, although the canvas reader would have kept a stored 5.
  EXPECT_EQ(w.number("STDR.VLOTO.ROTYP"), 1.0f);
  EXPECT_EQ(w.number("STDR.VLOTO.FITYP"), 3.0f);
  EXPECT_EQ(w.number("STDR.VLOTO.PRTYP"), 0.0f);
  EXPECT_EQ(w.number("STDR.VLOTO.STRAT"), 4.0f);
  EXPECT_EQ(w.number("STDR.VLOTO.JBQ"), -1.0f);
  NestingOptions read;
  EXPECT_TRUE(getNestingParams(&w.workspace, -1, read));
  EXPECT_EQ(read.jobQuantity, -1);
  EXPECT_FALSE(read.vlot);
  // Live index 3 is the sheet 3: its job's master 2 holds the options.
  EXPECT_TRUE(setNestingParams(&w.workspace, 3, {true, 2, 1, 120, 6, 0}));
  EXPECT_EQ(w.number("STDR.P2.PRTYP"), 100.0f);
  EXPECT_EQ(w.number("STDR.P2.JBQ"), 6.0f);
  // The sheet itself gets no variable; writing there would leave the job with two sets of options.
  EXPECT_EQ(w.number("STDR.P3.JBQ"), -999.0f);
  EXPECT_TRUE(getNestingParams(&w.workspace, 2, read));
  EXPECT_EQ(read.rotationType, 2);
  EXPECT_EQ(read.fillType, 1);
  EXPECT_EQ(read.jobQuantity, 6);
  // A layout part in no job takes the canvas-wide options.
  EXPECT_TRUE(getNestingParams(&w.workspace, 4, read));
  // 4 is the canvas-wide strategy set at the start, whereas the job's own is 0.
  EXPECT_EQ(read.strategy, 4);
  // A stored -5 reads as 1 with its sign, and is written back as -1.
  w.setNumber("STDR.P2.JBQ", -5);
  CNestingParams params;
  readPartNestingParams(params, &w.workspace, 2);
  EXPECT_TRUE(writePartNestingParams(params, &w.workspace, 2));
  EXPECT_EQ(w.number("STDR.P2.JBQ"), -1.0f);
}

// Builds the tree that the job record is counted from: part 2's "LAYOUT" places part 1 twice, part
// 0 once and part 4 once.
TEST(NestingOptions, JobRecordCountsPlacementsAndQuantities) {
  Canvas w;
  w.setNumber(Canvas::var(2, "NCOPY"), 3);
  w.setNumber(Canvas::var(1, "NCOPY"), 10);
  ItemTreeNode* container = w.addLayer("O1", 200, kPartsContainerClass);
  ItemTreeNode* p2 = w.addLayer("P2", 100, 0, container);
  w.addLayer("P3", 200, 0, container);
  ItemTreeNode* layout = w.addLayer("LAYOUT", 200, 0, p2);
  w.addLayer("N1P1", 100, 0, layout);
  w.addLayer("N2P1", 200, 0, layout);
  w.addLayer("N3P0", 300, 0, layout);
  w.addLayer("N4P4", 400, 0, layout);
  CLayoutJobInfo job;
  job.countSheetCopies = false;
  EXPECT_TRUE(addLayoutToJob(job, &w.workspace, 2));
  // Each placed part is listed once however often it is placed, and the placement of part 0 is
  // left out.
  EXPECT_EQ(job.parts, (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(job.placementCounts[1], 2);
  // The three copies of part 2 count as sheets even though countSheetCopies is off; that switch
  // only affects the placement counts.
  EXPECT_EQ(job.sheetCount, 3);
  // A layout part without "LAYOUT" still counts its copies.
  EXPECT_FALSE(addLayoutToJob(job, &w.workspace, 3));
  EXPECT_EQ(job.layoutCount, 2);
  // Part 3 has no "NCOPY", which counts as one copy: 3 + 1 = 4.
  EXPECT_EQ(job.sheetCount, 4);
  EXPECT_FALSE(addLayoutToJob(job, &w.workspace, 4));  // no part section
  EXPECT_EQ(job.layoutCount, 2);
  job.countSheetCopies = true;
  EXPECT_TRUE(addLayoutToJob(job, &w.workspace, 2));
  // With the switch on, the two placements count once per copy and add to the earlier two: 2 + 2 *
  // 3 = 8.
  EXPECT_EQ(job.placementCounts[1], 8);
  EXPECT_TRUE(setRequiredQuantities(job, &w.workspace, 2));
  // Part 1 has an "NCOPY" of 10 and gives 20; part 4 has none and gives 2. Both carry the same
  // factor 2, though one is placed twice and the other once.
  EXPECT_EQ(job.requiredQuantities[1], 20);
  EXPECT_EQ(job.requiredQuantities[4], 2);
  EXPECT_FALSE(setRequiredQuantities(job, nullptr, 2));

  addJobMessage(job, 3, 5);
  addJobMessage(job, 3, 5);
  addJobMessage(job, 2, -4);
  addJobMessage(job, 9, 7);
  // The two numbers are packed as second * 1000 + first, so 3 and 5 give 5003. A negative second
  // number makes the whole negative, and a repeated message is kept once.
  EXPECT_EQ(job.messages, (std::vector<int32_t>{5003, -4002, 9}));
}

}  // namespace nesting_options_test
}  // namespace
}  // namespace engine
