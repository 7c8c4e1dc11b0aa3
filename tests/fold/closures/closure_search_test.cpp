// The closure analysis: the panel tolerance, which ends of a design are
// candidates, the faces across the flap folds, the kind-4 closure deciding
// the state, the skip flag and the closing faces that replace a panel.
#include "fold/closures/closure_search.h"

#include <gtest/gtest.h>

#include "engine/geometry/line_items.h"
#include "fold/model/closure_analysis.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace closure_search_test {

using engine::Point2D;

// What the fake recognisers saw and answer.
struct SearchSeen {
  int panelCalls = 0;
  float tolerance = 0.0f;
  int panelCount = 5;
  int32_t kind4 = 3;
  std::array<ClosureTriple, 4> triples{};
  ClosureAnalysis* analysis = nullptr;
  int32_t mode = -1;
};
SearchSeen* gSearchSeen = nullptr;

class ClosureSearch : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    gSearchSeen = &state;
    ClosureRecognisers& r = recognisers;
    r.analysePanels = [](engine::EngineContext*, SceneDesign* design, float, float tolerance,
                         std::array<PanelSide, 2>* sides) {
      ++gSearchSeen->panelCalls;
      gSearchSeen->tolerance = tolerance;
      PanelSide& s = (*sides)[0];
      Face* face = design->faces;
      for (int i = 0; i < 5; ++i, face = face->nextFace) s.panels[i] = face;
      s.count = gSearchSeen->panelCount;
      s.flapIndex = {0, 1, 3, 4};
      s.centreIndex = 2;
      s.flag = 1;
      (*sides)[1].count = 4;  // the other end: never a candidate
      return true;
    };
    r.applyClosureKind4 = [](engine::EngineContext*, const std::array<ClosureTriple, 4>& triples,
                             ClosureAnalysis* analysis, int32_t mode) {
      gSearchSeen->triples = triples;
      gSearchSeen->analysis = analysis;
      gSearchSeen->mode = mode;
      return gSearchSeen->kind4;
    };
  }
  void TearDown() override {
    for (engine::Item*& outline : extra) engine::freeItemList(&outline);
  }

  // Five panels in a row (x 0 to 5) and a flap above panels 0, 1, 3 and 4
  // (y 1 to 2), each joined to its panel by a fold along y = 1.
  SceneDesign* carton() {
    SceneDesign* d = addDesign(5);
    d->closureTables = &own;
    Fold** order = &d->foldOrder;
    while (*order) order = &(*order)->nextInOrder;
    Fold** list = &d->folds;
    while (*list) list = &(*list)->nextFold;
    for (int panel : {0, 1, 3, 4}) {
      Face* flap = testing::appendNewFace(&d->faces);
      flap->outline = testkit::rectangle(float(panel), 1, float(panel + 1), 2, testkit::kMadeLineType);
      extra.push_back(flap->outline);
      Fold* fold = newFold();
      fold->design = d;
      fold->face1 = getNthFace(d->faces, panel + 1);
      fold->face2 = flap;
      fold->start = {float(panel), 1};
      fold->end = {float(panel + 1), 1};
      fold->middle = {panel + 0.5f, 1};
      fold->angle = kFlatFoldAngle;
      *order = fold;
      order = &fold->nextInOrder;
      *list = fold;
      list = &fold->nextFold;
      flaps.push_back(flap);
    }
    return d;
  }

  SearchSeen state;
  std::vector<engine::Item*> extra;
  // The cartons' own recognisers.
  ClosureRecognisers recognisers;
  const ClosureTables own{.recognisers = &recognisers};
  std::vector<Face*> flaps;
};

TEST(PanelTolerance, FromTheCaliper) {
  EXPECT_FLOAT_EQ(panelTolerance(0.5f), 12.7f);
  EXPECT_FLOAT_EQ(panelTolerance(3.0f), 24.0f);
  EXPECT_FLOAT_EQ(panelTolerance(10.0f), 50.0f);
}

TEST_F(ClosureSearch, AnEndOfFivePanelsIsAnalysedIntoAClosure) {
  SceneDesign* d = carton();
  d->caliper = 2.0f;
  analyseClosures(ws(), d);
  ASSERT_NE(d->closureAnalysis, nullptr);
  const ClosureAnalysis& r = *d->closureAnalysis;
  EXPECT_EQ(d->closureAnalysisResult, kClosureAnalysisStored);
  EXPECT_FLOAT_EQ(state.tolerance, 16.0f);
  EXPECT_EQ(r.found, 1);
  EXPECT_EQ(r.state, 3);
  EXPECT_EQ(r.panelAnalysis, 1);
  EXPECT_EQ(r.side, 0);
  // Panel d is the middle one; 4 - d the same.
  EXPECT_EQ(r.flapPanels[4], getNthFace(d->faces, 3));
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(r.flaps[k].face, flaps[k]) << k;
    EXPECT_EQ(state.triples[k].face, flaps[k]);
    EXPECT_EQ(state.triples[k].fold, r.flaps[k].fold);
    EXPECT_NEAR(r.flaps[k].segment[1].y, 1.0f, testkit::kRoundingTolerance);
  }
  // The analysis only recognises the closure; applying it is the erection's
  // (mode 2, on the design's analysis).
  EXPECT_EQ(state.mode, 0);
  EXPECT_EQ(r.kind4Count, 0);
  EXPECT_EQ(applyAnalysedFlapsKind4(ws(), d), 3);
  EXPECT_EQ(state.mode, 2);
  EXPECT_EQ(state.analysis, d->closureAnalysis);
  // A stored analysis with a state is not analysed again.
  analyseClosures(ws(), d);
  EXPECT_EQ(state.panelCalls, 1);
}

TEST_F(ClosureSearch, UnrecognisedOrMissingClosures) {
  // The kind-4 closure refuses: the found candidate is kept without a state.
  state.kind4 = 0;
  SceneDesign* d = carton();
  analyseClosures(ws(), d);
  ASSERT_NE(d->closureAnalysis, nullptr);
  EXPECT_EQ(d->closureAnalysis->found, 1);
  EXPECT_EQ(d->closureAnalysis->state, 0);

  // Four panels at both ends: analysed without a closure.
  state.panelCount = 4;
  SceneDesign* four = carton();
  analyseClosures(ws(), four);
  EXPECT_EQ(four->closureAnalysis, nullptr);
  EXPECT_EQ(four->closureAnalysisResult, kClosureAnalysedEmpty);

  // The skip flag: the recognisers are never asked.
  const int calls = state.panelCalls;
  SceneDesign* skipped = carton();
  skipped->skipClosures = 1;
  analyseClosures(ws(), skipped);
  EXPECT_EQ(state.panelCalls, calls);
  EXPECT_EQ(skipped->closureAnalysisResult, 0);

  // Without recognisers nothing is found.
  recognisers = ClosureRecognisers{};
  SceneDesign* bare = carton();
  analyseClosures(ws(), bare);
  EXPECT_EQ(bare->closureAnalysis, nullptr);
  EXPECT_EQ(bare->closureAnalysisResult, kClosureAnalysedEmpty);
  EXPECT_EQ(applyAnalysedFlapsKind4(ws(), d), 0);
}

TEST_F(ClosureSearch, ClosingFaceTakesTheMiddlePlaceOfARun) {
  // Panels 1 to 3 of a row; above them the folds straight along y from the
  // folds at x = 1 and x = 2 lead to one face R (y 3 to 4).
  SceneDesign* d = addDesign(5);
  Face* q = testing::appendNewFace(&d->faces);
  Face* r = testing::appendNewFace(&d->faces);
  q->outline = testkit::rectangle(0, 2, 3, 3, testkit::kMadeLineType);
  r->outline = testkit::rectangle(0, 3, 3, 4, testkit::kMadeLineType);
  extra.push_back(q->outline);
  extra.push_back(r->outline);
  Fold** list = &d->folds;
  while (*list) list = &(*list)->nextFold;
  for (float x : {1.0f, 2.0f}) {
    Fold* f = newFold();
    f->face1 = q;
    f->face2 = r;
    f->middle = {x, 3};
    *list = f;
    list = &f->nextFold;
  }
  ClosureAnalysis* c = newClosureAnalysis();
  Face* face = d->faces;
  for (int i = 0; i < 5; ++i, face = face->nextFace) c->panels[i] = face;
  c->panelIndex = {0, 1, 3, 4, 2};
  findClosingFaces(d, PanelSide{}, c, {0, 1});
  EXPECT_EQ(c->panels[1], r);
  EXPECT_EQ(c->panels[2], getNthFace(d->faces, 3));
  EXPECT_EQ(c->flapPanels[1], r);
  // Below the row no fold lies straight along: nothing changes.
  ClosureAnalysis* below = newClosureAnalysis();
  face = d->faces;
  for (int i = 0; i < 5; ++i, face = face->nextFace) below->panels[i] = face;
  findClosingFaces(d, PanelSide{}, below, {0, -1});
  EXPECT_EQ(below->panels[1], d->faces->nextFace);
  EXPECT_EQ(below->flapPanels[0], nullptr);  // not taken again
  freeClosureAnalysis(&c);
  freeClosureAnalysis(&below);
}

}  // namespace closure_search_test
}  // namespace
}  // namespace fold
