// The evaluation of a layout part and the check of its placements.
#include "engine/layouts/layout_evaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/nesting_params.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "testkit/command_services.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace layout_evaluation_test {

using testing::TreeWorkspace;

// Part 1 a 10 x 20 board, part 3 a 30 x 10 board in their part sections;
// layout part 4 (its own master, sheet 100 x 50 drawn in "EDGE") places
// part 1 at the origin and part 3 moved right by 50.
struct Sheet : TreeWorkspace {
  ItemTreeNode* p4 = nullptr;
  ItemTreeNode* layout = nullptr;
  ItemTreeNode* edge = nullptr;
  // In order of placing: index 0 is part 1 at the origin, index 1 is part 3. The tests alter index
  // 1 and leave index 0 as the fixed neighbour.
  std::vector<ItemTreeNode*> placements;
  // Part 2 gets no section although partCount is 4, which the placement check uses as its failing
  // case. The drawn outline is left to drawContents, so that each test can choose how far the
  // contents reach.
  Sheet() {
    workspace.mode = 1;
    workspace.partCount = 4;
    ItemTreeNode* user = addSection("U", 100, addSection("S", 50));
    rectangle(addSection("P1", 100, user), 0, 0, 10, 20);
    rectangle(addSection("P3", 300, user), 0, 0, 30, 10);
    ItemTreeNode* container = addSection("O2", 200);
    container->record->sectionClass = kPartsContainerClass;
    p4 = addSection("P4", 100, container);
    edge = addSection("EDGE", 100, p4);
    rectangle(edge, 0, 0, 100, 50);
    layout = addSection("LAYOUT", 200, p4);
    placements.push_back(placement("N1P1", 100, 1, shifted(0, 0)));
    placements.push_back(placement("N2P3", 200, 3, shifted(50, 0)));
    set("STDR.P4.NSHEET", 1);
    set("STDR.P4.ROTYP", 0);
    set("STDR.P4.JBQ", 2);
    set("STDR.P3.NCOPY", 5);
  }
  static Transform2D shifted(float x, float y) {
    Transform2D t = identityTransform();
    t.ox = x;
    t.oy = y;
    return t;
  }
  // Draws four lines that close on the first corner. Numbering continues after the last number in
  // the section, so a second rectangle does not reuse numbers: with lastNumber 200 the lines get
  // 300, 400, 500 and 600.
  void rectangle(ItemTreeNode* into, float x0, float y0, float x1, float y1) {
    const Point2D corners[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const int16_t n = static_cast<int16_t>(std::max<int>(100, into->lastNumber + 100));
    for (int i = 0; i < 4; ++i) {
      LineItem* line = makeLine(corners[i], corners[(i + 1) % 4]);
      line->typeCode = 1;
      line->number = static_cast<int16_t>(n + 100 * i);
      add(line, into);
    }
  }
  // Builds a section that holds one external reference to the part, numbered 200. Tests look the
  // reference up by that number when they change its part or its transform. The section name
  // carries the part number too, so the two have to be changed together.
  ItemTreeNode* placement(const char* name, int16_t n, int part, const Transform2D& t) {
    ItemTreeNode* section = addSection(name, n, layout);
    auto* ref = static_cast<SectionItem*>(newNamedSectionItem("REF", 200));
    ref->external = 1;
    ref->fileName[0] = 'x';
    ref->partNumber = static_cast<int16_t>(part);
    ref->placement = t;
    // A unit square and not the size of the part: the areas of 200 and 300 expected below have to
    // come from the part's own geometry.
    ref->box = BoundingBox{0, 1, 0, 1};
    add(ref, section);
    return section;
  }
  // Every prefix that ends in a dot is defined before the variable itself. For STDR.P4.NSHEET
  // these are "STDR." and "STDR.P4.", then the full name, and only then is the value stored.
  void set(const std::string& name, float value) {
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(&workspace.variables.store, engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(&workspace.variables.store, engineStatus().statusCode, name);
    setNumberVariable(&workspace.variables.store, engineStatus().statusCode, name, value);
  }
  // Defines the prefixes as set() does, then stores the string straight away without defining the
  // full name first.
  void setText(const std::string& name, const std::string& text) {
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(&workspace.variables.store, engineStatus().statusCode, name.substr(0, dot + 1));
    setStringVariable(&workspace.variables.store, engineStatus().statusCode, name, text);
  }
  // The layout's own lines: the outline of what it places, 80 x 20.
  void drawContents(float xmin, float xmax) { rectangle(layout, xmin, 0, xmax, 20); }
};

// The name is a fixed-width field padded with blanks. Filling it first matters: writing OTHER over
// LAYOUT would otherwise leave OTHERT. A longer name is cut to the width of the field.
void renameSection(ItemTreeNode* section, const std::string& name) {
  section->record->name.fill(' ');
  std::copy_n(name.data(), std::min(name.size(), section->record->name.size()), section->record->name.data());
}

// The start value -1 is no possible result, so a zero that the evaluation wrote can be told from a
// field it never touched.
struct Sums {
  float area = -1, outline = -1, rule = -1, width = -1, height = -1;
};

// Part 4 is the layout part of the fixture; another number is passed only to try a part that
// cannot be evaluated.
bool evaluate(Sheet& s, CLayoutJobInfo& job, Sums& out, int part = 4) {
  return evaluateLayoutPart(job, &s.workspace, part, &out.area, &out.outline, &out.rule, &out.width,
                            &out.height);
}

// The rule length of the selected part: ten times its number.
bool ruleLengthOfSelectedPart(const char* text, float* value) {
  // Other texts are left unanswered. The value is read through the current workspace, so the
  // evaluation has to make its workspace current and select the part before it asks: part 1 gives
  // 10 and part 3 gives 30.
  if (std::string(text) != "#LENRULE") return false;
  *value = 10.0f * static_cast<float>(currentWorkspace()->selectedPart);
  return true;
}

// Installs the number service for the length of a test and takes it out in the destructor, so it
// is also gone when an ASSERT leaves the test early.
struct RuleLengths {
  RuleLengths() { testkit::editServices([](EngineServices& s) { s.numberText = &ruleLengthOfSelectedPart; }); }
  ~RuleLengths() { testkit::editServices([](EngineServices& s) { s.numberText = nullptr; }); }
};

TEST(LayoutEvaluation, TwoPlacementsSumTheirAreasAndLengths) {
  Sheet s;
  s.drawContents(0, 80);
  RuleLengths rules;
  CLayoutJobInfo job;
  Sums sums;
  ASSERT_TRUE(evaluate(s, job, sums));
  // By hand: 10 x 20 + 30 x 10 on a 100 x 50 sheet, outlines 60 and 80,
  // rules 10 and 30.
  EXPECT_NEAR(sums.area, 500.0f, 0.01f);
  EXPECT_NEAR((1.0f - sums.area / (100.0f * 50.0f)) * 100.0f, 90.0f, 0.001f);  // the waste shown
  EXPECT_NEAR(sums.outline, 140.0f, 0.01f);
  EXPECT_NEAR(sums.rule, 40.0f, 1e-4f);
  // The width and height are those of the drawn contents, 80 x 20, and not of the 100 x 50 sheet.
  EXPECT_FLOAT_EQ(sums.width, 80.0f);
  EXPECT_FLOAT_EQ(sums.height, 20.0f);
  EXPECT_EQ(job.parts, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(job.placementCounts[1], 1);
  // Part 1 has no NCOPY variable, which counts as one copy: 2 x 1. For part 3 it is 2 x 5.
  EXPECT_EQ(job.requiredQuantities[1], 2);   // job quantity 2, one copy
  EXPECT_EQ(job.requiredQuantities[3], 10);  // five copies
  EXPECT_EQ(job.sheetCount, 1);
  EXPECT_EQ(job.layoutCount, 1);
  EXPECT_FALSE(job.countSheetCopies);
  EXPECT_EQ(job.layoutPart, 4);
  EXPECT_TRUE(job.messages.empty());
  // The context that the rule length needed is undone afterwards: no current workspace, no
  // selected part and a blank status.
  EXPECT_EQ(currentWorkspace(), nullptr);
  EXPECT_EQ(s.workspace.selectedPart, -1);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST(LayoutEvaluation, TheRuleLengthIsInMillimetresAndAPartPlacedTwiceCountsTwice) {
  Sheet s;
  s.drawContents(0, 80);
  s.workspace.variables.store.unitScale = 25.4f;
  // Turns the second placement into another copy of part 1. The reference and the section name
  // both carry the part number, so both are changed.
  findSectionNode(s.placements[1], 200)->record->ref->partNumber = 1;
  renameSection(s.placements[1], "N2P1");
  RuleLengths rules;
  CLayoutJobInfo job;
  Sums sums;
  ASSERT_TRUE(evaluate(s, job, sums));
  EXPECT_NEAR(sums.area, 400.0f, 0.01f);  // not scaled
  EXPECT_NEAR(sums.outline, 120.0f, 0.01f);
  // Each placement adds 10 x 25.4 = 254, together 508, while the area stays at 2 x 200 and the
  // outline at 2 x 60.
  EXPECT_NEAR(sums.rule, 2 * 10.0f * 25.4f, 1e-3f);
  // A part is listed once however often it is placed; the repeats show only in placementCounts.
  EXPECT_EQ(job.parts, (std::vector<int32_t>{1}));
  EXPECT_EQ(job.placementCounts[1], 2);
}

TEST(LayoutEvaluation, AMasterWithoutRotationTypeGivesNothing) {
  Sheet s;
  deleteVariable(&s.workspace.variables.store, engineStatus().statusCode, "STDR.P4.ROTYP");
  // Clears whatever status the deletion left, so that it cannot influence the evaluation.
  engineStatus().statusCode.clear();
  CLayoutJobInfo job;
  Sums sums;
  EXPECT_FALSE(evaluate(s, job, sums));
  // The sums began at -1, so the zeros show that the outputs are reset even when the evaluation
  // fails.
  EXPECT_EQ(sums.area, 0.0f);
  EXPECT_EQ(sums.width, 0.0f);
  EXPECT_TRUE(job.parts.empty());
  EXPECT_EQ(job.layoutCount, 0);
  EXPECT_FALSE(evaluate(s, job, sums, 0));
}

TEST(LayoutEvaluation, ALayoutWithoutLayoutSectionIsStillCounted) {
  // The section is looked up by name, so renaming it is enough to hide it. The result is then
  // false, yet the layout and its sheet are already in the job's counts.
  Sheet s;
  renameSection(s.layout, "OTHER");
  CLayoutJobInfo job;
  Sums sums;
  EXPECT_FALSE(evaluate(s, job, sums));
  EXPECT_EQ(job.layoutCount, 1);
  EXPECT_EQ(job.sheetCount, 1);
}

// Contents reaching past the sheet's edge raise code 9 beyond 0.005.
TEST(LayoutEvaluation, ContentsBeyondTheEdgeRaiseNineOnlyPastTheSlack) {
  struct Case {
    float xmin;
    bool raised;
  } cases[] = {{0.0f, false}, {-0.005f, false}, {-0.0051f, true}, {-1.0f, true}};
  for (const Case& c : cases) {
    // A fresh sheet and job for each case, since drawn contents and messages would otherwise add
    // up from one case to the next.
    Sheet s;
    s.drawContents(c.xmin, 80);
    CLayoutJobInfo job;
    Sums sums;
    ASSERT_TRUE(evaluate(s, job, sums));
    const bool raised = std::find(job.messages.begin(), job.messages.end(), 9) != job.messages.end();
    EXPECT_EQ(raised, c.raised) << c.xmin;
  }
  // Without an edge every contents box lies beyond it.
  Sheet s;
  renameSection(s.edge, "OTHER");
  CLayoutJobInfo job;
  Sums sums;
  ASSERT_TRUE(evaluate(s, job, sums));
  EXPECT_EQ(job.messages, (std::vector<int32_t>{9}));
}

TEST(LayoutEvaluation, BoardsTypesAndOverlapsRaiseTheirCodesOnce) {
  Sheet s;
  s.drawContents(0, 80);
  s.setText("DB3.BOARD.BRD$", "K250");  // part 3 on another board
  s.workspace.partCount = 4;
  setPartType(&s.workspace, 1, kPartTypeDesign3D);
  // Part 3 now spans x from 5 to 35 and part 1 from 0 to 10, so they share a strip 5 wide.
  findSectionNode(s.placements[1], 200)->record->ref->placement = Sheet::shifted(5, 0);  // over part 1
  CLayoutJobInfo job;
  Sums sums;
  ASSERT_TRUE(evaluate(s, job, sums));
  // A message combines part and code as part x 1000 + code: 3014 is code 14 for part 3, the one on
  // the other board, and 4015 is code 15 for the layout part itself.
  EXPECT_EQ(job.messages, (std::vector<int32_t>{1017, 3014, 4015}));
  // This gives 4015 again, which is already listed, so nothing is added. A negative part makes the
  // whole number negative: code 17 with -2 becomes -(2 x 1000 + 17) = -2017.
  addJobMessage(job, 15, 4);
  addJobMessage(job, 17, -2);
  EXPECT_EQ(job.messages, (std::vector<int32_t>{1017, 3014, 4015, -2017}));
}

// Part 1 placed twice, the second copy turned and moved: whether the
// check finds an overlap with the gutter, and a turn with the grain
// highlight on.
TEST(LayoutPlacementCheck, OverlapsByGutterAndTurnsAgainstTheGrain) {
  // The first copy spans x from 0 to 10, so dx less 10 is the gap of an unturned copy. At 0.6 on
  // each side the copies need 1.2, which is more than the gap of 0.5 and less than that of 1.3.
  // Quarter turns either way count as rotated; a half turn keeps the grain direction, and 0.05
  // degrees is within the tolerance.
  struct Case {
    float dx, gutter, degrees;
    bool overlap, rotated;
  } cases[] = {
      {10.0f, 0.2f, 0.0f, true, false},    // touching, clearance 0: the trees meet
      {10.5f, 0.0f, 0.0f, false, false},   // clearance -0.02
      {10.5f, 1.4f, 0.0f, true, false},    // 0.6 each side closes a gap of 0.5
      {11.3f, 1.4f, 0.0f, false, false},   // 1.3 stays open
      {40.0f, 0.0f, 90.0f, false, true},
      {40.0f, 0.0f, 180.0f, false, false},
      {40.0f, 0.0f, 0.05f, false, false},
      {40.0f, 0.0f, -90.0f, false, true},
  };
  for (bool highlight : {true, false}) {
    // The flag is global and not part of the workspace. With it off no row may report a turn,
    // while the overlap results must stay the same.
    engineGlobals().grainHighlight = highlight ? 1 : 0;
    for (const Case& c : cases) {
      Sheet s;
      findSectionNode(s.placements[1], 200)->record->ref->partNumber = 1;
      renameSection(s.placements[1], "N2P1");
      s.set("STDR.P4.GUTTER", c.gutter);
      const double a = c.degrees * 3.14159265358979323846 / 180.0;
      Transform2D t = Sheet::shifted(c.dx, 0);
      // The cosine of 90 degrees comes out as a tiny number and not exactly zero, so the check has
      // to accept near values.
      t.a = t.d = static_cast<float>(std::cos(a));
      t.c = static_cast<float>(std::sin(a));
      t.b = -t.c;
      if (c.degrees != 0.0f) t.oy = 50.0f;  // turned copies stand clear of the first
      findSectionNode(s.placements[1], 200)->record->ref->placement = t;
      // Both start as true, so a check that forgot to write them would fail the rows that expect
      // false.
      bool overlap = true, rotated = true;
      ASSERT_TRUE(checkLayoutPlacements(&s.workspace, 4, &overlap, &rotated));
      EXPECT_EQ(overlap, c.overlap) << c.dx << " " << c.gutter;
      EXPECT_EQ(rotated, c.rotated && highlight) << c.degrees;
    }
  }
  engineGlobals().grainHighlight = 0;
  Sheet s;
  bool overlap = true, rotated = true;
  EXPECT_FALSE(checkLayoutPlacements(&s.workspace, 2, &overlap, &rotated));  // no part section
  // A check that cannot run still sets both results to false.
  EXPECT_FALSE(overlap || rotated);
  EXPECT_FALSE(checkLayoutPlacements(&s.workspace, 251, &overlap, &rotated));
}

TEST(LayoutPlacementCheck, ShowingAllChecksMarksTheOverlappingPlacements) {
  Sheet s;
  findSectionNode(s.placements[1], 200)->record->ref->placement = Sheet::shifted(5, 0);
  EXPECT_EQ(showAllLayoutChecks(&s.workspace, nullptr), 0);
  for (ItemTreeNode* placement : s.placements) {
    // The placement held only its reference, number 200, so an item at 100 can only be the mark
    // added by the call.
    ItemTreeNode* mark = findSectionNode(placement, 100);
    ASSERT_NE(mark, nullptr);
    EXPECT_GE(mark->record->sectionClass, 1000);
  }
  // The result is 0 without a workspace too, so it does not tell whether anything was marked; the
  // marks themselves have to be looked at.
  EXPECT_EQ(showAllLayoutChecks(nullptr, nullptr), 0);
}

}  // namespace layout_evaluation_test
}  // namespace
}  // namespace engine
