// "SIZe": the extents of a section's items or of referenced items, printed
// as a table or stored in variables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/item.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace_commands/restore_command.h"
#include "tests/engine/report_commands/report_fixture.h"

namespace engine {
namespace {

class SizeCommand : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    installWorkspaceCommandHandlers();
  }
  void line(int number, Point2D start, Point2D end) {
    LineItem* item = newItemOf<LineItem>();
    item->number = static_cast<int16_t>(number * 100);
    item->typeCode = 1;
    item->geometry.start = start;
    item->geometry.end = end;
    item->geometry.length = std::hypot(end.x - start.x, end.y - start.y);
    insertItemInSection(&workspace, item, workspace.root, nullptr);
  }
  float get(const char* name) {
    float value = -999.0f;
    EXPECT_EQ(getNumberVariable(&workspace.variables.store, name, value), 1) << name;
    return value;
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

}  // namespace
}  // namespace engine
