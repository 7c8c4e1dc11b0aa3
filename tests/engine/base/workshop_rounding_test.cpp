// Workshop rounding of converted lengths and the percent, XML and visual
// order conversions of texts.
#include "engine/base/workshop_rounding.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/text_escapes.h"

namespace engine {
namespace {
namespace workshop_rounding_test {

TEST(WorkshopRounding, InchesAndMillimetres) {
  struct Case {
    float in, out;
  };
  // The step grows with the length: 1 mm is 2.52 sixty-fourths of an inch and gives 3/64 =
  // 0.046875, but 7 mm is 17.64 sixty-fourths and gives 0.25, not 18/64.
  for (Case c : {Case{25.4f, 1}, Case{3.2f, 0.125f}, Case{3.0f, 0.125f}, Case{-12.7f, -0.5f}, Case{1.0f, 0.046875f},
                 Case{7.0f, 0.25f}, Case{5.0f, 0.1875f}}) {
    EXPECT_FLOAT_EQ(roundToWorkshopInches(c.in), c.out) << c.in;
  }
  // Here too short lengths keep a finer step: 0.254 mm becomes 0.3, while 7.62 mm becomes 7.5.
  for (Case c : {Case{1, 25}, Case{0.1f, 2.5f}, Case{0.01f, 0.3f}, Case{-1, -25}, Case{0.3f, 7.5f}}) {
    EXPECT_FLOAT_EQ(roundToWorkshopMillimetres(c.in), c.out) << c.in;
  }
}

TEST(WorkshopRounding, LengthExpressionTexts) {
  // With a zero second argument the length is divided by the third, 12.7 / 25.4 = 0.5; a nonzero
  // second argument gives a share of it instead, 50 / 100 = 0.5.
  EXPECT_EQ(lengthExpressionText(12.7f, 0, 25.4f), "0.5000*#I");
  EXPECT_EQ(lengthExpressionText(12.7f, 0, 1), "12.70*#M");
  EXPECT_EQ(lengthExpressionText(50, 100, 1), "0.50000*#MSIZE");
}

TEST(TextEscapes, PercentAndXml) {
  EXPECT_EQ(percentEncode("A b/c.d"), "A%20b%2Fc.d");
  // Underscore and tilde are encoded here, although the usual URL rules let them pass.
  EXPECT_EQ(percentEncode("_~-.09azAZ"), "%5F%7E-.09azAZ");
  EXPECT_EQ(percentEncode("caf\xC3\xA9!"), "caf\xC3\xA9%21");  // a two-byte letter passes unchanged
  EXPECT_EQ(percentEncode(""), "");
  EXPECT_EQ(xmlEncode("a<b & \"c\""), "a&lt;b &amp; &quot;c&quot;");
  EXPECT_EQ(xmlEncode("'>'"), "&apos;&gt;&apos;");
}

TEST(TextEscapes, VisualOrder) {
  EXPECT_EQ(toVisualOrder(u"abc def"), u"abc def");
  EXPECT_EQ(toVisualOrder(u""), u"");
  const std::u16string hebrew = u"\u05D0\u05D1\u05D2";
  EXPECT_EQ(toVisualOrder(hebrew), u"\u05D2\u05D1\u05D0");
  EXPECT_EQ(toVisualOrder(u"abc " + hebrew), u"abc \u05D2\u05D1\u05D0");
}

}  // namespace workshop_rounding_test
}  // namespace
}  // namespace engine
