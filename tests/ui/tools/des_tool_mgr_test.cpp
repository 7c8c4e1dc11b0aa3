// The design views' tool table: each navigation and measuring command makes
// its own tool, with the level its place in the tool manager needs; any
// other command has no tool here.
#include "ui/tools/des_tool_mgr.h"

#include <gtest/gtest.h>

#include <memory>

#include "pal/qt_test/app_fixture.h"
#include "tests/ui/viewcore/fake_view.h"

namespace {
namespace des_tool_mgr_test {

class DesToolTable : public pal_test::App {};

TEST_F(DesToolTable, MakesTheToolOfEachCommand) {
  FakeCadView view;
  CDesToolMgr manager(&view);
  struct Row {
    int id;
    int level;
  };
  for (const Row& row : {Row{25521, 3}, Row{25569, 0}, Row{25584, 3}, Row{25597, 3}, Row{25603, 0}, Row{25670, 3},
                         Row{25865, 3}, Row{25866, 3}}) {
    SCOPED_TRACE(row.id);
    std::unique_ptr<CTool> tool(manager.CreateTool(row.id));
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetCommandId(), row.id);
    EXPECT_EQ(tool->GetLevel(), row.level);
  }
  for (int id : {0, 25520, 25570, 25583, 99999}) EXPECT_EQ(manager.CreateTool(id), nullptr) << id;
}

}  // namespace des_tool_mgr_test
}  // namespace
