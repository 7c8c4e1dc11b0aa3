// Which folds of a face carry each other's bends across it, and the bend
// records the pairing makes or widens.
#include "fold/solver/bend_pairing.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "tests/fold/bent_face_fixture.h"

namespace fold {
namespace {
namespace bend_pairing_test {

using engine::Point2D;
using testing::BentFaceFixture;

int32_t endCount(const Fold* fold) {
  return fold->bendData ? fold->bendData->endCount : -1;
}

const FaceFoldEntry& entryOf(const FaceBendPairing& p, const Fold* fold) {
  for (const FaceFoldEntry& e : p.entries)
    if (e.fold == fold) return e;
  ADD_FAILURE() << "fold not listed";
  return p.entries.front();
}

TEST_F(BentFaceFixture, PlainFoldsDoNotBendTheFace) {
  SceneDesign* design = newBentDesign();
  Face* face = addFace(design, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  Fold* left = addFold(design, face, {0, 10}, {0, 0}, 1);
  Fold* right = addFold(design, face, {10, 0}, {10, 10}, 1);
  FaceBendPairing p;
  EXPECT_EQ(pairFaceBends(ws(), design, face, &p), -1);
  EXPECT_EQ(left->bendData, nullptr);
  EXPECT_EQ(right->bendData, nullptr);
  EXPECT_EQ(left->kind, 1);
}

TEST_F(BentFaceFixture, OppositeBendsPairOnBothSidesWithOneEnd) {
  SceneDesign* design = newBentDesign();
  Face* face = addFace(design, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  // The left fold's line runs up, against the counterclockwise outline.
  Fold* left = addFold(design, face, {0, 0}, {0, 10}, 2);
  Fold* right = addFold(design, face, {10, 0}, {10, 10}, 2);
  FaceBendPairing p;
  EXPECT_EQ(pairFaceBends(ws(), design, face, &p), 1);
  ASSERT_EQ(p.entries.size(), 2u);
  const FaceFoldEntry& l = entryOf(p, left);
  const FaceFoldEntry& r = entryOf(p, right);
  EXPECT_EQ(l.reversed, 1);
  EXPECT_EQ(r.reversed, 0);
  EXPECT_FLOAT_EQ(l.length, 10.0f);
  const int16_t li = int16_t(&l - p.entries.data()), ri = int16_t(&r - p.entries.data());
  EXPECT_EQ(l.prevPartner, ri);
  EXPECT_EQ(l.nextPartner, ri);
  EXPECT_EQ(r.prevPartner, li);
  EXPECT_EQ(r.nextPartner, li);
  EXPECT_EQ(endCount(left), 1);
  EXPECT_EQ(endCount(right), 1);
  // Nothing more to make: the second call reports no change.
  EXPECT_EQ(pairFaceBends(ws(), design, face, &p), 0);
}

TEST_F(BentFaceFixture, TheMuchLongerOfTwoFoldsDoesNotTakeTheShorter) {
  SceneDesign* design = newBentDesign();
  // A left edge of 10 facing a right edge of 3 (more than 2.2 times longer).
  Face* face = addFace(design, {{0, 0}, {10, 3.5f}, {10, 6.5f}, {0, 10}});
  Fold* left = addFold(design, face, {0, 10}, {0, 0}, 2);
  Fold* right = addFold(design, face, {10, 3.5f}, {10, 6.5f}, 2);
  FaceBendPairing p;
  pairFaceBends(ws(), design, face, &p);
  const FaceFoldEntry& l = entryOf(p, left);
  const FaceFoldEntry& r = entryOf(p, right);
  const int16_t li = int16_t(&l - p.entries.data());
  EXPECT_EQ(r.prevPartner, li);
  EXPECT_EQ(r.nextPartner, li);
  EXPECT_EQ(l.prevPartner, -1);
  EXPECT_EQ(l.nextPartner, -1);
  EXPECT_EQ(endCount(left), 1);
  EXPECT_EQ(endCount(right), 1);
}

TEST_F(BentFaceFixture, CandidatesOfAnotherKindNeedAScoreAbove1_5) {
  struct Case {
    const char* what;
    Point2D c0, c1;  // the candidate's line, on the right
    int16_t kind;
    bool taken;
    int16_t kindAfter;
  };
  const Case cases[] = {
      // Straight across: n.d and -m.d near 1 and the ends on both sides of
      // the probe's normal (bonus 1): about 2.9.
      {"across, plain", {10, 0}, {10, 2}, 1, true, 3},
      // Far up the other side: n.d = -m.d = 0.32 and a bonus of 0.33, about
      // 0.97.
      {"far off, plain", {10, 30}, {10, 32}, 1, false, 1},
      {"far off, a bend", {10, 30}, {10, 32}, 2, true, 2},
  };
  for (const Case& c : cases) {
    SceneDesign* design = newBentDesign();
    Face* face = addFace(design, {{0, 0}, c.c0, c.c1, {0, 2}});
    Fold* searcher = addFold(design, face, {0, 2}, {0, 0}, 2);
    Fold* candidate = addFold(design, face, c.c0, c.c1, c.kind);
    FaceBendPairing p;
    pairFaceBends(ws(), design, face, &p);
    const FaceFoldEntry& s = entryOf(p, searcher);
    const int16_t ci = int16_t(&entryOf(p, candidate) - p.entries.data());
    EXPECT_EQ(s.prevPartner == ci, c.taken) << c.what;
    EXPECT_EQ(candidate->kind, c.kindAfter) << c.what;
    EXPECT_EQ(candidate->bendData != nullptr, c.taken) << c.what;
  }
}

TEST_F(BentFaceFixture, TheFirstFoldOfAKind5FaceBendsForTheCallOnly) {
  struct Case {
    int16_t lineType;
    int16_t kindAfter;
  };
  for (const Case c : {Case{14, 1}, Case{101, 5}}) {
    SceneDesign* design = newBentDesign();
    Face* face = addFace(design, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // Two folds meeting at a corner do not lie on few lines: the face does
    // not bend as a whole.
    Fold* first = addFold(design, face, {0, 0}, {10, 0}, 0, c.lineType);
    Fold* second = addFold(design, face, {10, 0}, {10, 10}, 5);
    FaceBendPairing p;
    EXPECT_EQ(pairFaceBends(ws(), design, face, &p), 1);
    EXPECT_FALSE(p.wholeFace);
    EXPECT_EQ(first->kind, c.kindAfter) << c.lineType;
    EXPECT_EQ(endCount(first), 1);
    EXPECT_EQ(endCount(second), 1);
  }
}

TEST_F(BentFaceFixture, NeighbouringBendsPairAroundACorner) {
  // Two bends meeting at a right-angled corner pair end to start; the
  // third side is a cut.
  SceneDesign* design = newBentDesign();
  Face* face = addFace(design, {{0, 0}, {10, 0}, {0, 10}});
  Fold* bottom = addFold(design, face, {0, 0}, {10, 0}, 2);
  Fold* left = addFold(design, face, {0, 10}, {0, 0}, 2);
  FaceBendPairing p;
  pairFaceBends(ws(), design, face, &p);
  const int16_t bi = int16_t(&entryOf(p, bottom) - p.entries.data());
  const int16_t li = int16_t(&entryOf(p, left) - p.entries.data());
  EXPECT_EQ(entryOf(p, left).nextPartner, bi);
  EXPECT_EQ(entryOf(p, bottom).prevPartner, li);
}

}  // namespace bend_pairing_test
}  // namespace
}  // namespace fold
