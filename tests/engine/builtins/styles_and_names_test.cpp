// Section strokes, stripping-counter names and layer names through the
// built-in evaluator.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/builtins/blanking_tables.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/hatch_types.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/hatch_settings.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "testkit/command_services.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace styles_and_names_test {

// Runs built-in functions through the evaluator against a small item tree and checks the status,
// numbers and texts they leave behind. Each test first builds sections, lines or variables in its
// own workspace, which the scope makes current; run() then clears the engine state, pushes the
// arguments, evaluates one function by name and returns the trimmed status. Results stay on the
// stacks in the engine globals, so they have to be read before the next run(). The strip-counter
// and hatch tables live outside the fixture and remember the workspace they were built for, so
// they are dropped before and after each test. Other tests call the hatch readers and comparisons
// directly.
struct StylesAndNames : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  testing::TreeWorkspace tree;
  // Declared after the tree because it takes the address of the tree's workspace: members are
  // built in order and destroyed in reverse, so the scope ends while that workspace still exists.
  CurrentContextScope scope{&tree.workspace, nullptr};
  VariableWorkspace* vars = &tree.workspace.variables.store;

  void SetUp() override {
    testkit::addBuiltinFunctions(engine::addStyleAndNameFunctions);
    tree.workspace.unitFactor = 1.0f;
    // Both tables are dropped before anything is built, so a test cannot be answered from a table
    // that an earlier test left behind.
    freeStripCounterTable();
    releaseHatchStyleTable();
    reset();
  }
  // Runs before the fixture's members are destroyed, so neither table is left holding a pointer to
  // a workspace that is gone.
  void TearDown() override {
    freeStripCounterTable();
    releaseHatchStyleTable();
    reset();
  }
  // The pointage of 3 is what the hatch test later expects to read back as the pen.
  LineItem* line(int16_t number, int16_t type, Point2D from, Point2D to, ItemTreeNode* section) {
    LineItem* item = testkit::line(from, to, {.type = type, .number = number, .pointage = 3});
    tree.add(item, section);
    return item;
  }
  // A hatch group: the description in TEXT:NAME, three hatch lines of type 2
  // at the spacing along the direction (degrees) in IL.
  ItemTreeNode* hatchGroup(int16_t number, const std::string& description, float spacing, float degrees,
                           ItemTreeNode* parent = nullptr) {
    ItemTreeNode* group = tree.addSection("HAT", number, parent);
    // The class is what marks the section as a hatch group; the tree below it only supplies the
    // values to read.
    group->record->sectionClass = kHatchGroupClass;
    ItemTreeNode* il = tree.addSection("IL", 200, group);
    const float a = degrees * 0.01745329f;
    // n is d turned a quarter turn counter-clockwise, so steps along n separate the lines without
    // shifting them along their own direction.
    const Point2D d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
    for (int16_t k = 0; k < 3; ++k) {
      // Line k starts k spacings from the origin along the normal. With spacing 5 and 0 degrees
      // the starts are (0,0), (0,5) and (0,10), and each line runs 10 units to the right.
      const Point2D from{n.x * spacing * k, n.y * spacing * k};
      line(static_cast<int16_t>(100 * (k + 1)), 2, from, {from.x + 10 * d.x, from.y + 10 * d.y}, il);
    }
    ItemTreeNode* text = tree.addSection("TEXT", 300, group);
    ItemTreeNode* name = tree.addSection("NAME", 100, text);
    auto* t = newItemOf<TextItem>();
    t->number = 100;
    packStdString(description, &t->text);
    tree.add(t, name);
    return group;
  }
  // The status code and the stacks belong to the shared engine globals, so a value left over from
  // an earlier call would otherwise be taken for the next function's argument or result.
  void reset() {
    g.statusCode.clear();
    clearCommandState(g);
  }
  void setText(const std::string& name, const std::string& text) {
    // Each group prefix has to be defined before the name itself: "STCOM.C1.W$" defines "STCOM.",
    // then "STCOM.C1.", and then the whole name. A failing ASSERT in here leaves only this helper;
    // the calling test goes on.
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(vars, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(vars, engine::engineStatus().statusCode, name);
    ASSERT_EQ(setStringVariable(vars, engine::engineStatus().statusCode, name, text), 1) << name;
  }
  // Unlike setText, this defines no group prefixes, so it suits names without a dot, such as ZNOL.
  void setNumber(const std::string& name, float value) {
    defineVariable(vars, engine::engineStatus().statusCode, name);
    ASSERT_EQ(setNumberVariable(vars, engine::engineStatus().statusCode, name, value), 1) << name;
  }
  // The status; the stacks as the function left them.
  std::string run(const char* name, const std::vector<std::string>& texts,
                  const std::vector<float>& numbers) {
    reset();
    // Arguments are pushed in list order, so the last text and the last number end up on top of
    // their stacks.
    for (const std::string& t : texts) EXPECT_TRUE(pushText(g, t));
    for (float v : numbers) EXPECT_TRUE(pushNumber(g, v));
    evalBuiltinFunction(g, builtinCodeOf(name));
    return g.statusCode.isBlank() ? "" : g.statusCode.trimmed();
  }
  // The stacks count from 1, so the count is also the index of the top entry. -999 stands for an
  // empty stack and is no expected result of a successful case.
  float topNumber() const { return g.parsed.numberCount > 0 ? numberAt(g, g.parsed.numberCount) : -999.0f; }
  std::string topText() const {
    return g.parsed.textCount > 0 ? std::string(textAt(g, g.parsed.textCount)) : "?";
  }
};

TEST_F(StylesAndNames, StrokeAndStrokeWidthOfASection) {
  ItemTreeNode* stroked = tree.addSection("G1", 100);  // 1.00
  // The section carries three separate values: the class, the margin mode that STROKE answers, and
  // the margin that SWIDTH answers.
  stroked->record->sectionClass = 1005;
  stroked->record->marginMode = 17;
  stroked->record->margin = 0.5f;
  // A plain line numbered 200, addressed as item 2.00. It exists but is no section, which
  // separates UILSEC from the UILNEX of an item that is not there.
  auto* line = newItemOf<LineItem>();  // 2.00
  line->number = 200;
  line->geometry.end = {1, 0};
  line->geometry.length = 1;
  tree.add(line);
  struct Case {
    const char* name;
    float item;
    float unitFactor;
    const char* status;
    float value;
  };
  // The width is stored independently of the user unit and divided by the unit factor on the way
  // out: 0.5 at factor 25.4 gives about 0.0197.
  const Case cases[] = {
      {"STROKE", 1, 1, "", 17},
      {"SWIDTH", 1, 1, "", 0.5f},
      {"SWIDTH", 1, 25.4f, "", 0.5f / 25.4f},  // in user units
      {"STROKE", 2, 1, "UILSEC", -999},        // not a section
      {"SWIDTH", 2, 1, "UILSEC", -999},
      {"STROKE", 9, 1, "UILNEX", -999},  // no such item
  };
  for (const Case& c : cases) {
    // Set anew for every case, since the factor of 25.4 would otherwise carry over into the cases
    // after it.
    tree.workspace.unitFactor = c.unitFactor;
    EXPECT_EQ(run(c.name, {":"}, {c.item}), c.status) << c.name << " " << c.item;
    // On an error only the status is compared; the value column of those rows is a filler that is
    // never read.
    if (*c.status == '\0') {
      EXPECT_EQ(g.parsed.numberCount, 1) << c.name;
      EXPECT_EQ(g.parsed.textCount, 0) << c.name;
      EXPECT_FLOAT_EQ(topNumber(), c.value) << c.name << " " << c.item;
    }
  }
}

// SCNAME takes a place in the table, not a counter number. Places follow the order in which the
// counters are first met, so 703 has place 1, 701 place 2 and 702 place 3.
TEST_F(StylesAndNames, StripCounterNamesByTheirPlaceInTheTable) {
  setText("STCOM.C1.W$", "Pusher");
  // Counters met in this order: 703 (registered as 3), 701, 702 (no name).
  int16_t number = 100;
  // The second 701 must add no entry. If it did, place 4 would exist and the UIDVAL expected for
  // it below would fail.
  for (int16_t c : {703, 701, 702, 701}) {
    ItemTreeNode* component = tree.addSection("COMP", number);
    number = static_cast<int16_t>(number + 100);
    // The class ties a component to its name: 701 is named by STCOM.C1.W$ and 703 by STCOM.C3.W$.
    component->record->sectionClass = c;
    auto* line = newItemOf<LineItem>();
    line->number = 100;
    line->geometry.end = {1, 0};
    line->geometry.length = 1;
    tree.add(line, component);
  }
  setText("STCOM.C3.W$", "Block");
  struct Case {
    float n;
    const char* status;
    const char* name;
  };
  // Place 3 is counter 702, which has no name: that is a success with an empty text. Places 0 and
  // 4 lie outside the table and fail, and a null name marks those rows.
  const Case cases[] = {
      {1, "", "Block"}, {2, "", "Pusher"}, {3, "", ""}, {0, "UIDVAL", nullptr}, {4, "UIDVAL", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run("SCNAME", {}, {c.n}), c.status) << c.n;
    if (c.name) {
      EXPECT_EQ(g.parsed.numberCount, 0) << c.n;
      // An ASSERT, because topText() is only meaningful when exactly one text was left.
      ASSERT_EQ(g.parsed.textCount, 1) << c.n;
      EXPECT_EQ(topText(), c.name) << c.n;
    }
  }
  // A tooling workspace without its male stripping layer has no table.
  freeStripCounterTable();
  // The mode changes after the table was freed, so the call below cannot be answered from the
  // table built for the cases above.
  tree.workspace.mode = 3;
  EXPECT_EQ(run("SCNAME", {}, {1}), "UIDVAL");
}

TEST_F(StylesAndNames, LayerNamesAreFoundIgnoringCase) {
  // ZNOL limits the search: with 2 layers only O1N$ and O2N$ count, so "Beyond" in O3N$ is
  // reported as absent although the variable exists.
  setNumber("ZNOL", 2);
  setText("O1N$", "Print");
  setText("O2N$", "Varnish");
  setText("O3N$", "Beyond");  // past the layer count
  struct Case {
    std::string name;
    const char* status;
    float found;
  };
  // An unknown or empty name is an answer of 0 with a blank status, not an error. Only the name of
  // 256 characters is refused, with UITBUF.
  const Case cases[] = {
      {"varnish", "", 1},
      {"Print", "", 1},
      {"Beyond", "", 0},
      {"", "", 0},
      {std::string(256, 'L'), "UITBUF", -999},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run("LAYEREXIST", {c.name}, {}), c.status) << c.name;
    if (*c.status == '\0') {
      EXPECT_EQ(g.parsed.textCount, 0) << c.name;
      EXPECT_EQ(g.parsed.numberCount, 1) << c.name;
      EXPECT_FLOAT_EQ(topNumber(), c.found) << c.name;
    }
  }
  // Without a workspace no layer exists.
  CurrentContextScope none{nullptr, nullptr};
  EXPECT_EQ(run("LAYEREXIST", {"Print"}, {}), "");
  EXPECT_FLOAT_EQ(topNumber(), 0.0f);
}

TEST_F(StylesAndNames, HatchGroupsReadBackIntoTheirDescription) {
  // Built in a lambda so that the result can be const. It uses EXPECT because the ASSERT macros
  // need a function that returns void.
  const HatchSpec grid = [&] {
    HatchSpec spec;
    EXPECT_EQ(readHatchSpec(&tree.workspace, hatchGroup(100, "Grid", 5, 0), &spec), 1);
    return spec;
  }();
  EXPECT_EQ(grid.name, "Grid");
  // The spacing is worked out from the positions of the lines rather than stored as a number,
  // hence the tolerance.
  EXPECT_NEAR(grid.spacing, 5.0f, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(grid.angle, 0.0f);
  EXPECT_EQ(grid.crossHatch, 0);
  EXPECT_EQ(grid.noHatch, 0);
  EXPECT_EQ(grid.strokeType, 0);  // no colour on IL: the first hatch line's attributes
  // The line type comes back as text, while the pen is a number; both were given to the lines by
  // line().
  EXPECT_EQ(grid.lineType, "2");
  EXPECT_EQ(grid.pen, 3);
  EXPECT_EQ(grid.custom, 0);
  // Lines at 30 degrees: the last one's direction is the same hatch direction.
  HatchSpec slanted;
  ASSERT_EQ(readHatchSpec(&tree.workspace, hatchGroup(200, "S", 2, 30), &slanted), 1);
  // The tolerance is just over a hundredth of a degree, the step to which hatchAngleDegrees
  // rounds.
  EXPECT_NEAR(slanted.angle, 30.0f, 0.011f);
  EXPECT_NEAR(slanted.spacing, 2.0f, testkit::kComputedTolerance);
  EXPECT_EQ(slanted.crossHatch, 0);
  // A coloured IL gives a stroked style: colour 5's CMYK, end cap and join
  // from the stroke code.
  ItemTreeNode* coloured = hatchGroup(300, "C", 5, 0);
  ItemTreeNode* il = lookupSection(&tree.workspace, coloured, "IL");
  // The lines below write through this pointer, so the test has to stop here if the section is not
  // found.
  ASSERT_NE(il, nullptr);
  il->record->sectionClass = 1005;
  il->record->marginMode = 5;  // end cap 1, join 1: 1 x 3 + 1 + 1
  il->record->margin = 0.25f;
  // Only BLACK begins with B, so it gets 100 and the other three get 10, which gives the {10, 10,
  // 10, 100} expected below. Both groups are defined before the member that lies in them.
  for (const char* member : {"CYAN", "MAGNTA", "YELLOW", "BLACK"}) {
    const std::string name = std::string("TYPES.C5.") + member;
    defineVariable(vars, engine::engineStatus().statusCode, "TYPES.");
    defineVariable(vars, engine::engineStatus().statusCode, "TYPES.C5.");
    defineVariable(vars, engine::engineStatus().statusCode, name);
    ASSERT_EQ(
        setNumberVariable(vars, engine::engineStatus().statusCode, name, member[0] == 'B' ? 100.0f : 10.0f),
        1);
  }
  HatchSpec stroked;
  ASSERT_EQ(readHatchSpec(&tree.workspace, coloured, &stroked), 1);
  // The same kind of group gave stroke type 0 above; the class set on IL is what turns it into a
  // stroked style.
  EXPECT_EQ(stroked.strokeType, 1);
  EXPECT_FLOAT_EQ(stroked.strokeWidth, 0.25f);
  EXPECT_EQ(stroked.endCap, 1);
  EXPECT_EQ(stroked.join, 1);
  EXPECT_EQ(stroked.strokeCmyk, (std::array<int32_t, 4>{10, 10, 10, 100}));
}

TEST_F(StylesAndNames, HatchAnglesAndStyleEquality) {
  // A hatch line has no sense of direction, so -45 degrees becomes 135. Results are rounded to
  // hundredths: 0.00004 radians is about 0.002 degrees and gives 0, and 45.006 gives 45.01.
  EXPECT_FLOAT_EQ(hatchAngleDegrees(-0.7853982f), 135.0f);
  EXPECT_FLOAT_EQ(hatchAngleDegrees(0.00004f), 0.0f);
  EXPECT_FLOAT_EQ(hatchAngleDegrees(45.006f * 0.01745329f), 45.01f);
  HatchSpec a, b;
  a.spacing = b.spacing = 3;
  // -30 and 330 are one full turn apart and compare equal, but 0 and 360 below do not.
  a.angle = -30;
  b.angle = 330;
  EXPECT_TRUE(hatchStylesEqual(a, b, true));
  a.angle = 0;
  b.angle = 360;
  EXPECT_FALSE(hatchStylesEqual(a, b, false));
  b.angle = 0;
  // The third argument decides whether the layer name counts: Print and Varnish are equal without
  // it and different with it. The style's own name counts even when it is false.
  a.useLayer = b.useLayer = 1;
  a.layerName = "Print";
  b.layerName = "Varnish";
  EXPECT_TRUE(hatchStylesEqual(a, b, false));
  EXPECT_FALSE(hatchStylesEqual(a, b, true));
  b.name = "other";
  EXPECT_FALSE(hatchStylesEqual(a, b, false));
}

TEST_F(StylesAndNames, HatchTypesAreTheDistinctStylesOfTheDesign) {
  hatchGroup(100, "Grid", 5, 0);
  // Differs from the first group only in letter case, so it adds no style; Dots is therefore style
  // 2 and not 3.
  hatchGroup(200, "grid", 5, 0);  // the same style
  hatchGroup(300, "Dots", 5, 45);
  // A group in a section without extent is not found.
  ItemTreeNode* empty = tree.addSection("E", 400);
  // The box is emptied again after the group is added, so it is empty whatever adding the group's
  // lines did to it.
  empty->box = emptyBox();
  hatchGroup(100, "Hidden", 1, 0, empty)->box = emptyBox();
  empty->box = emptyBox();
  struct Case {
    const char* name;
    float n;
    const char* status;
    const char* text;
  };
  // The numbers are places among the distinct styles, counted from 1. HTLINE answers a command
  // text that carries the place, HTNAME the style's name.
  const Case cases[] = {
      {"HTLINE", 1, "", "#HTLINE 1"}, {"HTNAME", 1, "", "Grid"},   {"HTNAME", 2, "", "Dots"},
      {"HTLINE", 3, "UIDVAL", ""},    {"HTNAME", 0, "UIDVAL", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.name, {}, {c.n}), c.status) << c.name << c.n;
    if (*c.status == '\0') {
      EXPECT_EQ(g.parsed.numberCount, 0);
      EXPECT_EQ(topText(), c.text) << c.name << c.n;
    }
  }
  // The table belongs to the workspace it was built for: a design changed
  // within it keeps its table.
  hatchGroup(500, "Later", 7, 0);
  // Later would be the third style, but the table was built before the group was added, so place 3
  // is still out of range.
  EXPECT_EQ(run("HTLINE", {}, {3}), "UIDVAL");
  // Another current workspace drops it: both tables are built again for
  // the workspace that is current.
  const StripCounterTable* counters = stripCounterTable();
  ASSERT_NE(counters, nullptr);
  EXPECT_EQ(counters->workspace, &tree.workspace);
  {
    // Declared before its scope, so the scope ends first and the tree's workspace is current again
    // before this one is destroyed.
    testing::TreeWorkspace other;
    CurrentContextScope elsewhere{&other.workspace, nullptr};
    EXPECT_EQ(hatchTypeTable()->workspace, &other.workspace);
    EXPECT_TRUE(hatchTypeTable()->styles.empty());
    EXPECT_EQ(stripCounterTable()->workspace, &other.workspace);
  }
  // Back in the first workspace the table is built afresh, and this time it includes Later as
  // style 3.
  EXPECT_EQ(run("HTNAME", {}, {3}), "");
  EXPECT_EQ(topText(), "Later");
  EXPECT_EQ(stripCounterTable()->workspace, &tree.workspace);
}

// INCLUDE follows the chain of parent workspaces by the given number of steps: 0 is the current
// file, 1 its parent's. Going past the outermost gives an empty text and no error.
TEST_F(StylesAndNames, IncludingWorkspacesByTheirFiles) {
  WorkspacePtr outer = makeWorkspace(engine::engineServices());
  outer->filePath = "/designs/outer.xrq";
  tree.workspace.filePath = "/designs/inner.xrq";
  tree.workspace.parentWorkspace = outer.get();
  for (const auto& [steps, file] : std::vector<std::pair<float, std::string>>{
           {0, "/designs/inner.xrq"}, {1, "/designs/outer.xrq"}, {2, ""}}) {
    EXPECT_EQ(run("INCLUDE", {}, {steps}), "");
    EXPECT_EQ(g.parsed.numberCount, 0);
    EXPECT_EQ(topText(), file) << steps;
  }
  // The parent link is a plain pointer, and outer dies at the end of this test while the tree
  // lives on in the fixture, so the link is cleared first.
  tree.workspace.parentWorkspace = nullptr;
}

}  // namespace styles_and_names_test
}  // namespace
}  // namespace engine
