// Designs, faces and folds found by position and relation, and the measures
// of a crease's shape.
#include "fold/scene/scene_lookups.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/geometry/line_items.h"
#include "engine/variables/variable_access.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace scene_lookups_test {

using testing::SceneFixture;

// Checks the lookups that lead from one design, face or fold to another, and the numbers behind a
// crease's cross section. Designs come from the fixture as rows of unit squares with fold n along
// x = n, so positions and neighbours are known beforehand. The tests then set roles, groups,
// sections or lines by hand and ask for the related object. Lookups answer a miss in their own
// way: index 0 or -1, null, or the fold that was passed in.
class SceneLookups : public SceneFixture {};

TEST_F(SceneLookups, DesignsAreNumberedByTheirPlaceInTheScene) {
  addDesign();
  addDesign();
  SceneDesign* third = addDesign();
  EXPECT_EQ(getDesignIndex(ws(), third), 3);
  // This design is never appended to the scene, so it has no number, and the test has to free it
  // itself.
  SceneDesign* outside = newDesign3D();
  EXPECT_EQ(getDesignIndex(ws(), outside), 0);
  EXPECT_EQ(getDesignIndex(nullptr, third), 0);
  EXPECT_EQ(getDesignIndex(ws(), nullptr), 0);
  freeDesign3D(&outside);
  // Counting starts at 1 with the face given first and only runs forwards, so the next face is 2
  // and an earlier one is not found.
  EXPECT_EQ(faceIndexFrom(third->faces, third->faces->nextFace), 2);
  EXPECT_EQ(faceIndexFrom(third->faces->nextFace, third->faces), 0);
}

TEST_F(SceneLookups, TheMainFoldOfAGroupIsTheOneNearestTheMember) {
  SceneDesign* design = addDesign(4);
  Fold* member = foldAt(design, 1);
  Fold* far = foldAt(design, 2);
  Fold* near = foldAt(design, 3);
  EXPECT_EQ(getParentFold(design, member), member);  // role 0
  member->groupRole = 2;
  EXPECT_EQ(getParentFold(design, member), member);  // no main fold yet
  // Roles 1 and 3 both mark a main fold here, so the choice between the two is left to distance.
  far->groupRole = 1;
  near->groupRole = 3;
  // The member lies along x = 1. As built, far at x = 2 is closer than near at x = 3, but the
  // lines reverse that: 5 is 4 away and 1.5 only 0.5.
  far->joinedLine = engine::makeLine({5, 0}, {5, 1});
  near->lineItems = engine::makeLine({1.5f, 0}, {1.5f, 1});  // no joined line: its own line counts
  EXPECT_EQ(getParentFold(design, member), near);
  // The member's sub-face and the group's face with sub-faces.
  member->groupRole = 4;
  near->face2->kind = kFaceWithSubFaces;
  member->face1->kind = kSubFace;
  EXPECT_EQ(getParentFace(design, member->face1), near->face2);
  EXPECT_EQ(getParentFace(design, near->face2), nullptr);  // not a sub-face
}

TEST_F(SceneLookups, PairsAndPrioritiesComeFromTheFoldGroups) {
  SceneDesign* design = addDesign(4);
  SceneDesign* other = addDesign(2);
  Fold* a = foldAt(design, 1);
  Fold* b = foldAt(design, 2);
  Fold* c = foldAt(design, 3);
  Fold* elsewhere = foldAt(other, 1);
  // Puts a new group at the head of the design's list, with its folds in the order given; that
  // order matters for the priority.
  auto group = [](SceneDesign* d, int32_t kind, std::initializer_list<Fold*> folds) {
    FoldGroup* g = newFoldGroup();
    g->kind = kind;
    for (Fold* f : folds) g->folds[size_t(g->foldCount++)] = f;
    g->next = d->foldGroups;
    d->foldGroups = g;
    return g;
  };
  // Without a group a fold is its own pair and its priority is -1.
  EXPECT_EQ(pairedFold(design, other, a), a);
  EXPECT_EQ(foldGroupPriority(design, a), -1);
  group(design, 4, {a, b});
  // The second group belongs to the other design though it holds c of the first one, so finding c
  // shows that the groups of both designs are searched.
  group(other, 4, {elsewhere, c});
  EXPECT_EQ(pairedFold(design, other, a), b);
  EXPECT_EQ(pairedFold(design, other, elsewhere), c);  // found in the other design
  EXPECT_EQ(pairedFold(design, nullptr, elsewhere), elsewhere);
  // One group at a time: the priority by its kind.
  FoldGroup* groups = design->foldGroups;
  struct Case {
    int32_t kind;
    Fold* fold;
    int32_t priority;
  };
  // For kind 5 the place in the group counts: the first fold gets 6 and the second 7.
  const Case cases[] = {{0, a, 9}, {1, a, 4}, {5, a, 6}, {5, b, 7}, {6, a, 0}, {14, a, 3}, {16, a, 6}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind);
    design->foldGroups = nullptr;
    group(design, k.kind, {a, b});
    EXPECT_EQ(foldGroupPriority(design, k.fold), k.priority);
    freeFoldGroupList(&design->foldGroups);
  }
  design->foldGroups = groups;
  group(design, 6, {c});
  group(design, 0, {c, a});
  // In this design c is in a group of kind 6, worth 0, and in one of kind 0, worth 9.
  EXPECT_EQ(foldGroupPriority(design, c), 9);  // the highest of its groups
}

TEST_F(SceneLookups, SignedAnglesAndSourceFaces) {
  SceneDesign* source = addDesign(3);
  SceneDesign* copy = addDesign(3);
  Fold* fold = foldAt(source, 1);
  EXPECT_FLOAT_EQ(foldSignedAngle(fold, 2.0f), 2.0f);
  fold->reversed = 1;
  EXPECT_FLOAT_EQ(foldSignedAngle(fold, 2.0f), -2.0f);
  // A reversed fold at angle 0 gives a tiny negative number, because a plain 0 would lose the sign
  // that tells its direction.
  EXPECT_FLOAT_EQ(foldSignedAngle(fold, 0.0f), -1e-7f);
  engine::ItemTreeNode* sections[3];
  int n = 0;
  for (Face *s = source->faces, *c = copy->faces; s; s = s->nextFace, c = c->nextFace, ++n) {
    // Each entry holds its own address, which gives three distinct pointers that are compared but
    // must never be followed.
    sections[n] = reinterpret_cast<engine::ItemTreeNode*>(&sections[n]);  // identities only
    // Source and copy share the section of each face, and this is what ties a copied face to its
    // source.
    s->outlineSection = c->outlineSection = sections[n];
  }
  copy->sourceDesign = source;
  EXPECT_EQ(sourceFaceOf(copy, copy->faces->nextFace->nextFace), source->faces->nextFace->nextFace);
  EXPECT_EQ(sourceFaceOf(source, source->faces->nextFace), source->faces->nextFace);  // its own source
  SceneDesign* designs[] = {copy, source, copy, nullptr};
  source->sourceDesign = source;
  // The copy counts as its source, so copy, source, copy and null come down to two entries, with
  // the null kept.
  const std::vector<SceneDesign*> unique = uniqueSourceDesigns(designs, 4);
  ASSERT_EQ(unique.size(), 2u);
  EXPECT_EQ(unique[0], source);
  EXPECT_EQ(unique[1], nullptr);
}

TEST(FoldArrayIndex, FindsTheLastEntryOfTheFold) {
  FaceCurveData curve;
  Fold a;
  Fold b;
  Fold* folds[] = {&a, &b, &a};
  EXPECT_EQ(foldArrayIndex(&curve, &a), -1);  // no folds
  curve.folds = folds;
  curve.foldCount = 3;
  EXPECT_EQ(foldArrayIndex(&curve, &a), 2);
  EXPECT_EQ(foldArrayIndex(&curve, &b), 1);
  EXPECT_EQ(foldArrayIndex(nullptr, &a), -1);
  Fold c;
  EXPECT_EQ(foldArrayIndex(&curve, &c), -1);
  // Locals are destroyed in reverse order, so the folds array goes before curve does. Clearing the
  // pointer keeps curve from holding an array that is gone.
  curve.folds = nullptr;
}

TEST(PointIndexIn, MatchesWithinTheEnginesTolerance) {
  const engine::Point2D points[] = {{0, 0}, {1, 1}, {1.004f, 0.996f}};
  // An offset of 0.003 matches and one of 0.006 below does not, so the tolerance lies between
  // them.
  EXPECT_EQ(pointIndexIn({1.003f, 1.0f}, points, 3), 1);
  EXPECT_EQ(pointIndexIn({1.0f, 1.006f}, points, 2), -1);
  EXPECT_EQ(pointIndexIn({0, 0}, points, 0), -1);
}

TEST(CopyNodeName, CopiesCutToTheBufferWithItsTerminator) {
  engine::ChainedString text = testing::text("FACE12");
  char buffer[16];
  EXPECT_EQ(copyNodeName(text, buffer, sizeof buffer), 6);
  EXPECT_STREQ(buffer, "FACE12");
  // A buffer of 4 holds three characters and the terminator, and the result counts the characters
  // only.
  EXPECT_EQ(copyNodeName(text, buffer, 4), 3);
  EXPECT_STREQ(buffer, "FAC");
  EXPECT_EQ(copyNodeName(nullptr, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  engine::freeString(&text);
}

TEST_F(SceneLookups, TheSideSettingMirrorsInX) {
  engine::Transform2D t;
  // The transform is set to the identity even when the answer is false, so a caller can apply it
  // without checking.
  EXPECT_FALSE(getSideTransform(nullptr, &t));
  EXPECT_FLOAT_EQ(t.a, 1.0f);
  EXPECT_FALSE(getSideTransform(ws(), &t));  // no "SIDE"
  engine::setNumberVariable(&workspace->variables.store, engine::engineStatus().statusCode, "SIDE", -1.0f);
  EXPECT_TRUE(getSideTransform(ws(), &t));
  const engine::Point2D p{2, 3};
  EXPECT_FLOAT_EQ(t.a * p.x + t.b * p.y + t.ox, -2.0f);
  EXPECT_FLOAT_EQ(t.c * p.x + t.d * p.y + t.oy, 3.0f);
}

TEST(CreaseMeasures, BeadDepthAndPieceFactor) {
  float depth = 0.0f;
  // The bead is the return value and its depth comes back through the pointer; neither grows in
  // proportion to the caliper.
  EXPECT_FLOAT_EQ(creaseBeadDepth(1.0f, &depth), 0.06f);
  EXPECT_FLOAT_EQ(depth, 0.08f);
  EXPECT_FLOAT_EQ(creaseBeadDepth(0.5f, &depth), 0.05f);
  EXPECT_FLOAT_EQ(depth, 0.05f);
  engine::Item* one = engine::makeLine({0, 0}, {1, 0});
  engine::Item* three = engine::makeLine({0, 0}, {3, 0});
  // The two edges are not interchangeable: swapping them turns 0.12 into 0.36.
  EXPECT_FLOAT_EQ(edgePieceFactor(one, three), 0.12f);
  EXPECT_FLOAT_EQ(edgePieceFactor(three, one), 0.36f);
  engine::freeItemList(&one);
  engine::freeItemList(&three);
}

TEST(CreaseEdgeProfile, FollowsTheBeadAndTheSlopeOfTheFold) {
  // Caliper 1 at 45 degrees (t = 1): the bead's 0.06 is above h = 0.03 x t x
  // caliper, so f = 0.03; l = t + f, r = 0.5, y0 = depth 0.08 - r.
  CreaseProfile p;
  creaseEdgeProfile(1.0f, 0.7853982f, false, &p);
  const float f = 0.03f;
  const float l = 1.0f + f;
  const float y0 = 0.08f - 0.5f;
  // With f = 0.03, l is 1.03 and y0 is -0.42, so the profile starts at (0, -0.42), reaches the top
  // face at (-0.94, 0.5) and ends on the bottom face at (0, -0.5).
  const engine::Point2D expected[] = {{0, y0},          {-f, y0 + f},         {3 * f - l, 0.5f},
                                      {2 * f - l, 0.5f}, {f - l, 0.5f},        {-l, 0.5f},
                                      {-l, -0.5f},       {f - l, -0.5f},       {2 * f - l, -0.5f},
                                      {-2 * f, -0.5f},   {-f, -0.5f},          {0, -0.5f}};
  for (int i = 0; i < kCreaseProfilePoints; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(p.points[size_t(i)].x, expected[i].x, testkit::kRoundingTolerance);
    EXPECT_NEAR(p.points[size_t(i)].y, expected[i].y, testkit::kRoundingTolerance);
  }
  // The normal of a 45 degree slope has equal parts, each sqrt(0.5), or about 0.7071.
  EXPECT_NEAR(p.normals[2].x, std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(p.normals[2].y, std::sqrt(0.5f), 1e-6f);
  EXPECT_FLOAT_EQ(p.normals[5].y, 1.0f);
  EXPECT_FLOAT_EQ(p.normals[6].y, -1.0f);
  // A flat top starts at the board's face; a thin board counts as 0.2.
  creaseEdgeProfile(1.0f, 0.7853982f, true, &p);
  EXPECT_FLOAT_EQ(p.points[0].y, -0.5f);
  // An angle of 0 has no slope to divide by: the profile stays finite.
  creaseEdgeProfile(1.0f, 0.0f, false, &p);
  for (const engine::Point2D& q : p.points) EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
  CreaseProfile thin;
  CreaseProfile floor;
  creaseEdgeProfile(0.1f, 1.2f, false, &thin);
  creaseEdgeProfile(0.2f, 1.2f, false, &floor);
  for (int i = 0; i < kCreaseProfilePoints; ++i) {
    EXPECT_FLOAT_EQ(thin.points[size_t(i)].x, floor.points[size_t(i)].x);
    EXPECT_FLOAT_EQ(thin.points[size_t(i)].y, floor.points[size_t(i)].y);
  }
}

}  // namespace scene_lookups_test
}  // namespace
}  // namespace fold
