// The services behind the annotation commands: CHAnge of a Bezier, the text
// attribute options, the text dialog's text items, texts as outline pieces
// and the paragraph lines a program goes on with.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "drawing_fixture.h"
#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry_commands/text_services.h"
#include "engine/item_commands/change_commands.h"
#include "engine/scan/loop_table.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "testkit/command_services.h"
#include "testkit/line_type_defs.h"

namespace engine {
namespace {
namespace annotation_services_test {

// Absolute tolerance for coordinates and sizes of a few units. Smaller values get their own: at a
// size of 0.004 it would let 2.5 % of error through, so that check uses 1e-6.
constexpr float kNear = 1e-4f;

// Commands reach the engine in two ways here: run() takes a typed line, and runParsed() sets the
// options itself and dispatches. The loop table belongs to the engine and not to a drawing, so the
// fixture empties it on both sides of a test. Several tests call TearDown() and SetUp() by hand
// between cases to get a fresh drawing, so the two must stay repeatable and paired.
class AnnotationServices : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    testkit::addCommandHandlers(engine::addChangeCommandHandlers);
    clearEngineLoopTable();
  }
  void TearDown() override {
    clearEngineLoopTable();
    DrawingFixture::TearDown();
  }
  // An option code with its values, in the order the parser would have pushed them.
  struct Option {
    int option;
    std::vector<float> numbers;
  };
  // Runs a command with its options set as parsed.
  std::string runParsed(std::string_view command, std::initializer_list<Option> options) {
    // What an earlier command left, both options and status, has to go first, or it would be taken
    // for part of this one.
    EngineGlobals& g = engineGlobals();
    clearCommandState(g);
    g.statusCode.clear();
    for (const Option& o : options) {
      // The numbers go in before the option is recorded, since the option takes what has been
      // pushed: {kFrom, {-1, 0}} pushes -1, then 0, then records 119 for the pair.
      for (float x : o.numbers) EXPECT_TRUE(pushNumber(g, x));
      recordOptionParameter(g, o.option);
    }
    g.commandCode = commandCodeOf(command);
    {
      // The workspace and view are current for the dispatch alone; the inner block ends the scope
      // before the status is read.
      CurrentContextScope scope(&workspace, view.get());
      dispatchCommand();
    }
    // Copied out before the status is cleared below. A code that starts with a blank means success
    // and becomes the empty string, so results compare just like those of run().
    const std::string code(g.statusCode.text.data(), g.statusCode.text.size());
    clearCommandState(g);
    g.statusCode.clear();
    return code[0] == ' ' ? std::string() : code;
  }
  // Takes the number as typed in a command, which is a hundredth of the stored one: 1 finds item
  // 100.
  const BezierItem& bezierAt(int number) {
    const Item* item = findItem(workspace.root, static_cast<int16_t>(number * 100));
    EXPECT_NE(asBezier(item), nullptr);
    return *asBezier(item);
  }
  // Defines the levels of a dotted name from the top down, then the name itself, and sets it.
  // "PDEF.DIM.POI" defines "PDEF.", "PDEF.DIM." and the full name; "CAL" has no dot, so the loop
  // does nothing.
  void setTopNumber(const std::string& name, float value) {
    platform::StatusWord& status = engineStatus().statusCode;
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(&workspace.variables.store, status, name.substr(0, dot + 1));
    defineVariable(&workspace.variables.store, status, name);
    ASSERT_EQ(setNumberVariable(&workspace.variables.store, status, name, value), 1);
  }
  // User line type 41: a V-notch of base type 1 at the given angle; with the
  // board calliper 0.5 its sideways width is 0.5 tan(angle), positive.
  void defineCutSideNotch(float degrees) {
    // The count comes first, then the members of entry 1. At the 30 degrees used below, the
    // sideways width is 0.5 * 0.577 = 0.289.
    testkit::setLineTypeCount(&workspace, 1);
    ASSERT_TRUE(testkit::setLineTypeMember(&workspace, 1, "TCODE", 41.0f));
    ASSERT_TRUE(testkit::setLineTypeMember(&workspace, 1, "GENTP", 1.0f));
    ASSERT_TRUE(testkit::setLineTypeMember(&workspace, 1, "VNOTCH", 1.0f));
    ASSERT_TRUE(testkit::setLineTypeMember(&workspace, 1, "VANGLE", degrees));
    setTopNumber("CAL", 0.5f);
  }
  static void expectPoint(Point2D p, float x, float y) {
    EXPECT_NEAR(p.x, x, kNear);
    EXPECT_NEAR(p.y, y, kNear);
  }
};

// ---- CHAnge of a Bezier ----
// CHAnge's command line does not give it the drawing commands' FROm, TO,
// TYPe and the control points (a typed TYPE is the TYPes selection); the
// options are set as parsed.

constexpr int kFrom = 119, kTo = 265, kControl1 = 47, kControl2 = 48, kType = 278, kSubtype = 247,
              kPointage = 201, kVAngle = 284;

// Points that are not named in the options must stay: the first change leaves control point 1 and
// the end alone, and the second works on the curve as the first left it.
TEST_F(AnnotationServices, ChangeMovesTheCurvesPointsAndSetsItsSubtype) {
  ASSERT_EQ(run("BEZier FROm 0,0 TO 10,0 CONTROL1 2,3 CONTROL2 8,3"), "");
  ASSERT_EQ(runParsed("CHAnge", {{kFrom, {-1, 0}}, {kControl2, {9, 4}}, {kSubtype, {7}}}), "");
  const BezierItem& curve = bezierAt(1);
  expectPoint(curve.start, -1, 0);
  expectPoint(curve.control1, 2, 3);
  expectPoint(curve.control2, 9, 4);
  expectPoint(curve.end, 10, 0);
  EXPECT_EQ(curve.subtype, 7);
  ASSERT_EQ(runParsed("CHAnge", {{kTo, {12, 1}}, {kControl1, {1, 1}}}), "");
  expectPoint(bezierAt(1).end, 12, 1);
  expectPoint(bezierAt(1).control1, 1, 1);
}

// The curve starts as bevel type 268 with pointage 5, which must not survive the change to type 1.
// A pointage given with the change wins (3), then PDEF.DIM.POI (4), and with neither the result is
// 2.
TEST_F(AnnotationServices, LeavingABevelTypeTakesTheDimensionPointage) {
  const struct {
    float defined;  // PDEF.DIM.POI, or below 0 for none
    bool withPointage;
    int16_t expected;
  } cases[] = {{-1, false, 2}, {4, false, 4}, {4, true, 3}};
  for (const auto& c : cases) {
    // A fresh drawing makes the new curve item 100 again and drops the variable set by the case
    // before.
    TearDown();
    SetUp();
    ASSERT_EQ(run("BEZier FROm 0,0 TO 10,0 TYPe 268 POIntage 5"), "");
    if (c.defined >= 0) setTopNumber("PDEF.DIM.POI", c.defined);
    if (c.withPointage)
      ASSERT_EQ(runParsed("CHAnge", {{kType, {1}}, {kPointage, {3}}}), "");
    else
      ASSERT_EQ(runParsed("CHAnge", {{kType, {1}}}), "");
    EXPECT_EQ(bezierAt(1).typeCode, 1);
    EXPECT_EQ(bezierAt(1).pointage, c.expected) << c.defined << " " << c.withPointage;
  }
}

// The curve turns round when three things hold together: the old type is the cut-side notch, the
// new one is 268 or 270, and the angle is positive. The last three cases each break one of them,
// and still get the angle code.
TEST_F(AnnotationServices, ABevelAngleBecomesTheCodeAndACutSideNotchTurnsRound) {
  const struct {
    int16_t from;
    int16_t to;
    float degrees;
    // At 20 degrees (20 + 62) * 2 = 164, at -20 degrees (-20 + 62) * 2 = 84. The code counts half
    // degrees from -62, so angles above that stay positive.
    int16_t code;  // round((angle + 62) * 2)
    bool reversed;
  } cases[] = {
      {41, 268, 20, 164, true},    // a cut-side notch to a bevel cut at a positive angle
      {41, 270, 20, 164, true},
      {41, 268, -20, 84, false},   // a negative angle keeps the direction
      {41, 267, 20, 164, false},   // a bevel crease
      {267, 268, 20, 164, false},  // the old type was no notch
  };
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    // The notch is kept in the workspace's variables, so it is defined anew after each SetUp() and
    // before the curve that uses it.
    defineCutSideNotch(30.0f);
    const std::string draw = "BEZier FROm 0,0 TO 10,0 CONTROL1 2,3 CONTROL2 8,1 TYPe " + std::to_string(c.from);
    ASSERT_EQ(run(draw), "");
    ASSERT_EQ(runParsed("CHAnge", {{kType, {float(c.to)}}, {kVAngle, {c.degrees}}}), "");
    const BezierItem& curve = bezierAt(1);
    EXPECT_EQ(curve.typeCode, c.to);
    EXPECT_EQ(curve.pointage, c.code) << c.from << " to " << c.to << " at " << c.degrees;
    // Turning round swaps the control points along with the ends, so the shape stays and just its
    // direction changes. Swapping the ends alone would give another curve.
    if (c.reversed) {
      expectPoint(curve.start, 10, 0);
      expectPoint(curve.control1, 8, 1);
      expectPoint(curve.control2, 2, 3);
      expectPoint(curve.end, 0, 0);
    } else {
      expectPoint(curve.start, 0, 0);
      expectPoint(curve.control1, 2, 3);
      expectPoint(curve.end, 10, 0);
    }
  }
  // A curve that is not of a bevel type ignores the angle.
  TearDown();
  // With type 1 the pointage stays 2 and does not become the code 164.
  SetUp();
  ASSERT_EQ(run("BEZier FROm 0,20 TO 10,20 TYPe 1 POIntage 2"), "");
  EXPECT_EQ(runParsed("CHAnge", {{kVAngle, {20}}}), "");
  EXPECT_EQ(bezierAt(1).pointage, 2);
}

// ---- text attributes ----

TEST_F(AnnotationServices, TextAttributeLimits) {
  // The cases share one drawing and their order matters: four are refused and use up no number, so
  // the two accepted texts get 100 and 200, which the checks after the loop look up.
  const struct {
    const char* command;
    const char* status;
  } cases[] = {
      {"TEXt 'A' POSition 0,0 SIZe 0.004", "UICZER"},
      {"TEXt 'A' POSition 0,0 SIZe 0.004 TYPe 99", ""},  // hairline texts may be tiny
      {"TEXt 'A' POSition 0,0 SIZe 0.0003 TYPe 99", "UICZER"},
      {"TEXt 'A' POSition 0,0 FILENUM 30001", "UIDVAL"},
      {"TEXt 'A' POSition 0,0 FILENUM 2.5", "UIDINT"},
      {"TEXt 'A' POSition 0,0 FILENUM 12", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.command), c.status) << c.command;
  const Item* first = findItem(workspace.root, 100);
  ASSERT_NE(asText(first), nullptr);
  EXPECT_NEAR(asText(first)->placement.size, 0.004f, 1e-6f);
  const TextItem* numbered = asText(findItem(workspace.root, 200));
  ASSERT_NE(numbered, nullptr);
  EXPECT_EQ(numbered->fileNumber, 12);
  EXPECT_EQ(findItem(workspace.root, 300), nullptr) << "failed texts leave nothing";
}

// ---- the text dialog's items ----

TEST_F(AnnotationServices, ATextBuiltForTheDialogReadsBackAsGiven) {
  // The build call is handed no workspace or view, so it depends on the current context set here.
  CurrentContextScope scope(&workspace, view.get());
  // The built text takes the view's next number, though it is not stored.
  view->viewItemNumber = 700;
  ItemPtrOf<TextItem> built = buildTextItemForUi("NOFACE", "NONE", 3.0f, 90.0f, 1.0f, 0.8f, {4, 5}, 2, "LID");
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->number, 700);
  EXPECT_EQ(built->typeCode, 20) << "no font to be had: the fallback";
  EXPECT_NEAR(built->placement.angle, 1.5707963f, 1e-5f);
  EXPECT_EQ(built->placement.slant, 0.0f);
  expectPoint(built->placement.position, 4, 5);
  EXPECT_EQ(built->justification, 2);
  EXPECT_EQ(stringToStd(built->text), "LID");
  // One line of a text is 1.7 sizes high.
  EXPECT_NEAR(built->placement.height, 1.7f * 3.0f, kNear);
  EXPECT_GT(built->placement.width, 0.0f);
  EXPECT_EQ(findItem(workspace.root, 700), nullptr) << "built, not stored";

  // Reading back undoes the conversions of the build: the angle is held in radians and returned in
  // degrees.
  const TextItemFields fields = readTextItemForUi(workspace.currentSection, *built);
  EXPECT_NEAR(fields.size, 3.0f, kNear);
  EXPECT_NEAR(fields.angleDegrees, 90.0f, 1e-3f);
  EXPECT_EQ(fields.expansion, 1.0f);
  EXPECT_NEAR(fields.widthScale, 0.8f, 1e-6f);
  EXPECT_EQ(fields.justification, 2);
  EXPECT_EQ(fields.text, "LID");
  // No colour is -1 in all four channels, which keeps it apart from a true ink amount of 0, such
  // as the cyan of the next test.
  EXPECT_EQ(fields.fillCmyk, (std::array<int, 4>{-1, -1, -1, -1})) << "no colour section";
}

TEST_F(AnnotationServices, TheDialogReadsTheFillColourOfTheTextsSection) {
  // The hundreds of the number name the colour section, 1200 giving COLOR12; inside it the text is
  // numbered from 100 again.
  view->viewItemNumber = 1200;
  ASSERT_EQ(run("TEXt 'RED' POSition 1,1 CMYK 0,100,80,5 CALCEXPr 'A+1' DESC 'lid text'"), "");
  ItemTreeNode* colour = lookupSection(&workspace, workspace.root, "COLOR12");
  ASSERT_NE(colour, nullptr);
  // The fill colour comes from the section and not from the text item, so the cursor is set on
  // COLOR12 before the text is read.
  SectionCursor cursor;
  setSectionCursor(&workspace, colour, &cursor);
  const TextItem* text = asText(findItem(colour, 100));
  ASSERT_NE(text, nullptr);
  const TextItemFields fields = readTextItemForUi(cursor, *text);
  EXPECT_EQ(fields.fillCmyk, (std::array<int, 4>{0, 100, 80, 5}));
  EXPECT_EQ(fields.expression, "A+1");
  EXPECT_EQ(fields.description, "lid text");
}

// ---- texts as outline pieces ----

TEST_F(AnnotationServices, AFontThatCannotBeHadGivesNoOutlinesUnlessStrokesAreAsked) {
  CurrentContextScope scope(&workspace, view.get());
  TextItem* text = newItemOf<TextItem>();
  // Owns the text until the test ends; the raw pointer stays in use beside it.
  ItemPtrOf<TextItem> own(text);
  text->placement.size = 5.0f;
  packStdString("HI", &text->text);
  // Pointers that are neither null nor valid show that the call itself writes both results. It
  // must not read or free what they held before.
  Item* drawn = reinterpret_cast<Item*>(1);
  Item* copies = reinterpret_cast<Item*>(1);
  textToOutlineItems(&workspace, view.get(), "NOFACE", "NONE", false, *text, &drawn, &copies);
  EXPECT_EQ(drawn, nullptr);
  EXPECT_EQ(copies, nullptr);

  // With the stroke font: every run of pieces within a group joins end to
  // end, the copies are the pieces in order, and the text is left alone.
  textToOutlineItems(&workspace, view.get(), "NOFACE", "NONE", true, *text, &drawn, &copies);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(stringToStd(text->text), "HI");
  std::vector<const Item*> pieces;
  int groups = 0;
  const Item* previous = nullptr;
  // The list is flat: section and end items stand between the pieces as group marks. A join is
  // therefore checked between neighbours with no mark between them, and items of other kinds are
  // passed over without ending the run.
  for (const Item* item = drawn; item; item = item->next) {
    if (item->kind == ItemKind::Section) {
      const SectionItem* group = static_cast<const SectionItem*>(item);
      if (group->name[0] == 'I' && group->name[1] == ' ') {
        ++groups;
        EXPECT_EQ(group->typeCode, 1000);
      }
    }
    if (item->kind == ItemKind::End || item->kind == ItemKind::Section) {
      previous = nullptr;
      continue;
    }
    if (item->kind != ItemKind::Line && item->kind != ItemKind::Bezier) continue;
    if (previous)
      EXPECT_TRUE(pointsCoincide(itemStartPointValue(item), lineEndPointValue(previous)))
          << "piece " << pieces.size();
    previous = item;
    pieces.push_back(item);
  }
  EXPECT_GE(groups, 2) << "an H needs three strokes, an I one: runs that do not join are cut";
  // The copies hold the pieces without the group marks, so one index runs through both. The
  // assertion keeps it within the vector, and the check after the loop catches copies that end too
  // early.
  size_t i = 0;
  for (const Item* copy = copies; copy; copy = copy->next, ++i) {
    ASSERT_LT(i, pieces.size());
    EXPECT_EQ(copy->kind, pieces[i]->kind);
    expectPoint(itemStartPointValue(copy), itemStartPointValue(pieces[i]).x, itemStartPointValue(pieces[i]).y);
  }
  EXPECT_EQ(i, pieces.size());
  // Both lists belong to the caller and share no items, so each is freed by itself.
  freeItemList(&drawn);
  freeItemList(&copies);
}

// ---- paragraph lines for a program ----

TEST_F(AnnotationServices, ParagraphSelectionMarksTheLinesForTheProgram) {
  ASSERT_EQ(run("TEXt 'ONE' POSition 0,10 SIZe 2"), "");
  ASSERT_EQ(run("TEXt 'TWO' POSition 0,7 SIZe 2"), "");
  // With VARiable the texts are read and left in place, which is why the same 1..2 can be given
  // again below.
  ASSERT_EQ(run("PARAGraph 1..2 VARiable P. SELection"), "");
  ASSERT_EQ(engineLoopTable().count(), 1);
  std::vector<std::string> texts;
  for (const Item* line = loopTableChain(0); line; line = line->next) {
    ASSERT_EQ(line->kind, ItemKind::Text);
    texts.push_back(stringToStd(static_cast<const TextItem*>(line)->text));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"ONE", "TWO"}));
  // With the marked lists taken already, a second run leaves them alone.
  ASSERT_EQ(run("PARAGraph 1..2 VARiable Q. SELection"), "");
  EXPECT_EQ(engineLoopTable().count(), 1);
  // The variables of the second run show that it did its work although the marked lists stayed as
  // they were.
  float lines = 0.0f;
  platform::StatusWord status;
  ASSERT_EQ(getNumberVariable(&workspace.variables.store, status, "Q.NLINES", lines), 1);
  EXPECT_EQ(lines, 2.0f);
  // Rebuilding a paragraph clears them.
  ASSERT_EQ(run("PARAGraph 1..2"), "");
  EXPECT_EQ(engineLoopTable().count(), 0);
}

TEST_F(AnnotationServices, MarkedParagraphLinesCarryTheParagraphColour) {
  view->viewItemNumber = 1200;
  ASSERT_EQ(run("TEXt 'AB{NL}CD' POSition 0,0 CMYK 0,100,100,0"), "");
  ItemTreeNode* colour = lookupSection(&workspace, workspace.root, "COLOR12");
  ASSERT_NE(colour, nullptr);
  // Class and type are noted before the command runs, so the expected codes rest on the text as it
  // was stored.
  const int classCode = colour->record->sectionClass;
  const int textType = asText(findItem(colour, 100))->typeCode;
  ASSERT_EQ(run("PARAGraph 12 VARiable P. SELection"), "");
  ASSERT_EQ(engineLoopTable().count(), 1);
  int count = 0;
  for (const Item* line = loopTableChain(0); line; line = line->next, ++count) {
    // The class less 1000 is the colour's own part, and the font type sets the thousands. For a
    // class of 1005, a text of type 45 gives 5 + 45000 - 39000 = 6005, and one of type 20 gives 5
    // + 1000 = 1005. Both forms are allowed for because the type depends on the font the text was
    // given.
    const int expected = textType > 40 && textType < 80 ? classCode - 1000 + textType * 1000 - 39000
                                                         : classCode - 1000 + 1000;
    EXPECT_EQ(line->typeCode, expected);
  }
  EXPECT_EQ(count, 2);
}

}  // namespace annotation_services_test
}  // namespace
}  // namespace engine
