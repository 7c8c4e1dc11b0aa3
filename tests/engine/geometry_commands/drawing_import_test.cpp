// A drawing of the foreign drawing format opened as a design: the empty
// design it starts from, the mapping of its curves to line types, the
// layers made for dimensions, the scale of inch drawings, the rules from the
// mapping file, and the codes of what cannot be read.
#include "engine/geometry_commands/drawing_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_globals.h"
#include "engine/files/design_restore.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace/workspace_load.h"
#include "testkit/drawing_writer.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The items directly in a section, in number order.
void collect(ItemTreeNode* node, bool top, std::vector<Item*>& out) {
  // A leaf has no children to follow and a section may be empty, so a null child simply ends that
  // branch. This also makes a failed section lookup give an empty list instead of a crash.
  if (!node) return;
  // A node with a record below the top is a section of its own, and its items must not count as
  // items of this one. The top node is exempt because it carries the record of the section being
  // listed.
  if (!top && node->record) return;
  if (!top && node->kind == kLeafNode) {
    if (node->item) out.push_back(node->item);
    return;
  }
  // Visiting first before second is what puts the list in number order. The tests rely on it when
  // they compare items[0] with items[1].
  collect(node->first, false, out);
  collect(node->second, false, out);
}

// Each test gets an initialised workspace and a scratch folder of its own. Most go through load(),
// which takes the whole loader path; those that need a mapping file set workspace.filePath and
// call importDrawing directly.
class DrawingImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetReaderGlobals();
    engineStatus().statusCode.clear();
    engineStatus().pendingStatusCode.clear();
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
    // The loader reaches the importer only through this installation. With none installed the same
    // load answers DRISYS.
    installDrawingImport();
    folder = testkit::testScratchFolder("import-");
  }
  void TearDown() override {
    releaseWorkspace(&workspace);
    resetReaderGlobals();
    engineStatus().statusCode.clear();
    engineStatus().pendingStatusCode.clear();
    // The interrupt request is global and outlives the workspace, so a request left set by one
    // test would stop the import of the next one.
    workspaceGlobals().interruptRequested = 0;
    fs::remove_all(folder);
  }

  // Loads the drawing as a design; the status.
  std::string load(const testkit::DrawingWriter& drawing, const std::string& name = "box.scb") {
    const std::string path = (folder / name).string();
    drawing.writeTo(path);
    WorkspaceLoadRequest request;
    request.fileName = path;
    WorkspaceLoadResult result;
    (void)loadWorkspaceFile(&workspace, request, result);
    // A blank status means success and becomes an empty string, so that tests can compare with "".
    // Other codes lose their padding.
    return engineStatus().statusCode.isBlank() ? std::string() : engineStatus().statusCode.trimmed();
  }
  std::vector<Item*> itemsIn(const char* path) {
    std::vector<Item*> items;
    // The path ":" stands for the root itself and is handled here; other paths are looked up from
    // the root.
    ItemTreeNode* section = std::string(path) == ":" ? workspace.root : lookupSection(&workspace, workspace.root, path);
    // EXPECT is used because the fatal ASSERT macros need a function returning void. After a
    // failure collect() receives null and the list stays empty.
    EXPECT_NE(section, nullptr) << path;
    collect(section, true, items);
    return items;
  }
  std::string text(const char* name) {
    std::string value;
    (void)getStringVariableStd(&workspace.variables.store, name, value);
    // A missing variable may leave a code behind. It is cleared so that reading a text does not
    // disturb a later status check; a missing text then shows as an empty string.
    engineStatus().statusCode.clear();
    return value;
  }

  EngineContext workspace;
  fs::path folder;
};

TEST_F(DrawingImportTest, CurvesOfTheMainModelBecomeItemsOfThePartGroup) {
  testkit::DrawingWriter drawing;
  drawing.layers = {"0", "Foldup"};
  testkit::DrawingObjectSpec cut = testkit::drawingLine(0, 0, 100, 0);
  cut.attributes = {{".linetype", "102"}, {".pointage", "1.5"}, {".bridge", "!3;2"}};
  // The last argument is the index of the layer, here 1 for "Foldup", which the built-in rules
  // skip. The other two objects stay on layer 0.
  testkit::DrawingObjectSpec skipped = testkit::drawingLine(0, 0, 5, 5, 1);
  drawing.models = {{"Model 1", {cut, testkit::drawingArc(10, 10, 5, 0, 90), skipped}}};
  ASSERT_EQ(load(drawing), "");
  EXPECT_EQ(workspace.load.fileKind, 12);
  EXPECT_TRUE(workspace.load.hasDesign);
  EXPECT_EQ(text("UNI$"), "M");
  EXPECT_FLOAT_EQ(workspace.unitFactor, 1.0f);
  // The axes and the skeleton.
  const std::vector<Item*> root = itemsIn(":");
  ASSERT_EQ(root.size(), 2u);
  EXPECT_EQ(root[0]->number, 10);
  EXPECT_EQ(root[0]->typeCode, 31);
  EXPECT_EQ(asCon(root[1])->vector.x, 1.0f);
  EXPECT_TRUE(itemsIn("S:D").empty());
  const std::vector<Item*> items = itemsIn("S:U:U1");
  ASSERT_EQ(items.size(), 2u);  // the line on the skipped layer "Foldup" is not converted
  const LineItem* line = asLine(items[0]);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->typeCode, 2);
  EXPECT_EQ(line->pointage, 255);
  EXPECT_FLOAT_EQ(line->geometry.length, 100.0f);
  // The bridge text "!3;2" asks for three bridges 2 wide without positions, which is mode 1. Texts
  // that give positions lead to mode 3.
  BridgeLayout layout;
  lineBridgeLayout(line, layout);
  EXPECT_EQ(layout.mode, 1);
  EXPECT_EQ(layout.bridgeCount, 3);
  EXPECT_FLOAT_EQ(layout.bridgeWidth, 2.0f);
  const LineItem* arc = asLine(items[1]);
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->typeCode, 1);  // pen style 0
  EXPECT_EQ(arc->pointage, 2);
  EXPECT_NEAR(arc->geometry.radius, 5.0f, 1e-5);
  // The drawing gives arc angles in degrees and the item keeps its sweep in radians: 0 to 90
  // becomes pi/2.
  EXPECT_NEAR(arc->geometry.sweep, 1.5707964f, 1e-5);
  EXPECT_NEAR(arc->geometry.centre.x, 10.0f, 1e-5);
  EXPECT_GT(items[1]->number, items[0]->number);
}

TEST_F(DrawingImportTest, InchDrawingsAreScaledAndArrowsGoToTheDimensionLayer) {
  // The false argument makes this an inch drawing, so lengths are multiplied by 25.4 on the way
  // in.
  testkit::DrawingWriter drawing(11, false);
  testkit::DrawingObjectSpec arrow = testkit::drawingLine(0, 0, 1, 0);
  arrow.endArrow = true;
  arrow.arrowKind = 1;
  arrow.arrowSize = 0.5;
  drawing.models = {{"Model 1", {testkit::drawingLine(0, 0, 2, 0), arrow}}};
  ASSERT_EQ(load(drawing), "");
  const std::vector<Item*> items = itemsIn("S:U:U1");
  // Only the plain line reaches the part group. The line with an arrowhead becomes an ArrowItem in
  // the dimension layer, which is made on demand.
  ASSERT_EQ(items.size(), 1u);
  // 2 inches times 25.4 gives 50.8.
  EXPECT_FLOAT_EQ(asLine(items[0])->geometry.end.x, 50.8f);
  EXPECT_EQ(layerCount(&workspace), 1);
  EXPECT_EQ(text("O1N$"), "Dimension");
  ItemTreeNode* layer = lookupSection(&workspace, workspace.root, "O1");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->record->sectionClass, 3);
  const std::vector<Item*> dimensions = itemsIn("O1:U1");
  ASSERT_EQ(dimensions.size(), 1u);
  const ArrowItem* a = asArrow(dimensions[0]);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->typeCode, 20);
  EXPECT_EQ(a->head, 11);
  EXPECT_FLOAT_EQ(a->start.x, 0.0f);  // the end arrowhead: from the start to the end
  EXPECT_FLOAT_EQ(a->end.x, 25.4f);
  // The arrow size is scaled twice, by 0.72 and by the inch factor: 0.5 * 0.72 * 25.4 = 9.144.
  EXPECT_NEAR(a->size, 0.5f * 0.72f * 25.4f, 1e-4);
}

TEST_F(DrawingImportTest, WhatCannotBeReadAnswersItsCode) {
  // The header names a format version this reader does not know.
  testkit::DrawingWriter newer(11, true, 9);
  EXPECT_EQ(load(newer), "FFAOPN");
  // An unreadable drawing leaves no root section at all, unlike an interrupted import, which keeps
  // its sections and items.
  EXPECT_EQ(workspace.root, nullptr);
  // Without the import the loader refuses the file.
  installDrawingImporter(nullptr);
  EXPECT_EQ(load(testkit::DrawingWriter()), "DRISYS");
  installDrawingImport();
  // A mapping file that is not XML.
  const std::string rules = (folder / "ScoreTuning.xml").string();
  // MAIN_MODEL is never closed, so the parser must reject the text. The drawing written below is a
  // good one, which leaves the rules as the only cause of the code.
  std::ofstream(rules) << "<ROOT><MAIN_MODEL></ROOT>";
  // importDrawing takes the drawing from workspace.filePath and only the rules file as an
  // argument, so the path has to be set before the call.
  workspace.filePath = (folder / "x.scb").string();
  testkit::DrawingWriter().writeTo(workspace.filePath);
  std::string status;
  importDrawing(&workspace, rules, status);
  EXPECT_EQ(status, "BADTUN");
  // With neither a path nor a title there is no drawing to open, and the answer is UFANEX.
  workspace.filePath.clear();
  workspace.fileTitle.clear();
  importDrawing(&workspace, "", status);
  EXPECT_EQ(status, "UFANEX");
}

TEST_F(DrawingImportTest, InterruptStopsTheImportAndKeepsWhatWasMade) {
  testkit::DrawingWriter drawing;
  drawing.models = {{"Model 1", {testkit::drawingLine(0, 0, 1, 0), testkit::drawingLine(1, 0, 2, 0)}}};
  // The request is already set when the load begins, yet one of the two lines is still converted:
  // the import ends after an item, not before the first.
  workspaceGlobals().interruptRequested = 1;
  EXPECT_EQ(load(drawing), "ZZSTOP");
  EXPECT_EQ(itemsIn("S:U:U1").size(), 1u);
}

TEST_F(DrawingImportTest, MappingFileRulesChooseTypesLayersAndModel) {
  const std::string rules = (folder / "rules.xml").string();
  // The first two entries have an IN_ATTS to match against and are kept; the third has none and is
  // dropped. The file names no dimension layer, so the default "Dimension" must survive the
  // reading, and the entity in the construction layer name must come out as a plain ampersand.
  std::ofstream(rules) << R"(<?xml version="1.0"?>
<!-- mapping -->
<TUNING>
  <LINE_TYPE_MAPPING>
    <LINE_TYPE_MAP><IN_ATTS pointage="1.5"/><OUT_ATTS type="5" pointage="2.5"/></LINE_TYPE_MAP>
    <LINE_TYPE_MAP><IN_ATTS type="80"/><OUT_ATTS type="34"/></LINE_TYPE_MAP>
    <LINE_TYPE_MAP><OUT_ATTS type="7"/></LINE_TYPE_MAP>
  </LINE_TYPE_MAPPING>
  <MAIN_MODEL>
    <MODEL_SEARCH_LIST><MODEL name="Second"/></MODEL_SEARCH_LIST>
    <MAIN_CONSTRUCTION_LAYER_NAME name="Guides &amp; marks"/>
  </MAIN_MODEL>
</TUNING>)";
  ImportRules r;
  ASSERT_TRUE(readImportRulesFile(rules, r));
  EXPECT_EQ(r.dimensionLayer, "Dimension");
  EXPECT_EQ(r.constructionLayer, "Guides & marks");
  ASSERT_EQ(r.lineTypes.size(), 2u);  // an entry without IN_ATTS does not count

  DrawingObject object;
  int type = 0, pointage = 0, aux = 0;
  // Pointages match within a small tolerance: 1.495 is 0.005 from the rule's 1.5 and matches,
  // while 1.51 below is 0.01 away and does not.
  object.attributes = {{".pointage", "1.495"}};
  EXPECT_TRUE(lookupLineTypeRule(r, object, type, pointage, aux));
  EXPECT_EQ(type, 5);
  EXPECT_EQ(pointage, 3);  // 2.5 rounds up
  object.attributes = {{".pointage", "1.51"}};
  // Without a matching rule the lookup returns false but still writes its outputs: type 0, and the
  // object's own pointage rounded to a whole number.
  EXPECT_FALSE(lookupLineTypeRule(r, object, type, pointage, aux));
  EXPECT_EQ(type, 0);
  EXPECT_EQ(pointage, 2);  // 1.51 rounds to 2

  testkit::DrawingWriter drawing;
  testkit::DrawingObjectSpec guide = testkit::drawingLine(0, 0, 0, 10);
  guide.attributes = {{".linetype", "80"}};
  // The search list names only "Second", so the line in "First" is ignored although that model
  // comes first. The guide is mapped from 80 to type 34 and goes to the construction layer, which
  // leaves the part group empty.
  drawing.models = {{"First", {testkit::drawingLine(0, 0, 1, 1)}}, {"Second", {guide}}};
  const std::string path = (folder / "two.scb").string();
  drawing.writeTo(path);
  workspace.filePath = path;
  std::string status;
  importDrawing(&workspace, rules, status);
  ASSERT_EQ(status, "");
  EXPECT_TRUE(itemsIn("S:U:U1").empty());
  EXPECT_EQ(text("O1N$"), "Guides & marks");
  const std::vector<Item*> guides = itemsIn("O1:U1");
  ASSERT_EQ(guides.size(), 1u);
  const ConItem* con = asCon(guides[0]);
  ASSERT_NE(con, nullptr);
  EXPECT_EQ(con->typeCode, 34);
  // A construction keeps a unit direction, not the length of its source: the line from (0,0) to
  // (0,10) gives the vector (0,1).
  EXPECT_FLOAT_EQ(con->vector.y, 1.0f);
}

// With OTHER_MODELS each layer of another model that holds objects becomes
// a layer "<model> - <layer>" of its own.
TEST_F(DrawingImportTest, OtherModelsGetLayersOfTheirOwn) {
  const std::string rules = (folder / "rules.xml").string();
  std::ofstream(rules) << R"(<T><MAIN_MODEL><MODEL_SEARCH_LIST><MODEL name="Main"/></MODEL_SEARCH_LIST></MAIN_MODEL>
<OTHER_MODELS><LAYER_SKIP_LIST><LAYER name="Skip"/></LAYER_SKIP_LIST></OTHER_MODELS></T>)";
  testkit::DrawingWriter drawing;
  drawing.layers = {"0", "Skip"};
  // "Extra" has two lines on layer 0 and one on layer 1, "Skip". The two share one new layer and
  // the third is left out, so exactly one layer is made.
  drawing.models = {{"Main", {testkit::drawingLine(0, 0, 1, 0)}},
                    {"Extra",
                     {testkit::drawingLine(0, 0, 2, 0), testkit::drawingLine(0, 0, 0, 3, 1),
                      testkit::drawingLine(2, 0, 2, 2)}}};
  const std::string path = (folder / "models.scb").string();
  drawing.writeTo(path);
  workspace.filePath = path;
  std::string status;
  importDrawing(&workspace, rules, status);
  ASSERT_EQ(status, "");
  EXPECT_EQ(itemsIn("S:U:U1").size(), 1u);
  EXPECT_EQ(layerCount(&workspace), 1);
  EXPECT_EQ(text("O1N$"), "Extra - 0");
  const std::vector<Item*> items = itemsIn("O1:U1");
  ASSERT_EQ(items.size(), 2u);
  // Numbering starts again at 100 in the new layer and goes up by 100, independent of the items in
  // the part group.
  EXPECT_EQ(items[0]->number, 100);
  EXPECT_EQ(items[1]->number, 200);
  EXPECT_EQ(lookupSection(&workspace, workspace.root, "O1")->record->sectionClass, 5);
}

TEST_F(DrawingImportTest, BridgeTextsGiveTheirLayouts) {
  struct Case {
    const char* text;
    bool found;
    int mode;
    std::vector<float> positions;
    float width;
  };
  // Positions are given as fractions of the length, here 100. "C;0.5;3" centres a bridge at 50.
  // "D;0.5;3" gives a pair about 50, the first at 50 - 1.5 = 48.5. In the mixed text the R bridge
  // lies at 51, which is 50 plus half of the first width 2, not of its own 4. Refused are a count
  // of 0, a fraction above 1 and the letter X; a lower-case c is accepted.
  const Case cases[] = {
      {"!3;2", true, 1, {}, 2.0f},
      {"!0;2", false, 0, {}, 0.0f},
      {"C;0.5;3", true, 3, {50.0f}, 3.0f},
      {"D;0.5;3", true, 3, {48.5f, 51.505f}, 3.0f},
      {"c;0.25;2;R;0.5;4", true, 3, {25.0f, 51.0f}, 2.0f},
      {"C;1.2;3", false, 0, {}, 0.0f},
      {"X;0.5;3", false, 0, {}, 0.0f},
  };
  for (const Case& c : cases) {
    DrawingObject object;
    object.attributes = {{".bridge", c.text}};
    BridgeLayout layout;
    EXPECT_EQ(parseBridgeSpec(object, 1.0, 100.0f, layout), c.found) << c.text;
    if (!c.found) continue;
    EXPECT_EQ(layout.mode, c.mode) << c.text;
    EXPECT_FLOAT_EQ(layout.bridgeWidth, c.width) << c.text;
    if (c.mode == 1) {
      // "!3;2" is the only mode 1 case in the table, so its count is written out here. Another
      // such case would need a count of its own in Case.
      EXPECT_EQ(layout.bridgeCount, 3);
    }
    if (c.mode != 3) continue;
    // A wrong count must end the test here, because the loop below indexes the layout by the
    // expected positions.
    ASSERT_EQ(layout.bridgeCount, static_cast<int>(c.positions.size())) << c.text;
    for (std::size_t i = 0; i < c.positions.size(); ++i) EXPECT_FLOAT_EQ(layout.bridgePositions[i], c.positions[i]);
  }
  // A second explicit bridge keeps the first one's width.
  ItemPtrOf<LineItem> line(newItemOf<LineItem>());
  line->geometry.end = Point2D{100, 0};
  line->geometry.length = 100;
  addBridgeAt(line.get(), 10, 4);
  addBridgeAt(line.get(), 60, 8);
  BridgeLayout layout;
  lineBridgeLayout(line.get(), layout);
  EXPECT_EQ(layout.mode, 3);
  ASSERT_EQ(layout.bridgeCount, 2);
  EXPECT_FLOAT_EQ(layout.bridgePositions[1], 60.0f);
  EXPECT_FLOAT_EQ(layout.bridgeWidth, 4.0f);
}

TEST_F(DrawingImportTest, BuiltInRulesAndMainModelChoice) {
  ImportRules r;
  setDefaultImportRules(r);
  EXPECT_EQ(r.mainLayerSkip, std::vector<std::string>{"Foldup"});
  EXPECT_TRUE(r.constructionLayer.empty());
  struct Case {
    const char* type;
    std::int16_t style;
    int expected;
  };
  // The last two cases get no .linetype attribute, so only the pen style can decide: style 1 gives
  // 34, and style 40 gives 0.
  const Case cases[] = {{"101", 0, 1}, {"107", 0, 9}, {"112", 0, 93}, {"999", 12, 93}, {"", 1, 34}, {"", 40, 0}};
  for (const Case& c : cases) {
    DrawingObject object;
    object.penStyle = c.style;
    if (*c.type) object.attributes = {{".linetype", c.type}};
    // Starting at -1 shows that an expected 0 was really written by the lookup.
    int type = -1, pointage = 0, aux = 0;
    (void)lookupLineTypeRule(r, object, type, pointage, aux);
    EXPECT_EQ(type, c.expected) << c.type << " " << c.style;
  }
  DrawingDocument doc;
  EXPECT_EQ(findMainModel(r, doc), nullptr);
  // Only the second model gets the name "Model 1", so the search list can find just that one. The
  // vector is not resized afterwards, which keeps the compared addresses valid.
  doc.models.resize(3);
  doc.models[1].name = "Model 1";
  EXPECT_EQ(findMainModel(r, doc), &doc.models[1]);
  // The sheet "Full-Current" shows the model its view names.
  doc.sheets.push_back({"Full-Current", {{"Top", 2}}});
  // The view's number is an index counted from 0: 2 means doc.models[2]. The sheet wins over the
  // search list, which would still choose "Model 1".
  EXPECT_EQ(findMainModel(r, doc), &doc.models[2]);
  // A sheet without views falls back to the model search list.
  doc.sheets[0].views.clear();
  EXPECT_EQ(findMainModel(r, doc), &doc.models[1]);
}

TEST_F(DrawingImportTest, TheHundredthLayerIsNeverMade) {
  testkit::DrawingWriter drawing;
  drawing.models = {{"Model 1", {}}};
  ASSERT_EQ(load(drawing), "");
  // Raising the count directly avoids making 98 layers first. The next layer is then number 99,
  // the last one allowed; the one after it answers 0 and leaves the count alone.
  setLayerCount(&workspace, 98);
  EXPECT_EQ(addImportLayer(&workspace, "Last", 5), 99);
  EXPECT_EQ(addImportLayer(&workspace, "Beyond", 5), 0);
  EXPECT_EQ(layerCount(&workspace), 99);
}

}  // namespace
}  // namespace engine
