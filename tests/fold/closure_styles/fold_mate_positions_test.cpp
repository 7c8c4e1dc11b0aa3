// Point references on crease lines and the position texts of mates between
// two folds, against the lines of the design's source workspace.
#include "fold/closure_styles/fold_mate_positions.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/item.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_tree.h"
#include "fold/scene/fold_sections.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/corner_fixture.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace fold_mate_positions_test {

// Builds creases in a small design and checks the reference texts, meeting points and transform
// that come back for them. The crease helper adds each line to the design's section and a fold
// named after it to a separate fold holder, so a name can be traced back to a line. The tests go
// from a single point on one fold to mates between two folds, and end with a design that has no
// source workspace.
class FoldMatePositions : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ASSERT_TRUE(initFoldSectionTree(ws(), false));
    design = addDesign(1);
    ASSERT_NE(addDesignSection(ws(), design), nullptr);
    // The texts depend on this pointer: the last test clears it and gets no position texts.
    design->sourceWorkspace = ws();
  }
  // A fold from a to b named after crease item `number` (hundredths) of the
  // design's section, which gets that line.
  Fold* crease(int16_t number, engine::Point2D a, engine::Point2D b, const char* suffix = "#2") {
    engine::Item* line = engine::makeLine(a, b);
    line->number = number;
    engine::insertItemInSection(ws(), line, design->section, nullptr);
    Fold* f = folds.add(a, b);
    // The hundredths are padded to two digits, so 102 becomes (UNFOLDED:D1,1.02)#2 and not 1.2.
    // The expected references drop the suffix and start with an extra colon.
    const std::string name = "(UNFOLDED:D1," + std::to_string(number / 100) + "." +
                             (number % 100 < 10 ? "0" : "") + std::to_string(number % 100) + ")" + suffix;
    // The local string ends with this call, so the fold needs a text of its own.
    f->name = copyText(name.c_str());
    return f;
  }
  SceneDesign* design = nullptr;
  testing::CornerDesign folds;  // holds the folds
};

TEST_F(FoldMatePositions, PointsNearTheEndsOfTheCreaseNameThatEnd) {
  Fold* fold = crease(102, {0, 0}, {0, 100});
  const std::string ref = "(:UNFOLDED:D1,1.02)";
  struct Case {
    engine::Point2D point;
    const char* text;  // null: no reference
  } cases[] = {{{0.09f, 0}, "START"}, {{0, 99.95f}, "END"}, {{0, 50}, nullptr}, {{0.2f, 0}, nullptr}};
  // The first point is 0.09 from the start and the second 0.05 from the end, and both count as
  // near. At 0.2 from the start or half-way along there is no reference, and the output must keep
  // its old text.
  for (const Case& c : cases) {
    std::string out = "unchanged";
    const bool made = makeFoldPointReference(ws(), design, fold, c.point, &out);
    EXPECT_EQ(made, c.text != nullptr) << c.point.x << "," << c.point.y;
    EXPECT_EQ(out, c.text ? c.text + ref : "unchanged");
  }
  // A fold without a name, one naming no item, and a name that is no plain
  // reference give nothing.
  std::string out;
  Fold* unnamed = folds.add({0, 0}, {1, 0});
  EXPECT_FALSE(makeFoldPointReference(ws(), design, unnamed, {0, 0}, &out));
  Fold* missing = folds.add({0, 0}, {1, 0});
  // No crease with number 700 was added, so the name is well formed but finds no line.
  missing->name = copyText("(UNFOLDED:D1,7.00)#1");
  EXPECT_FALSE(makeFoldPointReference(ws(), design, missing, {0, 0}, &out));
  Fold* odd = crease(103, {5, 0}, {5, 10}, "\";STOP#1");
  EXPECT_FALSE(makeFoldPointReference(ws(), design, odd, {5, 0}, &out));
  EXPECT_TRUE(out.empty());
}

TEST_F(FoldMatePositions, SideBySideFoldsTurnAQuarterOntoEachOther) {
  Fold* p = crease(102, {0, 0}, {0, 100});
  Fold* q = crease(103, {50, 0}, {50, 100});
  engine::Transform2D t;
  std::string forward, backward;
  // The start value (-1, -1) is on neither crease, so a point left unwritten would fail the checks
  // below.
  engine::Point2D a{-1, -1}, b;
  ASSERT_TRUE(makeFoldMatePosition(design, p, q, &t, &forward, &backward, &a, &b));
  EXPECT_EQ(forward, "END(:UNFOLDED:D1,1.02) FROM END(:UNFOLDED:D1,1.03) ROTATE -90");
  // The backward text swaps the two ends but keeps the same angle.
  EXPECT_EQ(backward, "END(:UNFOLDED:D1,1.03) FROM END(:UNFOLDED:D1,1.02) ROTATE -90");
  EXPECT_NEAR(a.x, 0, testkit::kRoundingTolerance);
  EXPECT_NEAR(a.y, 100, testkit::kRoundingTolerance);
  EXPECT_NEAR(b.x, 50, testkit::kRoundingTolerance);
  EXPECT_NEAR(b.y, 100, testkit::kRoundingTolerance);
  // A quarter turn clockwise carrying (0, 100) onto (50, 100): (x, y) goes
  // to (y - 50, 100 - x).
  engine::Point2D probe{10, 30};
  // The probe (10, 30) gives 30 - 50 = -20 and 100 - 10 = 90. It lies off both creases, so the
  // turn and the offset are tested together.
  EXPECT_NEAR(t.a * probe.x + t.b * probe.y + t.ox, -20, testkit::kComputedTolerance);
  EXPECT_NEAR(t.c * probe.x + t.d * probe.y + t.oy, 90, testkit::kComputedTolerance);
}

TEST_F(FoldMatePositions, AFoldStandingAboveMeetsTheFirstAtTheirIntersection) {
  Fold* p = crease(102, {0, 0}, {100, 0});
  // This crease runs downwards, so its end (50, 0) lies on the first crease. The intersection and
  // END of 1.03 therefore name the same place.
  Fold* q = crease(103, {50, 60}, {50, 0});
  engine::Transform2D t;
  std::string forward, backward;
  engine::Point2D a, b;
  ASSERT_TRUE(makeFoldMatePosition(design, p, q, &t, &forward, &backward, &a, &b));
  EXPECT_EQ(forward,
            "INTER((:UNFOLDED:D1,1.03),(:UNFOLDED:D1,1.02),LEFT) FROM END(:UNFOLDED:D1,1.03) ROTATE -90");
  EXPECT_EQ(backward,
            "END(:UNFOLDED:D1,1.03) FROM INTER((:UNFOLDED:D1,1.03),(:UNFOLDED:D1,1.02),LEFT) ROTATE -90");
  // The first point is the start of the lower crease, and the transform carries it onto (50, 0),
  // the second point.
  EXPECT_NEAR(a.x, 0, testkit::kRoundingTolerance);
  EXPECT_NEAR(a.y, 0, testkit::kRoundingTolerance);
  EXPECT_NEAR(b.x, 50, testkit::kRoundingTolerance);
  EXPECT_NEAR(b.y, 0, testkit::kRoundingTolerance);
  // (x, y) goes to (y + 50, -x).
  EXPECT_NEAR(t.a * 10 + t.b * 30 + t.ox, 80, testkit::kComputedTolerance);
  EXPECT_NEAR(t.c * 10 + t.d * 30 + t.oy, -10, testkit::kComputedTolerance);
}

TEST_F(FoldMatePositions, WithoutASourceWorkspaceOnlyTheTransformIsMade) {
  Fold* p = crease(102, {0, 0}, {0, 100});
  Fold* q = crease(103, {50, 0}, {50, 100});
  design->sourceWorkspace = nullptr;
  engine::Transform2D t;
  std::string forward = "x", backward = "y";
  engine::Point2D a, b;
  // False here speaks for the texts only: both strings stay as they were, while the points and the
  // transform are still filled in.
  EXPECT_FALSE(makeFoldMatePosition(design, p, q, &t, &forward, &backward, &a, &b));
  EXPECT_EQ(forward, "x");
  EXPECT_EQ(backward, "y");
  EXPECT_NEAR(b.x, 50, testkit::kRoundingTolerance);
  // The end of the first crease, (0, 100), must land on the end of the second, (50, 100).
  EXPECT_NEAR(t.a * 0 + t.b * 100 + t.ox, 50, testkit::kComputedTolerance);
  EXPECT_NEAR(t.c * 0 + t.d * 100 + t.oy, 100, testkit::kComputedTolerance);
}

}  // namespace fold_mate_positions_test
}  // namespace
}  // namespace fold
