// "SIZe": the extents of a section's items or of referenced items, printed
// as a table or stored in variables.
#include "tests/engine/workspace_commands/design_fixture.h"

namespace engine {
namespace {
namespace size_command_test {

class SizeCommand : public DesignFixture {
 protected:
  void line(int number, Point2D start, Point2D end) {
    DesignFixture::line(workspace.root, number * 100, start, end);
  }
};

TEST_F(SizeCommand, NothingSelectedPrintsZeros) {
  ASSERT_EQ(run("SIZe"), "");
  EXPECT_EQ(window.text,
            "       Min      Max    Overall\n"
            "X:     0.00     0.00      0.00\n"
            "Y:     0.00     0.00      0.00\n");
}

TEST_F(SizeCommand, PrintsMinimumMaximumAndOverallPerAxis) {
  line(1, {1, 2}, {11, 2});
  line(2, {4, -3}, {4, 5});
  ASSERT_EQ(run("SIZe"), "");
  EXPECT_EQ(window.text,
            "       Min      Max    Overall\n"
            "X:     1.00    11.00     10.00\n"
            "Y:    -3.00     5.00      8.00\n");
}

TEST_F(SizeCommand, ReferencedItemsOnly) {
  line(1, {1, 2}, {11, 2});
  line(2, {4, -3}, {4, 5});
  ASSERT_EQ(run("SIZe 2 VARiable XMIN YMIN XMAX YMAX"), "");
  EXPECT_EQ(get("XMIN"), 4.0f);
  EXPECT_EQ(get("YMIN"), -3.0f);
  EXPECT_EQ(get("XMAX"), 4.0f);
  EXPECT_EQ(get("YMAX"), 5.0f);
}

TEST_F(SizeCommand, MeasuresUnderThePlacement) {
  line(1, {1, 2}, {11, 2});
  ASSERT_EQ(run("SIZe BY 10,100 VARiable XMIN YMIN XMAX YMAX"), "");
  EXPECT_EQ(get("XMIN"), 11.0f);
  EXPECT_EQ(get("YMIN"), 102.0f);
  EXPECT_EQ(get("XMAX"), 21.0f);
}

// Each statement stores into its own names only: a run with four names and
// then one with six gives every one of the six its own value, and a later
// run with four names leaves the fifth and sixth as they were.
TEST_F(SizeCommand, SixNamesAlsoStoreWidthAndHeightAcrossStatements) {
  line(1, {1, 2}, {11, 2});
  line(2, {4, -3}, {4, 5});
  ASSERT_EQ(run("SIZe 2 VARiable XMIN YMIN XMAX YMAX"), "");
  ASSERT_EQ(run("SIZe VARiable XMIN YMIN XMAX YMAX WIDE HIGH"), "");
  EXPECT_EQ(get("XMIN"), 1.0f);
  EXPECT_EQ(get("YMIN"), -3.0f);
  EXPECT_EQ(get("XMAX"), 11.0f);
  EXPECT_EQ(get("YMAX"), 5.0f);
  EXPECT_EQ(get("WIDE"), 10.0f);
  EXPECT_EQ(get("HIGH"), 8.0f);
  ASSERT_EQ(run("SIZe 2 VARiable XMIN YMIN XMAX YMAX"), "");
  EXPECT_EQ(get("XMIN"), 4.0f);
  EXPECT_EQ(get("YMAX"), 5.0f);
  EXPECT_EQ(get("WIDE"), 10.0f);
  EXPECT_EQ(get("HIGH"), 8.0f);
}

}  // namespace size_command_test
}  // namespace
}  // namespace engine
