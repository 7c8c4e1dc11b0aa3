// The MATE command of a mate recorded in its flat design: the pieces in
// their order, the direction text as AT or CONTROL2 by kind, the room of
// 4,096 characters, fields that could change the command refused; and the
// point of a line a mate is measured from.
#include "fold/mates/mate_command.h"

#include <gtest/gtest.h>

#include <string>

namespace fold {
namespace {
namespace mate_command_test {

MateCommandFields hingeSideA() {
  MateCommandFields f;
  f.reference = "(D1,4.00)";
  f.kind = 8;
  f.name = "Mate8";
  f.control1 = "VECADD(START(D1,4.00),VECROTATE(AT(D1,4.00),0,(3.175*#M,0)))";
  f.atText = "AT(D1,4.00)+90.000";
  f.lengthText = " LENGTH 6.35*#M";
  f.width = 6.35f;
  f.font = "Arial";
  f.side = 2;
  f.itemRef = "(D1:MATES,1.00)";
  return f;
}

TEST(MateCommand, APairMateCommandHasEveryPieceInItsOrder) {
  std::string text;
  ASSERT_EQ(formatMateCommand(nullptr, hingeSideA(), &text), kMateCommandMade);
  EXPECT_EQ(text,
            "MATE (D1,4.00) LN 8 DESC 'Mate8' CONTROL1 "
            "VECADD(START(D1,4.00),VECROTATE(AT(D1,4.00),0,(3.175*#M,0))) AT AT(D1,4.00)+90.000 WIDTH 6.35*#M "
            "LENGTH 6.35*#M FONT 'TTF R' 'Arial' SIZE 0.06*#I WSIDE 2 KEEP 1 0 ITEMREF (D1:MATES,1.00)");

  // A flat pair's side B: no reference, a negative width, reversed, with
  // parameters.
  MateCommandFields f = hingeSideA();
  f.reference = "";
  f.kind = 3;
  f.width = -6.35f;
  f.lengthText = "";
  f.reverse = true;
  f.param = "P1=2";
  ASSERT_EQ(formatMateCommand(nullptr, f, &text), kMateCommandMade);
  EXPECT_EQ(text,
            "MATE  LN 3 DESC 'Mate8' CONTROL1 "
            "VECADD(START(D1,4.00),VECROTATE(AT(D1,4.00),0,(3.175*#M,0))) AT AT(D1,4.00)+90.000 WIDTH -6.35*#M "
            "REVERSE PARAM 'P1=2' FONT 'TTF R' 'Arial' SIZE 0.06*#I WSIDE 2 KEEP 1 0 ITEMREF (D1:MATES,1.00)");
}

TEST(MateCommand, TabAndSlotKindsTakeTheDirectionAsASecondControlPoint) {
  const struct {
    int16_t kind;
    bool at;
  } cases[] = {{1, true}, {3, true}, {4, false}, {5, false}, {6, false}, {8, true}, {9, false}, {10, true},
               {100, false}};
  for (const auto& c : cases) {
    MateCommandFields f = hingeSideA();
    f.kind = c.kind;
    std::string text;
    ASSERT_EQ(formatMateCommand(nullptr, f, &text), kMateCommandMade) << c.kind;
    EXPECT_EQ(text.find(c.at ? " AT AT(D1" : " CONTROL2 AT(D1") != std::string::npos, true) << c.kind;
    EXPECT_EQ(text.find(c.at ? " CONTROL2 " : " AT AT(") == std::string::npos, true) << c.kind;
  }
  // Without a direction text neither appears.
  MateCommandFields f = hingeSideA();
  f.atText = "";
  std::string text;
  ASSERT_EQ(formatMateCommand(nullptr, f, &text), kMateCommandMade);
  EXPECT_EQ(text.find(" AT "), std::string::npos);
  EXPECT_EQ(text.find(" CONTROL2 "), std::string::npos);
}

TEST(MateCommand, ACommandBeyondItsRoomOrWithAnUnsafeFieldIsNotMade) {
  std::string text = "left over";
  std::string exact;
  ASSERT_EQ(formatMateCommand(nullptr, hingeSideA(), &exact), kMateCommandMade);
  // The room counts the end: one character short refuses it.
  EXPECT_EQ(formatMateCommand(nullptr, hingeSideA(), &text, exact.size()), kMateCommandTooLong);
  EXPECT_EQ(text, "");
  EXPECT_EQ(formatMateCommand(nullptr, hingeSideA(), &text, exact.size() + 1), kMateCommandMade);
  EXPECT_EQ(text, exact);
  // A parameter text that with 10 more would pass 4,095 characters, even
  // in a larger room.
  MateCommandFields f = hingeSideA();
  const std::string longParam(4086, 'p');
  f.param = longParam;
  EXPECT_EQ(formatMateCommand(nullptr, f, &text, 10000), kMateCommandTooLong);
  const std::string param(4085, 'p');
  f.param = param;
  EXPECT_EQ(formatMateCommand(nullptr, f, &text, 10000), kMateCommandMade);
  EXPECT_EQ(formatMateCommand(nullptr, f, &text), kMateCommandTooLong);

  const char* unsafe[] = {"Mate' SIZE 9 '", "Mate\"", "Mate;DELETE ALL", "Mate\nDELETE ALL", "Mate\x7f"};
  for (const char* name : unsafe) {
    f = hingeSideA();
    f.name = name;
    EXPECT_EQ(formatMateCommand(nullptr, f, &text), kMateCommandUnsafe) << name;
    EXPECT_EQ(text, "");
    f = hingeSideA();
    f.font = name;
    EXPECT_EQ(formatMateCommand(nullptr, f, &text), kMateCommandUnsafe) << name;
    f = hingeSideA();
    f.param = name;
    EXPECT_EQ(formatMateCommand(nullptr, f, &text), kMateCommandUnsafe) << name;
    f = hingeSideA();
    f.itemRef = name;
    EXPECT_EQ(formatMateCommand(nullptr, f, &text), kMateCommandUnsafe) << name;
  }
}

TEST(MateCommand, TheStartOnlyWhenStrictlyNearestAndTheEndBeforeTheMidpointOnATie) {
  // A line from (0,0) to (10,0), midpoint (5,0).
  const struct {
    engine::Point2D point;
    const char* name;
    engine::Point2D chosen;
  } cases[] = {
      {{1, 1}, "START", {0, 0}},     {{9, 1}, "END", {10, 0}},    {{5, 3}, "MIDPT", {5, 0}},
      {{5, -1}, "MIDPT", {5, 0}},    {{2.5f, 0}, "MIDPT", {5, 0}},  // start and midpoint tie: not strictly nearer
      {{7.5f, 0}, "END", {10, 0}},   // end and midpoint tie: the end
      {{-3, 0}, "START", {0, 0}},
  };
  for (const auto& c : cases) {
    engine::Point2D chosen{-99, -99};
    EXPECT_EQ(nearestLineEnd({0, 0}, {5, 0}, {10, 0}, c.point, &chosen), c.name) << c.point.x << "," << c.point.y;
    EXPECT_EQ(chosen.x, c.chosen.x);
    EXPECT_EQ(chosen.y, c.chosen.y);
  }
}

}  // namespace mate_command_test
}  // namespace
}  // namespace fold
