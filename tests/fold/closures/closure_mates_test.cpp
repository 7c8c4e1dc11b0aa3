// Closure mates: the pair check against distances and angles worked out by
// hand, the making of the two base mates with the closure services standing
// in for the tools above, the flap angle search against closed-form roots,
// and the small measures.
#include "fold/closures/closure_mates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "engine/sections/boxes.h"
#include "engine/sections/transform_items.h"
#include "fold/closures/closure_services.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/face.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/solver/placement_passes.h"
#include "fold/undo/undo_steps.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace closure_mates_test {

using engine::Item;
using engine::Point2D;
using engine::Transform2D;

Transform2D translation(float dx, float dy) {
  Transform2D t = engine::identityTransform();
  t.ox = dx;
  t.oy = dy;
  return t;
}

// A mate on no face holding the chain; the test frees it.
struct LooseMate {
  explicit LooseMate(Item* chain, Point2D anchor) {
    mate = newMate();
    mate->items = chain;
    mate->anchor = anchor;
  }
  ~LooseMate() { freeMate(&mate); }
  Mate* mate;
};

TEST(ClosureMatePair, DistancesAndDirectionsGiveTheirCodes) {
  // Caliper 2: anchors within 2.5 * 2 + 3 = 8 pass at once; the outline of
  // side 20 allows anchors 1.25 * 2 * 400 / 80 = 12.5 apart at most.
  DesignListPtr design{newDesign3D()};
  design->caliper = 2;
  design->closureAnalysis = newClosureAnalysis();
  const Transform2D t = translation(100, 0);
  LooseMate a(testkit::square(0, 0, 20, false, testkit::kMadeLineType), {10, 10});
  struct Case {
    const char* what;
    Item* chain;
    Point2D anchor;
    int16_t panelAnalysis;
    int32_t expected;
  };
  auto turned = [](float degrees) {
    Item* chain = testkit::square(100, 0, 20, false, testkit::kMadeLineType);
    Transform2D r;
    engine::rotationAboutPoint(degrees * 3.14159265f / 180.0f, 1.0f, {110, 10}, r);
    engine::transformItemList(r, chain);
    return chain;
  };
  const Case cases[] = {
      {"answers exactly",
       testkit::square(100, 0, 20, false, testkit::kMadeLineType),
       {110, 10},
       0,
       kClosureDone},
      {"anchor 10 off, boxes agree",
       testkit::square(100, 0, 20, false, testkit::kMadeLineType),
       {120, 10},
       0,
       kClosureDone},
      {"anchor and box 10 off",
       testkit::square(110, 0, 20, false, testkit::kMadeLineType),
       {120, 10},
       0,
       kClosureTooFar},
      {"anchor 13 off",
       testkit::square(100, 0, 20, false, testkit::kMadeLineType),
       {123, 10},
       0,
       kClosureTooFar},
      {"another outline",
       testkit::square(100, 0, 21, false, testkit::kMadeLineType),
       {110, 10},
       0,
       kClosureOutlineMismatch},
      {"turned by 3 degrees, panel analysis", turned(3), {110, 10}, 1, kClosureDone},
      {"turned by 3 degrees", turned(3), {110, 10}, 0, kClosureDirection},
      {"turned by 2 degrees", turned(2), {110, 10}, 0, kClosureDone},
  };
  for (const Case& c : cases) {
    design->closureAnalysis->panelAnalysis = c.panelAnalysis;
    LooseMate b(c.chain, c.anchor);
    EXPECT_EQ(checkClosureMatePair(design.get(), a.mate, b.mate, t), c.expected) << c.what;
  }
}

TEST(ClosureMates, ADesignWithoutAnalysisGetsNothing) {
  DesignListPtr design{newDesign3D()};
  LooseMate a(testkit::square(0, 0, 20, false, testkit::kMadeLineType), {10, 10});
  ClosureSizes sizes;
  std::vector<MateProposal> proposals;
  EXPECT_EQ(checkClosureMatePair(design.get(), a.mate, a.mate, engine::identityTransform()), kClosureNothing);
  EXPECT_EQ(makeClosureMates(nullptr, design.get(), 1, 1, sizes, nullptr), kClosureNothing);
  EXPECT_EQ(makeFlapMates(nullptr, design.get(), &sizes, 0, 1, 1, "ab1", nullptr), kClosureNothing);
  EXPECT_EQ(erectAnalysedAutoBottom(nullptr, design.get(), 1, sizes, &proposals, true), kClosureNothing);
  EXPECT_FALSE(applyAnalysedClosureKind4(nullptr, design.get()));
  EXPECT_EQ(solveFlapAngles(nullptr, design.get(), 0), 0.0f);
  EXPECT_EQ(measureFlapPenetration(nullptr, design.get(), 0, 1, 0.5f), 0.0f);
  EXPECT_EQ(flapOverlapRatio(design.get(), 0.5f, 0, 1), 0.0f);
  EXPECT_TRUE(proposals.empty());
}

// Three unit panels in a row: the base panels are the outer two, the folds
// at x = 1 and x = 2, so the two reflections move a mate by (2, 0).
class BaseMates : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    design = addDesign(3);
    design->caliper = 0.1f;
    for (int n = 1; n <= 2; ++n) {
      Fold* f = foldAt(design, n);
      f->start = {float(n), 0};
      f->end = {float(n), 1};
    }
    r = design->closureAnalysis = newClosureAnalysis();
    r->found = 1;
    r->panels[0] = design->faces;
    r->panels[2] = design->faces->nextFace;
    r->panels[1] = design->faces->nextFace->nextFace;
    design->closureTables = &own;
    services.reserveHardwareName = [](engine::EngineContext*, SceneDesign*, const char* prefix, std::string* first,
                                      std::string* second) {
      *first = std::string(prefix) + "7";
      if (second) *second = std::string(prefix) + "8";
      return 1;
    };
    services.offsetOutlineInwards = [](const Face*, float inset) {
      return engine::ItemListPtr(testkit::square(inset, inset, 1 - 2 * inset, false, testkit::kMadeLineType));
    };
    services.connectMatePair = [](engine::EngineContext*, Mate* a, Mate* b) {
      a->state = b->state = 1;
      return 1;
    };
  }
  // A design answering to the fixture's closure services.
  SceneDesign* ownDesign(int faces) {
    SceneDesign* made = addDesign(faces);
    made->closureTables = &own;
    return made;
  }
  // The designs' own closure services.
  ClosureServices services;
  const ClosureTables own{.services = &services};
  SceneDesign* design = nullptr;
  ClosureAnalysis* r = nullptr;
  ClosureSizes sizes{0.25f, 0.0f, 1};
};

TEST_F(BaseMates, MissingMatesAreMadeMirroredAndConnected) {
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  ASSERT_NE(step, nullptr);
  ASSERT_EQ(makeClosureMates(ws(), design, 1, kErectTestOutlines, sizes, nullptr), kClosureDone);
  Mate* a = r->baseMates[0];
  Mate* b = r->baseMates[1];
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->kind, kClosureDrivingMate);
  EXPECT_EQ(b->kind, kClosureDrivenMate);
  EXPECT_EQ(a->sideFlag, 2);
  EXPECT_EQ(b->sideFlag, 1);
  EXPECT_STREQ(a->name.data(), "gl7");
  EXPECT_STREQ(b->name.data(), "gl7");
  EXPECT_EQ(a->face, r->panels[0]);
  EXPECT_EQ(b->face, r->panels[1]);
  EXPECT_NEAR(b->anchor.x, a->anchor.x + 2, engine::kPointToleranceD);
  EXPECT_NEAR(b->anchor.y, a->anchor.y, engine::kPointToleranceD);
  EXPECT_NEAR(a->anchor.x, 0.5, engine::kPointToleranceD);
  EXPECT_EQ(engine::itemLineType(b->items), kClosureMateLineType);
  EXPECT_EQ(a->stageWord, 4);
  EXPECT_EQ(a->drivingSide, 1);
  EXPECT_EQ(a->partner, b);
  EXPECT_EQ(design->mates, a);
  EXPECT_EQ(r->matesMade, 1);
  // The base group: the two base folds, the third folded to a quarter turn
  // when there is one.
  ASSERT_EQ(countFoldGroups(design), 1);
  EXPECT_EQ(design->foldGroups->kind, kBaseMateGroup);
  EXPECT_EQ(design->foldGroups->folds[0], foldAt(design, 1));
  EXPECT_EQ(a->foldGroupLinks[0], design->foldGroups);
  // The made mates are kept in the undo step.
  EXPECT_NE(step->mateStates, nullptr);
  // A second run finds them and checks them.
  EXPECT_EQ(makeClosureMates(ws(), design, 0, kErectTestOutlines, sizes, nullptr), kClosureDone);
}

TEST_F(BaseMates, NewMatesTakeANameNoMateOfTheSceneHas) {
  // Without a name service the names are made unique in the scene: "gl1" is
  // another design's mate already.
  services.reserveHardwareName = nullptr;
  SceneDesign* other = ownDesign(1);
  Mate* taken = newMate();
  taken->design = other;
  setMateName(taken, "gl1");
  appendMate(other, taken);
  ASSERT_EQ(makeClosureMates(ws(), design, 1, kErectTestOutlines, sizes, nullptr), kClosureDone);
  ASSERT_NE(r->baseMates[0], nullptr);
  EXPECT_STREQ(r->baseMates[0]->name.data(), "gl2");
  EXPECT_STREQ(r->baseMates[1]->name.data(), "gl2");
  // The two flap names are reserved together: two names, not one twice.
  std::string first, second;
  ASSERT_EQ(serviceReserveHardwareName(ws(), design, "ab", &first, &second), 1);
  EXPECT_EQ(first, "ab1");
  EXPECT_EQ(second, "ab2");
}

TEST(ClosureServiceDefaults, AnOutlineIsOffsetInwardsWhicheverWayItRuns) {
  Face face;
  for (bool reversed : {false, true}) {
    face.outline = nullptr;
    Item** slot = &face.outline;
    const Point2D c[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      const int from = reversed ? 4 - i : i, to = reversed ? 3 - i : i + 1;
      *slot = engine::makeLine(c[from % 4], c[to % 4]);
      slot = &(*slot)->next;
    }
    engine::ItemListPtr inset = serviceOffsetOutlineInwards(nullptr, &face, 0.25f);
    ASSERT_NE(inset.get(), nullptr) << reversed;
    engine::BoundingBox box;
    engine::itemListBox(inset.get(), &box);
    EXPECT_NEAR(box.xmin, 0.25f, engine::kPointTolerance) << reversed;
    EXPECT_NEAR(box.ymax, 0.75f, engine::kPointTolerance) << reversed;
    engine::freeItemList(&face.outline);
  }
  EXPECT_EQ(serviceOffsetOutlineInwards(nullptr, &face, 0.25f).get(), nullptr);  // no outline
}

TEST_F(BaseMates, WhatTheServicesCannotDoIsReported) {
  struct Case {
    const char* what;
    int32_t type;
    void (*change)(ClosureServices*);
    int32_t expected;
  };
  const Case cases[] = {
      {"no outline", kErectTestOutlines,
       [](ClosureServices* s) { s->offsetOutlineInwards = [](const Face*, float) -> engine::ItemListPtr { return nullptr; }; },
       kClosureNothing},
      {"existing mates needed", kErectExistingMates, [](ClosureServices*) {}, kClosureMissing},
      {"marker clash", kErectTestOutlines,
       [](ClosureServices* s) { s->outlineHitsMarker = [](const SceneDesign*, const Item*) { return true; }; },
       kClosureMarkerClash},
      {"not connected", kErectTestOutlines, [](ClosureServices* s) { s->connectMatePair = nullptr; }, kClosureMissing},
  };
  const ClosureServices working = services;
  for (const Case& c : cases) {
    services = working;
    c.change(&services);
    EXPECT_EQ(makeClosureMates(ws(), design, 1, c.type, sizes, nullptr), c.expected) << c.what;
    EXPECT_EQ(countFoldGroups(design), 0) << c.what;
  }
}

TEST_F(BaseMates, AnAnalysedClosureIsErectedWithItsFlapMates) {
  // Two more panels: flap 0 on the fourth, mated to the fifth across the
  // folds at x = 3 and x = 4.
  SceneDesign* d = ownDesign(5);
  for (int n = 1; n <= 4; ++n) {
    Fold* f = foldAt(d, n);
    f->start = {float(n), 0};
    f->end = {float(n), 1};
  }
  d->closureAnalysis = newClosureAnalysis();
  ClosureAnalysis* a = d->closureAnalysis;
  Face* faces[5];
  Face* face = d->faces;
  for (Face*& f : faces) {
    f = face;
    face = face->nextFace;
  }
  a->found = 1;
  a->panels = {faces[0], faces[2], faces[1], nullptr, nullptr};
  a->flaps[0].face = faces[3];
  a->flaps[0].partnerFace = faces[4];
  a->flaps[0].fold = foldAt(d, 3);
  a->flaps[0].referenceFold = foldAt(d, 4);
  EXPECT_EQ(erectAnalysedAutoBottom(ws(), d, kErectTestOutlines, sizes, nullptr, false), kClosureNothing);  // no state
  a->state = 2;
  EXPECT_EQ(erectAnalysedAutoBottom(ws(), d, kErectTestOutlines, sizes, nullptr, false), kClosureNothing);  // no kind 4
  services.applyClosureKind4 = [](engine::EngineContext*, SceneDesign*) { return 1; };
  ASSERT_EQ(erectAnalysedAutoBottom(ws(), d, kErectTestOutlines, sizes, nullptr, false), kClosureDone);
  EXPECT_EQ(a->kind4Count, 1);
  EXPECT_EQ(a->erected, 1);
  ASSERT_TRUE(a->baseMates[0] && a->baseMates[1]);
  EXPECT_EQ(a->baseMates[0]->state, 1);
  Mate* flap = a->flapMates[0];
  Mate* partner = a->flapMates[2];
  ASSERT_TRUE(flap && partner);
  EXPECT_EQ(flap->face, faces[3]);
  EXPECT_EQ(partner->face, faces[4]);
  EXPECT_EQ(flap->stageWord, 2);
  EXPECT_NEAR(partner->anchor.x, flap->anchor.x + 2, engine::kPointToleranceD);
  EXPECT_STREQ(partner->name.data(), flap->name.data());
  ASSERT_EQ(countFoldGroups(d), 2);
  EXPECT_EQ(d->foldGroups->next->kind, kFlapMateGroup);
  EXPECT_EQ(flap->foldGroupLinks[0], d->foldGroups->next);
}

TEST_F(BaseMates, ErectingSwitchesTheBaseFaceAndKeepsItWhereItWas) {
  // The base face is a main closure face whose partner is the third panel:
  // the erection makes the partner the base face, records the placement and
  // the folds as they stood before, and moves the design so that the old
  // base face stays where it was.
  r->state = 2;
  r->kind4Count = 1;
  r->mainFaces[0] = design->faces;
  r->partnerFaces[0] = r->panels[1];
  for (int n = 1; n <= 2; ++n) foldAt(design, n)->angle = 2.0f;
  refreshDesignPlacement(ws(), design);
  engine::Frame3D before;
  engine::composeTransforms3D(design->faces->frame, design->frame, &before);
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  ASSERT_NE(step, nullptr);
  ASSERT_EQ(erectAnalysedAutoBottom(ws(), design, kErectTestOutlines, sizes, nullptr, false), kClosureDone);
  EXPECT_EQ(design->baseFace, r->panels[1]);
  EXPECT_NE(step->placements, nullptr);
  int recorded = 0;
  for (const FoldState* s = step->foldStates; s; s = s->next, ++recorded) EXPECT_FLOAT_EQ(s->angle, 2.0f);
  EXPECT_EQ(recorded, 2);
  engine::Frame3D after;
  engine::composeTransforms3D(design->faces->frame, design->frame, &after);
  // The faces are placed outward from the new base face, and the design
  // moved to keep the old one in place.
  EXPECT_GT(std::fabs(design->faces->frame.translation.x) + std::fabs(design->faces->frame.translation.z), 0.1f);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(after.rotation[i][j], before.rotation[i][j], testkit::kRoundingTolerance) << i << j;
  }
  EXPECT_NEAR(after.translation.x, before.translation.x, engine::kPointToleranceD);
  EXPECT_NEAR(after.translation.y, before.translation.y, engine::kPointToleranceD);
  EXPECT_NEAR(after.translation.z, before.translation.z, engine::kPointToleranceD);
}

TEST_F(BaseMates, AFlapMateIsMadeFromItsPartnersMovedBack) {
  SceneDesign* d = ownDesign(5);
  for (int n = 1; n <= 4; ++n) {
    Fold* f = foldAt(d, n);
    f->start = {float(n), 0};
    f->end = {float(n), 1};
  }
  ClosureAnalysis* a = d->closureAnalysis = newClosureAnalysis();
  Face* flapFace = d->faces->nextFace->nextFace->nextFace;
  Face* partnerFace = flapFace->nextFace;
  a->flaps[1].face = flapFace;
  a->flaps[1].partnerFace = partnerFace;
  a->flaps[1].fold = foldAt(d, 3);
  a->flaps[1].referenceFold = foldAt(d, 4);
  a->flaps[1].referencePanel = 1;
  // The partner already has its mate, 2 along from the flap's middle.
  Mate* b = newMate();
  b->kind = kClosureDrivenMate;
  b->design = d;
  b->face = partnerFace;
  b->items = testkit::square(5.25f, 0.25f, 0.5f, false, testkit::kMadeLineType);
  b->anchor = {5.5f, 0.5f};
  setMateName(b, "ab2");
  appendMate(d, b);
  addMateToFace(partnerFace, b);
  services.findMateNearPoint = [](SceneDesign*, Face* face, Point2D) { return face->mates; };
  ClosureSizes flapSizes;
  EXPECT_EQ(makeFlapMates(ws(), d, &flapSizes, 1, 0, kErectExistingMates, "ab1", nullptr), kClosureOutlineMismatch);
  EXPECT_EQ(makeFlapMates(ws(), d, &flapSizes, 1, 0, kErectTestOutlines, "ab1", nullptr), kClosureDone);
  ASSERT_EQ(makeFlapMates(ws(), d, &flapSizes, 1, 1, kErectTestOutlines, "ab1", nullptr), kClosureDone);
  Mate* made = a->flapMates[1];
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(a->flapMates[3], b);
  EXPECT_EQ(made->face, flapFace);
  EXPECT_EQ(made->kind, kClosureDrivingMate);
  EXPECT_STREQ(made->name.data(), "ab2");  // the partner's name
  EXPECT_NEAR(made->anchor.x, 3.5f, engine::kPointToleranceD);
  EXPECT_EQ(made->partner, b);
  EXPECT_EQ(b->state, 1);
  // The flap face is 1 x 1: the sizes become 0.21 x 2 x 1 / 4 and 1.05 times that.
  EXPECT_NEAR(flapSizes.inset, 0.105f, 1e-6);
  EXPECT_NEAR(flapSizes.second, 0.11025f, 1e-6);
  ASSERT_EQ(countFoldGroups(d), 1);
  EXPECT_EQ(d->foldGroups->kind, kFlapMateGroup);
  // Checked again, the pair answers.
  EXPECT_EQ(makeFlapMates(ws(), d, &flapSizes, 1, 0, kErectTestOutlines, "ab1", nullptr), kClosureDone);
}

// A flap whose depth at angle a is a known function, so the clearance angle
// has a closed form.
class FormulaProbe final : public FlapDepthProbe {
 public:
  FormulaProbe(double (*flap)(double), double (*hinge)(double)) : flap_(flap), hinge_(hinge) {}
  float depth(int32_t stage, float angle) override {
    return static_cast<float>(stage == 1 ? flap_(angle) : hinge_(angle));
  }
  void setFlapAngle(float angle) override { flapAngle = angle; }
  void setHingeAngle(float angle) override { hingeAngle = angle; }
  bool hasFoldAndHinge() const override { return hinge_ != nullptr; }
  float flapAngle = -1.0f;
  float hingeAngle = -1.0f;

 private:
  double (*flap_)(double);
  double (*hinge_)(double);
};

TEST(FlapAngles, TheFlapClearsItsNeighbourByTheClearance) {
  // Caliper 0.4: clearance k = 0.5; the angle solves depth(a) = -k.
  const float caliper = 0.4f;
  struct Case {
    const char* what;
    double (*flap)(double);
    double expected;
  };
  const Case cases[] = {
      {"10 - 30 sin a", [](double a) { return 10 - 30 * std::sin(a); }, std::asin(10.5 / 30)},
      {"25 cos a - 12", [](double a) { return 25 * std::cos(a) - 12; }, std::acos(11.5 / 25)},
      {"4 - 9 a", [](double a) { return 4 - 9 * a; }, 4.5 / 9},
      {"3 - 20 a^2", [](double a) { return 3 - 20 * a * a; }, std::sqrt(3.5 / 20)},
      {"flat near the root: 2 - 8 sin^3 a", [](double a) { return 2 - 8 * std::pow(std::sin(a), 3); },
       std::asin(std::cbrt(2.5 / 8))},
  };
  for (const Case& c : cases) {
    FormulaProbe probe(c.flap, nullptr);
    const float angle = solveFlapAngles(probe, caliper);
    EXPECT_NEAR(angle, c.expected, testkit::kRoundingTolerance) << c.what;
    EXPECT_EQ(probe.flapAngle, angle) << c.what;
    EXPECT_EQ(probe.hingeAngle, -1.0f) << c.what;
  }
}

TEST(FlapAngles, TheHingeIsSolvedOnItsOwnRange) {
  FormulaProbe probe([](double a) { return 10 - 30 * std::sin(a); }, [](double a) { return 6 - 12 * std::sin(a); });
  solveFlapAngles(probe, 0.4f);
  EXPECT_NEAR(probe.hingeAngle, std::asin(6.5 / 12), testkit::kRoundingTolerance);
}

TEST(FlapAngles, AFlapThatDoesNotReachKeepsAngleZero) {
  FormulaProbe apart([](double a) { return -1 - a; }, [](double) { return -2.0; });
  EXPECT_EQ(solveFlapAngles(apart, 0.4f), 0.0f);
  EXPECT_EQ(apart.flapAngle, 0.0f);
  EXPECT_EQ(apart.hingeAngle, 0.0f);
  // A flap that never clears within the range stops at the range's end.
  FormulaProbe stuck([](double a) { return 20 - a; }, nullptr);
  EXPECT_NEAR(solveFlapAngles(stuck, 0.4f), 1.2f, 1e-6);
}

TEST(ClosureMeasures, OverlapRatioFrameOffsetAndGroupCount) {
  DesignListPtr design{newDesign3D()};
  design->caliper = 2;
  design->closureAnalysis = newClosureAnalysis();
  FlapOverlapTable& stage1 = design->closureAnalysis->overlap[0];
  stage1.reach[1] = {-3, 4};
  stage1.divisor[1] = 2;
  // e = sin 1 * -3 - 4 sin 1 cos 1 / (cos 1 + 1); the ratio is -e / 2.
  EXPECT_NEAR(flapOverlapRatio(design.get(), 1.0f, 1, 1), 1.8525434671, testkit::kRoundingTolerance);
  stage1.reach[1] = {10, 4};
  EXPECT_EQ(flapOverlapRatio(design.get(), 0.5f, 1, 1), 0.0f);  // e above 0
  EXPECT_EQ(flapOverlapRatio(design.get(), 1.0f, 2, 1), 0.0f);  // no divisor

  Mate* mate = newMate();
  mate->mateFrame = engine::Frame3D{};
  mate->mateFrame.translation = {4, 5, 6};
  struct Case {
    int16_t kind, side;
    float z;
  };
  for (const Case c : {Case{6, 1, 1.0f}, Case{7, 2, -1.0f}, Case{10, 1, 1.0f}, Case{3, 1, 6.0f}}) {
    mate->kind = c.kind;
    mate->sideFlag = c.side;
    engine::Frame3D frame;
    mateFrameWithOffset(design.get(), mate, &frame);
    EXPECT_EQ(frame.translation.z, c.z) << c.kind;
    EXPECT_EQ(frame.translation.x, 4.0f);
  }
  freeMate(&mate);

  EXPECT_EQ(countFoldGroups(design.get()), 0);
  design->foldGroups = newFoldGroup();
  design->foldGroups->next = newFoldGroup();
  EXPECT_EQ(countFoldGroups(design.get()), 2);
}

}  // namespace closure_mates_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace closure_mates_test {

TEST(ClosureLock, LockValuesFromTheFlapGroupsFoldLines) {
  // Folds along x = 0 (y 2..6) and y = 0 (x 2..6) meet at X = (0, 0); the
  // reference point (10, 10) lies sqrt(200) from X.
  DesignListPtr design{newDesign3D()};
  ClosureAnalysis* r = design->closureAnalysis = newClosureAnalysis();
  r->referencePoint = {10, 10};
  EXPECT_FALSE(computeClosureLockValues(design.get()));  // no flap group yet
  Fold* a = newFold();
  Fold* b = newFold();
  a->start = {0, 2};
  a->end = {0, 6};
  b->start = {2, 0};
  b->end = {6, 0};
  Face* face = testing::appendNewFace(&design->faces);
  face->outline =
      testkit::square(1, 1, 2, false, testkit::kMadeLineType);  // its middle (2, 2) lies between P and X
  FoldGroup* group = design->foldGroups = newFoldGroup();
  group->kind = kFlapMateGroup;
  group->foldCount = 2;
  group->folds = {a, b};
  group->faceCount = 1;
  group->faces[0] = face;
  ASSERT_TRUE(computeClosureLockValues(design.get()));
  EXPECT_NEAR(r->halfLengthRatio[0], 0.14142136, 1e-6);
  EXPECT_NEAR(r->midpointRatio[0], 0.82462113, 1e-6);
  EXPECT_NEAR(r->halfLengthRatio[1], 0.14142136, 1e-6);
  EXPECT_NEAR(r->midpointRatio[1], 0.82462113, 1e-6);
  // (face middle - X) . u < 0 with u from P towards X: both angles negated.
  EXPECT_NEAR(r->lockAngles[0], -0.17235059, 1e-6);
  EXPECT_NEAR(r->lockAngles[1], -0.17235059, 1e-6);
  engine::freeItemList(&face->outline);
  freeFold(&a);
  freeFold(&b);
}

TEST(FlapDepth, TheDeepestPointBeyondTheReferencePanel) {
  // The reference panel lies flat at z = 0 with its normal along -z; the
  // flap's face is placed 2 beyond it and tilted so that its points reach 2
  // and 3 deep.
  DesignListPtr design{newDesign3D()};
  ClosureAnalysis* r = design->closureAnalysis = newClosureAnalysis();
  Face* panel = testing::appendNewFace(&design->faces);
  Face* flap = testing::appendNewFace(&design->faces);
  flap->frame.translation = {0, 0, 2};
  flap->frame.rotation = {{{1, 0, -0.1f}, {0, 1, 0}, {0.1f, 0, 1}}};  // z falls by 0.1 per unit of x
  r->panels[2] = panel;
  Fold* reference = newFold();
  Fold* flapFold = newFold();
  reference->start = {0, 0};
  ClosureFlap& f = r->flaps[1];
  f.face = flap;
  f.fold = flapFold;
  f.referenceFold = reference;
  f.referencePanel = 2;
  f.pointSets[0].points[0] = {0, 5};
  f.pointSets[0].points[1] = {-10, 5};
  f.pointSets[0].count = 2;
  ClosureServices services;
  float setAngle = -1;
  static float* seen = nullptr;
  seen = &setAngle;
  services.setClosureFlapAngle = [](engine::EngineContext*, SceneDesign*, int32_t, float angle) { *seen = angle; };
  const ClosureTables own{.services = &services};
  design->closureTables = &own;
  EXPECT_NEAR(measureFlapPenetration(nullptr, design.get(), 1, 1, 0.7f), 3.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(setAngle, 0.7f);
  EXPECT_EQ(measureFlapPenetration(nullptr, design.get(), 0, 1, 0.7f), 0.0f);  // flap 0 has no folds
  freeFold(&reference);
  freeFold(&flapFold);
}

}  // namespace closure_mates_test
}  // namespace
}  // namespace fold
