// Congruent editing through its services (the commands that begin and end
// it come later): the candidate transforms and their tests, the instances a
// master selection finds, the replication of a changed or deleted master
// item, the undo recorder's hook and an instance list shorter than the
// master's. Geometry is checked against hand values.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing_fixture.h"
#include "engine/geometry/transform.h"
#include "engine/geometry_commands/congruent_editing.h"
#include "engine/geometry_commands/repeated_instances.h"
#include "engine/scan/item_refs.h"
#include "engine/scan/loop_table.h"
#include "engine/undo/change_notices.h"
#include "testkit/command_services.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace congruent_editing_test {

constexpr float kNear = 0.0025f;

class CongruentTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    testkit::editServices([](EngineServices& s) { addCongruentEditHooks(s.congruentEdit); });
    a = defineSection(newNamedSectionNode(""), "A", 25000, workspace.root);
    setSectionCursor(&workspace, a, &cursor);
  }
  void TearDown() override {
    endCongruentEdit(&workspace);
    testkit::editServices([](EngineServices& s) { s.congruentEdit = {}; });
    DrawingFixture::TearDown();
    freeItemCopyPool();
  }
  void line(int number, Point2D s, Point2D e) {
    insertItemInSection(&workspace, testkit::line(s, e, {.type = 1, .number = static_cast<int16_t>(number)}), a,
                        nullptr);
  }
  // An L of a 10 long and a 5 long arm from the corner, the long one along u.
  void corner(int first, Point2D at, Point2D u) {
    const Point2D v{-u.y, u.x};
    line(first, at, {at.x + 10 * u.x, at.y + 10 * u.y});
    line(first + 100, at, {at.x + 5 * v.x, at.y + 5 * v.y});
  }
  void begin(const MatchOptions& options, int first, int last) {
    ItemListEntry* selection = newItemListEntryFor(cursor, static_cast<int16_t>(first));
    selection->ranges->last = static_cast<int16_t>(last);
    beginCongruentEdit(&workspace, options, cursor, nullptr, selection);
    releaseItemList(&selection);
  }
  const LineItem* at(int number) { return asLine(findItem(a, static_cast<int16_t>(number))); }
  ItemTreeNode* a = nullptr;
  SectionCursor cursor;
};

TEST_F(CongruentTest, CandidatesByTurnAndRadius) {
  LineItem* p = testkit::line({0, 0}, {10, 0});
  LineItem* q = testkit::line({20, 0}, {20, 10});  // p turned by a quarter
  MatchOptions plain;
  EXPECT_TRUE(findCandidateTransforms(plain, *p, *q).empty());  // no turn allowed: cos = 0
  MatchOptions turns;
  turns.turnsAllowed = 1;
  const std::vector<Transform2D> found = findCandidateTransforms(turns, *p, *q);
  ASSERT_EQ(found.size(), 2u);  // the turn and the turn reversed
  Point2D image;
  transformPoint({10, 0}, found[0], image);
  testkit::expectNear(image, {20, 10}, kNear);
  transformPoint({10, 0}, found[1], image);
  testkit::expectNear(image, {20, 0}, kNear);
  freeItem(reinterpret_cast<Item**>(&p));
  freeItem(reinterpret_cast<Item**>(&q));
  // Arcs: radius 50 against 50.02 passes (r = 0.03), 8 against 8.01 not.
  const struct {
    float r1, r2;
    bool found;
  } radii[] = {{50, 50.02f, true}, {8, 8.01f, false}};
  for (const auto& c : radii) {
    LineItem* arc1 = testkit::arc({0, 0}, c.r1, 0, 0.2f);
    LineItem* arc2 = testkit::arc({0, 0}, c.r2, 0, 0.2f * c.r1 / c.r2);
    MatchOptions loose;
    loose.tolerance = 0.05f;
    EXPECT_EQ(!findCandidateTransforms(loose, *arc1, *arc2).empty(), c.found) << c.r1;
    freeItem(reinterpret_cast<Item**>(&arc1));
    freeItem(reinterpret_cast<Item**>(&arc2));
  }
}

TEST_F(CongruentTest, InstancesOfAShiftedAndATurnedCopy) {
  corner(100, {0, 0}, {1, 0});
  corner(300, {50, 0}, {1, 0});
  corner(500, {100, 0}, {0, 1});
  MatchOptions plain;
  begin(plain, 100, 200);
  EXPECT_EQ(workspace.congruent.instanceCount, 2);  // the master itself and the shifted copy
  ASSERT_NE(workspace.congruent.instances, nullptr);
  EXPECT_EQ(workspace.congruent.instances->isFirst, 1);
  MatchOptions turns;
  turns.turnsAllowed = 1;
  begin(turns, 100, 200);
  EXPECT_EQ(workspace.congruent.instanceCount, 3);
  // The whole section as the selection: only the identity.
  begin(plain, 100, 600);
  EXPECT_EQ(workspace.congruent.instanceCount, 1);
}

TEST_F(CongruentTest, AChangedMasterItemIsCopiedIntoEveryInstanceAndADeletedOneGoes) {
  corner(100, {0, 0}, {1, 0});
  corner(300, {50, 0}, {1, 0});
  MatchOptions plain;
  begin(plain, 100, 200);
  ASSERT_EQ(workspace.congruent.instanceCount, 2);
  // The long arm shortened to 8 through the undo recorder's hook, then the
  // end of the command brings the instance up to date.
  workspace.undo.recording = 1;
  LineItem* changed = static_cast<LineItem*>(copyItem(at(100)));
  changed->geometry.end = {8, 0};
  changed->geometry.length = 8;
  ASSERT_TRUE(replaceItem(changed, cursor));
  recordUndoSectionOld(&workspace, a, 100, 100);  // the recorder's hook replicates first
  ASSERT_NE(at(300), nullptr);
  testkit::expectNear(at(300)->geometry.end, {58, 0}, kNear);
  deleteItemByNumber(a, 200);
  replicateIfCongruent(&workspace);
  EXPECT_EQ(findItem(a, 400), nullptr);
  EXPECT_EQ(workspace.congruent.replicationFailed, 0);
}

TEST_F(CongruentTest, ANewItemNotedByTheRecorderJoinsTheMasterAndEveryInstance) {
  corner(100, {0, 0}, {1, 0});
  corner(300, {50, 0}, {1, 0});
  MatchOptions plain;
  begin(plain, 100, 200);
  line(700, {2, 2}, {4, 2});
  recordUndoSectionRange(&workspace, a, 700, 700);  // not recording: the hook still runs
  noteCongruentNewRange(&workspace, cursor, 700, 700);
  // The new line has no counterpart yet, so it is not a master item; the
  // next replication with it listed places it in the instance.
  ItemListEntry* list = newItemListEntryFor(cursor, 700);
  replicateCongruentChanges(&workspace, list);
  releaseItemList(&list);
  const LineItem* placed = nullptr;
  forEachEntry(a, [&](const SectionEntry& e) {
    const LineItem* l = asLine(e.item);
    if (l && testkit::pointsNear(l->geometry.start, {52, 2}, kNear)) placed = l;
  });
  ASSERT_NE(placed, nullptr);
  testkit::expectNear(placed->geometry.end, {54, 2}, kNear);
}

TEST_F(CongruentTest, AnInstanceListShorterThanTheMasterIsLeftAndMarked) {
  corner(100, {0, 0}, {1, 0});
  corner(300, {50, 0}, {1, 0});
  MatchOptions plain;
  begin(plain, 100, 200);
  ASSERT_EQ(workspace.congruent.instanceCount, 2);
  RepeatGroup* shifted = workspace.congruent.instances->next;
  ASSERT_NE(shifted, nullptr);
  freeItemRefList(&shifted->entries->next);  // only the first entry is left
  replicateIfCongruent(&workspace);
  EXPECT_EQ(workspace.congruent.replicationFailed, 1);
  ASSERT_NE(at(400), nullptr);  // never reached, never touched
}

TEST_F(CongruentTest, SectionsWithCongruentContentsFormOneGroup) {
  // Three sub-sections: an L, the L mirrored in x, and a single line.
  const struct {
    const char* name;
    int number;
    std::vector<std::pair<Point2D, Point2D>> lines;
  } sections[] = {
      {"S1", 100, {{{0, 0}, {10, 0}}, {{0, 0}, {0, 5}}}},
      {"S2", 200, {{{50, 0}, {40, 0}}, {{50, 0}, {50, 5}}}},
      {"S3", 300, {{{0, 20}, {7, 20}}}},
  };
  for (const auto& s : sections) {
    ItemTreeNode* node = defineSection(newNamedSectionNode(s.name), s.name, static_cast<int16_t>(s.number), a);
    int n = 100;
    for (const auto& [p, q] : s.lines) {
      insertItemInSection(&workspace, testkit::line(p, q, {.type = 1, .number = static_cast<int16_t>(n)}), node,
                          nullptr);
      n += 100;
    }
  }
  MatchOptions options;  // as CONGSEC gives them without ROTate
  options.xMirrorAllowed = 1;
  options.tolerance = 0.0254f;
  SectionGroup* groups = groupCongruentSections(cursor, options);
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(groups->count, 2);
  ASSERT_NE(groups->members->next, nullptr);
  EXPECT_NEAR(groups->members->next->transform.a, -1.0f, 1e-5f);  // the mirror in x
  ASSERT_NE(groups->next, nullptr);
  EXPECT_EQ(groups->next->count, 1);
  EXPECT_EQ(groups->next->next, nullptr);
  SectionGroup* second = groups->next;
  SectionGroupMember* member = groups->next->members;  // released last
  freeSectionGroups(&groups, false);
  EXPECT_EQ(groups, nullptr);
  // The records went back to their pools and come out again empty.
  SectionGroup* again = newSectionGroup();
  SectionGroupMember* memberAgain = newSectionGroupMember();
  EXPECT_EQ(again, second);
  EXPECT_EQ(memberAgain, member);
  EXPECT_EQ(again->items, nullptr);
  EXPECT_EQ(again->members, nullptr);
  EXPECT_EQ(memberAgain->section, nullptr);
  releaseSectionGroup(&again);
  releaseGroupMember(&memberAgain);
  EXPECT_EQ(again, nullptr);
}

TEST_F(CongruentTest, TheLoopTableIsClearedByReplicationAndTheEnd) {
  corner(100, {0, 0}, {1, 0});
  corner(300, {50, 0}, {1, 0});
  MatchOptions plain;
  begin(plain, 100, 200);
  ASSERT_EQ(workspace.congruent.instanceCount, 2);
  (void)addLoopTableEntry(testkit::line({0, 0}, {1, 0}));
  replicateIfCongruent(&workspace);
  EXPECT_EQ(engineLoopTable().count(), 0);
  (void)addLoopTableEntry(testkit::line({0, 0}, {1, 0}));
  endCongruentEdit(&workspace);
  EXPECT_EQ(engineLoopTable().count(), 0);
  // A workspace with no instances leaves the table alone when it ends.
  (void)addLoopTableEntry(testkit::line({0, 0}, {1, 0}));
  endCongruentEdit(&workspace);
  EXPECT_EQ(engineLoopTable().count(), 1);
  clearEngineLoopTable();
}

}  // namespace congruent_editing_test
}  // namespace
}  // namespace engine
