// The 3D dimensions' layout (arrow gaps, text anchor beyond a short line,
// the centred text raised along its up on screen) and the camera fit's box
// round their texts; the refresh of the selected designs' display data
// after the property page.
#include "render/lines/dimensions_3d.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/text_fit.h"
#include "engine/geometry/item_list.h"
#include "engine/session/engine_defaults.h"
#include "engine/session/number_format.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_services.h"
#include "fold/model/fold.h"
#include "fold/model/scene_lists.h"
#include "fold/scene/design_selection.h"
#include "render/buffers/scene_buffers.h"
#include "render/drawing/dimension_view.h"
#include "render/lines/text_outlines.h"
#include "render/state/render_state.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"
#include "tests/render/folded_carton.h"
#include "view3d/camera/camera_fitting.h"
#include "render/drawing/render_services.h"

namespace render {
namespace {
namespace dimensions_3d_test {

TEST(DimensionSizes, StylesPickTheirSharesAndAnyOtherStyleTheLast) {
  struct Case {
    int32_t style;
    float arrowLength, arrowHalfWidth, lineHalfWidth;  // text height 10, arrow length 10
  };
  const Case cases[] = {
      {1, 5.5f, 1.405f, 0.2f},     {2, 7.0f, 1.763f, 0.28f},    {3, 9.0f, 2.126f, 0.392f},
      {4, 11.0f, 2.493f, 0.5488f}, {5, 13.0f, 2.867f, 0.7683f}, {0, 13.0f, 2.867f, 0.7683f},
      {6, 13.0f, 2.867f, 0.7683f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_NEAR(dimensionArrowLength(10.0f, c.style), c.arrowLength, testkit::kRoundingTolerance);
    EXPECT_NEAR(dimensionArrowHalfWidth(10.0f, c.style), c.arrowHalfWidth, testkit::kRoundingTolerance);
    EXPECT_NEAR(dimensionLineHalfWidth(10.0f, c.style), c.lineHalfWidth, testkit::kRoundingTolerance);
  }
}

TEST(DimensionText, OwnTextElseTheValueInItsFormat) {
  fold::Dimension3D d;
  d.length = 12.5f;
  d.decimals = 2;
  d.formatLetter = 'X';  // formatted as D
  EXPECT_EQ(dimensionText(d), engine::formattedNumber(12.5, 'D', 0, 2));
  d.formatLetter = 'S';
  EXPECT_EQ(dimensionText(d), engine::formattedNumber(12.5, '`', 0, 2));
  d.formatLetter = 'F';
  EXPECT_EQ(dimensionText(d), engine::formattedNumber(12.5, 'F', 0, 2));
  fold::setDimensionText(&d, "flap");
  EXPECT_EQ(dimensionText(d), "flap");
}

// A camera at azimuth and elevation looking at the target from 50 away.
engine::Camera cameraAt(float azimuth, float elevation, const engine::Point3D& target) {
  engine::Camera camera;
  engine::resetCamera(&camera);
  camera.perspectiveOn = 0;
  camera.distance = 50.0f;
  camera.azimuth = azimuth;
  camera.elevation = elevation;
  camera.target = target;
  engine::updateCameraEye(&camera);
  engine::updateCameraMatrix(&camera);
  return camera;
}

class DimensionLayout : public fold::testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    saved = engine::engineDefaults();
    engine::setDefaultFont("DejaVu Sans", "TTF R");  // a face fontconfig has
  }
  void TearDown() override {
    // The fake text buffers are no renderer's to free.
    for (fold::Dimension3D* d = scene().dimensions; d; d = d->next) delete d->buffers, d->buffers = nullptr;
    engine::setDefaultFont(saved.fontFace, saved.strokeFontFile);
  }
  // A dimension along x from (0, 0, 5) to (length, 0, 5) with its base
  // points on the floor below its ends; text height 1, arrow style 3.
  fold::Dimension3D* addDimension(float length) {
    fold::Dimension3D* d = fold::newDimension3D();
    d->measuredPoints = {engine::Point3D{0, 0, 5}, {length, 0, 5}};
    d->extensionEnds = {engine::Point3D{0, 0, 0}, {length, 0, 0}};
    d->textSize = 1.0f;
    d->styleWords = {3, 3, 3};
    d->next = scene().dimensions;
    scene().dimensions = d;
    return d;
  }
  // As if its text buffer had been made with this width and anchor.
  static void cacheText(fold::Dimension3D* d, float width, const engine::Point3D& anchor) {
    d->buffers = new DimensionBuffers();
    d->buffers->pair.vertexData = 1;
    d->textWidth = width;
    d->textAnchor = anchor;
  }
  // The width of the text's outline at the height, 0 without a font.
  float outlineWidth(const char* text, float height) {
    int fontNumber = 0;
    const engine::FontMetrics* font = engine::currentFontMetrics(ws(), fontNumber);
    float width = 0.0f, h = 0.0f;
    engine::Item* outline = getTextOutline3D(ws(), text, static_cast<int32_t>(std::string(text).size()), font,
                                             static_cast<int16_t>(fontNumber), 0, height, &width, &h);
    if (!outline) return 0.0f;
    engine::freeItemList(&outline);
    return width;
  }
  engine::EngineDefaults saved;
};

// Arrow length 0.9: the arrows stay inside while 1.125 is left on each side
// of the text; outside, both gaps are -2 x 0.9 / 1.1; a centred text inside
// gets half the line each side.
TEST_F(DimensionLayout, TheGapsOfACachedTextFollowTheLineAndTheTextWidth) {
  struct Case {
    const char* name;
    float length, fraction;
    int16_t centred;
    float gapA, gapB;
  };
  const float outside = -1.8f / 1.1f;
  const Case cases[] = {
      {"inside", 10, 0.5f, 0, 3.0f, 3.0f},
      {"inside, off the middle", 10, 0.35f, 0, 1.5f, 4.5f},
      {"centred inside", 10, 0.5f, 1, 5.0f, 5.0f},
      {"one side too short", 10, 0.3f, 0, outside, outside},
      {"line shorter than its text", 3, 0.5f, 1, outside, outside},
  };
  const engine::Camera camera = cameraAt(0.0f, 0.0f, {5, 0, 5});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fold::Dimension3D* d = addDimension(c.length);
    d->textStyle.textFraction = c.fraction;
    d->textStyle.centred = c.centred;
    cacheText(d, 4.0f, {1, 2, 3});
    ASSERT_TRUE(layOutDimension(ws(), camera, d));
    EXPECT_NEAR(d->arrowGaps[0], c.gapA, testkit::kRoundingTolerance);
    EXPECT_NEAR(d->arrowGaps[1], c.gapB, testkit::kRoundingTolerance);
    EXPECT_TRUE(testkit::pointsNear(d->textAnchor, {1, 2, 3}, testkit::kComputedTolerance));  // a cached text keeps its place
    EXPECT_EQ(d->textWidth, 4.0f);
  }
}

TEST_F(DimensionLayout, ATextBelowTheLeastHeightIsNotLaidOut) {
  fold::Dimension3D* d = addDimension(10);
  d->textSize = 0.004f;
  fold::setDimensionText(d, "10");
  EXPECT_FALSE(layOutDimension(ws(), cameraAt(0, 0, {5, 0, 5}), d));
  EXPECT_EQ(d->textWidth, 0.0f);
  EXPECT_EQ(d->hasTextAnchor, 0);
}

// The text measured from its outline: at its fraction along a long line;
// beyond the second end, by the outside arrow and half the text, when the
// line is shorter than the text; a centred text raised half its height
// along its up on screen (up the screen for a text standing facing the
// eye from either side, away from the eye for a text lying on the floor).
TEST_F(DimensionLayout, AnUncachedTextIsMeasuredAndPlaced) {
  const float w = outlineWidth("88", 1.0f);
  if (w <= 0.0f) GTEST_SKIP() << "no font face on this machine";
  const float outside = 1.8f / 1.1f;
  struct Case {
    const char* name;
    float length;
    int16_t centred;
    engine::Point3D base;  // the first base point; the line runs from the origin along x
    float azimuth, elevation;
    engine::Point3D anchor;
  };
  const Case cases[] = {
      {"long line", 10, 0, {0, 0, -5}, 0, 0, {5, 0, 0}},
      {"short line", 0.1f, 0, {0, 0, -5}, 0, 0, {0.1f + outside + w / 2, 0, 0}},
      {"centred, from the front", 10, 1, {0, 0, -5}, 0, 0, {5, 0, 0.5f}},
      {"centred, from behind", 10, 1, {0, 0, -5}, 3.1415927f, 0, {5, 0, 0.5f}},
      {"centred, lying on the floor", 10, 1, {0, -3, 0}, 0, 0.5f, {5, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fold::Dimension3D* d = addDimension(c.length);
    d->measuredPoints = {engine::Point3D{0, 0, 0}, {c.length, 0, 0}};
    d->extensionEnds = {c.base, {c.length, c.base.y, c.base.z}};
    d->textStyle.centred = c.centred;
    fold::setDimensionText(d, "88");
    ASSERT_TRUE(layOutDimension(ws(), cameraAt(c.azimuth, c.elevation, {5, 0, 0}), d));
    EXPECT_NEAR(d->textWidth, w, testkit::kRoundingTolerance);
    EXPECT_TRUE(testkit::pointsNear(d->textAnchor, c.anchor, testkit::kComputedTolerance))
        << d->textAnchor.x << " " << d->textAnchor.y << " " << d->textAnchor.z;
    EXPECT_EQ(d->hasTextAnchor, 1);
  }
}

// Looking along y: the box holds the line's ends, the base points moved
// half the text height towards the line, the text's box round its anchor
// and the ends moved by the arrow gaps.
TEST_F(DimensionLayout, TheFitBoxHoldsTheTextAndTheOutsideArrows) {
  struct Case {
    const char* name;
    float width;
    std::array<float, 2> gaps;
    float left, right, bottom, top;
  };
  const Case cases[] = {
      // Text 14 wide round (5, 0, 5), height 2: x -2..12, z 4..6.
      {"text wider than the line", 14, {-1, -1.5f}, -2, 12, 1, 6},
      // Text 2 wide; the arrows 3 and 4 beyond the ends.
      {"arrows outside", 2, {-3, -4}, -3, 14, 1, 6},
      // Gaps inside the line add nothing.
      {"arrows inside", 2, {4, 4}, 0, 10, 1, 6},
  };
  engine::Camera camera;
  engine::resetCamera(&camera);
  camera.perspectiveOn = 0;
  camera.distance = 50.0f;
  camera.viewFrame = engine::Frame3D{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fold::Dimension3D* d = addDimension(10);
    d->textSize = 2.0f;
    d->textWidth = c.width;
    d->textAnchor = {5, 0, 5};
    d->arrowGaps = c.gaps;
    SceneFitBox box;
    sceneDimensionsExtents(ws(), camera, &box);
    EXPECT_NEAR(box.left, c.left, testkit::kComputedTolerance);
    EXPECT_NEAR(box.right, c.right, testkit::kComputedTolerance);
    EXPECT_NEAR(box.bottom, c.bottom, testkit::kComputedTolerance);
    EXPECT_NEAR(box.top, c.top, testkit::kComputedTolerance);
    fold::freeDimensionList(render::foldDisplayServices(), &scene().dimensions);
  }
}

// A dimension not laid out yet is laid out for the fit: its text counts.
TEST_F(DimensionLayout, TheFitLaysOutADimensionFirst) {
  const float w = outlineWidth("88", 2.0f);
  if (w <= 0.0f) GTEST_SKIP() << "no font face on this machine";
  fold::Dimension3D* d = addDimension(0.5f);
  d->textSize = 2.0f;
  fold::setDimensionText(d, "88");
  engine::Camera camera;
  engine::resetCamera(&camera);
  camera.perspectiveOn = 0;
  camera.distance = 50.0f;
  camera.viewFrame = engine::Frame3D{};
  SceneFitBox box;
  // The fit lays dimensions out through the renderer's entry, as a scene
  // made for a started engine's workspace holds it.
  fold::DisplayReleaseServices services;
  services.layOutDimensions = &layOutSceneDimensions;
  scene().display = &services;
  sceneDimensionsExtents(ws(), camera, &box);
  scene().display = nullptr;
  EXPECT_NEAR(d->textWidth, w, testkit::kRoundingTolerance);
  // Arrow length 1.8 outside: the text beyond the end, at 0.5 + 3.6 / 1.1 + w / 2.
  const float anchor = 0.5f + 3.6f / 1.1f + w / 2.0f;
  EXPECT_NEAR(box.right, anchor + w / 2.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.left, -3.6f / 1.1f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.top, 6.0f, testkit::kComputedTolerance);
}

// The property page's refresh: with the redraw flag clear the selected
// (blended) carton drops its face nodes; with it set nothing is dropped.
class SelectedDisplayRefresh : public FoldedCarton {};

TEST_F(SelectedDisplayRefresh, SelectedDesignsDropTheirDisplayOncePerRedraw) {
  struct Case {
    const char* name;
    bool selected;
    std::int16_t redrawBefore;
    int32_t answer;
    bool dropped;
  };
  const Case cases[] = {
      {"selected, no redraw pending", true, 0, 1, true},
      {"selected, a redraw pending", true, 1, 0, false},
      {"not selected", false, 0, 1, false},
  };
  RenderState state{};
  fold::FaceNodeOptions options;
  options.showThickness = true;
  design->transparency = 0.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (fold::Face* face = design->faces; face; face = face->nextFace)
      ASSERT_NE(fold::getFaceDisplayNode(scene->designs, design, face, options), nullptr);
    fold::setDesignSelection(&ws, c.selected ? design : nullptr);
    scene->redrawRequested = c.redrawBefore;
    EXPECT_EQ(refreshSelectedDisplay(state, &ws, &view), c.answer);
    EXPECT_EQ(scene->redrawRequested, 1);
    for (fold::Face* face = design->faces; face; face = face->nextFace)
      EXPECT_EQ(face->displayNode == nullptr, c.dropped);
  }
  engine::EngineContext none{engine::engineServices()};
  EXPECT_EQ(refreshSelectedDisplay(state, &none, &view), 0);
}

TEST(SelectionMeshes, AMeshOfAnyEntryCounts) {
  fold::FoldSelectionEntry first, member, second;
  first.nextGroup = &second;
  first.nextMember = &member;
  EXPECT_EQ(selectionHasMeshes(&first), 0);
  EXPECT_EQ(selectionHasMeshes(nullptr), 0);
  fold::Mesh* mesh = reinterpret_cast<fold::Mesh*>(&second);  // only its presence is read
  member.mesh = mesh;
  EXPECT_EQ(selectionHasMeshes(&first), 1);
  member.mesh = nullptr;
  second.mesh = mesh;
  EXPECT_EQ(selectionHasMeshes(&first), 1);
}

}  // namespace dimensions_3d_test
}  // namespace
}  // namespace render
