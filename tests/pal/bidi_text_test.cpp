// Texts put into visual order: left-to-right text is unchanged, a
// right-to-left run is reversed with its brackets mirrored.
#include "pal/bidi_text.h"

#include <gtest/gtest.h>

namespace {
namespace bidi_text_test {

TEST(BidiText, VisualOrderOfMixedRuns) {
  struct Case {
    std::u16string given;
    std::u16string shown;
  };
  const Case cases[] = {
      {u"", u""},
      {u"Carton 12", u"Carton 12"},
      // Hebrew alef, bet, gimel after Latin: the run is shown reversed.
      {u"ab \u05D0\u05D1\u05D2", u"ab \u05D2\u05D1\u05D0"},
      // A right-to-left paragraph in parentheses: the run reverses and the
      // brackets are mirrored.
      {u"\u05D0(\u05D1)", u"(\u05D1)\u05D0"},
  };
  for (const Case& c : cases) EXPECT_EQ(pal::toUnicodeText(c.given), c.shown);
}

}  // namespace bidi_text_test
}  // namespace
