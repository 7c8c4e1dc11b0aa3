// The choice of conversion for the stripping sections of older files.
#include "engine/diemaking/stripping_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {
namespace stripping_conversion_test {

// Checks how a section path, a line type and a section class together choose the conversion of a
// stripping section. The first test runs a table of inputs through strippingConversionFor and
// compares the types and offset it returns. The second covers what the table has no columns for:
// the flags, the pointages and the refusals. Both pass h in, so an expected offset is h, -h or
// zero.
TEST(StrippingConversion, RulesInOrder) {
  const float h = 0.5f;
  const int own = kOwnLineType;
  struct Case {
    const char* path;
    int type;
    int sectionClass;
    int newType;
    int oldType;
    float offset;
  };
  // One path can give several results: for :MSTRIP:Q with type 92, class 950 gives 184 at -h,
  // class 952 gives 187 at h and class 0 gives 190 at h. The lower-case :die:bal:x has to convert
  // too.
  const Case cases[] = {
      {":DIE:FIXED", 12, 0, 170, own, -h},
      {":die:bal:x", 1, 0, 218, own, 0},
      {":FSTRIP:STRIPOUT:DIE:FIXED", 95, 0, 175, 95, -h},
      {":FSTRIP:STRIPOUT:DIE:HAN", 95, 0, 177, 95, -h},
      {":FSTRIP:STRIPOUT:DIE:NAM", 1, 0, 178, own, 0},
      {":FSTRIP:STRIPIN:H1", 18, 0, 178, own, 0},
      {":FSTRIP:STRIPIN:H1", 95, 0, 176, 95, h},
      {":FSTRIP:STRIPOUT:MOUNT", 95, 0, 0, 0, 0},
      {":FSTRIP:STRIPOUT:MH", 95, 0, 177, own, h},
      {":FSTRIP:X", 18, 0, 178, own, 0},
      {":FSTRIP:X", 94, 0, 179, own, 0},
      {":FSTRIP:X", 95, 0, 176, 95, h},
      {":MSTRIP:STRIPOUT:AH", 92, 0, 192, 92, h},
      {":MSTRIP:STRIPOUT:AH", 95, 0, 177, 95, h},
      {":MSTRIP:STRIPOUT:DIE:FIXED", 92, 0, 183, 92, -h},
      {":MSTRIP:STRIPOUT:DIE:NAM", 1, 0, 193, own, 0},
      {":MSTRIP:STRIPOUT:DIE:HAN", 1, 0, 192, own, h},
      {":MSTRIP:AIRH", 92, 0, 191, 92, h},
      {":MSTRIP:Q", 0, 952, 189, 0, 0},
      {":MSTRIP:Q", 18, 0, 193, own, 0},
      {":MSTRIP:Q", 84, 0, 190, own, 0},
      {":MSTRIP:Q", 92, 950, 184, 92, -h},
      {":MSTRIP:Q", 92, 952, 187, 92, h},
      {":MSTRIP:Q", 92, 0, 190, 92, h},
      {":MSTRIP:STRIPIN:Q", 93, 0, 186, own, -h},
      {":MSTRIP:STRIPOUT:GUL", 1, 0, 189, 0, 0},
      {":MSTRIP:STRIPIN:H", 1, 0, 189, 0, 0},
      {":MSTRIP:STRIPIN:NH", 1, 0, 187, 92, h},
      {":MSTRIP:AH", 1, 0, 192, 92, h},
      {":MSTRIP:STRIPOUT:Z", 1, 0, 192, 92, h},
      {":GUILL:UPPER:DIE:FIXED", 1, 0, 195, 95, -h},
      {":GUILL:LOWER:NAM", 1, 0, 197, own, 0},
      {":GUILL:X", 18, 0, 197, own, 0},
      {":GUILL:X", 95, 0, 196, 95, h},
      {":FINGERS", 1, 0, 219, own, 0},
  };
  for (const Case& c : cases) {
    const StrippingConversion r = strippingConversionFor(c.path, c.type, c.sectionClass, h);
    // The label leaves out the section class, so the three type 92 rows of :MSTRIP:Q print the
    // same text and only their values tell them apart.
    const std::string what = std::string(c.path) + " type " + std::to_string(c.type);
    EXPECT_TRUE(r.convert) << what;
    EXPECT_EQ(r.newType, c.newType) << what;
    EXPECT_EQ(r.oldType, c.oldType) << what;
    EXPECT_FLOAT_EQ(r.offset, c.offset) << what;
  }
}

TEST(StrippingConversion, SpecialRowsAndRefusals) {
  const float h = 0.25f;
  StrippingConversion r = strippingConversionFor(":DIE:RHOLE", 12, 0, h);
  EXPECT_TRUE(r.asSections);
  EXPECT_EQ(r.oldType, 12);
  EXPECT_FLOAT_EQ(r.offset, h);
  // On the same path, type 12 kept itself as the old type and moved by h, while type 1 gives 171
  // and no offset.
  r = strippingConversionFor(":DIE:RHOLE", 1, 0, h);
  EXPECT_EQ(r.oldType, 171);
  EXPECT_FLOAT_EQ(r.offset, 0.0f);
  EXPECT_EQ(strippingConversionFor(":FSTRIP:STRIPOUT:DIE:FIXED", 95, 0, h).pointage, kOuterPointage);
  EXPECT_EQ(strippingConversionFor(":FSTRIP:STRIPIN:H", 95, 0, h).pointage, kInnerPointage);
  // STRIPOUT alone does not mean the outer pointage: under MOUNT the inner one is expected.
  EXPECT_EQ(strippingConversionFor(":FSTRIP:STRIPOUT:MOUNT", 95, 0, h).pointage, kInnerPointage);
  EXPECT_TRUE(strippingConversionFor(":MSTRIP:GEOM1", 92, 0, h).skipSection);
  EXPECT_FALSE(strippingConversionFor(":OTHER", 92, 0, h).convert);
  // Only some line types are looked at: 5 is not, 207 is.
  EXPECT_FALSE(strippingConversionFor(":FSTRIP:X", 5, 0, h).convert);
  EXPECT_TRUE(strippingConversionFor(":FSTRIP:X", 207, 0, h).convert);
  // :DIE:FIXED converts for type 12 in the table above, but type 1 is refused.
  EXPECT_FALSE(strippingConversionFor(":DIE:FIXED", 1, 0, h).convert);
}

}  // namespace stripping_conversion_test
}  // namespace
}  // namespace engine
