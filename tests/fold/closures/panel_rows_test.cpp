// Panel rows of a flat design: the row along the folds, its positions and
// widths, and the roles of its panels, worked by hand for each design.
#include "fold/closures/panel_rows.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "fold/state/folded_scene_restore.h"
#include "testkit/geometry_kit.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace panel_rows_test {

struct Roles {
  int main, opposite, sideBefore, sideAfter, extraBefore, extraAfter, endBefore, endAfter;
};

void expectRoles(const PanelRow& row, const Roles& r) {
  EXPECT_EQ(row.main, r.main);
  EXPECT_EQ(row.opposite, r.opposite);
  EXPECT_EQ(row.sideBefore, r.sideBefore);
  EXPECT_EQ(row.sideAfter, r.sideAfter);
  EXPECT_EQ(row.extraBefore, r.extraBefore);
  EXPECT_EQ(row.extraAfter, r.extraAfter);
  EXPECT_EQ(row.endBefore, r.endBefore);
  EXPECT_EQ(row.endAfter, r.endAfter);
  EXPECT_EQ(row.reservedRole, -1);
}

constexpr Roles kNoRoles{-1, -1, -1, -1, -1, -1, -1, -1};

// Flat designs of rectangular faces joined by straight folds.
class PanelRows : public testing::SceneFixture {
 protected:
  SceneDesign* design = nullptr;
  std::vector<Face*> faces;
  std::array<PanelRow, 2> rows{};

  void SetUp() override {
    SceneFixture::SetUp();
    newDesign();
  }
  void newDesign() {
    design = newDesign3D();
    design->masterDesign = design;
    appendSceneDesign(ws(), design);
  }
  Face* rect(float x0, float y0, float x1, float y1) {
    Face* face = testing::appendNewFace(&design->faces);
    face->outline = testkit::rectangle(x0, y0, x1, y1);
    keepOutline(face->outline);
    faces.push_back(face);
    return face;
  }
  void fold(int a, int b, engine::Point2D start, engine::Point2D end) {
    Fold* f = newFold();
    f->design = design;
    f->nearFace = f->face1 = faces[static_cast<size_t>(a)];
    f->farFace = f->face2 = faces[static_cast<size_t>(b)];
    f->start = start;
    f->end = end;
    f->direction = engine::normalized(end - start, 0.0f);
    f->angle = kFlatFoldAngle;
    Fold** slot = &design->folds;
    while (*slot) slot = &(*slot)->nextFold;
    *slot = f;
  }
  // Panels of the given widths side by side along x from 0, 100 high, each
  // joined to the next by a fold along y.
  void tube(const std::vector<float>& widths) {
    float x = 0.0f;
    for (float w : widths) {
      rect(x, 0.0f, x + w, 100.0f);
      x += w;
    }
    x = 0.0f;
    for (size_t k = 0; k + 1 < widths.size(); ++k) {
      x += widths[k];
      fold(static_cast<int>(k), static_cast<int>(k + 1), {x, 0.0f}, {x, 100.0f});
    }
  }
  void analyse(float thickness = 0.5f) {
    analysePanelRows(nullptr, 1, nullptr, thickness, panelFlapLimit(thickness), design, rows.data());
  }
};

TEST_F(PanelRows, MainPanelNeighboursBecomeSidesOnlyWithinATenthOfTheirSum) {
  // T = 0.5: 60 and 66 differ by 6 < 12.6, 60 and 75 by 15 > 13.5.
  struct Case {
    float after;
    Roles roles;
  } cases[] = {{66.0f, {1, -1, 0, 2, -1, -1, -1, -1}}, {75.0f, {1, -1, -1, -1, -1, -1, -1, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    faces.clear();
    newDesign();
    tube({60.0f, 100.0f, c.after});
    analyse();
    ASSERT_EQ(rows[0].count, 3);
    EXPECT_EQ(rows[0].faces[0], faces[0]);
    EXPECT_EQ(rows[0].faces[2], faces[2]);
    const std::array<float, 4> positions{0.0f, 60.0f, 160.0f, 160.0f + c.after};
    for (size_t k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(rows[0].positions[k], positions[k]) << k;
    EXPECT_FLOAT_EQ(rows[0].widths[2], c.after);
    EXPECT_FLOAT_EQ(rows[0].score, 160.0f + c.after + 100.0f);
    expectRoles(rows[0], c.roles);
    EXPECT_EQ(rows[1].count, 0);
    expectRoles(rows[1], kNoRoles);
  }
}

TEST_F(PanelRows, NoFaceBetweenTwoFoldsGivesNoRows) {
  tube({60.0f, 40.0f});
  analyse();
  for (const PanelRow& row : rows) {
    EXPECT_EQ(row.seedCount, 0);
    EXPECT_EQ(row.count, 0);
    expectRoles(row, kNoRoles);
    EXPECT_EQ(rowEndIndex(row), 0);
  }
}

TEST_F(PanelRows, TuckEndTubeFindsOppositeSidesAndPairsTheEndFlaps) {
  // Glue flap 15, panels 60, 40, 60, 40; a tuck flap above the first 60
  // panel and one below the second.
  tube({15.0f, 60.0f, 40.0f, 60.0f, 40.0f});
  rect(15.0f, 100.0f, 75.0f, 140.0f);
  fold(1, 5, {15.0f, 100.0f}, {75.0f, 100.0f});
  rect(115.0f, -40.0f, 175.0f, 0.0f);
  fold(3, 6, {115.0f, 0.0f}, {175.0f, 0.0f});
  analyse();
  const PanelRow& row = rows[0];
  EXPECT_EQ(row.seedCount, 3);
  ASSERT_EQ(row.count, 5);
  const std::array<float, 6> positions{0, 15, 75, 115, 175, 215};
  for (size_t k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(row.positions[k], positions[k]) << k;
  // Main: the first of the two largest panels; its neighbours 15 and 40 are
  // too unlike to be sides, so the opposite's neighbours are.
  expectRoles(row, {1, 3, 2, 4, -1, -1, -1, -1});
  EXPECT_EQ(row.symmetricOpposite, 0);
  EXPECT_EQ(row.ambiguousSide, 0);  // 15 < 0.8 x 40
  EXPECT_EQ(rowEndIndex(row), 0);
  // The tuck flaps join the row across: the main panel's first, then the
  // opposite's, each at its box's extent along y.
  const PanelRow& across = rows[1];
  EXPECT_EQ(across.seedCount, 0);
  ASSERT_EQ(across.count, 2);
  EXPECT_EQ(across.faces[0], faces[5]);
  EXPECT_EQ(across.faces[1], faces[6]);
  EXPECT_EQ(across.endBefore, 0);
  EXPECT_EQ(across.endAfter, 1);
  EXPECT_FLOAT_EQ(across.positions[0], 100.0f);
  EXPECT_FLOAT_EQ(across.widths[0], 40.0f);
  EXPECT_FLOAT_EQ(across.positions[1], -40.0f);
  EXPECT_FLOAT_EQ(across.widths[1], 40.0f);
}

TEST_F(PanelRows, AFaceCentredWithinATenthOfARowFaceIsLeftOut) {
  tube({50.0f, 60.0f, 50.0f});
  // A second face over the middle panel's x range, also joined to the first
  // panel by a fold along y: its centre projects on the middle panel's.
  rect(50.0f, 120.0f, 110.0f, 200.0f);
  fold(0, 3, {50.0f, 120.0f}, {50.0f, 200.0f});
  analyse();
  ASSERT_EQ(rows[0].count, 3);
  EXPECT_EQ(rows[0].faces[1], faces[1]);
  EXPECT_EQ(rows[0].faces[2], faces[2]);
}

TEST_F(PanelRows, FlapLimitIsEightThicknessesClamped) {
  EXPECT_FLOAT_EQ(panelFlapLimit(0.5f), 12.7f);
  EXPECT_FLOAT_EQ(panelFlapLimit(3.0f), 24.0f);
  EXPECT_FLOAT_EQ(panelFlapLimit(10.0f), 50.0f);
}

TEST_F(PanelRows, InsetStraightEdgeGivesTheRowEnd) {
  // The first panel's outer end: a 2 mm notch along most of its edge, the
  // box edge kept only over 20 of its 100.
  Face* first = testing::appendNewFace(&design->faces);
  first->outline = testkit::polygon({{2, 0}, {60, 0}, {60, 100}, {0, 100}, {0, 80}, {2, 80}});
  keepOutline(first->outline);
  faces.push_back(first);
  rect(60, 0, 100, 100);
  rect(100, 0, 160, 100);
  fold(0, 1, {60, 0}, {60, 100});
  fold(1, 2, {100, 0}, {100, 100});
  analyse();
  ASSERT_EQ(rows[0].count, 3);
  // s0 = 20 on the edge, s1 = 80 at 2 mm: 100 > 60 and 80 > 18.
  EXPECT_FLOAT_EQ(rows[0].positions[0], 2.0f);
  EXPECT_EQ(rows[0].startInset, 1);
  EXPECT_FLOAT_EQ(rows[0].positions[3], 160.0f);
  EXPECT_EQ(rows[0].endInset, 0);
}

TEST_F(PanelRows, TrayWithSlantedFoldsGetsAFiveFaceRowAlongTheCircle) {
  // Five faces of a ring about the apex (100, -300), from radius 300 to
  // 400, 20 degrees each from -50 to 50 degrees off the y axis; folds along
  // the radii at -30, -10, 10 and 30 degrees.
  const engine::Point2D apex{100.0f, -300.0f};
  const auto at = [&](float degrees, float r) {
    const float a = degrees * 3.14159265f / 180.0f;
    return engine::Point2D{apex.x + r * std::sin(a), apex.y + r * std::cos(a)};
  };
  for (int k = 0; k < 5; ++k) {
    const float a0 = -50.0f + 20.0f * float(k), a1 = a0 + 20.0f;
    Face* face = testing::appendNewFace(&design->faces);
    face->outline = testkit::polygon({at(a0, 300), at(a1, 300), at(a1, 400), at(a0, 400)});
    keepOutline(face->outline);
    faces.push_back(face);
  }
  for (int k = 0; k < 4; ++k) {
    const float a = -30.0f + 20.0f * float(k);
    fold(k, k + 1, at(a, 300), at(a, 400));
  }
  analyse();
  const PanelRow& row = rows[0];
  EXPECT_EQ(row.seedCount, 0);
  ASSERT_EQ(row.count, 5);
  EXPECT_EQ(row.slanted, 1);
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(row.faces[k], faces[k]) << k;
  EXPECT_NEAR(row.apex.x, 100.0f, 0.005f);
  EXPECT_NEAR(row.apex.y, -300.0f, 0.005f);
  // Every width is the chord of 20 degrees on the circle of radius 350
  // (halfway between the folds' near and far ends).
  const float chord = 2.0f * 350.0f * std::sin(10.0f * 3.14159265f / 180.0f);
  for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(row.widths[k], chord, 0.005f) << k;
}

TEST_F(PanelRows, FoldsTooFarApartBuildNoSlantedRow) {
  // The same ring with 40-degree faces: folds 40 degrees apart are beyond
  // 30.1 degrees.
  const engine::Point2D apex{0.0f, 0.0f};
  const auto at = [&](float degrees, float r) {
    const float a = degrees * 3.14159265f / 180.0f;
    return engine::Point2D{apex.x + r * std::sin(a), apex.y + r * std::cos(a)};
  };
  for (int k = 0; k < 5; ++k) {
    const float a0 = -100.0f + 40.0f * float(k), a1 = a0 + 40.0f;
    Face* face = testing::appendNewFace(&design->faces);
    face->outline = testkit::polygon({at(a0, 300), at(a1, 300), at(a1, 400), at(a0, 400)});
    keepOutline(face->outline);
    faces.push_back(face);
  }
  for (int k = 0; k < 4; ++k) fold(k, k + 1, at(-60.0f + 40.0f * float(k), 300), at(-60.0f + 40.0f * float(k), 400));
  analyse();
  for (const PanelRow& row : rows) {
    EXPECT_EQ(row.count, 0);
    EXPECT_EQ(row.slanted, 0);
    expectRoles(row, kNoRoles);
  }
}

// The sample folded carton: panels 0-60, 60-100 (with the bottom flap and
// the tuck notch), 100-160 and 160-200, folds along y at 60, 100 and 160.
TEST(PanelRowsOfSample, FoldedCartonGivesMainOppositeAndSides) {
  engine::engineStatus().statusCode.clear();
  engine::EngineContext workspace{engine::engineServices()};
  engine::constructWorkspace(&workspace);
  {
    engine::resetReaderGlobals();
    engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
    engine::FileLayer fl;
    testkit::ReadOnlyPageStream stream(testkit::writeSampleFoldedCarton());
    engine::RestoreOptions options;
    options.fileName = "carton.x3q";
    engine::RestoreRequest request;
    request.stream = &stream;
    request.want3D = true;
    engine::restoreDesign(fl, &workspace, options, request);
    ASSERT_EQ(fl.status.trimmed(), "");
  }
  newScene3D(&workspace.scene3d);
  SceneDesign* design = restoreFoldedScene(&workspace, sceneOf(&workspace), nullptr, engine::engineStatus());
  ASSERT_NE(design, nullptr);
  std::array<PanelRow, 2> rows{};
  analysePanelRows(nullptr, 1, nullptr, design->caliper, panelFlapLimit(design->caliper), design, rows.data());
  const PanelRow& row = rows[0];
  // Faces 2 and 3 lie between two folds.
  EXPECT_EQ(row.seedCount, 2);
  ASSERT_EQ(row.count, 4);
  Face* face = design->faces;
  for (size_t k = 0; k < 4; ++k, face = face->nextFace) EXPECT_EQ(row.faces[k], face) << k;
  const std::array<float, 5> positions{0, 60, 100, 160, 200};
  for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(row.positions[k], positions[k], 0.005f) << k;
  const std::array<float, 4> widths{60, 40, 60, 40};
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(row.widths[k], widths[k], 0.005f) << k;
  EXPECT_NEAR(row.score, 200.0f + 120.0f, 0.005f);
  // Faces 1 to 3 all have boxes of 4800: the first is the main panel; face
  // 3 opposite it (mismatch 0), whose neighbours 40 and 40 are the sides.
  expectRoles(row, {0, 2, 1, 3, -1, -1, -1, -1});
  EXPECT_EQ(rowEndIndex(row), 4);
  EXPECT_EQ(rows[1].count, 0);
  expectRoles(rows[1], kNoRoles);
  engine::releaseWorkspace(&workspace);
  engine::engineStatus().statusCode.clear();
}

}  // namespace panel_rows_test
}  // namespace
}  // namespace fold
