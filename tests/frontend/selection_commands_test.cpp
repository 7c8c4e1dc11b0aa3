// The command texts of moving, copying and offsetting a selection, and the
// pieces they refuse to splice.
#include <gtest/gtest.h>

#include <string>

#include "frontend/selection_move_entries.h"

namespace engine {
namespace {
namespace selection_commands_test {

TEST(SelectionCommands, MoveCopyAndOffsetTexts) {
  EXPECT_EQ(engineMoveSelection("2.00..4.00", "group by 1.5000*#M 0.0000*#M"),
            "trans 2.00..4.00 group by 1.5000*#M 0.0000*#M");
  EXPECT_EQ(engineCopySelection("(:A,1.00)", "from END(:A,2) group pos (10,20)"),
            "dup (:A,1.00) from END(:A,2) group pos (10,20)");
  // Millimetres as they stand; inches divided by 25.4 and marked "*#I".
  EXPECT_EQ(engineOffsetSelection("1.00", Point2D{2.5f, -1.0f}, 1.0f), "trans 1.00 group by 2.5000*#M -1.0000*#M");
  EXPECT_EQ(engineOffsetSelection("1.00", Point2D{25.4f, 12.7f}, 25.4f), "trans 1.00 group by 1.0000*#I 0.5000*#I");
}

// A reference or motion that would open a literal or end the statement makes
// no command at all.
TEST(SelectionCommands, UnsafeOrEmptyPiecesMakeNoCommand) {
  const struct {
    const char* reference;
    const char* motion;
  } cases[] = {
      {"", "group by 1 1"},
      {"1.00", ""},
      {"1.00;DELETE 1..", "group by 1 1"},
      {"1.00", "group by 1 1\nDELETE 1.."},
      {"1.00", "group pos END('x')"},
      {"(\"a\",1)", "group by 1 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.reference) + " | " + c.motion);
    EXPECT_EQ(engineMoveSelection(c.reference, c.motion), "");
    EXPECT_EQ(engineCopySelection(c.reference, c.motion), "");
  }
  EXPECT_EQ(engineOffsetSelection("1.00;QUIT", Point2D{1, 1}, 1.0f), "");
}

}  // namespace selection_commands_test
}  // namespace
}  // namespace engine
