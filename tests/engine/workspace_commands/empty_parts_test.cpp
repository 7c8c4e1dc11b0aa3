// New canvas parts: the slot, the part's variables, its place beside the
// current part or beside the canvas and the logged "EMPTYPART" line; the
// nested command runner that runs such lines.
#include "engine/base/engine_status.h"
#include "engine/workspace_commands/empty_parts.h"

#include <string>
#include <vector>

#include "engine/context/current_context.h"
#include "engine/dispatch/command_line_runner.h"
#include "engine/dispatch/evaluation.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/part_handles.h"
#include "engine/layers/parts_table.h"
#include "engine/parser/parser_state.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/workspace_commands/design_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace empty_parts_test {

// Tests how a new canvas part gets its slot, its place and its variables, and how the placement is
// written as a command line that gives the same place when evaluated. A canvas is faked with
// cached part boxes, so most tests need no geometry. The chosen corner is expressed through
// HANDLEPART, and the later tests check the pieces of that text: handle points, anchors and
// lengths with units. Lines caught by the recording handler collect in this vector, which outlives
// a single test.
std::vector<std::string> logged;
// Stands in for a command handler. It ignores its argument and copies the line the engine is
// running from the globals, using the stored length to find its end.
void recordLine(const CommandCall&) {
  const EngineGlobals& g = engineGlobals();
  logged.emplace_back(g.rawLine.data(), static_cast<size_t>(g.rawLength));
}

class EmptyParts : public DesignFixture {
 protected:
  // The base comes first because it installs the handlers, one of which is replaced here. The
  // vector is emptied since it still holds the previous test's lines.
  void SetUp() override {
    DesignFixture::SetUp();
    logged.clear();
    testkit::setCommandHandler(handlerSlot(commandCodeOf("LOGGEOM")), &recordLine);
    workspace.mode = 1;
  }
  // Parts 1..count with the given cached boxes, the last one current.
  void canvas(const std::vector<BoundingBox>& boxes) {
    set("STDR.NPARTS", float(boxes.size()));
    // Parts are numbered from 1 and stored at their own number, so box i goes to slot i + 1.
    for (size_t i = 0; i < boxes.size(); ++i) {
      const int n = int(i) + 1;
      set("STDR.P" + std::to_string(n) + ".TYPE", 1);
      workspace.parts[size_t(n)].box = boxes[i];
      // Marks the box as up to date, so the given box is used instead of being measured from a
      // part that has no contents.
      workspace.parts[size_t(n)].boxStale = 0;
    }
    workspace.partCount = int(boxes.size());
    setCurrentPartNumber(&workspace, int(boxes.size()));
  }
  std::string text(const std::string& name) {
    std::string out;
    getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode, name, out);
    engineStatus().statusCode.clear();
    return out;
  }
  // The pattern pads the part number to two digits after "box", so part 1 gets box01.xrq.
  int add(bool place, int type = kPartTypeOrdinary, EngineView* v = nullptr) {
    PartFileNamePattern pattern;
    pattern.prefix = "box";
    pattern.width = 2;
    return addEmptyPart(&workspace, v, place, 2, type, pattern, 0, false);
  }
};

// The place of new part 4 of a canvas of three parts, part 3 current before.
TEST_F(EmptyParts, ANewPartStandsRightOfTheCurrentPartWhenThatPlaceIsFree) {
  canvas({{0, 100, 0, 100}, {0, 100, 200, 300}, {200, 300, 0, 100}});
  // The count is raised before placing, as when a slot has just been taken: the highest part
  // counts as the newest and is not treated as an obstacle.
  workspace.partCount = 4;  // the new slot
  const NewPartPlace spot = placeNewPart(&workspace, 4, 3);
  EXPECT_EQ(emptyPartCommand(&workspace, 4, spot),
            "EMPTYPART 4 FROM (XORD(HANDLEPART(3,9))+30*#M, YORD(HANDLEPART(3,9))) BY 100*#M 100*#M");
  // Handle 9 of part 3 is its bottom right corner (300, 0), and 300 + 30 = 330. Part 2 starts at y
  // 200, above the new box, so the place is free.
  EXPECT_FLOAT_EQ(spot.box.xmin, 330);
  EXPECT_FLOAT_EQ(spot.box.ymin, 0);
  EXPECT_FLOAT_EQ(spot.box.ymax, 100);
}

// The anchor the command carries names the point it was made from.
TEST_F(EmptyParts, TheAnchorOfTheCommandEvaluatesToTheNewPartsCorner) {
  canvas({{0, 100, 0, 100}, {0, 100, 200, 300}, {200, 300, 0, 100}});
  // The expression functions take no workspace argument, so the workspace has to be made current
  // first.
  CurrentContextScope scope(&workspace, nullptr);
  std::string message;
  EXPECT_FLOAT_EQ(evalNumberExpression("XORD(HANDLEPART(3,9))+30*#M", message), 330);
  EXPECT_EQ(message, "");
  // Handle 1 is the top left corner, so y is 100 for part 3. Handle 5 below is the centre, (200 +
  // 300) / 2 = 250 for part 2.
  EXPECT_FLOAT_EQ(evalNumberExpression("YORD(HANDLEPART(3,1))", message), 100);
  EXPECT_FLOAT_EQ(evalNumberExpression("YORD(HANDLEPART(2,5))", message), 250);
  EXPECT_EQ(message, "");
  (void)evalNumberExpression("XORD(HANDLEPART(4,9))", message);  // no part 4
  EXPECT_NE(message, "");
}

TEST_F(EmptyParts, AnOccupiedPlaceSendsThePartBesideTheCanvasAnchoredAtTheNearestCorner) {
  // Part 2 stands where the part would go right of part 3.
  canvas({{0, 100, 0, 100}, {330, 430, 10, 110}, {200, 300, 0, 100}});
  set("STDR.GUTX", 20);
  set("STDR.ESIZEX", 50);
  set("STDR.ESIZEY", 40);
  // Slot 4 must count as the newest part before its place is sought.
  workspace.partCount = 4;
  const NewPartPlace spot = placeNewPart(&workspace, 4, 3);
  // Beside the canvas: x 430 + 20, level with its bottom (0); the nearest
  // corner is part 2's bottom right (430, 10).
  EXPECT_EQ(emptyPartCommand(&workspace, 4, spot),
            "EMPTYPART 4 FROM (XORD(HANDLEPART(2,9))+20*#M, YORD(HANDLEPART(2,9))-10*#M) BY 50*#M 40*#M");
  // 430 + 20 = 450, and a width of 50 ends at 500. The anchor agrees: part 2's corner at y 10,
  // less 10, is the canvas bottom 0.
  EXPECT_FLOAT_EQ(spot.box.xmin, 450);
  EXPECT_FLOAT_EQ(spot.box.xmax, 500);
}

TEST_F(EmptyParts, APlacedPartIsMadeByItsLoggedCommandAndGetsEveryPartVariable) {
  ItemTreeNode* design = section(workspace.root, "S", 100);
  section(design, "U", 100);
  section(design, "D", 200);
  workspace.unitFactor = 25.4f;  // inches
  // EMPTYPART keeps its real handler here, so the part is made by actually running the command
  // line.
  EXPECT_EQ(add(true, kPartTypeOrdinary, view.get()), 1);
  // An empty canvas: at the origin, in plain lengths; the command made the
  // part's recorded size.
  BoundingBox box;
  // The part has no contents, so its box comes from the recorded size. It stays 100 by 100
  // although the workspace is in inches.
  EXPECT_EQ(getPartBox(&workspace, nullptr, 0, 1, &box), kPartBoxFromSize);
  EXPECT_NEAR(box.xmin, 0, testkit::kChainedTolerance);
  EXPECT_NEAR(box.xmax, 100, testkit::kChainedTolerance);
  EXPECT_NEAR(box.ymax, 100, testkit::kChainedTolerance);
  EXPECT_EQ(get("STDR.NPARTS"), 1.0f);
  EXPECT_EQ(get("STDR.IPART"), 1.0f);
  EXPECT_EQ(get("STDR.P1.NCOPY"), 1.0f);
  EXPECT_EQ(get("STDR.P1.DEL"), 0.0f);
  EXPECT_EQ(get("STDR.P1.READO"), 0.0f);
  EXPECT_EQ(get("STDR.P1.DOCREF"), 0.0f);
  EXPECT_EQ(text("STDR.P1.NAME$"), "Part 1");
  EXPECT_EQ(text("STDR.P1.FNAME$"), "box01.xrq");
  // Adding a part makes it current through STDR.IPART but leaves no part selected.
  EXPECT_EQ(workspace.selectedPart, -1);
}

TEST_F(EmptyParts, AHardwarePartTakesOverTheDeletedSlotOfItsTypeAndRunsNothingUnplaced) {
  canvas({{}, {}, {}, {}, {}, {}});
  set("STDR.P2.TYPE", kPartTypeHardware);
  setPartDeleted(&workspace, 2, true);
  set("STDR.P2.GRAIN", 2);
  // The deleted hardware part's slot 2 is taken over, so the count stays at 6 instead of growing
  // to 7.
  EXPECT_EQ(add(false, kPartTypeHardware), 2);
  // Without placing there is no command to run, hence nothing is logged.
  EXPECT_TRUE(logged.empty());
  EXPECT_EQ(get("STDR.NPARTS"), 6.0f);
  EXPECT_FALSE(isPartDeleted(&workspace, 2));
  // The default name does not follow the slot: slot 2 is called Part 6.
  EXPECT_EQ(text("STDR.P2.NAME$"), "Part 6");
  EXPECT_EQ(get("STDR.P2.GRAIN"), 999.0f);  // dropped with the old part
  EXPECT_EQ(get("STDR.IPART"), 2.0f);
}

// At 250 parts the call returns 0, the answer for no part made, and leaves the count alone and
// logs nothing. A null workspace gives 0 too.
TEST_F(EmptyParts, AFullCanvasGetsNoPart) {
  set("STDR.NPARTS", 250);
  EXPECT_EQ(add(true), 0);
  EXPECT_TRUE(logged.empty());
  EXPECT_EQ(get("STDR.NPARTS"), 250.0f);
  EXPECT_EQ(addEmptyPart(nullptr, nullptr, true, 2, 1, {}, 0, false), 0);
}

TEST_F(EmptyParts, DefaultFileNamesArePaddedToTheirWidthOrTakeThePartsName) {
  set("STDR.NPARTS", 1);
  setPartName(&workspace, 1, "Lid");
  struct Case {
    PartFileNamePattern pattern;
    int part;
    const char* file;
  };
  // The width is a minimum: 7 at width 3 becomes 007, 123 at width 2 is not cut, and width 0 adds
  // no zeros. With the flag set the part's own name replaces both prefix and number.
  for (const Case& c : {Case{{false, "D", 3}, 7, "D007.xrq"}, Case{{false, "D", 2}, 123, "D123.xrq"},
                        Case{{false, "box", 0}, 5, "box5.xrq"}, Case{{true, "D", 3}, 1, "Lid.xrq"}}) {
    SCOPED_TRACE(c.file);
    std::string file;
    buildPartFileName(&workspace, c.part, c.pattern, file);
    EXPECT_EQ(file, c.file);
  }
}

TEST_F(EmptyParts, ABoxIsClearOfPartsOnlyBeyondTheirMarginsAndNotOfTheNewest) {
  canvas({{0, 100, 0, 100}, {200, 300, 0, 100}});
  // The box leaves 10 free on either side: enough for a margin of 0, too little for 20.
  EXPECT_TRUE(boxClearOfParts(&workspace, {110, 190, 0, 100}, 0, 0));
  EXPECT_FALSE(boxClearOfParts(&workspace, {110, 190, 0, 100}, 20, 0));
  EXPECT_TRUE(boxClearOfParts(&workspace, {250, 260, 0, 100}, 0, 0));  // part 2 is the newest
  // Without a workspace the answer is false, so a caller does not take the place as free.
  EXPECT_FALSE(boxClearOfParts(nullptr, {0, 1, 0, 1}, 0, 0));
}

TEST(PartHandles, HandlesFollowTheKeypadAndAVoidBoxGivesTheOrigin) {
  const BoundingBox box{0, 100, 0, 50};
  struct Case {
    int k;
    float x, y;
  };
  // With y pointing up, 1 to 3 run along the top edge and 7 to 9 along the bottom. Numbers outside
  // 1 to 9 still give a point on the box: 0 the middle of the top, 10 the middle of the left edge.
  for (const Case& c : {Case{1, 0, 50}, Case{2, 50, 50}, Case{5, 50, 25}, Case{7, 0, 0}, Case{9, 100, 0},
                        Case{0, 50, 50}, Case{10, 0, 25}}) {
    SCOPED_TRACE(c.k);
    testkit::expectNear(boxHandlePoint(box, c.k), {c.x, c.y}, testkit::kComputedTolerance);
    testkit::expectNear(boxHandlePoint(emptyBox(), c.k), {0, 0}, testkit::kComputedTolerance);
  }
}

TEST(PartHandles, ANewBoxGoesBesideTheNearestCornerOnTheSideThePointLeansTo) {
  const BoundingBox b{0, 100, 0, 50};
  struct Case {
    Point2D p;
    BoundingBox box;
    bool flipX, flipY;
    const char* anchor;
  };
  // A flip means the box extends from the corner towards smaller coordinates. In the first row the
  // point (5, -20) is nearest corner 7 at (0, 0) and lies mainly below it, so the box keeps x 0 to
  // 10 and hangs 4 below: y -4 down to -24.
  const Case cases[] = {
      {{5, -20}, {0, 10, -24, -4}, false, true, "(XORD(HANDLEPART(3,7)), YORD(HANDLEPART(3,7))-4*#M)"},
      {{-50, -5}, {-13, -3, 0, 20}, true, false, "(XORD(HANDLEPART(3,7))-3*#M, YORD(HANDLEPART(3,7)))"},
      {{110, 0}, {103, 113, 0, 20}, false, false, "(XORD(HANDLEPART(3,9))+3*#M, YORD(HANDLEPART(3,9)))"},
      {{100, 70}, {90, 100, 54, 74}, true, false, "(XORD(HANDLEPART(3,3)), YORD(HANDLEPART(3,3))+4*#M)"},
      {{-2.5f, 60}, {0, 10, 54, 74}, false, false, "(XORD(HANDLEPART(3,1)), YORD(HANDLEPART(3,1))+4*#M)"},
      // Equally far from 7 and 9: the strict tests fall through to corner 1.
      {{50, -10}, {-13, -3, 30, 50}, true, true, "(XORD(HANDLEPART(3,1))-3*#M, YORD(HANDLEPART(3,1)))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anchor);
    std::string anchor;
    // The new box is 10 wide and 20 high with gaps of 3 in x and 4 in y; the lone 3 before them is
    // the part number that appears in the anchor.
    const CornerPlacement r = placeBesidePartCorner(c.p, b, 3, 10, 20, 3, 4, 1.0f, &anchor);
    EXPECT_EQ(anchor, c.anchor);
    EXPECT_EQ(r.flipX, c.flipX);
    EXPECT_EQ(r.flipY, c.flipY);
    EXPECT_FLOAT_EQ(r.box.xmin, c.box.xmin);
    EXPECT_FLOAT_EQ(r.box.xmax, c.box.xmax);
    EXPECT_FLOAT_EQ(r.box.ymin, c.box.ymin);
    EXPECT_FLOAT_EQ(r.box.ymax, c.box.ymax);
  }
}

TEST(PartHandles, SignedLengthsCarryTheirSignAndUnitMark) {
  EXPECT_EQ(formatSignedLength(30, 1, true), "+30*#M");
  EXPECT_EQ(formatSignedLength(-2.5f, 1, true), "-2.5*#M");
  // The second argument is the unit factor: 25.4 / 25.4 = 1, marked #I. The flag adds a plus to
  // positive values; negative ones carry their minus anyway.
  EXPECT_EQ(formatSignedLength(25.4f, 25.4f, true), "+1*#I");
  EXPECT_EQ(formatSignedLength(100, 1, false), "100*#M");
}

TEST(PartHandles, CommandLengthsInTheWorkspacesUnit) {
  auto millimetres = makeWorkspace(engine::engineServices());
  millimetres->unitFactor = 1.0f;
  auto inches = makeWorkspace(engine::engineServices());
  inches->unitFactor = 25.4f;
  const struct {
    const EngineContext* workspace;
    float value;
    bool plus;
    const char* text;
  } cases[] = {
      {millimetres.get(), 12.5f, false, "12.5*#M"}, {millimetres.get(), 12.0f, false, "12*#M"},
      {millimetres.get(), -0.25f, false, "-0.25*#M"}, {millimetres.get(), 12.5f, true, "+12.5*#M"},
      {inches.get(), 25.4f, false, "1*#I"},         {inches.get(), 1.0f, false, "0.03937*#I"},
      {millimetres.get(), 0.0f, false, "0*#M"},     {nullptr, 3.0f, false, "3*#M"},
  };
  // Values are divided by the workspace's unit factor, so 1 in an inch workspace is 1 / 25.4,
  // written 0.03937. Trailing zeros are dropped, and a null workspace is treated as millimetres.
  for (const auto& c : cases)
    EXPECT_EQ(formatCommandLength(c.workspace, c.value, c.plus), c.text) << c.value;
}

TEST_F(EmptyParts, TheNearestCornerPassesOverTheNewestTheExcludedAndLayoutParts) {
  canvas({{0, 10, 0, 10}, {20, 30, 0, 10}, {40, 50, 0, 10}, {100, 110, 0, 10}});
  set("STDR.P2.TYPE", kPartTypeLayout);
  setCurrentPartNumber(&workspace, 1);
  int part = 0, handle = 0;
  Point2D at;
  // Part 4 is the closest to (105, 0) and part 3 the next, but both are passed over, as is layout
  // part 2. That leaves part 1 and its bottom right corner (10, 0).
  ASSERT_TRUE(findNearestPartCorner(&workspace, {105, 0}, 3, part, handle, at));
  EXPECT_EQ(part, 1);  // 4 is the newest, 3 excluded, 2 a layout
  EXPECT_EQ(handle, 9);
  EXPECT_FALSE(findNearestPartCorner(nullptr, {0, 0}, 0, part, handle, at));
  // A failed search overwrites the outputs with -1, so results of an earlier call do not survive
  // it.
  EXPECT_EQ(part, -1);
  EXPECT_EQ(handle, -1);
}

TEST_F(EmptyParts, TheNestedRunnerRestoresTheProgramDepthAndReportsFailures) {
  EngineGlobals& g = engineGlobals();
  // Pretends a program is already running at depth 2; the runner has to put this back after
  // success, an unknown command and an overlong line alike.
  g.interpreter.calls.executionLevel = 2;
  CurrentContextScope scope(&workspace, view.get());
  platform::StatusWord status;
  // An empty line counts as success.
  EXPECT_TRUE(runEngineCommandLine("", status));
  EXPECT_EQ(g.interpreter.calls.executionLevel, 2);
  // The recorder replaces the real command, so the test checks that the line was run once without
  // needing a part 4.
  testkit::setCommandHandler(handlerSlot(commandCodeOf("EMPTYPART")), &recordLine);
  EXPECT_TRUE(runEngineCommandLine("EMPTYPART 4 FROM 0,0 BY 1,1", status));
  // A blank first character in the status means no error.
  EXPECT_EQ(status.text[0], ' ');
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 2);
  EXPECT_FALSE(runEngineCommandLine("NOSUCHCOMMAND 1", status));
  EXPECT_NE(status.text[0], ' ');
  EXPECT_EQ(g.interpreter.calls.executionLevel, 2);
  // One character beyond the line buffer is refused with UITBUF instead of being cut short.
  EXPECT_FALSE(runEngineCommandLine(std::string(kCommandLineSize + 1, 'A'), status));
  EXPECT_EQ(std::string(status.text.data(), 6), "UITBUF");
  EXPECT_EQ(g.interpreter.calls.executionLevel, 2);
  // The globals outlive this test, so the pretended depth and the leftover status are cleared for
  // the next one.
  g.interpreter.calls.executionLevel = 0;
  g.statusCode.clear();
}

}  // namespace empty_parts_test
}  // namespace
}  // namespace engine
