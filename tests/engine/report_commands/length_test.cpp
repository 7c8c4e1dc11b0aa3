// LENgth: totals and counts of a section's items, printed or stored, and the
// designs it measures through external sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include <fstream>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/chained_string.h"
#include "engine/report_commands/item_measure.h"
#include "engine/command_params/param_report.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/item_list.h"
#include "engine/walks/pattern_expansion.h"
#include "testkit/line_type_defs.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/pending_variables.h"
#include "report_fixture.h"
#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace length_test {

class LengthReport : public ReportFixture {
 protected:
  void line(int number, Point2D start, Point2D end) {
    LineItem* item = newItemOf<LineItem>();
    item->number = static_cast<int16_t>(number * 100);
    item->geometry.start = start;
    item->geometry.end = end;
    item->geometry.length = std::hypot(end.x - start.x, end.y - start.y);
    insertItemInSection(&workspace, item, workspace.root, nullptr);
  }
  void text(int number) {
    TextItem* item = newItemOf<TextItem>();
    item->number = static_cast<int16_t>(number * 100);
    packString("T", 1, &item->text);
    insertItemInSection(&workspace, item, workspace.root, nullptr);
  }
  Item* itemAt(int16_t number) {
    return findItem(workspace.root, number);
  }
  std::string printed(std::string_view command) {
    window.text.clear();
    EXPECT_EQ(run(command), "");
    return window.text;
  }
};

TEST_F(LengthReport, TotalsLinesAndCountsItems) {
  EXPECT_EQ(printed("LENgth"), "\nTotal length = 0\n");
  line(1, {0, 0}, {3, 4});
  line(2, {0, 0}, {0, 2.5f});
  line(3, {0, 0}, {1, 0});
  text(4);
  EXPECT_EQ(printed("LENgth"), "\nTotal length = 8.5\n");
  EXPECT_EQ(printed("LENgth LN"), "\nNumber of items = 4\n");
  // An inch design shows its lengths divided by its unit factor.
  workspace.unitFactor = 25.4f;
  EXPECT_EQ(printed("LENgth"), "\nTotal length = 0.335\n");
}

TEST_F(LengthReport, VariableStoresTheResultAndPrintsNothing) {
  line(1, {0, 0}, {3, 4});
  VariableName total;
  parseVariableName(engine::engineStatus().statusCode, "TOTAL", 1, 5, total);
  EngineGlobals& g = engineGlobals();
  g.interpreter.names.nameSlots[0] = total;
  g.interpreter.names.nameSlotCount = 1;
  window.text.clear();
  // The statement run from its parsed form.
  EXPECT_EQ(runParsed("LENgth", {{285, {}, {}}}), "");
  EXPECT_EQ(window.text, "");
  float value = 0.0f;
  ASSERT_EQ(getNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, "TOTAL", value),
            1);
  EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(LengthReport, TypedVariableStoresTheResult) {
  line(1, {0, 0}, {3, 4});
  ASSERT_EQ(defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "TOTAL"), 1);
  window.text.clear();
  EXPECT_EQ(run("LENgth VARiable TOTAL"), "");
  EXPECT_EQ(window.text, "");
  float value = 0.0f;
  ASSERT_EQ(getNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, "TOTAL", value),
            1);
  EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(LengthReport, StoringTheResultDeletesThePendingVariablesFirst) {
  line(1, {0, 0}, {3, 4});
  ASSERT_EQ(defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "TOTAL"), 1);
  ASSERT_EQ(defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "TMP"), 1);
  notePendingVariable(workspace.variables.store, "TMP");
  // A pending name that no longer exists is passed over without an error.
  notePendingVariable(workspace.variables.store, "GONE");
  EXPECT_EQ(run("LENgth VARiable TOTAL"), "");
  EXPECT_FALSE(isVariableDefined(&workspace.variables.store, engine::engineStatus().statusCode, "TMP"));
  EXPECT_TRUE(workspace.variables.store.pendingNames.empty());
  float value = 0.0f;
  ASSERT_EQ(getNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, "TOTAL", value),
            1);
  EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(LengthReport, ProcessSelectionsAreCheckedAndStagesThatCannotRunRefused) {
  // A word that names no stage is bad input; a stage without its parameters
  // fails rather than being measured without it.
  EXPECT_EQ(runParsed("LENgth", {{207, {}, {"CUT"}}}), "UIDINV");
  EXPECT_EQ(runParsed("LENgth", {{207, {}, {"CC4"}}}), "PVTW4 ");
  EXPECT_EQ(runParsed("LENgth", {{207, {}, {"INSIDE"}}, {198, {}, {"FILl"}}}), "UIKDUP");
}

TEST_F(LengthReport, MeasuresWhatTheStagesMakeOfTheItems) {
  // A mask 4 long across the middle of a line 10 long: "M" leaves 6 of it in
  // two pieces; "MO" measures the mask's four sides as well.
  MaskItem* mask = newItemOf<MaskItem>();
  mask->number = 100;
  mask->position = {5, 0};
  mask->direction = {1, 0};
  mask->length = 4;
  mask->width = 2;
  insertItemInSection(&workspace, mask, workspace.root, nullptr);
  line(2, {0, 0}, {10, 0});
  EXPECT_EQ(printed("LENgth PIPE M"), "\nTotal length = 6\n");
  EXPECT_EQ(printed("LENgth PIPE M LN"), "\nNumber of items = 3\n");
  EXPECT_EQ(printed("LENgth PIPE MO"), "\nTotal length = 22\n");
  // "STRetch" measures the items scaled by its two factors.
  EXPECT_EQ(printed("LENgth STRETCH 2,1"), "\nTotal length = 20\n");
  EXPECT_EQ(printed("LENgth STRETCH 1,3"), "\nTotal length = 10\n");
  EXPECT_EQ(printed("LENgth STRETCH 2,1 PIPE M"), "\nTotal length = 12\n");
}

// The tool-path stages measure the paths they make: the footprint of a
// tool 2 wide along a path 10 long, the knife passes of a pocket.
TEST_F(LengthReport, ToolPathStagesMeasureWhatTheyMake) {
  auto tool = [&](const char* name, float value) {
    defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name);
    ASSERT_EQ(setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
              1);
  };
  tool("TW1", 2);
  tool("PKW", 2);
  line(1, {0, 0}, {10, 0});
  line(2, {10, 0}, {10, 10});
  line(3, {10, 10}, {0, 10});
  line(4, {0, 10}, {0, 0});
  EXPECT_EQ(printed("LENgth PIPE FILL LN"), "\nNumber of items = 16\n");
  EXPECT_EQ(printed("LENgth PIPE FILL"), "\nTotal length = 80\n");  // passes at 1, 2, 3 and 4 in
  // As tool-1 paths the four lines are one closed chain: an outer outline
  // with a quarter circle at three corners and trimmed inner corners.
  for (int n = 1; n <= 4; ++n) {
    auto* path = asLine(findItem(workspace.root, static_cast<int16_t>(n * 100)));
    ASSERT_NE(path, nullptr);
    path->typeCode = 40;
    path->pointage = 1;
  }
  EXPECT_EQ(printed("LENgth PIPE TOOL LN"), "\nNumber of items = 13\n");
}

// Resequencing changes the order of the lines, never how long they are.
TEST_F(LengthReport, ResequencedLinesMeasureTheSame) {
  line(1, {0, 0}, {1, 0});
  line(2, {5, 0}, {6, 0});
  line(3, {1, 0}, {1, 2});
  EXPECT_EQ(printed("LENgth PIPE RESEQ"), "\nTotal length = 4\n");
  EXPECT_EQ(printed("LENgth PROCESS RESEQ LN"), "\nNumber of items = 3\n");
}

// A perforated line type (41: cuts of 1 and gaps of 1): "ACTUAL" measures
// the cuts its definition makes, "BURN" and the bridge splitters run on it
// instead of refusing it.
TEST_F(LengthReport, ActualGeometryMeasuresWhatTheLineTypeMakes) {
  testkit::setLineTypeCount(&workspace, 1);
  for (const auto& [member, value] : std::vector<std::pair<std::string, float>>{
           {"TCODE", 41}, {"GENTP", 1}, {"CUT", 1}, {"GAP", 1}, {"LAND", 0}, {"LANEND", 0}, {"GAPTP", 0}})
    ASSERT_TRUE(testkit::setLineTypeMember(&workspace, 1, member, value)) << member;
  ASSERT_TRUE(testkit::setLineTypeText(&workspace, 1, "NAME$", "Perf"));
  loadLineTypeTable(&workspace);
  line(1, {0, 0}, {10, 0});
  line(2, {10, 0}, {10, 4});
  // Both lines are of the perforated type.
  for (int16_t number : {int16_t(100), int16_t(200)}) itemAt(number)->typeCode = 41;
  // What the expansion of the two lines as one run gives.
  Item* expected = nullptr;
  for (int16_t number : {int16_t(200), int16_t(100)}) {
    Item* copy = copyItem(itemAt(number));
    copy->next = expected;
    expected = copy;
  }
  expandPatternedForWorkspace(&workspace, &expected);
  float cut = 0.0f;
  int pieces = 0;
  for (Item* piece = expected; piece; piece = piece->next, ++pieces)
    if (const LineItem* l = asLine(piece)) cut += l->geometry.length;
  freeItemList(&expected);
  ASSERT_GT(pieces, 2);
  ASSERT_LT(cut, 14.0f);

  EXPECT_EQ(printed("LENgth"), "\nTotal length = 14\n");
  char total[64];
  std::snprintf(total, sizeof total, "\nTotal length = %g\n", cut);
  EXPECT_EQ(printed("LENgth PIPE ACTUAL"), total);
  std::snprintf(total, sizeof total, "\nNumber of items = %d\n", pieces);
  EXPECT_EQ(printed("LENgth PIPE ACTUAL LN"), total);
  // Burning expands only what it burns differently: perforations stay whole,
  // and so they reach the bridge splitters and a later stage.
  EXPECT_EQ(printed("LENgth PIPE BURN"), "\nTotal length = 14\n");
  EXPECT_EQ(printed("LENgth PIPE BRIDGES"), "\nTotal length = 14\n");
  std::snprintf(total, sizeof total, "\nTotal length = %g\n", cut);
  EXPECT_EQ(printed("LENgth PIPE ACTUAL,BRIDGES"), total);
}

// A part design with one line of length 10, placed by a main design several
// times.
class ExternalLengths : public LengthReport {
 protected:
  void SetUp() override {
    LengthReport::SetUp();
    folder = testkit::testScratchFolder("length-");
    testkit::DesignWriter part("P");
    part.items().moveTo(0, 0).lineTo(10, 0);
    write("part.xrq", testkit::writeDesignWorkspace(part));
  }
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
  }
  // External sections placing the part in the fixture's workspace; the
  // part's design is opened for them.
  void placeParts(const std::vector<std::array<float, 6>>& placements) {
    int number = 100;
    for (const auto& p : placements) {
      SectionItem* section = newNamedSectionItem("PART", static_cast<int16_t>(number));
      section->external = 1;
      const std::string file = (folder / "part.xrq").string();
      std::copy(file.begin(), file.end(), section->fileName.begin());
      section->placement = Transform2D{p[0], p[1], p[2], p[3], p[4], p[5]};
      ItemTreeNode* node = nullptr;
      insertItemInSection(&workspace, section, workspace.root, &node);
      ASSERT_TRUE(node && node->record && node->record->ref && node->record->ref->workspace);
      fillPart(node->record->ref->workspace);
      number += 100;
    }
  }
  // The part's content: one line of length 10 (given here, as restoring an
  // external design is not this test's business).
  static void fillPart(EngineContext* part) {
    if (part->root) return;
    part->root = newNamedSectionNode("");
    LineItem* item = newItemOf<LineItem>();
    item->number = 100;
    item->geometry.end = {10, 0};
    item->geometry.length = 10.0f;
    insertItemInSection(part, item, part->root, nullptr);
  }
  std::filesystem::path folder;
};

TEST_F(ExternalLengths, EveryPlacementCountsWhetherMeasuredOrTakenFromTheFirst) {
  // Quarter turns at scales 1 and 2: the later placements take the first
  // one's total times their relative scale.
  placeParts({{0, 0, 1, 0, 0, 1}, {50, 0, 0, -1, 1, 0}, {0, 50, -2, 0, 0, -2}, {50, 50, 0, 1, -1, 0}});
  EXPECT_EQ(printed("LENgth"), "\nTotal length = 50\n");
  EXPECT_EQ(printed("LENgth LN"), "\nNumber of items = 4\n");
  // Without the cache (as with WINdow) every placement is walked, to the
  // same total.
  SectionCursor root;
  setSectionCursor(&workspace, workspace.root, &root);
  float walked = 0.0f;
  measureSectionItems(root, identityTransform(), nullptr, MeasureOptions{false, true}, walked);
  EXPECT_FLOAT_EQ(walked, 50.0f);
  // At 45 degrees the part is measured again.
  const float h = std::sqrt(0.5f);
  placeParts({{0, 200, h, -h, h, h}});
  EXPECT_EQ(printed("LENgth"), "\nTotal length = 60\n");
}

}  // namespace length_test
}  // namespace
}  // namespace engine
