// MOVEOVER: lines moved into a die or stripping layer of a layout take the
// type and pointage of the target, new sections along the path are made,
// the target is numbered again; a one-up file that exists is refused and
// left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/sections/section_names.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/workspace_commands/design_fixture.h"

namespace engine {
namespace {
namespace overlay_commands_test {

class OverlayCommandsTest : public DesignFixture {
 protected:
  void SetUp() override {
    DesignFixture::SetUp();
    drawLines();
  }
  // Two lines at 50.00 and 51.00 of the root.
  void drawLines() {
    line(workspace.root, 5000, {0, 0}, {10, 0});
    line(workspace.root, 5100, {10, 0}, {10, 5});
  }
  ItemTreeNode* at(const char* path) { return lookupSection(&workspace, workspace.root, path); }
  const LineItem* lineAt(ItemTreeNode* section, int number) {
    const Item* item = findItem(section, static_cast<int16_t>(number));
    return item && item->kind == ItemKind::Line ? static_cast<const LineItem*>(item) : nullptr;
  }
};

TEST_F(OverlayCommandsTest, LinesTakeTheTypeOfTheTargetLayer) {
  struct Case {
    const char* command;
    const char* path;
    int type;
    int pointage;
  } cases[] = {
      {"MOVEOVER (:,50) (:,51) POSITION ':MSTRIP:GEOM'", ":MSTRIP:GEOM", 92, 2},
      {"MOVEOVER (:,50) (:,51) POSITION ':FSTRIP:GEOM' TYPE 5", ":FSTRIP:GEOM", 95, 2},
      {"MOVEOVER (:,50) (:,51) POSITION ':NEW:PLACE' TYPE 5", ":NEW:PLACE", 1, 0},  // type and pointage kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    if (!lineAt(workspace.root, 5000)) drawLines();
    EXPECT_EQ(run(c.command), "");
    ItemTreeNode* target = at(c.path);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(findItem(workspace.root, 5000), nullptr);  // moved, not copied
    const LineItem* first = lineAt(target, 100);
    const LineItem* second = lineAt(target, 200);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->typeCode, c.type);
    EXPECT_EQ(first->pointage, c.pointage);
    EXPECT_EQ(second->geometry.end.y, 5.0f);
  }
}

// The moved items follow what the target held; its items are numbered
// again from 1.00.
TEST_F(OverlayCommandsTest, TheTargetIsNumberedAgain) {
  ItemTreeNode* die = section(workspace.root, "DIE", 500);
  ItemTreeNode* bal = section(die, "BAL", 100);
  line(bal, 700, {0, 0}, {0, 9});
  EXPECT_EQ(run("MOVEOVER (:,51) POSITION ':DIE:BAL'"), "");
  bal = at(":DIE:BAL");
  ASSERT_NE(lineAt(bal, 100), nullptr);
  EXPECT_EQ(lineAt(bal, 100)->geometry.end.y, 9.0f);
  ASSERT_NE(lineAt(bal, 200), nullptr);
  EXPECT_EQ(lineAt(bal, 200)->geometry.end.y, 5.0f);
  EXPECT_EQ(lineAt(bal, 200)->pointage, 2);
  EXPECT_NE(lineAt(workspace.root, 5000), nullptr);  // not in the list: stays
}

// A one-up is a plain file name; one that exists where the file would go
// answers "UFAEXT" and keeps its text; without the template "UFANEX". The
// items stay where they were.
TEST_F(OverlayCommandsTest, OneupFilesAreNeverOverwritten) {
  const std::filesystem::path folder = testkit::testScratchFolder("moveover");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  { std::ofstream("MINE.XRQ") << "kept"; }
  EXPECT_EQ(run("MOVEOVER (:,50) ONEUP 'MINE.XRQ'"), "UFAEXT");
  EXPECT_EQ(run("MOVEOVER (:,50) ONEUP 'mine.xrq'"), "UFAEXT");
  EXPECT_EQ(testkit::readWholeFile("MINE.XRQ"), "kept");
  EXPECT_EQ(run("MOVEOVER (:,50) ONEUP 'FRESH.XRQ'"), "UFANEX");
  EXPECT_EQ(run("MOVEOVER (:,50) ONEUP '" + (folder / "MINE.XRQ").string() + "'"), "UFANAM");
  EXPECT_EQ(run("MOVEOVER (:,50) ONEUP '../MINE.XRQ'"), "UFANAM");
  EXPECT_FALSE(std::filesystem::exists("FRESH.XRQ"));
  std::filesystem::current_path(before);
  EXPECT_NE(lineAt(workspace.root, 5000), nullptr);
  EXPECT_EQ(run("MOVEOVER (:,50)"), "UIDMIS");
}

}  // namespace overlay_commands_test
}  // namespace
}  // namespace engine
