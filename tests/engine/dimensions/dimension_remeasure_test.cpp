/*
 * Checks that scaling, turning or re-measuring a dimension brings its value, text width, text
 * angle and arrow offsets in line with its new points. The tests build a dimension from four
 * points, a text position and a text with a {V} field, then pass the same object as input and
 * output, so the result replaces the source. The first two also read the engine-wide status code,
 * which must stay blank even where the text finds no room.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/dimensions/dimension_text.h"
#include "engine/dimensions/transform_dimensions.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/session/engine_globals.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/dimensions/text_fixtures.h"

namespace engine {
namespace {
namespace dimension_remeasure_test {

using testing_text::makeDimension;

TEST(DimensionRemeasure, AScaledDistanceShowsItsNewValueAndIsPlacedAgain) {
  testing_text::Workspace w;
  DimensionItem dim = makeDimension(5, {0, 0}, {50, 0}, {0, -10}, {50, -10}, {25, 0}, "{V} mm");
  dim.value = 50.0f;
  dim.placement.size = 2.5f;
  Transform2D twice = identityTransform();
  scaleTransform(2.0f, twice);
  transformDimension(&w.ws, true, dim, twice, dim);
  EXPECT_FLOAT_EQ(dim.value, 100.0f);
  std::string shown;
  expandValueField(&w.ws, dim, shown);
  EXPECT_EQ(shown, "100 mm");
  // At size 5: 6.41 sizes wide; each arrow runs to the block.
  EXPECT_NEAR(dim.placement.width, 32.05f, testkit::kChainedTolerance);
  // Half the text width, 32.05 / 2 = 16.025, comes off the 50 between the text centre and either
  // end of the scaled line from 0 to 100, leaving 33.975 on both sides.
  EXPECT_NEAR(dim.offsets[0], 50.0f - 16.025f, testkit::kChainedTolerance);
  EXPECT_NEAR(dim.offsets[1], 50.0f - 16.025f, testkit::kChainedTolerance);
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
}

TEST(DimensionRemeasure, StatusIsLeftBlankWhenTheTextNoLongerFits) {
  testing_text::Workspace w;
  // The text sits on the first point: placed quietly, nothing reported.
  DimensionItem dim = makeDimension(5, {0, 0}, {50, 0}, {0, -10}, {50, -10}, {0, 0}, "{V}");
  dim.value = 50.0f;
  remeasureDimension(&w.ws, dim, dim);
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
  // Too long to show: no status either, and the value is still measured.
  DimensionItem longText = makeDimension(5, {0, 0}, {40, 0}, {0, -10}, {40, -10}, {20, 0},
                                         std::string(127, 'x') + "{V}");
  remeasureDimension(&w.ws, longText, longText);
  // No value is assigned to this item in the test: 40 is the distance from (0, 0) to (40, 0).
  EXPECT_FLOAT_EQ(longText.value, 40.0f);
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
}

TEST(DimensionRemeasure, ReadableViewsTurnTheValueTextUpright) {
  EngineView* view = newEngineView();
  view->readableTexts = 1;
  // The calls below pass no workspace, so the view's readableTexts can reach them only through the
  // current context.
  CurrentContextScope scope(nullptr, view);
  DimensionItem dim = makeDimension(5, {0, 0}, {50, 0}, {0, -10}, {50, -10}, {25, 0}, "{V}");
  dim.value = 50.0f;
  Transform2D half;
  rotationTransform(kHalfTurn, half);
  transformDimension(nullptr, false, dim, half, dim);
  EXPECT_EQ(dim.placement.angle, 0.0f);

  Transform2D turn;
  rotationTransform(0.3, turn);
  // Starts from the item as the half turn left it, so the two turns add up.
  transformDimension(nullptr, false, dim, turn, dim);
  // Placed again upright between the turned arrows.
  EXPECT_EQ(dim.placement.angle, 0.0f);
  EXPECT_GT(dim.offsets[0], 4.0f);
  freeEngineView(&view);
}

}  // namespace dimension_remeasure_test
}  // namespace
}  // namespace engine
