// Command texts of copying a canvas part: name stems, lengths, the FROM
// clause taken from a logged command (and refused when it could change the
// command), and the COPYPART command with its logged form.
#include "fold/scene/canvas_part_copy.h"

#include <gtest/gtest.h>

namespace fold {
namespace {

TEST(CanvasPartCopy, NameStemsDropTheExtensionAndTrailingDigits) {
  EXPECT_EQ(partNameStem("box12"), "box");
  EXPECT_EQ(partNameStem("box12.XRQ"), "box");
  EXPECT_EQ(partNameStem("123"), "1");
  EXPECT_EQ(partNameStem("tray"), "tray");
}

TEST(CanvasPartCopy, LengthsCarryTheirUnitMarkAndNoTrailingZeros) {
  EXPECT_EQ(formatCopyLength(12.5f, 1.0f), "12.5*#M");
  EXPECT_EQ(formatCopyLength(-40.0f, 1.0f), "-40*#M");
  EXPECT_EQ(formatCopyLength(0.0f, 1.0f), "0*#M");
  EXPECT_EQ(formatCopyLength(50.8f, 25.4f), "2*#I");
  EXPECT_EQ(formatCopyLength(-1.27f, 25.4f), "-0.05*#I");
}

TEST(CanvasPartCopy, TheFromClauseIsUsedOnlyBeyondTheTenthCharacterAndWhenPlain) {
  struct Case {
    const char* logged;
    const char* offset;
  } cases[] = {
      {"PLACEPART 3 FROM (100.5, 20+XA)", "100.5-XORD(HANDLEPART(3,7)),20+XA-YORD(HANDLEPART(3,7))"},
      {"PLACEPART 3 FROM (MAX(1,2), 7)", "MAX(1,2)-XORD(HANDLEPART(3,7)),7-YORD(HANDLEPART(3,7))"},
      {"P 3 FROM (100, 20)", "10*#M,-5*#M"},                 // found at position 5
      {"PLACEPART 3 FROM (100,20)", "10*#M,-5*#M"},          // no blank
      {"PLACEPART 3 FROM (100, 20", "10*#M,-5*#M"},          // no closing bracket
      {"PLACEPART 3 FROM (1\"; RUN \"x, 2)", "10*#M,-5*#M"}, // a quote and a separator
      {"PLACEPART 3 FROM (1;, 2)", "10*#M,-5*#M"},
      {"PLACEPART 3 FROM (1), 2)", "10*#M,-5*#M"},           // brackets not balanced
  };
  for (const Case& c : cases) EXPECT_EQ(copyOffsetText(c.logged, 3, 10.0f, -5.0f, 1.0f), c.offset) << c.logged;
  std::string atTen = "ABCDEFGH FROM (1, 2)";  // "FROM (" at position 10
  EXPECT_FALSE(fromClauseOf(atTen).has_value());
  EXPECT_TRUE(fromClauseOf("A" + atTen).has_value());
}

TEST(CanvasPartCopy, TheCommandIsLoggedAsOneQuotedLiteral) {
  const std::string command = copyPartCommand(2, 5, "1*#M,2*#M");
  EXPECT_EQ(command, "COPYPART 2 5 BY 1*#M,2*#M");
  EXPECT_EQ(loggedCommandLine(command), "LOGGEOM \"COPYPART 2 5 BY 1*#M,2*#M\"");
  EXPECT_EQ(loggedCommandLine("A\"B"), "LOGGEOM 'A\"B'");
}

}  // namespace
}  // namespace fold
