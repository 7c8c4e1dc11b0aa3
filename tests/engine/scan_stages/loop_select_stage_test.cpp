// The loop selection stages: parts of the scanned geometry inside or
// outside the design's loops, given out as numbered groups in one
// blank-named section.
#include "engine/scan_stages/loop_select_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/command_params/process_filter_list.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/scan_stages/filter_stages.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "platform/status_codes.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace loop_select_stage_test {

using testkit::line;

// Builds a section opener for the raw queue. The class lands in typeCode and the code in
// marginMode, the two fields run() prints after the name, so section("F1", 1005, 10) reads back as
// "SF1/1005/10" if a stage passes it on unchanged.
SectionItem* section(const char* name, int16_t sectionClass = 0, int16_t code = 0, BoundingBox box = {}) {
  SectionItem* item = newNamedSectionItem(name, 100);
  item->typeCode = sectionClass;
  item->marginMode = code;
  item->box = box;
  return item;
}

// Closes the innermost open section, so a raw list with a nested section needs two of these.
Item* end() { return newItemOf<Item>(ItemKind::End); }

class LoopSelect : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    // The design: a square from (0, 0) to (10, 10).
    workspace->root = newNamedSectionNode("");
    // Corners run counterclockwise; the modulo joins the fourth side back to (0, 0), which closes
    // the loop. The sides are numbered 100, 200, 300 and 400.
    const Point2D corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int k = 0; k < 4; ++k) {
      LineItem* side = line(corners[k], corners[(k + 1) % 4]);
      side->number = static_cast<int16_t>(100 * (k + 1));
      insertItemInSection(workspace.get(), side, workspace->root, nullptr);
    }
    // The stages refuse to start without a current workspace, so this must come before run().
    setCurrentWorkspace(workspace.get());
  }
  // The stages are ended before their nodes are released. Items still in raw were never pulled, so
  // they are freed here, and the current workspace is unset before the member that owns it is
  // destroyed.
  void TearDown() override {
    endScanFilters(list);
    releaseToFreeList(&list);
    for (Item* item : raw) freeItem(&item);
    freeScanFilterPool();
    setCurrentWorkspace(nullptr);
    engineStatus().statusCode.clear();
  }
  // "S<name>/<class>/<code>", "E", or a line as "x0,y0>x1,y1".
  std::vector<std::string> run(int16_t kind) {
    std::vector<std::string> out;
    prependScanFilter(kind, &list);
    // A marker line keeps a refused start distinct from a chain that gives out nothing.
    if (!startScanFilters(list)) return {"start failed"};
    // Popping hands the item over to the chain, so TearDown can't free it a second time; null
    // tells the stages that the input has ended.
    const ScanFilterSource source = [&]() -> Item* {
      if (raw.empty()) return nullptr;
      Item* item = raw.front();
      raw.pop_front();
      return item;
    };
    while (const Item* item = pullScanFilter(list, source)) {
      char text[64];
      if (const SectionItem* s = asSection(item)) {
        std::string name(s->name.data(), s->name.size());
        // Names are padded with blanks, so the text is cut at the first one; a blank section name
        // prints as "S/0/0".
        std::snprintf(text, sizeof text, "S%s/%d/%d", name.substr(0, name.find(' ')).c_str(), s->typeCode,
                      s->marginMode);
      } else if (item->kind == ItemKind::End) {
        std::snprintf(text, sizeof text, "E");
      } else if (const LineItem* l = asLine(item)) {
        // %g prints six significant digits without trailing zeros, so a cut computed a hair off 10
        // still compares equal to "10".
        std::snprintf(text, sizeof text, "%g,%g>%g,%g", l->geometry.start.x, l->geometry.start.y,
                      l->geometry.end.x, l->geometry.end.y);
      } else {
        std::snprintf(text, sizeof text, "?");
      }
      out.push_back(text);
    }
    return out;
  }

  WorkspacePtr workspace = makeWorkspace(engine::engineServices());
  ScanFilterNode* list = nullptr;
  std::deque<Item*> raw;
};

using Lines = std::vector<std::string>;

TEST_F(LoopSelect, InsideKeepsThePartInTheOutlineInGroupF1) {
  // The line at y = 5 crosses the square's sides at x = 0 and x = 10, leaving 0 to 10 inside.
  raw = {section(""), line({-5, 5}, {15, 5}), end()};
  EXPECT_EQ(run(kStageInside), (Lines{"S/0/0", "SF1/0/0", "0,5>10,5", "E", "E"}));
}

TEST_F(LoopSelect, ItemsOutsideAnySectionAreGivenOutAtTheEnd) {
  raw = {line({-5, 5}, {15, 5})};
  EXPECT_EQ(run(kStageInside), (Lines{"S/0/0", "SF1/0/0", "0,5>10,5", "E", "E"}));
}

TEST_F(LoopSelect, OutsideKeepsBothEnds) {
  raw = {section(""), line({-5, 5}, {15, 5}), end()};
  EXPECT_EQ(run(kStageOutside), (Lines{"S/0/0", "SF1/0/0", "-5,5>0,5", "10,5>15,5", "E", "E"}));
}

TEST_F(LoopSelect, NothingSelectedGivesNoBlankSection) {
  raw = {section(""), line({20, 20}, {30, 20}), end()};
  EXPECT_EQ(run(kStageInside), Lines{});
}

TEST_F(LoopSelect, LoopSectionOfCode10IsSplitByTheLoops) {
  // Box values go xmin, xmax, ymin, ymax: this one spans the whole line in x and the square in y.
  const BoundingBox box{-5, 15, 0, 10};
  raw = {section(""), section("F1", 1005, 10, box), line({-5, 5}, {15, 5}), end(), end()};
  EXPECT_EQ(run(kStageAddLoop), (Lines{"S/0/0", "SF1/1005/10", "-5,5>15,5", "E", "E"}));
}

TEST_F(LoopSelect, LoopSectionThatDoesNotQualifyDropsItsItems) {
  // This box lies clear of both the square and the line.
  const BoundingBox far{50, 60, 50, 60};
  raw = {section(""), section("F1", 1000, 10, far), line({-5, 5}, {15, 5}), end(), end()};
  EXPECT_EQ(run(kStageInLoop), Lines{});
}

TEST_F(LoopSelect, LoopCodeWithAUnitsDigitGivesTheStripOutline) {
  const BoundingBox box{-5, 15, 0, 10};
  SectionItem* strip = section("F1", 1000, 2, box);
  // Half the margin goes to each side of the line: 5 + 1 and 5 - 1. The section goes in with code
  // 2 and comes out with code 10.
  strip->margin = 2.0f;
  raw = {section(""), strip, line({-5, 5}, {15, 5}), end(), end()};
  const Lines out = run(kStageAddLoop);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // The line's strip of width 2: its long sides at y = 6 and y = 4.
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[1], "SF1/1000/10");
  // The long sides run in opposite directions, as one outline does; they are searched for because
  // their place in the output is not fixed here.
  EXPECT_NE(std::find(out.begin(), out.end(), "-5,6>15,6"), out.end());
  EXPECT_NE(std::find(out.begin(), out.end(), "15,4>-5,4"), out.end());
}

TEST_F(LoopSelect, NoWorkspaceIsRefusedAtStart) {
  // Undoes what SetUp set; the prepended node is still released by TearDown.
  setCurrentWorkspace(nullptr);
  prependScanFilter(kStageInside, &list);
  EXPECT_FALSE(startScanFilters(list));
  EXPECT_EQ(engineStatus().statusCode, status::UWSCUR);
}

}  // namespace loop_select_stage_test
}  // namespace
}  // namespace engine
