// The trace sink, the trace switch and the debug dumps of corner closures;
// and the thin-loop test of the face finder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/gusset_dumps.h"
#include "fold/closure_styles/tray_bend_faces.h"
#include "fold/closures/closure_erection.h"
#include "fold/model/face.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/trace_sink.h"
#include "fold/scene/thin_loop.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/corner_fixture.h"

namespace fold {
namespace {
namespace gusset_trace_test {

using testing::CornerDesign;

// Collects trace lines in one shared list and compares them with what the dumps of mates, fold
// groups, closures and corner groups should write. The fixture empties the list and installs a
// listener before each test, then removes the listener and turns the switch off. The list is
// static because the listener is a lambda without captures and has no other way to reach it. Lines
// pile up within a test, so tests with several steps clear the list between them. The thin-loop
// test at the end uses none of this.
std::vector<std::string>& seen() {
  static std::vector<std::string> lines;
  return lines;
}

class Trace : public ::testing::Test {
 protected:
  void SetUp() override {
    seen().clear();
    setTraceListener([](const TraceEntry& e) { seen().push_back(e.text); });
  }
  // The listener and the switch outlive a test, so both are reset here. The test that expects the
  // switch to start off relies on it.
  void TearDown() override {
    setTraceListener(nullptr);
    setTraceEnabled(false);
  }
};

Mate* addMate(SceneDesign* design, const char* name, Face* face, int16_t faceNumber) {
  Mate* m = newMate();
  // At most size - 1 characters are copied, which leaves the last byte as newMate set it.
  std::strncpy(m->name.data(), name, m->name.size() - 1);
  m->design = design;
  m->face = face;
  m->faceNumber = faceNumber;
  appendMate(design, m);
  return m;
}

FoldGroup* addGroup(SceneDesign* design, int32_t kind) {
  FoldGroup* g = newFoldGroup();
  g->kind = kind;
  // Walking the links themselves rather than the groups lets an empty list and a filled one be
  // handled alike: the new group goes into the first null link, at the end.
  FoldGroup** slot = &design->foldGroups;
  while (*slot) slot = &(*slot)->next;
  *slot = g;
  return g;
}

TEST_F(Trace, SwitchStartsOffAndLinesReachTheSinkAndTheLineReceiver) {
  EXPECT_FALSE(traceEnabled());
  // Static so that the captureless receiver can reach it, and cleared because it would keep its
  // lines if the test ran again in the same process.
  static std::vector<std::string> styleLines;
  styleLines.clear();
  setTraceLineReceiver([](const std::string& line) { styleLines.push_back(line); });
  traceSink("erectMilkCarton option 1 angle1 90.00");
  // The fixture does not reset this receiver, so the test removes it before its checks.
  setTraceLineReceiver(nullptr);
  EXPECT_EQ(seen(), std::vector<std::string>{"erectMilkCarton option 1 angle1 90.00"});
  EXPECT_EQ(styleLines, seen());
}

TEST_F(Trace, MateDumpsWriteTheirLinesWithTheSwitchOff) {
  CornerDesign d;
  Face* f1 = d.face();
  Face* f2 = d.face();
  Fold* hinge = d.add({0, 0}, {10, 0});
  FoldGroup* group = addGroup(d.design, 10);
  group->foldCount = 1;
  group->folds[0] = hinge;
  group->faceCount = 2;
  group->faces[0] = f1;
  group->faces[1] = f2;
  Mate* a = addMate(d.design, "Glue1", f1, 1);
  Mate* b = addMate(d.design, "Glue1", f2, 2);
  // Only the first mate gets a state, a priority and a group. They appear as ms3, ab2 and fg10,
  // while the second mate prints zeros. Each mate's opp entry is the face number of its partner.
  a->partner = b;
  a->state = 3;
  a->kind = 1;
  a->priority = 2;
  a->boundFold = hinge;
  a->slotCount = 1;
  a->slotRefs[0] = group;
  b->partner = a;

  debugFgroupsMates(d.design);
  EXPECT_EQ(seen(), (std::vector<std::string>{"fgroup gtype 10", "fold1", "face1", "face2", "qmates",
                                              "mate Glue1 fac1 ms3 nfg1 ab2 opp f2 fg10",
                                              "mate Glue1 fac2 ms0 nfg0 ab0 opp f1"}));
  seen().clear();
  debugmates1(nullptr, "mates", d.design);
  // The second mate has no bound fold, so its part of the dump has no matefold line.
  EXPECT_EQ(seen(), (std::vector<std::string>{"mate1 Glue1 d0f1 t1 ms3 nfg1 ab2", "d0", "oppface", "matefold",
                                              "matecen", "mate2 Glue1 d0f2 t0 ms0 nfg0 ab0", "d0", "oppface",
                                              "matecen"}));
}

// A design with one closure of two corners, shared by the dump tests. Members are initialised in
// the order they are declared, so the block must stay ahead of the reference into it.
struct ClosureDesign : CornerDesign {
  Face* faces[3] = {face(), face(), face()};
  Fold* folds[4] = {add({0, 0}, {10, 0}), add({0, 0}, {0, 10}), add({50, 0}, {60, 0}),
                    add({50, 0}, {50, 10})};
  FiveFoldClosureData* block = newFiveFoldClosureData();
  FiveFoldClosure& entry = block->closures[0];
  ClosureDesign() {
    design->fiveFoldClosure = block;
    block->qnclosure = 1;
    block->qOrthogonal = 1;
    entry.closureType = kGluedTrayClosure;
    entry.n5folds = 2;
    entry.qMated = 1;
    entry.corners[0] = testing::cornerOf({0, 0}, {folds[0], folds[1]});
    entry.corners[0].faces[0] = faces[0];
    entry.corners[0].faces[1] = faces[1];
    // The index counts from 0 and the dump from 1, so the second face is written as gluetoface2 in
    // place of face2.
    entry.corners[0].glueFaceIndex = 1;
    entry.corners[1] = testing::cornerOf({50, 0}, {folds[2], folds[3]});
    entry.corners[1].cross = 1;
    entry.mainfold = {folds[0], folds[2]};
    // The empty second slot is skipped in the dump: one fold line follows sidefolds, but two
    // follow mainfolds.
    entry.sidefold = {folds[1], nullptr};
  }
};

TEST_F(Trace, ClosureDumpRunsOnlyWithTheSwitchOn) {
  ClosureDesign d;
  // With the switch off neither dump may write a line, unlike the mate dumps above.
  debug5fclosure(nullptr, d.design, "closure");
  debug5fold("corner", d.design, &d.entry.corners[1]);
  EXPECT_TRUE(seen().empty());

  setTraceEnabled(true);
  debug5fclosure(nullptr, d.design, "closure");
  EXPECT_EQ(seen(), (std::vector<std::string>{"faces", "folds orthog 1 qMated 1", "foldgroups ok qnclosure 1",
                                              "FoldGroup0 cl0", "FoldGroup1 cl0", "align5fold cl0",
                                              // corner 0: its glue-to face in slot 2
                                              "cenpt", "fold1", "fold2", "face1", "gluetoface2",
                                              // corner 1 crosses
                                              "f5fold1 cross", "cenpt", "fold1", "fold2", "mainfolds", "fold",
                                              "fold", "sidefolds", "fold", "BendFace null"}));

  // A bend face with its part angles; a tray group holding a face the design
  // no longer has.
  seen().clear();
  Face* bend = d.faces[2];
  // The curve parameters sit behind a pointer, so they have to exist before the angles are set.
  ensureCurveParams(bend);
  // The angles are in radians and the dump prints degrees: 1.5707964 becomes 90.00 and 2.0943952
  // becomes 120.00.
  bend->curveParams->part1Angle = 1.5707964f;
  bend->curveParams->part2Angle = 2.0943952f;
  d.entry.bendFaces[0] = bend;
  // This face is not in the design's face list, which turns the foldgroups line from ok to bad.
  // The test has to free it itself.
  Face* gone = newFace();
  FoldGroup* g = addGroup(d.design, 10);
  g->faceCount = 1;
  g->faces[0] = gone;
  debug5fclosure(nullptr, d.design, "closure");
  // Stops the test before the indexed reads below if too few lines came.
  ASSERT_GE(seen().size(), 3u);
  EXPECT_EQ(seen()[2], "foldgroups bad qnclosure 1");
  EXPECT_EQ(seen()[seen().size() - 2], "BendFace angle 90.00 120.00");
  EXPECT_EQ(seen().back(), "BendFace");
  freeFace(&gone);
}

TEST_F(Trace, CornerGroupDumpNamesEachCorner) {
  ClosureDesign d;
  setTraceEnabled(true);
  CornerGroup groups[2];
  groups[1].count = 2;
  // With a count of 2 only the first two members matter, so corner 1 is dumped before corner 0.
  // The range 1, 2 leaves out group 0.
  groups[1].members = {1, 0, 0, 0};
  debug5foldGroups("groups", d.design, d.entry.corners.data(), groups, 1, 2);
  EXPECT_EQ(seen(), (std::vector<std::string>{"group1", "f5fold1 cross", "cenpt", "fold1", "fold2", "f5fold0",
                                              "cenpt", "fold1", "fold2", "face1", "gluetoface2"}));
}

TEST_F(Trace, RecognitionAndGroupingDumpTheirStepsWhileTheSwitchIsOn) {
  ClosureDesign d;
  setTraceEnabled(true);
  EXPECT_EQ(find5FoldClosure(nullptr, d.design), 0);  // the design has its block already
  EXPECT_EQ(seen(), std::vector<std::string>{"find5FoldClosure q5fclosuredata not null"});

  // Two corners sharing one fold make one group: dumped after collecting,
  // merging and chaining.
  seen().clear();
  // The shared fold runs from the first corner's centre to the second's, which links the two into
  // a single group.
  Fold* shared = d.add({0, 0}, {50, 0});
  FoldCorner corners[2] = {testing::cornerOf({0, 0}, {shared, d.folds[1]}),
                           testing::cornerOf({50, 0}, {shared, d.folds[3]})};
  CornerGroup groups[kMaxCornerGroups];
  ASSERT_EQ(makeGroup5Folds(d.design, corners, 2, 0, groups, nullptr), 1);
  int dumps = 0;
  // A dump of the single group writes its heading once, so counting headings counts dumps.
  for (const std::string& line : seen()) dumps += line == "group0" ? 1 : 0;
  EXPECT_EQ(dumps, 3);
}

TEST_F(Trace, TrayBendStepsTraceTheirClosure) {
  ClosureDesign d;
  // The switch is not turned on here, yet the step still writes its opening line.
  addTolvinTrayBends(nullptr, d.design, 0);
  ASSERT_FALSE(seen().empty());
  EXPECT_EQ(seen()[0], "addTolvinTrayBends des0 iClosure 0");
}

engine::Item* rectangle(float w, float h, bool clockwise) {
  // These points go up, across and down, the reverse of the usual direction, so the test can show
  // that direction does not affect the answer.
  if (clockwise) return testkit::polygon({{0, 0}, {0, h}, {w, h}, {w, 0}}, testkit::kMadeLineType);
  return testkit::rectangle(0, 0, w, h, testkit::kMadeLineType);
}

TEST(ThinLoop, StripsAreThinPanelsAreNot) {
  struct Case {
    float w, h;
    // At a length of 100 a width of 20 is still thin and 30 is not, so the limit lies between
    // them.
    bool thin;
  } cases[] = {{8, 100, true}, {20, 100, true}, {30, 100, false}, {100, 100, false}};
  for (const Case& c : cases) {
    for (bool clockwise : {false, true}) {
      engine::Item* loop = rectangle(c.w, c.h, clockwise);
      EXPECT_EQ(isThinLoop(loop), c.thin) << c.w << " x " << c.h << (clockwise ? " clockwise" : "");
      engine::freeItemList(&loop);
    }
  }
}

}  // namespace gusset_trace_test
}  // namespace
}  // namespace fold
