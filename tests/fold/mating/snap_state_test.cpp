// The snap state of the tab-into-slot tool: a candidate already occupied by
// another design's candidate, designs whose faces may touch, the designs a
// first pick selects, and the end of the tool through the front end.
#include "fold/mating/snap_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "fold/mating/snap_selection.h"
#include "fold/model/display_node.h"
#include "fold/model/scene_lists.h"
#include "frontend/mate_tool_entries.h"
#include "tests/fold/scene_fixture.h"
#include "fold/model/display_services.h"

namespace fold {
namespace {
namespace snap_state_test {

// The fixture builds the snap state by hand, so the conflict, touch and release functions run
// without any clicks or view.
class SnapStateTest : public testing::SceneFixture {
 protected:
  // The caliper matters as well as the height: with boards of 0.5, a candidate counts as being at
  // the same place only within 0.5 + 0.1 = 0.6 of the other.
  SceneDesign* boardAt(float z) {
    SceneDesign* design = addDesign(1);
    design->caliper = 0.5f;
    design->faces->frame.translation.z = z;
    return design;
  }
  // Position and sizes are the same for each candidate, so on unturned faces two of them differ in
  // place only by the height of their boards.
  static SnapCandidate at(SceneDesign* design, int32_t kind, engine::Point2D direction = {0.0f, 1.0f}) {
    SnapCandidate c;
    c.design = design;
    c.face = design->faces;
    c.kind = kind;
    c.width = 3.0f;
    c.width2 = 3.0f;
    c.depth = 1.0f;
    c.position = {0.5f, 0.5f};
    c.direction = direction;
    return c;
  }
};

// Entry 0 is the pick already made on the moving design, entry 1 the candidate being tested and
// entry 2 the one that may occupy its place. An answer of 8 means taken, 0 means free.
TEST_F(SnapStateTest, ACandidateTakenByAnotherDesignConflicts) {
  SceneDesign* moving = boardAt(50.0f);
  moving->state[kStateSelection] = 1;
  SceneDesign* slotted = boardAt(0.0f);
  struct Case {
    const char* what;
    int32_t otherKind;
    float otherZ;
    engine::Point2D otherDirection;
    int32_t mode;
    int32_t expected;
  } cases[] = {
      {"a tab already in the slot", kSnapOutlineTab, 0.3f, {0, 1}, 1, 8},
      {"another slot at the place, parallel", kSnapOutlineNotch, 0.3f, {0, 1}, 1, 0},
      {"another slot at the place, across", kSnapOutlineNotch, 0.3f, {1, 0}, 1, 8},
      {"a tab 0.6 away (0.5 + 0.1 apart)", kSnapOutlineTab, 0.61f, {0, 1}, 1, 0},
      {"two special kinds never conflict", kSnapHookOrHole, 0.3f, {0, 1}, 1, 0},
      {"a click before the second pick is not tested", kSnapOutlineTab, 0.3f, {0, 1}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneDesign* other = boardAt(c.otherZ);
    SnapState* state = ensureSnapState(ws());
    // The scene keeps one state for all the cases, so the picks and table of the case before must
    // be cleared first.
    resetSnapState(state);
    state->candidates[0] = at(moving, kSnapOutlineTab);
    // The tested candidate is normally a notch. For the hole case it becomes a hole too, since the
    // rule under test needs both kinds to be special.
    state->candidates[1] = at(slotted, c.otherKind == kSnapHookOrHole ? kSnapHookOrHole : kSnapOutlineNotch);
    state->candidates[2] = at(other, c.otherKind, c.otherDirection);
    state->candidateCount = 3;
    state->firstPickDone = 1;
    state->firstPickOnSelected = 1;
    // The chosen candidate is held twice, as a copy and as an index into the table, and the two
    // must agree.
    state->chosenOnSelected = state->candidates[0];
    state->chosenOnSelectedIndex = 0;
    EXPECT_EQ(checkSnapConflict(ws(), 1, c.mode), c.expected);
    // The chosen side's own design is never in the way.
    state->candidates[2].design = moving;
    // Only the design of entry 2 has changed, so in the cases that gave 8 the drop to 0 comes from
    // ownership, not from place or kind.
    EXPECT_EQ(checkSnapConflict(ws(), 1, c.mode), 0);
  }
  // With three entries, -1 and 3 lie just outside the table on either side, and both answer 0.
  EXPECT_EQ(checkSnapConflict(ws(), -1, 1), 0);
  EXPECT_EQ(checkSnapConflict(ws(), 3, 1), 0);
}

TEST_F(SnapStateTest, DesignsTouchWhenFaceSpheresOverlap) {
  SceneDesign* a = boardAt(0.0f);
  SceneDesign* b = boardAt(0.0f);
  // This design is given no face and is not added to the scene, so the test has to free it itself.
  SceneDesign* bare = newDesign3D();
  FaceDisplayNode* na = newFaceDisplayNode();
  FaceDisplayNode* nb = newFaceDisplayNode();
  na->centre = {0.0f, 0.0f, 0.0f};
  na->radius = 1.0f;
  nb->centre = {0.0f, 0.0f, 0.0f};
  nb->radius = 1.0f;
  a->faces->displayNode = na;
  b->faces->displayNode = nb;
  // Both radii are 1, so the spheres overlap while the centres are less than 2 apart. At exactly
  // 2.0 they only meet, which does not count as touching.
  struct Case {
    float shift;
    int32_t expected;
  } cases[] = {{1.5f, 1}, {1.99f, 1}, {2.0f, 0}, {2.5f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shift);
    b->faces->frame.translation.x = c.shift;  // the centre goes through the face's frame
    EXPECT_EQ(designsMayTouch(nullptr, a, b), c.expected);
  }
  EXPECT_EQ(designsMayTouch(nullptr, a, a), 1);
  EXPECT_EQ(designsMayTouch(nullptr, a, bare), 0);
  EXPECT_EQ(designsMayTouch(nullptr, a, nullptr), 0);
  // The faces outlive this test body, so they must let go of the nodes before these are freed;
  // otherwise the scene's release would meet dangling pointers.
  a->faces->displayNode = nullptr;
  b->faces->displayNode = nullptr;
  freeFaceDisplayNode(fold::DisplayReleaseServices{}, &na);
  freeFaceDisplayNode(fold::DisplayReleaseServices{}, &nb);
  freeDesign3D(&bare);
}

TEST_F(SnapStateTest, TheToolsEndFreesItsState) {
  SnapState* state = ensureSnapState(ws());
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(ensureSnapState(ws()), state);  // one per scene
  EXPECT_EQ(state->chosenOnSelectedIndex, -1);
  EXPECT_EQ(state->hoverIndex, -1);
  // A nonzero mode is set so that the reset to 0 can be seen; the second call below must leave the
  // same value alone.
  scene().copyMode = 7;
  setSnapPending(&scene(), 1);
  EXPECT_EQ(snapPending(&scene()), 1);
  engine::engineEndSnapTabSlot(ws());
  EXPECT_EQ(sceneSnapState(ws()), nullptr);
  EXPECT_EQ(scene().copyMode, 0);
  EXPECT_EQ(snapPending(&scene()), 0);
  // Nothing happens without a snap under way.
  scene().copyMode = 7;
  engine::engineEndSnapTabSlot(ws());
  EXPECT_EQ(scene().copyMode, 7);
}

// The tool's end is not called here, so the state still hangs on the scene when the workspace
// goes.
TEST_F(SnapStateTest, AStateLeftAtTheSceneIsFreedWithIt) {
  ASSERT_NE(ensureSnapState(ws()), nullptr);
  workspace.reset();  // the sanitizers see a state the scene's release missed
}

}  // namespace snap_state_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace snap_state_test {

// Each test writes one candidate into the table, calls selectSnapDesigns and compares two lists:
// the scene's highlighted designs and the state's moving designs. The lists can differ in order
// and in content.
class SnapSelection : public testing::SceneFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first because addDesign and ws() need its scene.
    SceneFixture::SetUp();
    for (SceneDesign*& d : designs) d = addDesign(1);
    state = ensureSnapState(ws());
  }
  std::vector<SceneDesign*> highlighted() {
    std::vector<SceneDesign*> out;
    for (const FoldSelectionEntry* e = scene().selectedDesigns; e != nullptr; e = e->nextGroup)
      out.push_back(e->design);
    return out;
  }
  std::vector<SceneDesign*> moving() {
    std::vector<SceneDesign*> out;
    for (const FoldSelectionEntry* e = state->movingDesigns; e != nullptr; e = e->nextGroup)
      out.push_back(e->design);
    return out;
  }
  // Overwrites entry 0 with a blank candidate first, so no plies remain from an earlier pick. An
  // empty list leaves plyCount at 0, and the candidate then stands for its own design alone.
  void pick(SceneDesign* design, std::vector<SceneDesign*> plies = {}) {
    SnapCandidate& c = state->candidates[0];
    c = SnapCandidate{};
    c.design = design;
    c.face = design->faces;
    c.plyCount = static_cast<int16_t>(plies.size());
    for (size_t i = 0; i < plies.size(); ++i) c.plyDesigns[i] = plies[i];
    state->candidateCount = 1;
  }
  SceneDesign* designs[4] = {};
  SnapState* state = nullptr;
};

TEST_F(SnapSelection, TheFirstPickSelectsTheCandidatesDesigns) {
  // The candidate's own design is deliberately not among its plies. It stays unselected, which
  // shows that the plies decide when there are any; the highlighted list keeps their order.
  pick(designs[1], {designs[2], designs[0]});
  selectSnapDesigns(ws(), nullptr, designs[1], 0);
  EXPECT_EQ(highlighted(), (std::vector<SceneDesign*>{designs[2], designs[0]}));
  EXPECT_EQ(moving(), (std::vector<SceneDesign*>{designs[0], designs[2]}));  // in scene order
  EXPECT_EQ(designs[0]->state[kStateSelection], 1);
  EXPECT_EQ(designs[1]->state[kStateSelection], 0);

  // Without a candidate the design alone.
  selectSnapDesigns(ws(), nullptr, designs[3], -1);
  EXPECT_EQ(highlighted(), (std::vector<SceneDesign*>{designs[3]}));
  EXPECT_EQ(moving(), (std::vector<SceneDesign*>{designs[3]}));
}

TEST_F(SnapSelection, AGroupIsSelectedWhole) {
  scene().designGroups = newDesignGroup();
  // Group bounds count designs from 1 and include both ends: 2 to 4 covers designs[1] to
  // designs[3], so picking designs[2] brings in its neighbours.
  scene().designGroups->firstDesign = 2;
  scene().designGroups->lastDesign = 4;
  pick(designs[2]);
  selectSnapDesigns(ws(), nullptr, designs[2], 0);
  EXPECT_EQ(moving(), (std::vector<SceneDesign*>{designs[1], designs[2], designs[3]}));
}

TEST_F(SnapSelection, TheSavedSelectionComesBackForAnotherDesign) {
  FoldSelectionEntry* saved = newSelectionEntry();
  saved->design = designs[3];
  // The entry passes to the state here, and the test does not free it.
  state->savedSelection = saved;
  pick(designs[0]);
  // designs[0] is not in the saved selection, so the saved highlight returns and nothing is set to
  // move, although a candidate was given.
  selectSnapDesigns(ws(), nullptr, designs[0], 0);
  EXPECT_EQ(highlighted(), (std::vector<SceneDesign*>{designs[3]}));
  EXPECT_TRUE(moving().empty());
  // A pick on a saved design adds the candidate's designs to them.
  pick(designs[1]);
  // The clicked design and the candidate's design differ here: designs[3] is the saved one, while
  // entry 0 belongs to designs[1]. The highlight lists the saved design first, but the moving list
  // is again in scene order.
  selectSnapDesigns(ws(), nullptr, designs[3], 0);
  EXPECT_EQ(highlighted(), (std::vector<SceneDesign*>{designs[3], designs[1]}));
  EXPECT_EQ(moving(), (std::vector<SceneDesign*>{designs[1], designs[3]}));
}

}  // namespace snap_state_test
}  // namespace
}  // namespace fold
