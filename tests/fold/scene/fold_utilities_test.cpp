// The small measures of designs, faces and folds: half fold angles, face
// frames and boxes, segments stretched over folds, mirrors across fold
// lines, a closure's nearest and farthest fold, flute repeat lengths,
// hardware angle texts, coded glue entries and the words of a text.
#include "fold/scene/fold_utilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "fold/board/board_profile.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace fold_utilities_test {

// Exercises small geometry, flute and text helpers of folding designs, each test building its
// input by hand. Faces are appended to a design's list, their outlines are chains of line items,
// and folds are linked straight into the model or lent to a closure. Smart pointers release the
// designs and folds, but outlines hung on faces are freed by an explicit call before the design
// goes. Expected numbers are worked out by hand, and floats that are computed are compared with a
// tolerance.
constexpr float kPi = 3.1415927f;

// A face whose outline is the rectangle x0..x1, y0..y1.
Face* rectangleFace(Face** list, float x0, float y0, float x1, float y1) {
  Face* face = testing::appendNewFace(list);
  // The four lines run round from (x0, y0), each starting where the one before ended, so the
  // outline closes.
  face->outline = engine::makeLine({x0, y0}, {x1, y0});
  face->outline->next = engine::makeLine({x1, y0}, {x1, y1});
  face->outline->next->next = engine::makeLine({x1, y1}, {x0, y1});
  face->outline->next->next->next = engine::makeLine({x0, y1}, {x0, y0});
  return face;
}

// Frees the outlines the faces of a test were given.
void freeOutlines(SceneDesign* design) {
  // The walk goes through the design's face list, so this must run while the design is still
  // alive.
  for (Face* face = design->faces; face; face = face->nextFace) engine::freeItemList(&face->outline);
}

TEST(FoldUtilities, HalfFoldAngles) {
  // For a first argument of 2 the result lies midway between the angle and a half turn of the same
  // sign: (pi + pi/2) / 2 = 3pi/4.
  EXPECT_FLOAT_EQ(halfFoldAngle(2, kPi / 2), 3 * kPi / 4);
  EXPECT_FLOAT_EQ(halfFoldAngle(2, -kPi / 2), -3 * kPi / 4);
  // Zero counts as negative here: (-pi + 0) / 2 = -pi/2.
  EXPECT_FLOAT_EQ(halfFoldAngle(2, 0.0f), -kPi / 2);
  EXPECT_FLOAT_EQ(halfFoldAngle(5, 1.25f), 1.25f);
}

TEST(FoldUtilities, FramesAndBoxesOfFaces) {
  DesignListPtr design(newDesign3D());
  engine::BoundingBox box;
  designFacesBox(design.get(), &box);
  EXPECT_GT(box.xmin, box.xmax);  // no faces: empty
  Face* a = rectangleFace(&design->faces, 0, 0, 5, 4);
  // The second box sets xmax 9 and ymin -1, the first xmin 0 and ymax 4, so neither face alone
  // gives the expected result.
  rectangleFace(&design->faces, 5, -1, 9, 2);
  designFacesBox(design.get(), &box);
  EXPECT_FLOAT_EQ(box.xmin, 0);
  EXPECT_FLOAT_EQ(box.xmax, 9);
  EXPECT_FLOAT_EQ(box.ymin, -1);
  EXPECT_FLOAT_EQ(box.ymax, 4);

  a->frame.translation = {1, 2, 3};
  // Starting from all zeros, the 1 found later on the rotation's diagonal can only have been
  // written by the call.
  engine::Frame3D frame = engine::kZeroFrame3D;
  ASSERT_TRUE(faceFrameAt(design.get(), a, &frame));
  EXPECT_EQ(frame.translation.z, 3.0f);
  EXPECT_EQ(frame.rotation[1][1], 1.0f);
  a->curved = 1;  // a curved face needs the curve mapping
  // Zeroed again to show that a refused call leaves the caller's frame as it was.
  frame = engine::kZeroFrame3D;
  EXPECT_FALSE(faceFrameAt(design.get(), a, &frame));
  EXPECT_EQ(frame.rotation[0][0], 0.0f);
  freeOutlines(design.get());
}

TEST(FoldUtilities, ASegmentStretchesOverTheFoldsBetweenTwoFaces) {
  DesignListPtr design(newDesign3D());
  // These faces need no outlines; they only identify which pair a fold joins.
  Face* a = testing::appendNewFace(&design->faces);
  Face* b = testing::appendNewFace(&design->faces);
  Face* c = testing::appendNewFace(&design->faces);
  const auto addFold = [&](Face* f1, Face* f2, engine::Point2D s, engine::Point2D e) {
    Fold* fold = newFold();
    fold->face1 = f1;
    fold->face2 = f2;
    fold->start = s;
    fold->end = e;
    fold->nextFold = design->folds;
    design->folds = fold;
  };
  // Only the start moves, from 0 to -2; the fold's end at x = 3 lies inside the segment and must
  // not shorten it.
  addFold(b, a, {-2, 0.01f}, {3, 0});    // reversed faces, its start before the segment
  addFold(a, b, {4, 0}, {12, -0.015f});  // its end beyond
  // If the face pair were ignored, this fold would stretch the segment to -9..20.
  addFold(a, c, {-9, 0}, {20, 0});       // another pair of faces
  // One unit off the line is rejected, while the offsets of 0.01 and 0.015 above still count as
  // lying on it.
  addFold(a, b, {-5, 1}, {15, 1});       // too far from the line
  engine::SegmentGeom segment = engine::straightSegment({0, 0}, {10, 0});
  extendSegmentToFolds(design.get(), a, b, &segment);
  EXPECT_NEAR(segment.start.x, -2, testkit::kRoundingTolerance);
  EXPECT_NEAR(segment.end.x, 12, testkit::kRoundingTolerance);
  EXPECT_NEAR(segment.start.y, 0, testkit::kRoundingTolerance);
  // The stored length has to follow the moved ends: 12 - (-2) = 14.
  EXPECT_NEAR(segment.length, 14, testkit::kComputedTolerance);
}

TEST(FoldUtilities, MirrorsAcrossALine) {
  engine::Transform2D t;
  // Mirroring across y = x swaps the coordinates, so (1, 0) becomes (0, 1).
  makeMirrorTransform({0, 0}, {1, 1}, &t);
  const auto apply = [&](engine::Point2D p) {
    return engine::Point2D{t.a * p.x + t.b * p.y + t.ox, t.c * p.x + t.d * p.y + t.oy};
  };
  engine::Point2D q = apply({1, 0});
  EXPECT_NEAR(q.x, 0, 1e-6f);
  EXPECT_NEAR(q.y, 1, 1e-6f);
  // Across the line x = 3 given by a fold.
  FoldListPtr fold(newFold());
  fold->start = {3, -1};
  fold->end = {3, 5};
  // A line away from the origin also tests the offset: x = 1 goes to 2 * 3 - 1 = 5, and y stays 2.
  makeMirrorTransform(*fold, &t);
  q = apply({1, 2});
  EXPECT_NEAR(q.x, 5, testkit::kRoundingTolerance);
  EXPECT_NEAR(q.y, 2, testkit::kRoundingTolerance);
  // Two equal points give no direction to mirror across; the diagonal is then expected to be 1, as
  // in the identity.
  makeMirrorTransform({2, 2}, {2, 2}, &t);
  EXPECT_EQ(t.a, 1.0f);
  EXPECT_EQ(t.d, 1.0f);
}

TEST(FoldUtilities, TheNearestAndFarthestFoldOfAClosure) {
  DesignListPtr design(newDesign3D());
  ClosureData closure;
  // Four panels round the box 0..10, 0..10 (centre (5, 5)).
  closure.elements[11] = rectangleFace(&design->faces, 0, 0, 10, 2);
  closure.elements[12] = rectangleFace(&design->faces, 8, 0, 10, 10);
  closure.elements[13] = rectangleFace(&design->faces, 0, 8, 10, 10);
  closure.elements[14] = rectangleFace(&design->faces, 0, 0, 2, 10);
  FoldListPtr folds[4] = {FoldListPtr(newFold()), FoldListPtr(newFold()), FoldListPtr(newFold()),
                          FoldListPtr(newFold())};
  // Distances from the centre (5, 5) are 1, 4, about 1e11 and 5, so the first fold is nearest and
  // the last is the farthest that counts.
  const engine::Point2D middles[4] = {{5, 4}, {9, 5}, {5, 1e11f}, {0, 5}};
  for (int i = 0; i < 4; ++i) {
    folds[i]->middle = middles[i];
    // The closure gets borrowed pointers; the array keeps owning the folds, as the design does the
    // panels.
    closure.elements[21 + i] = folds[i].get();
  }
  Fold* farthest = nullptr;
  EXPECT_EQ(nearestAndFarthestFold(closure, &farthest), folds[0].get());
  EXPECT_EQ(farthest, folds[3].get());  // the fold 1e11 away does not count
  freeOutlines(design.get());
}

TEST(FoldUtilities, FluteRepeatLengths) {
  DesignListPtr design(newDesign3D());
  EXPECT_EQ(fluteRepeatLength(design.get()), 0.0f);
  design->fluteLayers = {{3.0f}};
  EXPECT_FLOAT_EQ(maxFlutePeriod(design.get()), 3.0f);
  EXPECT_FLOAT_EQ(fluteRepeatLength(design.get()), 3.0f);
  design->fluteLayers = {{3.0f}, {4.0f}};
  EXPECT_FLOAT_EQ(maxFlutePeriod(design.get()), 4.0f);
  // 12 is the first length holding whole flutes of both layers: four of 3 and three of 4.
  EXPECT_FLOAT_EQ(fluteRepeatLength(design.get()), 12.0f);
  design->fluteLayers = {{8.0f}, {3.5f}};  // 7 x 8 is 16 periods of 3.5
  EXPECT_FLOAT_EQ(fluteRepeatLength(design.get()), 56.0f);
}

TEST(FoldUtilities, FlutesComeFromTheNameOrTheLayers) {
  DesignListPtr design(newDesign3D());
  EXPECT_FALSE(boardHasFlutes(design.get()));
  EXPECT_FALSE(boardHasFlutes(nullptr));
  design->fluteName = "  ";
  EXPECT_FALSE(boardHasFlutes(design.get())) << "blanks name no flute";
  design->fluteName = "B ";
  EXPECT_TRUE(boardHasFlutes(design.get()));
  // The name is cleared so that only the layers can make the next answer true.
  design->fluteName.clear();
  design->fluteLayers = {{6.0f, 2.4f}};
  EXPECT_TRUE(boardHasFlutes(design.get()));
}

TEST(FoldUtilities, MissingFluteLayersAreDerivedFromTheCaliper) {
  struct Case {
    const char* fluteName;
    std::vector<FluteLayer> layers;
    std::vector<float> heights;  // expected; each pitch is 2.5 times its height
    float basePitch;
  } const cases[] = {
      {"B", {}, {4.0f}, 10.0f},
      {"BC", {}, {1.6f, 2.4f}, 12.0f},                         // 0.4 and 0.6 of the caliper, 3 x the first pitch
      {"", {{5.0f, 2.0f}, {3.0f, 0.001f}}, {1.6f, 2.4f}, 12.0f},  // one layer too thin, two layers before
      {"", {{5.0f, 2.0f}}, {2.0f}, 0.0f},                      // complete: left alone
  };
  for (const Case& c : cases) {
    DesignListPtr design(newDesign3D());
    // With caliper 4, "B" gives one layer 4 high with pitch 10. "BC" gives heights 1.6 and 2.4
    // with pitches 4 and 6, and a base pitch of 3 * 4 = 12.
    design->caliper = 4.0f;
    design->fluteName = c.fluteName;
    design->fluteLayers = c.layers;
    ensureFluteLayers(design.get());
    ASSERT_EQ(design->fluteLayers.size(), c.heights.size()) << c.fluteName;
    for (size_t i = 0; i < c.heights.size(); ++i) {
      EXPECT_FLOAT_EQ(design->fluteLayers[i].height, c.heights[i]);
      // A base pitch of 0 marks the case whose layers are kept, where no derived pitch is
      // expected.
      if (c.basePitch > 0.0f) {
        EXPECT_FLOAT_EQ(design->fluteLayers[i].period, 2.5f * c.heights[i]);
      }
    }
    EXPECT_FLOAT_EQ(design->basePitch, c.basePitch);
  }
}

TEST(FoldUtilities, FlutePitchesDivideTheRepeatLength) {
  struct Case {
    const char* name;
    std::vector<FluteLayer> layers;
    const char* fluteName;
    // Expected base, outside and inside pitch. With layers the base is the longest period, not the
    // repeat length: periods 3 and 4 give 4, then 12 / 4 = 3 outside and 12 / 3 = 4 inside.
    float period, first, last;
  };
  // Periods 3 and 4 repeat after 12 (hand-computed: 4 and 3 flutes); 7 and
  // 3 after 21 (k = 3: 3 and 7 flutes); one layer of period 5: both 5.
  // Without layers a flute name gives 2.5 x caliper 2 (x 0.6 for "BC").
  const Case cases[] = {
      {"3 and 4", {{3.0f, 1.2f}, {4.0f, 1.6f}}, "", 4.0f, 3.0f, 4.0f},
      {"7 and 3", {{7.0f, 2.8f}, {3.0f, 1.2f}}, "", 7.0f, 7.0f, 3.0f},
      {"one layer", {{5.0f, 2.0f}}, "C", 5.0f, 5.0f, 5.0f},
      {"two-letter name", {}, "BC", 3.0f, 0.5f, 0.25f},
      {"one-letter name", {}, "C", 5.0f, 0.5f, 0.25f},
      {"no flutes", {}, "", 0.0f, 0.5f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesignListPtr design(newDesign3D());
    // The caliper matters only without layers: "C" gives 2.5 * 2 = 5 and "BC" 5 * 0.6 = 3.
    design->caliper = 2.0f;
    design->fluteName = c.fluteName;
    design->fluteLayers = c.layers;
    design->outsidePitch = 0.5f;  // kept unless layers give new pitches
    design->insidePitch = 0.25f;
    computeFlutePitches(design.get());
    EXPECT_FLOAT_EQ(design->basePitch, c.period);
    EXPECT_FLOAT_EQ(design->outsidePitch, c.first);
    EXPECT_FLOAT_EQ(design->insidePitch, c.last);
  }
}

TEST(FoldUtilities, HardwareAngleTexts) {
  DesignListPtr design(newDesign3D());
  std::string text;
  formatHardwareAngles(design.get(), &text);
  EXPECT_EQ(text, "0");  // no solid model: kind 0
  SolidModel model;
  design->solidModel = &model;
  // The switch from one angle to three falls between kinds 23 and 24.
  for (int32_t kind : {23, 24, 25}) {
    model.kind = kind;
    formatHardwareAngles(design.get(), &text);
    EXPECT_EQ(text, kind < 24 ? "0" : "0 0 0") << kind;
  }
  // The model still has kind 25 from the loop, so all three angles are written.
  design->hardwareAngles = {90.5f, 0.0f, 45.125f};
  formatHardwareAngles(design.get(), &text);
  EXPECT_EQ(text, "90.5 0 45.125");
  // 0.0004 is written as plain 0, while the zeros of 100 must survive the trimming of decimals.
  design->hardwareAngles = {-12.0f, 100.0f, 0.0004f};
  formatHardwareAngles(design.get(), &text);
  EXPECT_EQ(text, "-12 100 0");
  // The model is a local that is destroyed before the design, so the borrowed pointer is cleared
  // before the design is released.
  design->solidModel = nullptr;
}

TEST(FoldUtilities, CodedEntriesAndWords) {
  GlueMark marks[3];
  marks[0].code = 3;
  marks[0].next = &marks[1];
  marks[1].code = 9;
  EXPECT_EQ(hasCodedEntry(marks), 0);
  for (int32_t code : {8, 11, 12, 15}) {
    // The matching mark sits last, so finding it proves that the search goes on past codes 3 and
    // 9.
    marks[1].next = &marks[2];
    marks[2].code = code;
    EXPECT_EQ(hasCodedEntry(marks), 1) << code;
  }
  EXPECT_EQ(hasCodedEntry(nullptr), 0);

  std::string word;
  size_t at = 0;
  // The bytes above 0x7F are negative where char is signed; they must still count as letters,
  // giving a word of three bytes.
  const std::string_view text = "  FOLD  12.5 \xE9t\xE9";
  EXPECT_EQ(nextWord(text, &at, &word), 4);
  EXPECT_EQ(word, "FOLD");
  EXPECT_EQ(nextWord(text, &at, &word), 4);
  EXPECT_EQ(word, "12.5");
  EXPECT_EQ(nextWord(text, &at, &word), 3);
  // A return of 0 ends a reading loop; the word is emptied too, so no earlier word is left behind.
  EXPECT_EQ(nextWord(text, &at, &word), 0);  // at the end
  EXPECT_EQ(word, "");
  EXPECT_EQ(at, text.size());
}

}  // namespace fold_utilities_test
}  // namespace
}  // namespace fold
