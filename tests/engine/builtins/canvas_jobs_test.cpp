// The canvas job functions: parts, jobs, sheets and placements of a canvas
// as a program sees them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/list_building.h"
#include "engine/layers/layout_parts.h"
#include "engine/layouts/nesting_params.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "testkit/command_services.h"
#include "testkit/expect_geometry.h"
#include "testkit/scoped_services.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace canvas_jobs_test {

// A canvas of six parts. Parts 1 (10 x 20, 2 copies), 2 (30 x 10, named
// "LID", 10 copies), 3 (deleted) and 5 are designs. Job 1 is master layout
// part 4 (3 copies, a 700 x 500 "EDGE" although its "SHEETW" says 800, job
// quantity 2) placing part 1 twice and part 2 once; its second sheet, part 6
// (1 copy, no edge, a sheet of 400 x 0), places part 2 once and holds a
// cutting line from (0, 0) to (40, 25) in its "LAYOUT".
struct Canvas : testing::TreeWorkspace {
  ItemTreeNode* container = nullptr;
  Canvas() {
    workspace.mode = 1;
    workspace.partCount = 6;
    container = addSection("O2", 200);
    // The class marks this section as the one holding the parts' own sections; "P4" and "P6" are
    // hung under it below.
    container->record->sectionClass = kPartsContainerClass;
    set("STDR.NPARTS", 6);
    // Type 4 marks the two layouts and type 1 the designs. Part 3 gets a type as well, so only its
    // "DEL" flag keeps it out of the live count.
    for (int p = 1; p <= 6; ++p) set(part(p, "TYPE"), p == 4 || p == 6 ? 4 : 1);
    set(part(3, "DEL"), 1);
    set(part(1, "NCOPY"), 2);
    set(part(2, "NCOPY"), 10);
    set(part(4, "NCOPY"), 3);
    set(part(6, "NCOPY"), 1);
    set(part(4, "NSHEET"), 2);
    set(part(6, "MASTER"), 4);
    set(part(4, "ROTYP"), 0);
    set(part(4, "JBQ"), 2);
    set(part(4, "SHEETW"), 800);
    set(part(4, "SHEETH"), 600);
    set(part(6, "SHEETW"), 400);
    text(part(2, "NAME$"), "LID");
    text(part(4, "LNAME$"), "JOB A");
    // The box lists its x range before its y range, so {0, 10, 0, 20} is 10 wide and 20 high, an
    // area of 200. release() hands the outline to the workspace, which frees it with its parts.
    workspace.parts[1].outline = boxToItemList(BoundingBox{0, 10, 0, 20}, 1).release();
    workspace.parts[2].outline = boxToItemList(BoundingBox{0, 30, 0, 10}, 1).release();

    ItemTreeNode* p4 = addSection("P4", 100, container);
    ItemTreeNode* edge = addSection("EDGE", 100, p4);
    // One diagonal line is enough for an edge, because the tests read only its extents, 700 by
    // 500.
    add(makeLine({0, 0}, {700, 500}), edge);
    ItemTreeNode* layout4 = addSection("LAYOUT", 200, p4);
    placement(layout4, "N1P1", 100, 1);
    placement(layout4, "N2P1", 200, 1);
    placement(layout4, "N3P2", 300, 2);
    ItemTreeNode* p6 = addSection("P6", 200, container);
    ItemTreeNode* layout6 = addSection("LAYOUT", 200, p6);
    placement(layout6, "N1P2", 100, 2);
    // This line is the source of the 40 and 25 that LAYGETR reports as values 4 and 5 of sheet 2;
    // the placements' own boxes are only 1 x 1.
    LineItem* rule = makeLine({0, 0}, {40, 25});
    rule->typeCode = 1;
    rule->number = 5000;
    add(rule, layout6);
  }
  static std::string part(int p, const char* member) { return "STDR.P" + std::to_string(p) + "." + member; }
  void define(const std::string& name) {
    // Each dotted prefix is defined before the full name, its dot included: "STDR.P4.JBQ" defines
    // "STDR.", then "STDR.P4.", then the name itself.
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name);
  }
  // May be called again for a name that already has a value, as the tests do with "JBQ". A failed
  // ASSERT leaves only this helper, so the calling test still runs on with the value unset.
  void set(const std::string& name, float value) {
    define(name);
    ASSERT_EQ(setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
              1)
        << name;
  }
  void text(const std::string& name, const std::string& value) {
    define(name);
    ASSERT_EQ(setStringVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
              1)
        << name;
  }
  // Adds a section holding a single "REF" to a layout. The part it places is taken from the
  // argument placed, not from the digits in the name, so the two must be kept in step by hand.
  void placement(ItemTreeNode* layout, const char* name, int16_t n, int16_t placed) {
    ItemTreeNode* section = addSection(name, n, layout);
    auto* ref = static_cast<SectionItem*>(newNamedSectionItem("REF", 200));
    ref->external = 1;
    ref->fileName[0] = 'x';
    ref->partNumber = placed;
    ref->placement = identityTransform();
    // The box is deliberately unlike any outline here: the 700 expected as the placed area of
    // sheet 1 can come only from the outlines of parts 1 and 2, not from three unit boxes.
    ref->box = BoundingBox{0, 1, 0, 1};
    add(ref, section);
  }
};

// Runs a builtin by pushing its arguments on the global stacks, evaluating it by name and reading
// back the result. The order of the members matters: workspace and scope refer to canvas, so
// canvas must be built before them and destroyed after them.
struct CanvasJobs : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  Canvas canvas;
  EngineContext& workspace = canvas.workspace;
  CurrentContextScope scope{&canvas.workspace, nullptr};
  void SetUp() override {
    testkit::startStatementServices();
    // With master part 4 current, a job argument of 0 gives the same answers as job 1.
    current(4);
  }
  // The current part is held twice, in the variable "STDR.IPART" and in the workspace, and both
  // must agree. 0 means that no part is current.
  void current(int part) {
    canvas.set("STDR.IPART", static_cast<float>(part));
    workspace.currentPartNumber = part;
  }
  // The globals outlive the fixture, so status and stacks are cleared here to keep one test's
  // leftovers out of the next.
  void TearDown() override { reset(); }
  void reset() {
    g.statusCode.clear();
    clearCommandState(g);
  }
  // A number below the arguments shows that only they are taken.
  float number(const char* name, const std::vector<float>& args, const std::vector<std::string>& texts = {}) {
    reset();
    EXPECT_TRUE(pushNumber(g, 99.0f));
    for (const std::string& t : texts) EXPECT_TRUE(pushText(g, t));
    for (float v : args) EXPECT_TRUE(pushNumber(g, v));
    evalBuiltinFunction(g, builtinCodeOf(name));
    // Exactly two numbers must remain, the 99 at position 1 and the result above it. A builtin
    // that took too few or too many arguments, or left no result, fails on this count or on the
    // 99.
    EXPECT_EQ(g.parsed.numberCount, 2) << name;
    EXPECT_EQ(g.parsed.textCount, 0) << name;
    EXPECT_FLOAT_EQ(numberAt(g, 1), 99.0f);
    return numberAt(g, g.parsed.numberCount);
  }
  std::string text(const char* name, const std::vector<float>& args,
                   const std::vector<std::string>& texts = {}) {
    reset();
    for (const std::string& t : texts) EXPECT_TRUE(pushText(g, t));
    for (float v : args) EXPECT_TRUE(pushNumber(g, v));
    evalBuiltinFunction(g, builtinCodeOf(name));
    EXPECT_EQ(g.parsed.numberCount, 0) << name;
    EXPECT_EQ(g.parsed.textCount, 1) << name;
    // "?" stands for a missing result, so that it cannot pass for the empty text many cases
    // expect.
    return g.parsed.textCount > 0 ? std::string(textAt(g, g.parsed.textCount)) : "?";
  }
  std::string status() const { return g.statusCode.trimmed(); }
};

struct Case {
  const char* name;
  std::vector<float> args;
  float expected;
};

// Every call starts from a cleared status, because number() resets first, so a status found
// afterwards belongs to that call alone. The call is spelled out with its arguments to tell the
// failing row of a table.
void expectCases(CanvasJobs& t, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::string call = std::string(c.name) + "(";
    for (float a : c.args) call += std::to_string(a) + ",";
    EXPECT_NEAR(t.number(c.name, c.args), c.expected, testkit::kChainedTolerance) << call;
    EXPECT_EQ(t.status(), "") << call;
  }
}

TEST_F(CanvasJobs, JobValuesAndEntries) {
  expectCases(*this, {
                         {"JOBGETR", {1, 1}, 2},                               // the master and its sheet
                         {"JOBGETR", {1, 2}, 4},                               // 3 + 1 copies
                         {"JOBGETR", {1, 3}, 2},                               // job quantity
                         {"JOBGETR", {1, 4}, 2},                               // parts 1 and 2
                         {"JOBGETR", {1, 9}, 0},      {"JOBGETR", {0, 1}, 2},  // the current part's master
                         {"JOBGETR", {2, 1}, 0},                               // no second job
                         {"JOBGETR", {-1, 1}, 0},     {"JOBPARTR", {1, 1, 1}, 1},
                         {"JOBPARTR", {1, 2, 1}, 2},   // part 2 is live part 2
                         {"JOBPARTR", {1, 1, 2}, 6},   // twice on the master of 3 copies
                         {"JOBPARTR", {1, 2, 2}, 4},   // 1 x 3 + 1 x 1
                         {"JOBPARTR", {1, 1, 3}, 4},   // 2 x 2 copies
                         {"JOBPARTR", {1, 2, 3}, 20},  // 2 x 10
                         {"JOBPARTR", {1, 1, 4}, 0},  {"JOBPARTR", {1, 99, 1}, -1},
                         {"JOBPARTR", {1, 99, 2}, 0}, {"JOBPARTR", {2, 1, 1}, -1},  // no such layout
                         {"JOBPARTR", {1, 0, 1}, 0},  {"JOBPARTR", {-1, 1, 1}, 0},
                     });
  // An unset job quantity reads 0; so does a job without nesting options.
  canvas.set(Canvas::part(4, "JBQ"), -5);
  // For a stored -5 readPartNestingParams gives quantity 1 and sets negativeJobQuantity, yet
  // JOBGETR must answer 0: the quantity alone does not tell the two cases apart.
  expectCases(*this, {{"JOBGETR", {1, 3}, 0}});
  deleteVariable(&workspace.variables.store, engine::engineStatus().statusCode, Canvas::part(4, "ROTYP"));
  // The quantity is made valid again first, so the zeros that follow can come only from the
  // missing rotation type.
  canvas.set(Canvas::part(4, "JBQ"), 2);
  expectCases(*this, {{"JOBGETR", {1, 3}, 0}, {"JOBGETR", {1, 4}, 0}, {"JOBPARTR", {1, 1, 1}, -1}});
}

TEST_F(CanvasJobs, SheetValuesAndPlacements) {
  // 700 x 500 edge; parts' area 200 + 200 + 300; sheet 2 has no edge and a
  // sheet of 400 x 0.
  expectCases(*this,
              {
                  {"LAYGETR", {1, 1, 1}, 3},     {"LAYGETR", {1, 2, 1}, 1},
                  {"LAYGETR", {1, 1, 2}, 700},   {"LAYGETR", {1, 1, 3}, 500},
                  {"LAYGETR", {1, 2, 2}, 400},   {"LAYGETR", {1, 2, 3}, 0},
                  {"LAYGETR", {1, 2, 4}, 40},    {"LAYGETR", {1, 2, 5}, 25},
                  {"LAYGETR", {1, 1, 6}, 700},   {"LAYGETR", {1, 1, 7}, 99.8f},  // (1 - 700 / 350000) x 100
                  {"LAYGETR", {1, 2, 7}, 0},                                     // a sheet of no size
                  {"LAYGETR", {1, 1, 8}, 2},     {"LAYGETR", {1, 2, 8}, 1},
                  {"LAYGETR", {1, 1, 9}, 0},     {"LAYGETR", {1, 3, 1}, 0},  // no third sheet
                  {"LAYGETR", {0, 0, 1}, 3},                                 // the current part, master 4
                  {"LAYGETR", {0, 2, 1}, 1},     {"LAYGETR", {1, -1, 1}, 0},
                  {"LAYPARTR", {1, 1, 1, 1}, 1}, {"LAYPARTR", {1, 1, 1, 2}, 2},  // part 1 twice on sheet 1
                  {"LAYPARTR", {1, 1, 2, 2}, 1}, {"LAYPARTR", {1, 2, 1, 1}, 2},
                  {"LAYPARTR", {1, 2, 1, 3}, 0}, {"LAYPARTR", {1, 2, 2, 1}, -1},
                  {"LAYPARTR", {1, 2, 2, 2}, 0}, {"LAYPARTR", {1, 3, 1, 1}, -1},  // no such sheet
                  {"LAYPARTR", {1, 1, 0, 1}, 0},
              });
  // Lengths in the workspace's units, areas in their square.
  workspace.unitFactor = 10.0f;
  // With a factor of 10 lengths are divided by 10 (700 gives 70, 40 gives 4) and areas by 100 (700
  // gives 7). The waste percentage is a ratio of two areas and stays at 99.8.
  expectCases(*this, {{"LAYGETR", {1, 1, 2}, 70},
                      {"LAYGETR", {1, 2, 4}, 4},
                      {"LAYGETR", {1, 1, 6}, 7},
                      {"LAYGETR", {1, 1, 7}, 99.8f}});
}

TEST_F(CanvasJobs, CanvasCounts) {
  expectCases(*this, {
                         {"CANVASGETR", {1}, 5},  // six parts, one deleted
                         {"CANVASGETR", {2}, 1},
                         {"CANVASGETR", {3}, 3},  // part 4 is live part 3
                         {"CANVASGETR", {4}, 1},
                         {"CANVASGETR", {5}, 1},
                         {"CANVASGETR", {6}, 0},
                     });
  current(6);
  // Part 6 is live part 5 because part 3 is deleted. It belongs to the same job 1 as its master,
  // but is sheet 2 of it.
  expectCases(*this, {{"CANVASGETR", {3}, 5}, {"CANVASGETR", {4}, 1}, {"CANVASGETR", {5}, 2}});
  current(0);
  // Without a current part the values about it fall to 0 and job 0 finds no master, while the
  // count of live parts does not depend on it and stays 5.
  expectCases(*this, {{"CANVASGETR", {3}, 0}, {"CANVASGETR", {1}, 5}, {"LAYGETR", {0, 1, 1}, 0}});
}

TEST_F(CanvasJobs, TextsOfJobsSheetsAndParts) {
  EXPECT_EQ(text("JOBGETT", {1, 1}), "JOB A");
  EXPECT_EQ(text("JOBGETT", {0, 1}), "JOB A");
  EXPECT_EQ(text("JOBGETT", {1, 4}), "");
  EXPECT_EQ(text("JOBGETT", {2, 1}), "");
  EXPECT_EQ(text("JOBGETT", {1, 2}), "");  // no board
  EXPECT_EQ(text("LAYGETT", {1, 2, 1}), "");
  // The sheet's name is read once before it exists, giving an empty text, and again after it is
  // set, so the second answer must come from "NAME$" of part 6.
  canvas.text(Canvas::part(6, "NAME$"), "SHEET 2");
  EXPECT_EQ(text("LAYGETT", {1, 2, 1}), "SHEET 2");
  EXPECT_EQ(text("LAYGETT", {1, 2, 2}), "");
  EXPECT_EQ(text("PARTGETT", {2, 1}), "LID");
  EXPECT_EQ(text("PARTGETT", {2, 7}), "");
  EXPECT_EQ(status(), "");
}

TEST_F(CanvasJobs, PartValues) {
  // The first argument counts live parts, not stored ones. Sizes come from the outline: part 2 is
  // 30 by 10 with area 300, and the layout's 700 is 200 + 200 + 300.
  expectCases(*this, {
                         {"PARTGETR", {1, 1}, 1},
                         {"PARTGETR", {3, 1}, 4},  // live part 3 is part 4
                         {"PARTGETR", {0, 2}, 3},  // the current part
                         {"PARTGETR", {9, 2}, 1},  // beyond: the last part
                         {"PARTGETR", {2, 3}, 30},
                         {"PARTGETR", {2, 4}, 10},
                         {"PARTGETR", {2, 5}, 300},
                         {"PARTGETR", {3, 5}, 700},  // a layout sums its placed parts
                         {"PARTGETR", {3, 9}, 0},
                         {"PARTGETR", {-1, 1}, 0},
                     });
  // An expression runs with the part current, then the part is put back.
  EXPECT_FLOAT_EQ(number("PARTGETR", {2, 0}, {"PARTGETR(0,2)+1"}), 11);
  // A malformed expression gives 0 and leaves no status, unlike CANVASGETT, where a failing text
  // keeps its status.
  EXPECT_FLOAT_EQ(number("PARTGETR", {2, 0}, {"1+"}), 0);
  EXPECT_EQ(status(), "");
  EXPECT_FLOAT_EQ(number("PARTGETR", {2, 0}, {""}), 0);
  // A text of 4096 characters is refused for its length, and this failure does stay in the status.
  EXPECT_FLOAT_EQ(number("PARTGETR", {2, 0}, {std::string(4096, '1')}), 0);
  EXPECT_EQ(status(), "UITBUF");
  // Part 0 inside the expression means part 2, not part 4 that was current before the call; part 4
  // has no "NAME$".
  EXPECT_EQ(text("PARTGETT", {2, 0}, {"PARTGETT(0,1)"}), "LID");
  // Checked after the failing expressions too, so the selection must be put back on those paths as
  // well.
  EXPECT_EQ(workspace.selectedPart, -1);
}

TEST_F(CanvasJobs, TheCanvasTextRunsWithNoPartCurrent) {
  current(2);
  // Shows that part 0 does find a name while part 2 is current, so the empty answer to the same
  // expression below is due to CANVASGETT running it without a part.
  EXPECT_EQ(text("PARTGETT", {0, 1}), "LID");
  EXPECT_EQ(text("CANVASGETT", {}, {"PARTGETT(0,1)"}), "");
  EXPECT_EQ(text("CANVASGETT", {}, {"'AB'"}), "AB");
  EXPECT_EQ(text("CANVASGETT", {}, {""}), "");
  EXPECT_EQ(status(), "");
  EXPECT_EQ(workspace.selectedPart, -1);
  EXPECT_EQ(text("CANVASGETT", {}, {"'A"}), "");  // a failure keeps its status
  EXPECT_NE(status(), "");
  EXPECT_EQ(text("CANVASGETT", {}, {std::string(4096, 'A')}), "");
  EXPECT_EQ(status(), "UITBUF");
}

TEST_F(CanvasJobs, WithoutTheInstalledEvaluatorsAStoredTextFails) {
  testkit::ScopedServices services;
  // An empty set of services replaces the evaluators, so even the constant 'AB', which needs
  // nothing from the canvas, cannot be evaluated.
  services.set(&EngineServices::builtinExpressions, BuiltinExpressionServices{});
  EXPECT_EQ(text("CANVASGETT", {}, {"'AB'"}), "");
  EXPECT_EQ(status(), "UICSYS");
}

TEST_F(CanvasJobs, OutsideACanvasEverythingIsZeroOrEmpty) {
  // Only the count is changed; the variables and the section tree still describe six parts, so the
  // builtins must go by partCount. Part entry 99 now reads 0, where inside a canvas it reads -1.
  workspace.partCount = 0;
  expectCases(*this, {{"CANVASGETR", {1}, 0},
                      {"JOBGETR", {1, 1}, 0},
                      {"JOBPARTR", {1, 99, 1}, 0},
                      {"LAYGETR", {0, 0, 1}, 0},
                      {"LAYPARTR", {1, 1, 1, 1}, 0},
                      {"PARTGETR", {0, 2}, 0}});
  // Even a constant text is not evaluated outside a canvas, and that is no failure: the status
  // stays empty.
  EXPECT_EQ(text("CANVASGETT", {}, {"'A'"}), "");
  EXPECT_EQ(text("JOBGETT", {1, 1}), "");
  EXPECT_EQ(text("PARTGETT", {1, 1}), "");
  EXPECT_EQ(status(), "");
  workspace.partCount = 6;  // the workspace frees the outlines of its parts
}

TEST(NestingParams, OptionsOfAJobAndOfTheCanvas) {
  Canvas c;
  CNestingParams params;
  // After a refused read the parameters still hold usable values, quantity 1 and fill type 2.
  EXPECT_FALSE(readPartNestingParams(params, &c.workspace, 6));  // no rotation type
  EXPECT_EQ(params.jobQuantity, 1);
  EXPECT_EQ(params.fillType, 2);
  c.set(Canvas::part(4, "ROTYP"), -2.7f);
  c.set(Canvas::part(4, "FITYP"), 2);
  c.set(Canvas::part(4, "PRTYP"), 7);
  c.set(Canvas::part(4, "VLOT"), 0);
  c.set(Canvas::part(4, "JBQ"), -5);
  ASSERT_TRUE(readPartNestingParams(params, &c.workspace, 4));
  // The sign and the fraction are both dropped, so -2.7 reads as 2.
  EXPECT_EQ(params.rotationType, 2);
  EXPECT_EQ(params.fillType, 3);
  // A part's search time is not taken as stored: 7 becomes 0 here and 250 becomes 100 below.
  EXPECT_EQ(params.searchTime, 0);
  EXPECT_FALSE(params.vlot);
  EXPECT_TRUE(params.negativeJobQuantity);
  EXPECT_EQ(params.jobQuantity, 1);
  c.set(Canvas::part(4, "PRTYP"), 250);
  c.set(Canvas::part(4, "JBQ"), 6.9f);
  ASSERT_TRUE(readPartNestingParams(params, &c.workspace, 4));
  EXPECT_EQ(params.searchTime, 100);
  EXPECT_EQ(params.jobQuantity, 6);
  // The same params object is read into again, so the flag left by -5 must be cleared by the new
  // value. 6.9 is cut to 6, not rounded.
  EXPECT_FALSE(params.negativeJobQuantity);
  // The canvas-wide search time is taken as it stands.
  CNestingParams global;
  // The canvas-wide options have their own rotation type under "STDR.VLOTO."; the one already set
  // for part 4 does not count for them.
  EXPECT_FALSE(readGlobalNestingParams(global, &c.workspace));
  c.set("STDR.VLOTO.ROTYP", 1);
  c.set("STDR.VLOTO.PRTYP", 7);
  ASSERT_TRUE(readGlobalNestingParams(global, &c.workspace));
  EXPECT_EQ(global.searchTime, 7);
  EXPECT_EQ(global.rotationType, 1);
}

}  // namespace canvas_jobs_test
}  // namespace
}  // namespace engine
