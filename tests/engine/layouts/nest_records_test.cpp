// Nest records and the layout variables turned to the other side.
#include "engine/layouts/nest_records.h"

#include <gtest/gtest.h>

#include "tests/engine/layouts/layout_fixture.h"

namespace engine {
namespace {
namespace nest_records_test {

using testing::LayoutFixture;

// Writes two records, then none, to show what a write replaces and what it leaves.
TEST(NestRecords, TheRecordsAreWrittenAndWithoutAnyTheGroupGoes) {
  LayoutFixture t;
  // The records hold plain pointers to these two workspaces, so the owners must stay alive across
  // both writes.
  WorkspacePtr first = makeWorkspace(engine::engineServices());
  WorkspacePtr second = makeWorkspace(engine::engineServices());
  setWorkspaceFileName(first.get(), "/d/a.xrq");
  setWorkspaceFileName(second.get(), "/d/b.xrq");
  t.layout.nests.push_back(NestRecord{12.5f, 1, 0, first.get(), second.get()});
  t.layout.nests.push_back(NestRecord{-3.0f, 0, 1, second.get(), first.get()});
  t.set("LAY.NEST.N3.XOFF", 9.0f);  // left from an earlier write
  writeNestRecords(&t.ws);
  EXPECT_EQ(t.number("LAY.NEST.NNESTS"), 2.0f);
  EXPECT_EQ(t.text("LAY.NEST.N1.FILE1$"), "/d/a.xrq");
  EXPECT_EQ(t.text("LAY.NEST.N1.FILE2$"), "/d/b.xrq");
  // The first record's pair 1, 0 comes out as REV1 0 and REV2 1, and the second's pair 0, 1 gives
  // REV1 1: the flags are not copied as the initialiser lists them.
  EXPECT_EQ(t.number("LAY.NEST.N1.REV1"), 0.0f);
  EXPECT_EQ(t.number("LAY.NEST.N1.REV2"), 1.0f);
  EXPECT_EQ(t.number("LAY.NEST.N2.REV1"), 1.0f);
  EXPECT_EQ(t.number("LAY.NEST.N2.XOFF"), -3.0f);
  // A write does not clear groups beyond its own count, so "NNESTS", not the presence of a group,
  // tells how many are current.
  EXPECT_EQ(t.number("LAY.NEST.N3.XOFF"), 9.0f);

  // An empty list removes the whole group, the count included, instead of writing a count of 0.
  t.layout.nests.clear();
  writeNestRecords(&t.ws);
  EXPECT_FALSE(t.has("LAY.NEST.NNESTS"));
  EXPECT_FALSE(t.has("LAY.NEST.N1.XOFF"));
}

// Sets one example of each kind of variable that turns, plus some that must stay, and mirrors
// twice, since two turns should cancel out.
TEST(NestRecords, MirroringTurnsFilesSheetNestsAndTools) {
  LayoutFixture t;
  t.set("LAY.N1UPS", 2.4f);  // files 1 and 2
  t.set("LAY.FIL1.FLIP", 1.0f);
  t.set("LAY.FIL1.NEST.A", 1.0f);
  t.set("LAY.FIL3.FLIP", 1.0f);  // beyond the count
  t.set("LAY.SHT1.LEFT", 10.0f);
  t.set("LAY.SHT1.RIGHT", 20.0f);
  t.set("LAY.NEST.NNESTS", 2.0f);
  t.set("LAY.NEST.N1.XOFF", 5.0f);
  t.group("LAY.NEST.N2.");  // no offset: stays without
  t.set("STRIP.LEFT", 1.0f);
  t.set("STRIP.RIGHT", 2.0f);
  t.set("DIE.HO", 4.0f);
  t.set("DIE.X1", 10.0f);
  t.set("DIE.X2", 110.0f);
  t.set("DIE.XOFF", 30.0f);
  t.set("FS.HO", 3.0f);
  t.set("FS.X1", 1.0f);
  t.set("FS.X2", 9.0f);
  t.set("MS.X1", 1.0f);  // no "MS.HO": untouched
  t.set("MS.X2", 9.0f);
  t.set("MSTRP.X1", 0.0f);
  t.set("MSTRP.X2", 50.0f);
  t.set("MSTRP.XOFF", 5.0f);
  t.setText("FSTR.WTYP.P1$", "front");
  t.setText("FSTR.WTYP.P2$", "back");
  t.set("FSTR.WOOD.X1", 2.0f);
  t.set("FSTR.WOOD.X2", 8.0f);
  mirrorLayoutVariables(&t.ws, false);
  EXPECT_EQ(t.number("LAY.FIL1.FLIP"), 0.0f);
  EXPECT_EQ(t.number("LAY.FIL2.FLIP"), 1.0f);  // missing: becomes 1
  EXPECT_EQ(t.number("LAY.FIL3.FLIP"), 1.0f);
  // The file's nesting group is deleted, which is why the second turn cannot bring it back.
  EXPECT_FALSE(t.has("LAY.FIL1.NEST.A"));
  EXPECT_EQ(t.number("LAY.SHT1.LEFT"), 20.0f);
  EXPECT_EQ(t.number("LAY.SHT1.RIGHT"), 10.0f);
  EXPECT_EQ(t.number("LAY.NEST.N1.XOFF"), -5.0f);
  EXPECT_FALSE(t.has("LAY.NEST.N2.XOFF"));
  EXPECT_EQ(t.number("STRIP.LEFT"), 2.0f);
  EXPECT_EQ(t.number("DIE.HO"), -4.0f);
  EXPECT_EQ(t.number("DIE.X1"), 110.0f);
  EXPECT_EQ(t.number("DIE.X2"), 10.0f);
  // The offset drops by the width between the limits: 30 - (110 - 10) = -70. Turning back, the
  // limits are swapped, so -70 - (10 - 110) = 30 again.
  EXPECT_EQ(t.number("DIE.XOFF"), -70.0f);
  EXPECT_EQ(t.number("FS.HO"), -3.0f);
  EXPECT_EQ(t.number("FS.X1"), 9.0f);
  EXPECT_EQ(t.number("MS.X1"), 1.0f);
  // "MSTRP" turns although it has no "HO", unlike "MS" above; its offset becomes 5 - 50 = -45.
  EXPECT_EQ(t.number("MSTRP.X1"), 50.0f);
  EXPECT_EQ(t.number("MSTRP.XOFF"), -45.0f);
  EXPECT_EQ(t.text("FSTR.WTYP.P1$"), "back");
  EXPECT_EQ(t.number("FSTR.WOOD.X2"), 2.0f);
  // Swapping the limits must not create an offset that was not there.
  EXPECT_FALSE(t.has("FSTR.WOOD.XOFF"));

  // Turned back, every value but the files' nesting groups returns.
  mirrorLayoutVariables(&t.ws, false);
  EXPECT_EQ(t.number("DIE.X1"), 10.0f);
  EXPECT_EQ(t.number("DIE.XOFF"), 30.0f);
  EXPECT_EQ(t.number("LAY.FIL1.FLIP"), 1.0f);
  EXPECT_EQ(t.number("LAY.NEST.N1.XOFF"), 5.0f);
}

TEST(NestRecords, FlipFlagsAndCountsRoundToWholeNumbers) {
  LayoutFixture t;
  t.set("LAY.N1UPS", 2.5f);  // files 1 to 3
  t.set("LAY.FIL1.FLIP", 0.6f);
  t.set("LAY.FIL2.FLIP", 0.0f);
  t.set("DIE.X1", 10.0f);  // no "DIE.X2": limits and offset stay, "DIE.HO" still turns
  t.set("DIE.XOFF", 30.0f);
  t.set("DIE.HO", 2.0f);
  mirrorLayoutVariables(&t.ws, false);
  EXPECT_EQ(t.number("LAY.FIL1.FLIP"), 0.0f);
  EXPECT_EQ(t.number("LAY.FIL2.FLIP"), 1.0f);
  EXPECT_EQ(t.number("LAY.FIL3.FLIP"), 1.0f);
  EXPECT_EQ(t.number("DIE.X1"), 10.0f);
  EXPECT_EQ(t.number("DIE.XOFF"), 30.0f);
  EXPECT_EQ(t.number("DIE.HO"), -2.0f);
}

}  // namespace nest_records_test
}  // namespace
}  // namespace engine
