// The arc lengths and angles of the parts of a bent face.
#include "fold/designs/bend_part_measures.h"

#include <gtest/gtest.h>

#include "fold/model/face.h"
#include "fold/model/record_lists.h"

namespace fold {
namespace {
namespace bend_part_measures_test {

constexpr float kFlat = 3.1415927f;

// One call: curved gives the face its curve data with the span, parts gives it the params, and
// length and angle are the expected results.
struct Case {
  const char* what;
  bool curved;
  bool parts;
  float span;
  CurveParams params;
  int32_t part;
  float length;
  float angle;
};

TEST(BendPartMeasures, EachPartHasItsLengthAndAngle) {
  // The first two values are the ends of parts 1 and 2 along the curve, the other three the angles
  // of the parts. On a span of 40 the lengths are 10, 25 - 10 = 15 and 40 - 25 = 15.
  const CurveParams three{10.0f, 25.0f, 2.0f, 2.5f, 3.0f};
  // A first end of 0.004 counts as none, so part 1 takes the whole span of 40.
  const CurveParams noFirst{0.004f, 25.0f, 2.0f, 2.5f, 3.0f};
  const Case cases[] = {
      {"flat face", false, true, 40.0f, three, 1, 0.0f, kFlat},
      {"flat face part 3", false, true, 40.0f, three, 3, 0.0f, kFlat},
      {"no parts: the whole curve", true, false, 40.0f, three, 2, 40.0f, kFlat},
      {"part 1", true, true, 40.0f, three, 1, 10.0f, 2.0f},
      {"part 2", true, true, 40.0f, three, 2, 15.0f, 2.5f},
      {"part 3 to the curve's end", true, true, 40.0f, three, 3, 15.0f, 3.0f},
      {"a negative length counts without its sign", true, true, -40.0f, three, 3, 15.0f, 3.0f},
      {"no first part end: the whole curve is part 1", true, true, 40.0f, noFirst, 1, 40.0f, 2.0f},
      {"part 0 is part 3", true, true, 40.0f, three, 0, 15.0f, 3.0f},
      {"part 4 is part 3", true, true, 40.0f, three, 4, 15.0f, 3.0f},
      {"part -7 is part 3", true, true, 40.0f, three, -7, 15.0f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Face* face = newFace();
    // Curve data and params are set independently, so a flat face can carry params, which must
    // then be ignored.
    if (c.curved) {
      face->curveData = newFaceCurve();
      face->curveData->axis.span = c.span;
    }
    if (c.parts) {
      ensureCurveParams(face);
      *face->curveParams = c.params;
    }
    // No case expects -1, so an angle left unwritten fails.
    float angle = -1.0f;
    EXPECT_FLOAT_EQ(getBendPartMeasure(face, c.part, &angle), c.length);
    EXPECT_FLOAT_EQ(angle, c.angle);
    EXPECT_FLOAT_EQ(getBendPartMeasure(face, c.part, nullptr), c.length);
    freeFace(&face);
  }
  float angle = 0.0f;
  // A missing face measures like a flat one: length 0 and a half turn.
  EXPECT_EQ(getBendPartMeasure(nullptr, 1, &angle), 0.0f);
  EXPECT_FLOAT_EQ(angle, kFlat);
}

}  // namespace bend_part_measures_test
}  // namespace
}  // namespace fold
