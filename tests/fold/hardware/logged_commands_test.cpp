// The one builder of logged command texts, its refusals, the open
// documents beside a scene, and the mate layer of a design.
#include "fold/hardware/logged_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/context/view.h"
#include "engine/layers/layer_table.h"
#include "engine/session/builtin_names.h"
#include "tests/engine/layers/layers_fixture.h"

namespace fold {
namespace {
namespace logged_commands_test {

TEST(LoggedCommands, PiecesAreJoinedIntoOneCommand) {
  LoggedCommand change;
  change.syntax("CHANGE").reference(":O3:P1:HWFNAME", 200).syntax("TO TEXT").text("101");
  ASSERT_TRUE(change.ok());
  EXPECT_EQ(change.command(), "CHANGE (:O3:P1:HWFNAME,2.00) TO TEXT '101'");
  EXPECT_EQ(loggedCommandLine(change.command()), "LOGGEOM \"CHANGE (:O3:P1:HWFNAME,2.00) TO TEXT '101'\"");

  LoggedCommand paste;
  paste.syntax("PASTEH").number(4).syntax("ROTATE").number(-90.0, "%7.5f").syntax("ITEMREF").reference(":O2", 150);
  EXPECT_EQ(paste.command(), "PASTEH 4 ROTATE -90.00000 ITEMREF (:O2,1.50)");
  LoggedCommand remove;
  remove.syntax("DELETE").referenceFrom(":O2:P3", 1).syntax("GROUP");
  EXPECT_EQ(remove.command(), "DELETE (:O2:P3,1..) GROUP");
  LoggedCommand empty;
  empty.syntax("CHANGE").text("");
  EXPECT_EQ(empty.command(), "CHANGE ''");
}

TEST(LoggedCommands, TextsThatCouldEndTheCommandAreRefusedNotCut) {
  // Each of these, taken from a design's names, would close the literal or
  // the statement and let the rest run as a command of its own.
  for (const char* name : {"a'b", "a\"b", "x; DELETE ALL", "line\nend", "cr\rhere", "tab\there"}) {
    LoggedCommand command;
    command.syntax("CHANGE").reference(":O1", 100).syntax("TO TEXT").text(name);
    EXPECT_FALSE(command.ok()) << name;
    EXPECT_FALSE(runLoggedCommand(nullptr, nullptr, command));
  }
  // Syntax pieces and paths are held to the same.
  for (const char* piece : {"TO TEXT 'x'", "A;B", "\"Q\""}) EXPECT_FALSE(LoggedCommand().syntax(piece).ok()) << piece;
  for (const char* path : {":O1,2", "(X)", ":O1'", ""}) EXPECT_FALSE(LoggedCommand().reference(path, 100).ok()) << path;
  EXPECT_TRUE(isLoggableText("Hook 3D (2).X3Q"));
}

TEST(LoggedCommands, TheLimitIsKeptWholeOrRefused) {
  LoggedCommand fits;
  fits.syntax("CHANGE").text(std::string(kLoggedCommandLimit - 9, 'a'));  // "CHANGE 'a...a'"
  ASSERT_TRUE(fits.ok());
  EXPECT_EQ(fits.command().size(), kLoggedCommandLimit);
  LoggedCommand over;
  over.syntax("CHANGE").text(std::string(kLoggedCommandLimit - 8, 'a'));
  EXPECT_FALSE(over.ok());
  EXPECT_EQ(over.command(), "CHANGE");  // nothing cut in
}

TEST(LoggedCommands, DocumentsBesideTheSceneAndNullPairs) {
  engine::testing::LayerWorkspace first;
  engine::testing::LayerWorkspace second;
  engine::EngineView view;
  WorkspaceViewList list;
  list.push_back(std::make_unique<WorkspaceViewEntry>(WorkspaceViewEntry{&first.workspace, &view, false}));
  list.push_back(std::make_unique<WorkspaceViewEntry>(WorkspaceViewEntry{&second.workspace, nullptr, false}));
  EXPECT_EQ(findWorkspaceView(&list, &first.workspace), &view);
  EXPECT_EQ(findWorkspaceView(&list, &second.workspace), nullptr);
  EXPECT_EQ(findWorkspaceView(nullptr, &first.workspace), nullptr);
  markDocumentChanged(&list, &second.workspace);
  EXPECT_FALSE(list[0]->changed);
  EXPECT_TRUE(list[1]->changed);

  LoggedCommand command;
  command.syntax("REDRAW");
  EXPECT_FALSE(runLoggedCommand(&first.workspace, nullptr, command));  // no view: nothing runs
  EXPECT_FALSE(runLoggedCommand(nullptr, &view, command));
}

class MateLayer : public ::testing::Test {
 protected:
  // Layer n named so, of the class, counted in "ZNOL".
  void layer(int n, const std::string& name, int16_t sectionClass) {
    ws_.addLayer(("O" + std::to_string(n)).c_str(), int16_t(100 * n), sectionClass);
    ws_.setText("O" + std::to_string(n) + "N$", name);
    ws_.setNumber("ZNOL", float(n));
  }
  engine::testing::LayerWorkspace ws_;
  engine::EngineViewPtr viewHandle_{engine::newEngineView()};
  engine::EngineView* view_ = viewHandle_.get();
};

TEST_F(MateLayer, TheNameOfANewMateLayer) {
  EXPECT_STREQ(engine::getBuiltinName(kMateLayerNameIndex), "3D Assist");
  layer(1, "3D Assist", 2);
  layer(2, "3D Assist (2)", 2);
  EXPECT_EQ(uniqueLayerName(&ws_.workspace, "3D Assist"), "3D Assist (3)");
  EXPECT_EQ(uniqueLayerName(&ws_.workspace, "3D Assist (2)"), "3D Assist (3)");
  EXPECT_EQ(uniqueLayerName(&ws_.workspace, "Cutouts"), "Cutouts");
}

TEST_F(MateLayer, FoundLockedMissingAndFull) {
  layer(1, "Art", 2);
  // None yet: the check answers 0, a real call makes one.
  EXPECT_EQ(getMateLayer(&ws_.workspace, view_, 0, kMateLayerClass, true), 0);
  const int made = getMateLayer(&ws_.workspace, view_, 0, kMateLayerClass, false);
  ASSERT_EQ(made, 2);
  EXPECT_EQ(engine::layerName(&ws_.workspace, 2), "3D Assist");
  EXPECT_EQ(getMateLayer(&ws_.workspace, view_, 0, kMateLayerClass, true), 2);
  // Locked for the design: -2, and nothing more is made.
  ws_.workspace.overlayLocks[2] = 1;
  EXPECT_EQ(getMateLayer(&ws_.workspace, view_, 0, kMateLayerClass, true), -2);
  EXPECT_EQ(getMateLayer(&ws_.workspace, view_, 0, kMateLayerClass, false), -2);
  EXPECT_EQ(engine::layerCount(&ws_.workspace), 2);
}

TEST_F(MateLayer, AFullTableMakesNone) {
  ws_.setNumber("ZNOL", 100);
  ws_.setNumber("ZNOL2", 250);
  EXPECT_EQ(getMateLayer(&ws_.workspace, view_, 0, kMateLayerClass, true), -1);
  EXPECT_EQ(getMateLayer(&ws_.workspace, view_, 0, kMateLayerClass, false), -1);
  EXPECT_EQ(engine::layerCount(&ws_.workspace), 250);
}

}  // namespace logged_commands_test
}  // namespace
}  // namespace fold
