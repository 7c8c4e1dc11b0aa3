// The clicks and moves of the tab-into-slot tool on two designs, a selected
// one carrying a tab and another carrying a notch, with the picks, finders
// and fitting of the view given by the test: the answers, the picks kept or
// undone, the preview mode and the table emptied after a fit.
#include "fold/mating/snap_tool.h"

#include <gtest/gtest.h>

#include "fold/mating/snap_state.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace snap_tool_test {

// What the test's services answer; the cursor's x below 100 is over the
// first design, else over the second.
struct Fakes {
  SceneDesign* left = nullptr;
  SceneDesign* right = nullptr;
  int32_t fit = kSnapFits;
  int32_t layers = 0;
  int32_t mates = 0;
  int32_t fits = 0;  // calls of the fitting
};
Fakes fakes;

SceneDesign* under(int32_t x) {
  return x < 100 ? fakes.left : fakes.right;
}

SnapCandidate candidateOf(SceneDesign* design) {
  SnapCandidate c;
  c.design = design;
  c.face = design->faces;
  c.kind = design == fakes.left ? kSnapOutlineTab : kSnapOutlineNotch;
  c.width = 3.0f;
  c.width2 = 3.0f;
  c.depth = 1.0f;
  c.position = {0.5f, 0.5f};
  c.direction = {0.0f, 1.0f};
  return c;
}

SnapToolServices fakeServices() {
  SnapToolServices s;
  s.pickDesign = [](engine::EngineContext*, engine::EngineView*, void*, int32_t x, int32_t, float,
                    Face** face) {
    *face = under(x)->faces;
    return under(x);
  };
  s.designNearCursor = [](engine::EngineContext*, engine::EngineView*, void*, int32_t, int32_t, float,
                          int32_t, SceneDesign*) { return 0; };
  s.pickCandidate = [](engine::EngineContext*, engine::EngineView*, void*, int32_t x, int32_t, float,
                       SceneDesign*, Face*, SnapCandidate* out) {
    *out = candidateOf(under(x));
    return 1;
  };
  s.screenDistance = [](engine::EngineView*, void*, int32_t x, int32_t, float, const SnapCandidate& c) {
    return c.design == under(x) ? 1.0f : 100.0f;
  };
  s.collectCandidates = [](engine::EngineContext*, SceneDesign* design, SnapCandidate* table,
                           int32_t* count) { table[(*count)++] = candidateOf(design); };
  s.computeAlternatives = [](engine::EngineContext*, engine::EngineView*, bool) {
    ++fakes.fits;
    return fakes.fit;
  };
  s.checkLayers = [](engine::EngineContext*, const void*) { return fakes.layers; };
  s.createMates = [](engine::EngineContext*, const void*) { return fakes.mates; };
  return s;
}

class SnapTool : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    fakes = Fakes{};
    fakes.left = addDesign(1);
    fakes.right = addDesign(1);
    fakes.right->faces->frame.translation.z = 50.0f;
  }

  int32_t at(int32_t mode, int32_t x, uint8_t createMates = 0) {
    return snapTabToSlot(services, ws(), nullptr, nullptr, nullptr, mode, 5.0f, x, 10, &hoverChanged,
                         &manyPlies, createMates);
  }
  SnapState* state() { return sceneSnapState(ws()); }

  SnapToolServices services = fakeServices();
  uint8_t hoverChanged = 0;
  uint8_t manyPlies = 0;
};

TEST_F(SnapTool, AFirstPickThenAFitOnTheOtherSide) {
  EXPECT_EQ(at(kSnapClick, 10), kSnapCandidate);
  ASSERT_NE(state(), nullptr);
  EXPECT_EQ(state()->firstPickDone, 1);
  EXPECT_EQ(state()->firstPickOnSelected, 1);  // the first click selected its design
  EXPECT_EQ(fakes.left->state[kStateSelection], 1);
  EXPECT_EQ(state()->chosenOnSelected.design, fakes.left);
  EXPECT_EQ(snapPending(&scene()), 1);

  // The same side again: refused, the first pick kept.
  EXPECT_EQ(at(kSnapClick, 20), kSnapOtherSide);
  EXPECT_EQ(state()->firstPickDone, 1);
  EXPECT_EQ(state()->chosenOnSelected.design, fakes.left);

  // A move over the other side previews the fit.
  EXPECT_EQ(at(kSnapMove, 150), kSnapFits);
  EXPECT_EQ(scene().copyMode, kSnapPreviewMode);
  EXPECT_EQ(state()->hoverState, kSnapHoverUnselected);
  EXPECT_EQ(hoverChanged, 1);
  EXPECT_EQ(state()->alternativesReady, 1);

  // The click fits the pair and empties the table.
  EXPECT_EQ(at(kSnapClick, 150), kSnapFits);
  EXPECT_EQ(fakes.fits, 2);
  EXPECT_EQ(state()->candidateCount, 0);
  EXPECT_EQ(state()->chosenOnSelectedIndex, -1);
  EXPECT_EQ(state()->chosenOnUnselectedIndex, -1);
  EXPECT_EQ(snapPending(&scene()), 0);
  EXPECT_EQ(scene().copyMode, 0);
}

TEST_F(SnapTool, TearLinesRefuseAndChangeNothing) {
  fakes.left->state[15] = 1;
  EXPECT_EQ(at(kSnapClick, 10), kSnapTearLines);
  ASSERT_NE(state(), nullptr);
  EXPECT_EQ(state()->firstPickDone, 0);
  EXPECT_EQ(state()->candidateCount, 0);
}

TEST_F(SnapTool, ASecondPickThatDoesNotFitIsUndone) {
  fakes.fit = kSnapKindsDiffer;
  ASSERT_EQ(at(kSnapClick, 10), kSnapCandidate);
  EXPECT_EQ(at(kSnapClick, 150), kSnapKindsDiffer);
  EXPECT_EQ(state()->firstPickDone, 1);
  EXPECT_EQ(state()->secondPickDone, 0);
  EXPECT_EQ(state()->chosenOnUnselectedIndex, -1);
  EXPECT_EQ(state()->chosenOnSelected.design, fakes.left);
  EXPECT_EQ(snapPending(&scene()), 1);
}

TEST_F(SnapTool, MatesAndLayersOfAFittedPair) {
  struct Case {
    const char* what;
    int32_t layers;
    int32_t mates;
    int32_t expected;
  } cases[] = {
      {"mates made", 0, 0, kSnapFits},
      {"a locked 3D layer", kSnapLayerLocked, 0, kSnapLayerLocked},
      {"no free layer", kSnapNoFreeLayer, 0, kSnapNoFreeLayer},
      {"the mates failed", 0, kSnapMatesFailed, kSnapMatesFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fakes.layers = c.layers;
    fakes.mates = c.mates;
    ASSERT_EQ(at(kSnapClick, 10, 1), c.layers != 0 ? c.layers : kSnapCandidate);
    EXPECT_EQ(at(kSnapClick, 150, 1), c.expected);
    EXPECT_EQ(state()->candidateCount, 0);
    // The next click starts afresh.
    state()->alternativeCount = 1;
    state()->secondPickDone = 1;
  }
}

TEST_F(SnapTool, NothingWithoutTheServices) {
  services = SnapToolServices{};
  EXPECT_EQ(at(kSnapClick, 10), kSnapNothingNear);
  EXPECT_EQ(state(), nullptr);
}

}  // namespace snap_tool_test
}  // namespace
}  // namespace fold
