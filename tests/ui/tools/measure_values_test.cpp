// The measured values of lines, arcs, construction items, points and
// vectors: lengths in display units, angles in degrees in [0, 360).
#include "ui/tools/measure_values.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testkit/geometry_kit.h"
#include "ui/app/qn_app.h"

namespace {
namespace measure_values_test {

constexpr float kPi = 3.14159265f;

class MeasureValues : public ::testing::Test {
 protected:
  void SetUp() override {
    UnitsFormat units;
    units.metric = {2, 0, 'D'};
    units.inch = {3, 0, 'D'};
    app.ExchangeUnitsFormat(units, kStore);
  }
  CQNApp app;
};

// Builds a straight segment: the radius of -1 marks it as a line and the length is worked out from
// the ends, so the two always agree.
engine::SegmentGeom straight(float x1, float y1, float x2, float y2) {
  engine::SegmentGeom s;
  s.start = {x1, y1};
  s.end = {x2, y2};
  s.radius = -1.0f;
  s.length = std::hypot(x2 - x1, y2 - y1);
  return s;
}

TEST_F(MeasureValues, LinesGiveDirectionLengthAndDifferences) {
  struct Case {
    const char* what;
    engine::SegmentGeom segment;
    float unitFactor;
    MeasureTexts texts;
  } cases[] = {
      {"vertical downwards", straight(0, 0, 0, -10), 1.0f, {"270.00", "10.00", "0.00", "-10.00", "", ""}},
      {"vertical upwards", straight(0, 0, 0, 10), 1.0f, {"90.00", "10.00", "0.00", "10.00", "", ""}},
      {"leftwards", straight(5, 1, -5, 1), 1.0f, {"180.00", "10.00", "-10.00", "0.00", "", ""}},
      {"down and right, in display units", straight(0, 0, 25.4f, -25.4f), 25.4f,
       {"315.00", "1.41", "1.00", "-1.00", "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(MeasureLineSegment(c.segment, c.unitFactor), c.texts) << c.what;
}

// The first text is the tangent at the start and the last the tangent at the end.
// Counter-clockwise from (10, 0) the arc leaves upwards, 90, and arrives at (0, 10) heading left,
// 180. Its length is 10 times pi/2, 15.71.
TEST_F(MeasureValues, ArcsGiveTheTangentDirectionsAtTheirEndsAndTheirRadius) {
  // A quarter circle counter-clockwise from (10, 0) to (0, 10), and the same
  // arc clockwise from (0, 10) to (10, 0).
  EXPECT_EQ(MeasureArcSegment(testkit::arcGeometry({0.0f, 0.0f}, 10, 0, kPi / 2), 1.0f),
            (MeasureTexts{"90.00", "15.71", "-10.00", "10.00", "10.00", "180.00"}));
  // The negative sweep reverses the travel: it leaves (0, 10) to the right, 0, and arrives at (10,
  // 0) heading down, 270. The differences change sign and the length stays positive.
  EXPECT_EQ(MeasureArcSegment(testkit::arcGeometry({0.0f, 0.0f}, 10, kPi / 2, -kPi / 2), 1.0f),
            (MeasureTexts{"0.00", "15.71", "10.00", "-10.00", "10.00", "270.00"}));
}

TEST_F(MeasureValues, ConstructionItemsGiveOnlyTheirAngleOrRadius) {
  engine::ConItem line;
  line.vector = {0.0f, -1.0f};
  EXPECT_EQ(MeasureConstructionLineItem(line), (MeasureTexts{"270.00", "", "", "", "", ""}));

  engine::ConItem circle;
  circle.form = 1;
  circle.vector = {3.0f, 4.0f};
  // The radius is the length of the vector, 5 for (3, 4). The last argument picks the place it is
  // written to: the first text or the fifth.
  EXPECT_EQ(MeasureConstructionCircleItem(circle, 1.0f, kRowAngle), (MeasureTexts{"5.00", "", "", "", "", ""}));
  EXPECT_EQ(MeasureConstructionCircleItem(circle, 1.0f, kRowRadius), (MeasureTexts{"", "", "", "", "5.00", ""}));
}

// Clicks 0.004 apart count as one spot, and the current point is then measured from the origin;
// 0.006 apart is already a vector. The first two cases yield equal texts, so only the returned
// kind tells them apart.
TEST_F(MeasureValues, TwoClicksOnOneSpotMeasureThePointFromTheOrigin) {
  int kind = -1;
  struct Case {
    const char* what;
    CCoord first, current;
    int kind;
    MeasureTexts texts;
  } cases[] = {
      {"same spot: the second point from the origin", CCoord(3.004, 4.004), CCoord(3, 4), kMeasurePoint, {"53.13", "5.00", "3.00", "4.00", "", ""}},
      {"a vector", CCoord(1, 1), CCoord(4, 5), kMeasureVector, {"53.13", "5.00", "3.00", "4.00", "", ""}},
      {"0.005 apart is a vector", CCoord(3, 4), CCoord(3.006, 4), kMeasureVector,
       {"0.00", "0.01", "0.01", "0.00", "", ""}},
      {"a point below the origin", CCoord(0, -2), CCoord(0, -2), kMeasurePoint,
       {"270.00", "2.00", "0.00", "-2.00", "", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MeasureTwoPoints(c.first, c.current, 1.0f, kind), c.texts) << c.what;
    EXPECT_EQ(kind, c.kind) << c.what;
  }
  EXPECT_EQ(MeasurePointCoordinates(CCoord(25.4, -50.8), 25.4f), (MeasureTexts{"", "", "1.00", "-2.00", "", ""}));
}

// A plain TEST, so no application object is built for it, and two decimals must come without any
// stored format.
TEST(MeasureValuesOutsideTheApplication, AnglesUseTwoDecimals) {
  EXPECT_EQ(MeasureDecimals(), 2);
  EXPECT_EQ(FormatMeasureAngle(kPi), "180.00");
}

}  // namespace measure_values_test
}  // namespace
