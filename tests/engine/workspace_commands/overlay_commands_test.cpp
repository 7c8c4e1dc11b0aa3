// MOVEOVER: lines moved into a die or stripping layer of a layout take the
// type and pointage of the target, new sections along the path are made,
// the target is numbered again; a one-up file that exists is refused and
// left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/sections/section_names.h"
#include "testkit/design_writer.h"
#include "testkit/expect_geometry.h"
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

// ONEUP: the template copied to the new file, which the layout places as
// its next one-up and which takes the items into its main design; the
// layout records the file with the area of its items.
TEST_F(OverlayCommandsTest, ANewOneupTakesTheItems) {
  const std::filesystem::path folder = testkit::testScratchFolder("oneup");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  const auto bytes = testkit::writeDesignWorkspace(testkit::DesignWriter("S"));
  std::ofstream("NEWDESDOC.XRQ", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  set("LAY.N1UPS", 2);
  EXPECT_EQ(run("MOVEOVER (:,50) (:,51) ONEUP 'fresh.xrq' TYPE 5"), "");
  EXPECT_EQ(testkit::readWholeFile("FRESH.XRQ"), testkit::readWholeFile("NEWDESDOC.XRQ"));
  EXPECT_EQ(run("MOVEOVER (:,50) ONEUP 'FRESH.XRQ'"), "UFAEXT");
  std::filesystem::current_path(before);
  EXPECT_EQ(findItem(workspace.root, 5000), nullptr);
  ASSERT_NE(at(":L1"), nullptr);
  ItemTreeNode* oneup = findSectionNode(at(":L1"), 100);
  ASSERT_NE(oneup, nullptr);
  EXPECT_EQ(oneup->kind, kExternalNode);
  EXPECT_EQ(std::string(oneup->record->name.data(), 2), "N1");
  ItemTreeNode* items = at(":L1:N1:S:U:U1");
  ASSERT_NE(items, nullptr);
  ASSERT_NE(lineAt(items, 200), nullptr);
  EXPECT_EQ(lineAt(items, 100)->typeCode, 5);
  EXPECT_EQ(lineAt(items, 200)->geometry.end.y, 5.0f);
  EXPECT_EQ(get("LAY.N1UPS"), 3.0f);
  // The corners (0,0), (10,0), (10,5) enclose half of 10 by 5.
  EXPECT_FLOAT_EQ(get("LAY.FIL3.AREA"), 25.0f);
  EXPECT_EQ(get("LAY.FIL3.NG1"), 1.0f);
  EXPECT_EQ(get("LAY.FIL3.NS2"), 0.0f);
  std::string name;
  getStringVariableStd(&workspace.variables.store, engineStatus().statusCode, "LAY.FIL3.NAME$", name);
  EXPECT_EQ(name, "FRESH.XRQ");

  // Into a layer of the placed one-up, brought into its coordinates: the
  // layout places it 100 to the right.
  oneup->record->ref->placement.ox = 100.0f;
  line(workspace.root, 5300, {110, 0}, {120, 5});
  EXPECT_EQ(run("MOVEOVER (:,53) ONEUP 'n1' POSITION ':s:u:graph' TYPE 7"), "");
  line(workspace.root, 5400, {0, 0}, {1, 1});
  EXPECT_EQ(run("MOVEOVER (:,54) ONEUP 'N9' POSITION ':S:U:GRAPH'"), "");  // no such one-up: nothing moves
  EXPECT_EQ(findItem(workspace.root, 5300), nullptr);
  EXPECT_NE(lineAt(workspace.root, 5400), nullptr);
  ItemTreeNode* graph = at(":L1:N1:S:U:GRAPH");
  ASSERT_NE(graph, nullptr);
  ASSERT_NE(lineAt(graph, 100), nullptr);
  EXPECT_EQ(lineAt(graph, 100)->typeCode, 7);
  EXPECT_TRUE(testkit::pointsNear(lineAt(graph, 100)->geometry.start, {10, 0}, 0.005f));
  EXPECT_TRUE(testkit::pointsNear(lineAt(graph, 100)->geometry.end, {20, 5}, 0.005f));
  EXPECT_EQ(lineAt(graph, 200), nullptr);
}

// SINGLE KNIFE: the lines go to the knife section of the one-up whose box
// holds theirs, made just after it, and become type 1.
TEST_F(OverlayCommandsTest, SingleKnifeLinesGoToTheirOneup) {
  ItemTreeNode* layout = section(workspace.root, "L1", 200);
  line(section(layout, "N1", 100), 100, {100, 100}, {110, 110});
  line(section(layout, "N2", 200), 100, {-1, -1}, {11, 6});
  line(workspace.root, 5200, {0, 0}, {0, 3}, 7);
  EXPECT_EQ(run("MOVEOVER (:,50) (:,51) POSITION 'single knife'"), "");
  ItemTreeNode* knife = at(":L1:KNIFE2");
  ASSERT_NE(knife, nullptr);
  EXPECT_EQ(knife->firstNumber, 201);
  ASSERT_NE(lineAt(knife, 200), nullptr);
  EXPECT_EQ(lineAt(knife, 100)->typeCode, 1);
  EXPECT_EQ(at(":L1:KNIFE1"), nullptr);
  EXPECT_NE(lineAt(workspace.root, 5200), nullptr);
}

class OverlayRecordTest : public DesignFixture {
 protected:
  std::string text(const std::string& name) {
    std::string value;
    const int found = getStringVariableStd(&workspace.variables.store, engineStatus().statusCode, name, value);
    engineStatus().statusCode.clear();
    return found ? value : "<none>";
  }
  void setText(const std::string& name, const std::string& value) {
    set(name.substr(0, name.rfind('.') + 1) + "X", 0);  // defines the groups
    ASSERT_EQ(setStringVariable(&workspace.variables.store, engineStatus().statusCode, name, value), 1);
  }
  // Entry i of the record "OV." as "name|section|oneup|on".
  std::string entry(int i) {
    const std::string group = "OV.O" + std::to_string(i) + ".";
    return text(group + "NAME$") + "|" + text(group + "SEC$") + "|" + text(group + "ONEUP$") + "|" +
           std::to_string(static_cast<int>(get(group + "ON")));
  }
};

// Without one-ups and sheet overlays: the eight die layers and the single
// knife, present where their sections hold items; whatever the record held
// before is gone.
TEST_F(OverlayRecordTest, ALayoutListsItsDieLayersAndTheSingleKnife) {
  ItemTreeNode* die = section(workspace.root, "DIE", 100);
  line(section(die, "BAL", 100), 100, {0, 0}, {5, 0});
  section(die, "HAN", 200);  // empty: not present
  set("OV.STALE", 4);
  EXPECT_EQ(run("OVERLAYRD OV."), "");
  EXPECT_EQ(get("OV.NOVER"), 9.0f);
  EXPECT_EQ(get("OV.STALE"), 999.0f);
  const char* expected[] = {
      "Die edge|:DIE:FIXED||0",          "Balance knives|:DIE:BAL||1",
      "Stripping rules|:STRIP||0",       "Die hand holes|:DIE:HAN||0",
      "Die miscellaneous|:DIE:GEOM||0",  "Female stripping board|:FSTRIP:GEOM||0",
      "Male stripping board|:MSTRIP:GEOM||0", "Chase registration|:DIE:RHOLE||0",
      "Oneup single knife|SINGLE KNIFE||0",
  };
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(entry(i), expected[i - 1]) << i;
  EXPECT_EQ(run("OVERLAYRD OV.NOVER"), "NOCREC");
}

// A one-up's layers come first, named from its file's stored layer names
// (the count ends the reading); sheet overlays and knife sections follow
// the die layers.
TEST_F(OverlayRecordTest, OneupLayersSheetOverlaysAndKnives) {
  const std::filesystem::path folder = testkit::testScratchFolder("overlayrd");
  const std::string file = (folder / "ONEUP1.XRQ").string();
  {
    testkit::DesignWriter design("S");
    const auto bytes = testkit::writeDesignWorkspace(
        design, {testkit::variablesSection({testkit::textVariable("O7N$", "Graphics"),
                                            testkit::numberVariable("ZNOL", 1.0f),
                                            testkit::textVariable("O2N$", "Late")})});
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  set("LAY.N1UPS", 1);
  setText("LAY.FIL1.NAME$", file);
  set("OLAY.SHT1.N", 2);
  setText("OLAY.SHT1.O1.NAME$", "Varnish plate");
  setText("OLAY.SHT1.O2.NAME$", "Empty");
  line(section(workspace.root, "L1O1", 300), 100, {0, 0}, {1, 1});
  ItemTreeNode* main = section(workspace.root, "L1", 200);
  section(main, "N1", 100);
  section(main, "KNIFE2", 200);
  EXPECT_EQ(run("OVERLAYRD OV."), "");
  EXPECT_EQ(get("OV.NOVER"), 13.0f);
  EXPECT_EQ(entry(1), file + ": Main design|S|" + file + "|1");
  EXPECT_EQ(entry(2), file + ": Graphics|O1|" + file + "|1");
  EXPECT_EQ(entry(3), "Die edge|:DIE:FIXED||0");
  EXPECT_EQ(entry(11), "Varnish plate|:L1O1||1");
  EXPECT_EQ(entry(12), "Empty|:L1O2||0");
  EXPECT_EQ(entry(13), "Oneup single knife|SINGLE KNIFE||1");
  // A one-up file that is not there: its status, and no count.
  setText("LAY.FIL1.NAME$", (folder / "GONE.XRQ").string());
  EXPECT_EQ(run("OVERLAYRD OV."), "UFANEX");
  EXPECT_EQ(get("OV.NOVER"), 0.0f);
}

// The update pass: the sections of the entries that are on as item
// references, and the box of their items divided by the unit scale.
TEST_F(OverlayRecordTest, TheUpdatePassGivesReferencesAndTheirBox) {
  ItemTreeNode* die = section(workspace.root, "DIE", 100);
  line(section(die, "FIXED", 100), 100, {10, 20}, {50.8f, 25.4f});
  line(section(workspace.root, "STRIP", 200), 100, {-5, 0}, {0, 30});
  workspace.unitFactor = 25.4f;
  EXPECT_EQ(run("OVERLAYRD OV."), "");
  set("OV.UPDATE", 1);
  set("OV.O1.ON", 1);  // die edge
  set("OV.O2.ON", 0);
  set("OV.O3.ON", 1);  // stripping rules
  EXPECT_EQ(run("OVERLAYRD OV."), "");
  EXPECT_EQ(text("OV.IREFS$"), "(:DIE:FIXED,..) (:STRIP,..)");
  EXPECT_FLOAT_EQ(get("OV.MINX"), -5.0f / 25.4f);
  EXPECT_FLOAT_EQ(get("OV.MINY"), 0.0f);
  EXPECT_FLOAT_EQ(get("OV.MAXX"), 2.0f);
  EXPECT_FLOAT_EQ(get("OV.MAXY"), 30.0f / 25.4f);
  EXPECT_EQ(get("OV.NOVER"), 9.0f);  // the list stays
  // Nothing on: no references and the empty box.
  set("OV.O1.ON", 0);
  set("OV.O3.ON", 0);
  EXPECT_EQ(run("OVERLAYRD OV."), "");
  EXPECT_EQ(text("OV.IREFS$"), "");
  EXPECT_FLOAT_EQ(get("OV.MINX"), 1e10f / 25.4f);
  EXPECT_FLOAT_EQ(get("OV.MAXX"), -1e10f / 25.4f);
}

}  // namespace overlay_commands_test
}  // namespace
}  // namespace engine
