// A drawing of the foreign drawing format opened as a design: the empty
// design it starts from, the mapping of its curves to line types, the
// layers made for dimensions, the scale of inch drawings, the rules from the
// mapping file, and the codes of what cannot be read.
#include "engine/import/drawing_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/engine_services.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_globals.h"
#include "engine/dimensions/text_fit.h"
#include "engine/drawing/font_table.h"
#include "engine/files/design_restore.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace/workspace_load.h"
#include "testkit/drawing_writer.h"
#include "testkit/expect_geometry.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace drawing_import_test {

namespace fs = std::filesystem;

// The items directly in a section, in number order.
void collect(ItemTreeNode* section, std::vector<Item*>& out) {
  // Entries without an item, such as nested sections, are passed over, so callers see items of
  // this level and nothing from below it.
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.item) out.push_back(entry.item);
  });
}

// The tests go two ways: load sends a drawing through the workspace loader, which finds the
// importer in the engine services, and import calls importDrawing directly with optional mapping
// rules. Both fill the same workspace, which the helpers then query by section path or variable
// name. The status word, the reader globals and the interrupt flag belong to the process and not
// to the workspace, so they are reset around each test.
class DrawingImportTest : public ::testing::Test {
 protected:
  // The loader's import in the engine's services.
  static void useImport(DrawingImporter import) {
    // The services are copied, changed in one field and installed again, so the other services
    // stay as they were. Passing null takes the importer away from the loader.
    EngineServices services = engineServices();
    services.drawingImport = import;
    installEngineServices(services);
  }
  void SetUp() override {
    // The globals and both status words are cleared before the workspace is built, so that nothing
    // left by an earlier test can influence its construction or be taken for its status. The
    // importer is installed anew as well, since a test may have removed it.
    resetReaderGlobals();
    engineStatus().statusCode.clear();
    engineStatus().pendingStatusCode.clear();
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
    useImport(&importDrawing);
    folder = testkit::testScratchFolder("import-");
  }
  void TearDown() override {
    releaseWorkspace(&workspace);
    resetReaderGlobals();
    engineStatus().statusCode.clear();
    engineStatus().pendingStatusCode.clear();
    // The flag outlives the workspace: left at 1, it would stop the import of the next test.
    workspaceGlobals().interruptRequested = 0;
    fs::remove_all(folder);
  }

  // Loads the drawing as a design; the status.
  std::string load(const testkit::DrawingWriter& drawing, const std::string& name = "box.scb") {
    // The answer is taken from the engine's status word and not from the loader's return value,
    // because the tests compare the exact code. A blank status becomes an empty string.
    const std::string path = (folder / name).string();
    drawing.writeTo(path);
    WorkspaceLoadRequest request;
    request.fileName = path;
    WorkspaceLoadResult result;
    (void)loadWorkspaceFile(&workspace, request, result);
    return engineStatus().statusCode.isBlank() ? std::string() : engineStatus().statusCode.trimmed();
  }
  std::vector<Item*> itemsIn(const char* path) {
    std::vector<Item*> items;
    // The root has no path that is looked up, so ":" selects it directly; other paths are resolved
    // from the root.
    ItemTreeNode* section = std::string(path) == ":" ? workspace.root : lookupSection(&workspace, workspace.root, path);
    EXPECT_NE(section, nullptr) << path;
    collect(section, items);
    return items;
  }
  std::string text(const char* name) {
    std::string value;
    (void)getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode, name, value);
    // A failed lookup leaves its code in the shared status word. Clearing it keeps a query in a
    // test from being mistaken for the outcome of an import.
    engineStatus().statusCode.clear();
    return value;
  }
  float number(const char* name) {
    float value = 0.0f;
    (void)getNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value);
    engineStatus().statusCode.clear();
    return value;
  }
  // The section nodes directly in a section.
  std::vector<ItemTreeNode*> sectionsIn(ItemTreeNode* node, bool top = true) {
    std::vector<ItemTreeNode*> out;
    if (!node) return out;
    // The sections form a binary tree in which nodes without a record just join others. The search
    // passes through those and stops at the first node with a record, so sections nested deeper
    // are not returned. The flag top lets the starting node through although it has a record
    // itself. Taking first before second keeps the tree order.
    if (!top && node->record) return {node};
    for (ItemTreeNode* child : {node->first, node->second})
      for (ItemTreeNode* found : sectionsIn(child, false)) out.push_back(found);
    return out;
  }
  std::vector<Item*> itemsOf(ItemTreeNode* section) {
    std::vector<Item*> items;
    collect(section, items);
    return items;
  }
  // Imports the drawing with the mapping file of that text (none: the
  // built-in rules); the status.
  std::string import(const testkit::DrawingWriter& drawing, const std::string& rulesText = "") {
    std::string rules;
    if (!rulesText.empty()) {
      rules = (folder / "rules.xml").string();
      // The stream is a temporary and closes at the end of the statement, so the mapping file is
      // complete before importDrawing reads it.
      std::ofstream(rules) << rulesText;
    }
    // importDrawing takes the drawing from the workspace's file path, so the path must be set
    // before the call. Its outcome comes back in the status argument, not in the engine's status
    // word.
    workspace.filePath = (folder / "drawing.scb").string();
    drawing.writeTo(workspace.filePath);
    std::string status;
    importDrawing(&workspace, rules, status);
    return status;
  }
  const FontEntry* font(int number) {
    for (const FontEntry& entry : workspace.fonts.entries)
      if (entry.number == number) return &entry;
    return nullptr;
  }

  EngineContext workspace{engine::engineServices()};
  fs::path folder;
};

TEST_F(DrawingImportTest, CurvesOfTheMainModelBecomeItemsOfThePartGroup) {
  testkit::DrawingWriter drawing;
  drawing.layers = {"0", "Foldup"};
  testkit::DrawingObjectSpec cut = testkit::drawingLine(0, 0, 100, 0);
  // Three attributes with three effects: line type 102 becomes type 2, the pointage is stored in
  // coded form, and "!3;2" asks for 3 bridges of width 2.
  cut.attributes = {{".linetype", "102"}, {".pointage", "1.5"}, {".bridge", "!3;2"}};
  testkit::DrawingObjectSpec skipped = testkit::drawingLine(0, 0, 5, 5, 1);
  drawing.models = {{"Model 1", {cut, testkit::drawingArc(10, 10, 5, 0, 90), skipped}}};
  ASSERT_EQ(load(drawing), "");
  EXPECT_EQ(workspace.load.fileKind, 12);
  EXPECT_TRUE(workspace.load.hasDesign);
  // A metric drawing gives the unit "M" and keeps its numbers, hence the factor 1.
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
  // A pointage of 1.5 is not rounded but held as the code 255; the arc below, which has no
  // attribute, gets 2.
  EXPECT_EQ(line->pointage, 255);
  EXPECT_FLOAT_EQ(line->geometry.length, 100.0f);
  BridgeLayout layout;
  lineBridgeLayout(line, layout);
  EXPECT_EQ(layout.mode, 1);
  EXPECT_EQ(layout.bridgeCount, 3);
  EXPECT_FLOAT_EQ(layout.bridgeWidth, 2.0f);
  const LineItem* arc = asLine(items[1]);
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->typeCode, 1);  // pen style 0
  EXPECT_EQ(arc->pointage, 2);
  EXPECT_NEAR(arc->geometry.radius, 5.0f, testkit::kRoundingTolerance);
  // The drawing states arcs in degrees and the item holds radians: 90 degrees are 1.5707964.
  EXPECT_NEAR(arc->geometry.sweep, 1.5707964f, testkit::kRoundingTolerance);
  EXPECT_NEAR(arc->geometry.centre.x, 10.0f, testkit::kRoundingTolerance);
  EXPECT_GT(items[1]->number, items[0]->number);
}

TEST_F(DrawingImportTest, InchDrawingsAreScaledAndArrowsGoToTheDimensionLayer) {
  // The second argument false makes this an inch drawing, so each length has to be multiplied by
  // 25.4 on the way in.
  testkit::DrawingWriter drawing(11, false);
  testkit::DrawingObjectSpec arrow = testkit::drawingLine(0, 0, 1, 0);
  arrow.endArrow = true;
  arrow.arrowKind = 1;
  arrow.arrowSize = 0.5;
  drawing.models = {{"Model 1", {testkit::drawingLine(0, 0, 2, 0), arrow}}};
  ASSERT_EQ(load(drawing), "");
  const std::vector<Item*> items = itemsIn("S:U:U1");
  // The line with an arrowhead is not left among the part's lines; it turns up below as an arrow
  // item on a layer made for it.
  ASSERT_EQ(items.size(), 1u);
  // 2 inches times 25.4 are 50.8 mm.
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
  // The stated size is scaled twice, by 0.72 and by the inch factor: 0.5 * 0.72 * 25.4 = 9.144.
  EXPECT_NEAR(a->size, 0.5f * 0.72f * 25.4f, testkit::kComputedTolerance);
}

TEST_F(DrawingImportTest, WhatCannotBeReadAnswersItsCode) {
  // The header names a format version this reader does not know.
  testkit::DrawingWriter newer(11, true, 9);
  EXPECT_EQ(load(newer), "FFAOPN");
  // A refused file leaves no section tree behind, so the workspace holds no half-made design.
  EXPECT_EQ(workspace.root, nullptr);
  // Without the import the loader refuses the file.
  useImport(nullptr);
  EXPECT_EQ(load(testkit::DrawingWriter()), "DRISYS");
  useImport(&importDrawing);
  // A mapping file that is not XML, or one that asks for a document type
  // (whose entities would read other files).
  const std::string rules = (folder / "ScoreTuning.xml").string();
  workspace.filePath = (folder / "x.scb").string();
  testkit::DrawingWriter().writeTo(workspace.filePath);
  std::string status;
  // The first text closes its elements in the wrong order. The second is well formed but declares
  // a document type, and that alone must refuse the whole file, before the entity in the font name
  // could be resolved.
  for (const char* text : {"<ROOT><MAIN_MODEL></ROOT>",
                           "<!DOCTYPE R [<!ENTITY x SYSTEM 'file:///etc/hostname'>]><R><FONT_MAPPING>"
                           "<FONT_MAP name=\"&x;\" newname=\"y\"/></FONT_MAPPING></R>"}) {
    std::ofstream(rules) << text;
    importDrawing(&workspace, rules, status);
    EXPECT_EQ(status, "BADTUN") << text;
  }
  // The path and the title are both emptied, so the import has nothing from which to name a file
  // to read.
  workspace.filePath.clear();
  workspace.fileTitle.clear();
  importDrawing(&workspace, "", status);
  EXPECT_EQ(status, "UFANEX");
}

TEST_F(DrawingImportTest, InterruptStopsTheImportAndKeepsWhatWasMade) {
  testkit::DrawingWriter drawing;
  drawing.models = {{"Model 1", {testkit::drawingLine(0, 0, 1, 0), testkit::drawingLine(1, 0, 2, 0)}}};
  // The request is already pending when the load starts. The first line is still converted before
  // the import stops, so one of the two lines remains in the design.
  workspaceGlobals().interruptRequested = 1;
  EXPECT_EQ(load(drawing), "ZZSTOP");
  EXPECT_EQ(itemsIn("S:U:U1").size(), 1u);
}

TEST_F(DrawingImportTest, MappingFileRulesChooseTypesLayersAndModel) {
  const std::string rules = (folder / "rules.xml").string();
  // Of the three line-type entries, the first matches on pointage and the second on the type
  // attribute, while the third lacks its input side. The main model is chosen by name, and the
  // name of the construction layer contains an escaped ampersand.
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
  // The search path names a file in the current folder ".\ScoreTuning.xml":
  // the engine's form of the path reads the same file.
  ImportRules byEnginePath;
  EXPECT_TRUE(readImportRulesFile(folder.string() + "\\.\\rules.xml", byEnginePath));
  EXPECT_EQ(byEnginePath.constructionLayer, "Guides & marks");
  ASSERT_TRUE(readImportRulesFile(rules, r));
  EXPECT_EQ(r.dimensionLayer, "Dimension");
  EXPECT_EQ(r.constructionLayer, "Guides & marks");
  ASSERT_EQ(r.lineTypes.size(), 2u);  // an entry without IN_ATTS does not count

  DrawingObject object;
  int type = 0, pointage = 0, aux = 0;
  // The pointage is compared with a small tolerance: 1.495 is 0.005 away from 1.5 and still
  // matches the first rule, while 1.51 is 0.01 away and does not.
  object.attributes = {{".pointage", "1.495"}};
  EXPECT_TRUE(lookupLineTypeRule(r, object, type, pointage, aux));
  EXPECT_EQ(type, 5);
  EXPECT_EQ(pointage, 3);  // 2.5 rounds up
  object.attributes = {{".pointage", "1.51"}};
  // Without a matching rule the type becomes 0, but the pointage is still taken from the object's
  // own attribute, so both outputs are overwritten in either case.
  EXPECT_FALSE(lookupLineTypeRule(r, object, type, pointage, aux));
  EXPECT_EQ(type, 0);
  EXPECT_EQ(pointage, 2);  // 1.51 rounds to 2

  testkit::DrawingWriter drawing;
  testkit::DrawingObjectSpec guide = testkit::drawingLine(0, 0, 0, 10);
  guide.attributes = {{".linetype", "80"}};
  // The search list names "Second", so it is the main model although it stands second in the file,
  // and the line of "First" must not reach the part group.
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
  // Type 34 is a construction type, so the line becomes a construction item with a direction in
  // place of its two ends: (0, 0) to (0, 10) gives the unit vector (0, 1).
  const ConItem* con = asCon(guides[0]);
  ASSERT_NE(con, nullptr);
  EXPECT_EQ(con->typeCode, 34);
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
  // "Main" gives one line to the part group. Of the three lines in "Extra", the second lies on
  // layer 1, "Skip", and is left out, so the layers of this model come down to a single new one.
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
  // Items are numbered in steps of 100, which display as 1.00 and 2.00. The skipped line uses up
  // no number.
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
  // The positions are worked out for a length of 100. "C;0.5;3" centres a bridge at 50. "D" makes
  // a pair around the same place: half the width 3 to the left is 48.5, and the right one lies at
  // 51.505. In the fifth case "R" starts at 50 and is shifted by half the first width, 2 / 2, to
  // 51; its own width 4 is not used.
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
    // A refused text has no layout worth comparing: a count of 0, a fraction above 1 and an
    // unknown letter all end here.
    if (!c.found) continue;
    EXPECT_EQ(layout.mode, c.mode) << c.text;
    EXPECT_FLOAT_EQ(layout.bridgeWidth, c.width) << c.text;
    if (c.mode == 1) {
      EXPECT_EQ(layout.bridgeCount, 3);
    }
    // Mode 1 stores just a count and a width, so explicit positions are compared in mode 3 alone.
    if (c.mode != 3) continue;
    ASSERT_EQ(layout.bridgeCount, static_cast<int>(c.positions.size())) << c.text;
    for (std::size_t i = 0; i < c.positions.size(); ++i) EXPECT_FLOAT_EQ(layout.bridgePositions[i], c.positions[i]);
  }
  // A second explicit bridge keeps the first one's width.
  ItemPtrOf<LineItem> line(newItemOf<LineItem>());
  // The new item has no geometry yet, so the end and the length are set by hand and have to agree.
  // The bridge places 10 and 60 are distances along this length.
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
  // The type attribute comes first and the pen style is the fallback: "999" is unknown, so style
  // 12 decides and gives 93. Without an attribute, style 1 gives 34, and the unknown style 40
  // gives 0.
  const Case cases[] = {{"101", 0, 1}, {"107", 0, 9}, {"112", 0, 93}, {"999", 12, 93}, {"", 1, 34}, {"", 40, 0}};
  for (const Case& c : cases) {
    DrawingObject object;
    object.penStyle = c.style;
    if (*c.type) object.attributes = {{".linetype", c.type}};
    // The type starts at -1, which is none of the expected results, so a lookup that failed to set
    // it would be noticed.
    int type = -1, pointage = 0, aux = 0;
    (void)lookupLineTypeRule(r, object, type, pointage, aux);
    EXPECT_EQ(type, c.expected) << c.type << " " << c.style;
  }
  DrawingDocument doc;
  // A document without models has no main model, and the answer is null rather than a pointer into
  // an empty list.
  EXPECT_EQ(findMainModel(r, doc), nullptr);
  doc.models.resize(3);
  // The other two models stay unnamed, so the one at index 1 can be found through its name and not
  // just because it comes first.
  doc.models[1].name = "Model 1";
  EXPECT_EQ(findMainModel(r, doc), &doc.models[1]);
  // The sheet "Full-Current" shows the model its view names.
  doc.sheets.push_back({"Full-Current", {{"Top", 2}}});
  EXPECT_EQ(findMainModel(r, doc), &doc.models[2]);
  // A sheet without views falls back to the model search list.
  doc.sheets[0].views.clear();
  EXPECT_EQ(findMainModel(r, doc), &doc.models[1]);
}

TEST_F(DrawingImportTest, TextsBecomeTextItemsInTheirFonts) {
  // Four texts for four paths: two lines with a style, a text without runs, a run without a style,
  // and a bold italic run centred on a box.
  testkit::DrawingObjectSpec lines = testkit::drawingText({"Line 1", "Line 2"}, 10, 20, 30);
  lines.d1 = 40;
  testkit::DrawingObjectSpec empty = testkit::drawingText({}, 10);
  testkit::DrawingObjectSpec plain = testkit::drawingText({"plain"}, 10);
  plain.runs[0].entries.clear();  // no style: the default size and font
  testkit::DrawingObjectSpec styled = testkit::drawingText({"styled"}, 5);
  styled.runs[0].entries[0].face = "Arial";
  // The flags are bits: 1 is bold and 2 is italic, as the calls of importFontCode at the end of
  // the test show, so 3 selects "TTF BI".
  styled.runs[0].entries[0].flags = 3;
  styled.alignment = 0x21;  // centred on the box of width D1
  styled.d1 = 40;
  styled.margins = {1, 1, 1};
  testkit::DrawingWriter drawing;
  drawing.models = {{"Model 1", {lines, empty, plain, styled}}};
  ASSERT_EQ(import(drawing), "");
  const std::vector<Item*> items = itemsIn("S:U:U1");
  ASSERT_EQ(items.size(), 3u);  // the text without lines makes nothing
  const TextItem* first = asText(items[0]);
  ASSERT_NE(first, nullptr);
  // The runs of one text object become a single item, with the line break written as the code
  // {NL}.
  EXPECT_EQ(stringToStd(first->text), "Line 1{NL}Line 2");
  // A text size of the drawing is multiplied by 0.72: 10 becomes 7.2, and a quarter of that, 1.8,
  // also enters the position below, 20 + 2 - 1.8 = 20.2.
  EXPECT_FLOAT_EQ(first->placement.size, 7.2f);
  EXPECT_EQ(first->justification, 0);
  EXPECT_FLOAT_EQ(first->placement.position.x, 20.0f + 2.0f - 7.2f / 4);
  EXPECT_FLOAT_EQ(first->placement.position.y, 28.0f);
  const TextItem* defaulted = asText(items[1]);
  ASSERT_NE(defaulted, nullptr);
  EXPECT_FLOAT_EQ(defaulted->placement.size, 4.572f);
  // The expected font is asked from the workspace and not written as a number, so the check
  // follows whatever font is current.
  int defaultFont = 0;
  (void)currentFontMetrics(&workspace, defaultFont);
  EXPECT_EQ(defaulted->typeCode, defaultFont);
  const TextItem* bold = asText(items[2]);
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(bold->justification, 1);
  // The text is placed at the middle of its box: half of the width 40 is 20.
  EXPECT_FLOAT_EQ(bold->placement.position.x, 20.0f);
  const FontEntry* face = font(bold->typeCode);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->source, "TTF BI");
  EXPECT_EQ(face->name, "Arial");
  // A font-map pair named "*" renames every face.
  releaseWorkspace(&workspace);
  constructWorkspace(&workspace);
  initWorkspace(&workspace);
  ASSERT_EQ(import(drawing, R"(<T><FONT_MAPPING><FONT_MAP name="*" newname="Courier"/></FONT_MAPPING></T>)"), "");
  const std::vector<Item*> mapped = itemsIn("S:U:U1");
  ASSERT_EQ(mapped.size(), 3u);
  ASSERT_NE(font(mapped[2]->typeCode), nullptr);
  EXPECT_EQ(font(mapped[2]->typeCode)->name, "Courier");
  EXPECT_EQ(importFontCode(0), "TTF R");
  EXPECT_EQ(importFontCode(1), "TTF B");
  EXPECT_EQ(importFontCode(2), "TTF I");
}

TEST_F(DrawingImportTest, DimensionsBecomeDimensionItems) {
  // Builds a linear dimension between two points with its text at (15, 10). Kind 2 measures along
  // the line between the points, so the points must differ unless the caller changes the kind.
  auto linear = [](std::array<double, 3> p1, std::array<double, 3> p2, const std::string& value) {
    testkit::DrawingObjectSpec dim;
    dim.className = "ldimen";
    dim.kind = 2;
    dim.p[0] = p1;
    dim.p[1] = p2;
    dim.p[2] = {15, 10, 0};
    dim.valueText = value;
    dim.textObject = {testkit::drawingText({"x"}, 5)};
    dim.textObject[0].d2 = 3;
    return dim;
  };
  // Both points are the same, which leaves no line to take a direction from, so kind 4 is used
  // with a direction of its own.
  testkit::DrawingObjectSpec zero = linear({5, 5, 0}, {5, 5, 0}, "#");
  zero.kind = 4;
  zero.direction = {1, 0, 0};
  // The three radial classes share one set of points: the arc point at (10, 0) and the text at
  // (20, 5), outside the arc.
  auto radial = [](const char* cls, const std::string& value) {
    testkit::DrawingObjectSpec dim;
    dim.className = cls;
    dim.p[1] = {10, 0, 0};
    dim.p[2] = {20, 5, 0};
    dim.valueText = value;
    return dim;
  };
  testkit::DrawingObjectSpec angle;
  angle.className = "adimen";
  angle.p[0] = {12, 12, 0};
  angle.p[1] = {10, 0, 0};
  angle.p[2] = {0, 10, 0};
  angle.p[3] = {20, 0, 0};
  angle.p[4] = {0, 20, 0};
  angle.valueText = "#";
  testkit::DrawingObjectSpec none = linear({0, 0, 0}, {1, 0, 0}, "");
  none.className = "dimen";
  // The line is just 1 long, far too short for its text, which forces the text out of the gap.
  testkit::DrawingObjectSpec tight = linear({0, 0, 0}, {1, 0, 0}, "#");
  tight.p[2] = {0.5, 10, 0};
  testkit::DrawingObjectSpec arcLength = none;
  arcLength.className = "arclendi";
  testkit::DrawingWriter drawing;
  drawing.models = {{"Model 1",
                     {linear({0, 0, 0}, {30, 0, 0}, "#"), linear({0, 0, 0}, {30, 0, 0}, "A#B#"), zero,
                      radial("rdimen", "R #"), radial("diadimen", "\xD8 #"), radial("raddimen", "R=#"), angle, none,
                      arcLength, tight}}};
  ASSERT_EQ(import(drawing), "");
  const std::vector<Item*> items = itemsIn("O1:U1");
  // Ten objects go in and two of them make nothing, so the item for "tight", written last, has
  // index 7.
  ASSERT_EQ(items.size(), 8u);  // "dimen" and arc-length dimensions make nothing
  const DimensionItem* distance = asDimension(items[0]);
  ASSERT_NE(distance, nullptr);
  EXPECT_EQ(distance->kind, ItemKind::Distance);
  EXPECT_FLOAT_EQ(distance->value, 30.0f);
  EXPECT_EQ(distance->textLength, 0);  // "#": the value alone
  // Points as the engine lays a DISTANCE out: the dimension-line ends, then
  // the extension feet.
  EXPECT_FLOAT_EQ(distance->points[0].y, 10.0f);  // the dimension line runs through the text
  EXPECT_FLOAT_EQ(distance->points[1].x, 30.0f);
  EXPECT_FLOAT_EQ(distance->points[3].y, 0.0f);
  // The text size 5 times 0.72 gives 3.6.
  EXPECT_FLOAT_EQ(distance->placement.size, 3.6f);
  // The text fits between the ends: it stays, the line pieces beside it.
  EXPECT_FLOAT_EQ(distance->placement.position.x, 15.0f);
  EXPECT_GT(distance->offsets[0], 0.0f);
  EXPECT_GT(distance->offsets[1], 0.0f);
  // Too short a line: the text goes beyond its nearer end, the line
  // pieces drawn outside.
  const DimensionItem* moved = asDimension(items[7]);
  EXPECT_LT(moved->placement.position.x, 0.0f);
  EXPECT_FLOAT_EQ(moved->placement.position.y, 10.0f);
  EXPECT_FLOAT_EQ(moved->offsets[0], -2.2f * 3.6f);
  EXPECT_FLOAT_EQ(moved->offsets[1], -2.2f * 3.6f);
  // Each # stands for the measured value and becomes {V}; the letters around it are kept.
  EXPECT_EQ(std::string(asDimension(items[1])->text.data()), "A{V}B{V}");
  const DimensionItem* collapsed = asDimension(items[2]);
  EXPECT_FLOAT_EQ(collapsed->value, 0.0f);
  EXPECT_NEAR(collapsed->points[2].y, 5.0f + 3.0f * 2.2f,
              testkit::kComputedTolerance);  // moved off the line by 2.2 text sizes
  const DimensionItem* radius = asDimension(items[3]);
  EXPECT_EQ(radius->kind, ItemKind::Radius);
  EXPECT_FLOAT_EQ(radius->value, 10.0f);
  // The prefix decides what is stored: "R #" leaves no text and code 2 in words[1], and the
  // diameter sign leaves code 1. "R=#" is not recognised as a prefix, so it keeps its text and
  // gets code 0.
  EXPECT_EQ(radius->words[1], 2);
  EXPECT_EQ(radius->textLength, 0);
  // The text beyond the arc: the leader runs out along the radius to below
  // the text and up to it (leader end, point, elbow, centre).
  EXPECT_FLOAT_EQ(radius->points[3].x, 0.0f);
  EXPECT_FLOAT_EQ(radius->points[1].x, 10.0f);
  EXPECT_FLOAT_EQ(radius->points[2].x, 20.0f);
  EXPECT_FLOAT_EQ(radius->points[2].y, 0.0f);
  EXPECT_FLOAT_EQ(radius->offsets[0], 5.0f);
  EXPECT_FLOAT_EQ(radius->offsets[1], 10.0f);
  const DimensionItem* diameter = asDimension(items[4]);
  EXPECT_EQ(diameter->kind, ItemKind::Diameter);
  // The arc point lies 10 from the centre. A radius dimension shows that distance, a diameter
  // twice as much.
  EXPECT_FLOAT_EQ(diameter->value, 20.0f);
  EXPECT_EQ(diameter->words[1], 1);
  EXPECT_EQ(std::string(asDimension(items[5])->text.data()), "R={V}");
  EXPECT_EQ(asDimension(items[5])->words[1], 0);
  const DimensionItem* angular = asDimension(items[6]);
  EXPECT_EQ(angular->kind, ItemKind::Angle);
  // The two arms run along the x and y axes, so the angle measured is 90, held in degrees.
  EXPECT_NEAR(angular->value, 90.0f, testkit::kChainedTolerance);
  EXPECT_EQ(text("O1N$"), "Dimension");
}

// The outcomes of placing a radius text: each case names the points
// (leader end, point on the arc, elbow, centre), the text and the flags.
TEST(RadialDimensionText, OutcomesAndPlacement) {
  struct Case {
    const char* outcome;
    Point2D end, point, elbow, centre, text;
    float size;
    bool atLeader, outside;
  };
  // Four cases that cannot be placed and one that can. In the first the radius is 2, below 2.2 *
  // 1. In the last the leader runs from the arc at x = 10 along the radius to x = 20, a piece of
  // 10, and then 5 up to the text.
  const Case cases[] = {
      // From the centre, a radius below 2.2 text sizes, the text inside.
      {"UIRSML", {1, 0}, {2, 0}, {0, 0}, {0, 0}, {1, 0}, 1.0f, true, false},
      // The leader through a text that lies on the centre.
      {"UIRCEN", {0.05f, 0}, {10, 0}, {10, 5}, {0, 0}, {0.05f, 0}, 1.0f, true, true},
      // The text right beside the elbow on a leader across the radius.
      {"UIAOVL", {10.5f, 5}, {10, 0}, {10, 5}, {0, 0}, {10.5f, 5}, 1.0f, true, false},
      // From the centre with the text over the arrow.
      {"UITOVL", {10, 0}, {10, 0}, {0, 0}, {0, 0}, {10, 0}, 1.0f, true, false},
      // Placed: the elbow below the text, the leader pieces 5 and 10.
      {"", {20, 5}, {10, 0}, {10, 5}, {0, 0}, {20, 5}, 0.0f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    DimensionItem dim;
    dim.kind = ItemKind::Radius;
    dim.points = {c.end, c.point, c.elbow, c.centre};
    dim.placement.position = c.text;
    dim.placement.size = c.size;
    // A foreign code is put into the engine's status word first, so the check after the call can
    // show that the placement neither clears nor replaces it.
    engineStatus().statusCode.set("ZZSTOP");
    // The outcome starts with a text that no case expects. The placed case therefore also shows
    // that success blanks the word.
    platform::StatusWord outcome(std::string_view("XXXXXX"));  // overwritten
    placeRadialDimensionText(c.text, dim, c.atLeader, c.outside, outcome);
    EXPECT_EQ(outcome.trimmed(), c.outcome);
    EXPECT_EQ(engineStatus().statusCode.trimmed(), "ZZSTOP");  // the outcome stays local
    engineStatus().statusCode.clear();
    // A text that could not be placed has no geometry to check, so the loop goes on to the next
    // case.
    if (*c.outcome) continue;
    EXPECT_FLOAT_EQ(dim.points[2].x, 20.0f);
    EXPECT_FLOAT_EQ(dim.points[2].y, 0.0f);
    EXPECT_FLOAT_EQ(dim.offsets[0], 5.0f);
    EXPECT_FLOAT_EQ(dim.offsets[1], 10.0f);
  }
}

TEST_F(DrawingImportTest, EllipsesSplinesAndHatchesMakeSections) {
  testkit::DrawingObjectSpec ellipse;
  ellipse.className = "ellipse";
  ellipse.axis1 = {10, 0, 0};
  ellipse.axis2 = {0, 5, 0};
  ellipse.centre = {50, 50, 0};
  ellipse.endAngle = 2 * M_PI;
  testkit::DrawingObjectSpec spline;
  spline.className = "spline";
  spline.attributes = {{".linetype", "102"}};
  // Seven points make two cubic pieces that meet at index 3. As x equals the index, the second
  // piece must run from 3 to 6.
  for (int i = 0; i < 7; ++i) spline.points.push_back({double(i), double(i % 2), 0});
  testkit::DrawingObjectSpec hatch;
  hatch.className = "hatch";
  hatch.pattern = "Bricks";
  // Four lines form a closed square of side 10, so each hatch line that crosses it has the length
  // 10.
  hatch.members = {testkit::drawingLine(0, 0, 10, 0), testkit::drawingLine(10, 0, 10, 10),
                   testkit::drawingLine(10, 10, 0, 10), testkit::drawingLine(0, 10, 0, 0)};
  hatch.members[0].attributes = {{".linetype", "80"}};  // construction type: stays a line in an outline
  testkit::DrawingWriter drawing;
  drawing.models = {{"Model 1", {ellipse, spline, hatch}}};
  // The third line-type rule has an empty input side, so it fits whatever the first two do not and
  // gives the ellipse its type 1. The hatch rule is written "bricks" and the pattern "Bricks":
  // names are compared without regard to case.
  ASSERT_EQ(import(drawing, R"(<T><LINE_TYPE_MAPPING>
  <LINE_TYPE_MAP><IN_ATTS type="80"/><OUT_ATTS type="34"/></LINE_TYPE_MAP>
  <LINE_TYPE_MAP><IN_ATTS type="102"/><OUT_ATTS type="2"/></LINE_TYPE_MAP>
  <LINE_TYPE_MAP><IN_ATTS/><OUT_ATTS type="1"/></LINE_TYPE_MAP></LINE_TYPE_MAPPING>
  <CROSS_HATCH_MAPPING><CROSS_HATCH_MAP name="bricks" angle="0" width="2" crossangle="90" type="3"/></CROSS_HATCH_MAPPING>
</T>)"),
            "");
  ItemTreeNode* u1 = lookupSection(&workspace, workspace.root, "S:U:U1");
  const std::vector<ItemTreeNode*> sections = sectionsIn(u1);
  ASSERT_EQ(sections.size(), 3u);
  // The ellipse: arcs on it, each starting where the one before ends.
  const std::vector<Item*> arcs = itemsOf(sections[0]);
  ASSERT_GE(arcs.size(), 4u);
  // Starting with the end of the last arc makes the first comparison check that the ellipse
  // closes.
  Point2D previous = asLine(arcs.back())->geometry.end;
  for (Item* item : arcs) {
    const SegmentGeom& g = asLine(item)->geometry;
    EXPECT_EQ(item->typeCode, 1);
    // Dividing the distances from the centre by the half axes 10 and 5 turns the ellipse into a
    // unit circle, so each start point must lie at distance 1.
    EXPECT_NEAR(std::hypot((g.start.x - 50) / 10, (g.start.y - 50) / 5), 1.0, testkit::kChainedTolerance);
    EXPECT_NEAR(g.start.x, previous.x, testkit::kChainedTolerance);
    EXPECT_NEAR(g.start.y, previous.y, testkit::kChainedTolerance);
    previous = g.end;
  }
  // The spline: a group of its two Bezier pieces with the spline's line type.
  EXPECT_EQ(sections[1]->record->sectionClass, 1000);
  const std::vector<Item*> pieces = itemsOf(sections[1]);
  ASSERT_EQ(pieces.size(), 2u);
  ASSERT_NE(asBezier(pieces[1]), nullptr);
  EXPECT_EQ(pieces[0]->number, 100);
  // Numbers are counted from 100 again inside the section, independent of the group around it.
  EXPECT_EQ(pieces[1]->number, 200);
  EXPECT_EQ(pieces[1]->typeCode, 2);
  EXPECT_FLOAT_EQ(asBezier(pieces[1])->start.x, 3.0f);
  EXPECT_FLOAT_EQ(asBezier(pieces[1])->end.x, 6.0f);
  // The hatch: the outline in "OL", the lines of both passes in "IL".
  ItemTreeNode* hat = sections[2];
  EXPECT_EQ(hat->record->sectionClass, 903);
  EXPECT_EQ(std::string(hat->record->name.data(), 3), "HAT");
  const std::vector<Item*> outline = itemsOf(lookupSection(&workspace, hat, "OL"));
  ASSERT_EQ(outline.size(), 4u);
  EXPECT_NE(asLine(outline[0]), nullptr);
  EXPECT_EQ(outline[0]->typeCode, 34);
  const std::vector<Item*> lines = itemsOf(lookupSection(&workspace, hat, "IL"));
  // A spacing of 2 across a side of 10 gives four lines inside the square and none on its edges;
  // the crossed pass doubles them to eight.
  ASSERT_EQ(lines.size(), 8u);  // y = 2, 4, 6, 8 and x = 2, 4, 6, 8
  // The first pass is numbered below 150.00, the cross pass after it.
  int across = 0;
  for (Item* item : lines) {
    const SegmentGeom& g = asLine(item)->geometry;
    EXPECT_EQ(item->typeCode, 3);
    EXPECT_NEAR(g.length, 10.0f, testkit::kChainedTolerance);
    const bool horizontal = std::fabs(g.start.y - g.end.y) < 1e-3;
    if (horizontal) ++across;
    // The first pass has the angle 0 and is horizontal, so lines[3] is its last line, and the
    // numbers of the cross pass must lie above it.
    if (horizontal) EXPECT_LE(item->number, 15000);
    else EXPECT_GT(item->number, lines[3]->number);
  }
  EXPECT_EQ(across, 4);
}

TEST_F(DrawingImportTest, HatchRulesFontMapAndOptionsFromTheMappingFile) {
  const std::string path = (folder / "rules.xml").string();
  // A mapping file without any entries is valid and leaves the built-in values in force, including
  // one hatch rule.
  std::ofstream(path) << "<ROOT/>";
  ImportRules r;
  ASSERT_TRUE(readImportRulesFile(path, r));
  ASSERT_EQ(r.hatches.size(), 1u);
  HatchChoice choice = lookupHatchRule(r, "");
  // Rules state angles in degrees but hold them in radians, hence the factor 0.01745329.
  EXPECT_FLOAT_EQ(choice.angle, 45 * 0.01745329f);
  EXPECT_FLOAT_EQ(choice.spacing, 5.0f);
  EXPECT_FALSE(choice.cross);
  // A rule that names no line type passes on that of the hatch object; the "Steel" rule below
  // names type 2, and its flag is false.
  EXPECT_TRUE(choice.inherit);
  EXPECT_EQ(r.dimensionLayer, "Dimension");
  EXPECT_DOUBLE_EQ(r.toleranceSizeFactor, 1.5);
  EXPECT_DOUBLE_EQ(r.toleranceYOffset, 0.4);
  std::ofstream(path) << R"(<R><CROSS_HATCH_MAPPING>
  <CROSS_HATCH_MAP name="" angle="10"/>
  <CROSS_HATCH_MAP name="Steel" angle="30" width="3" type="2" pointage="1.5"/>
  <CROSS_HATCH_MAP angle="20"/></CROSS_HATCH_MAPPING>
  <FONT_MAPPING><FONT_MAP name="arial" newname="Helvetica"/><FONT_MAP name="Times"/></FONT_MAPPING>
  <GDT_OPTIONS font="Symbols" sizefactor="2"/>
  <FOLDUP><FOLDUP_SEARCH model="M" layer="L"/><FOLDUP_SEARCH model="" layer="X"/></FOLDUP></R>)";
  // Reading into the same rules object replaces what it held: two hatch rules remain, and not
  // three with the earlier default.
  ASSERT_TRUE(readImportRulesFile(path, r));
  // An empty name is still a name, so the first entry counts; the third has no name attribute at
  // all.
  ASSERT_EQ(r.hatches.size(), 2u);  // an entry without a name is left out
  choice = lookupHatchRule(r, "STEEL");
  EXPECT_FLOAT_EQ(choice.angle, 30 * 0.01745329f);
  EXPECT_FALSE(choice.inherit);
  EXPECT_EQ(choice.lineType, 2);
  EXPECT_EQ(choice.pointage, 255);
  // No rule matches: 45 degrees, spacing 5; an empty-named rule does not
  // match a hatch without a pattern (looked up as "*").
  choice = lookupHatchRule(r, "");
  EXPECT_FLOAT_EQ(choice.angle, 45 * 0.01745329f);
  // The map is searched without regard to case, and a font that is not listed keeps its own name.
  EXPECT_EQ(mapFontName(r, "Arial"), "Helvetica");
  EXPECT_EQ(mapFontName(r, "Courier"), "Courier");
  ASSERT_EQ(r.fontMap.size(), 1u);  // both names are required
  EXPECT_EQ(r.toleranceFont, "Symbols");
  EXPECT_DOUBLE_EQ(r.toleranceSizeFactor, 2.0);
  // An option missing from the element takes its default, here 0, while the size factor beside it
  // is read from the file.
  EXPECT_DOUBLE_EQ(r.toleranceXOffset, 0.0);
  EXPECT_TRUE(r.foldUp);
  // An entry needs a model name to count. The one with an empty model is left out, but the foldup
  // step is switched on all the same.
  EXPECT_EQ(foldupSearchCount(r), 1u);
}

TEST_F(DrawingImportTest, BalloonsAndToleranceFramesGoToTheDimensionLayer) {
  testkit::DrawingObjectSpec frame;
  frame.className = "gdt";
  frame.frameValue = 2;
  frame.framePoint = {10, 20, 0};
  frame.cells = {{1, "ABC"}};
  // A copy that differs in the kind of its first cell alone, to show that such a frame still makes
  // its section but puts nothing into it.
  testkit::DrawingObjectSpec empty = frame;
  empty.cells = {{2, "ABC"}};
  testkit::DrawingObjectSpec balloon;
  balloon.className = "balloon";
  // The three points are the arrow's target, the edge of the balloon where the leader ends, and
  // the centre of the balloon.
  balloon.p[0] = {-10, -10, 0};
  balloon.p[1] = {10, 0, 0};
  balloon.p[2] = {20, 0, 0};
  balloon.g[1] = 6;
  balloon.g[2] = 5;
  balloon.secondByte = 1;
  balloon.textObject = {testkit::drawingText({"12"}, 3)};
  testkit::DrawingWriter drawing;
  drawing.models = {{"Model 1", {frame, empty, balloon}}};
  // These values differ from what the balloon itself states, so the arrow item shows below which
  // settings come from the workspace: the width 0.3 does, the size does not.
  workspace.drawingDefaults.lineLabel.arrowThickness = 0.3f;  // the workspace's label arrow
  workspace.drawingDefaults.lineLabel.arrowSize = 1;
  ASSERT_EQ(import(drawing), "");
  ItemTreeNode* u1 = lookupSection(&workspace, workspace.root, "O1:U1");
  const std::vector<ItemTreeNode*> sections = sectionsIn(u1);
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[0]->record->sectionClass, 1000);
  const std::vector<Item*> symbol = itemsOf(sections[0]);
  ASSERT_EQ(symbol.size(), 1u);
  const TextItem* t = asText(symbol[0]);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(stringToStd(t->text), "ABC");
  EXPECT_EQ(t->justification, 6);
  // The built-in factor 1.5 applies to the frame value 2, then the usual 0.72: 2.16. The vertical
  // shift of 0.4 is also taken times the frame value, so y is 20 - 0.8 = 19.2.
  EXPECT_FLOAT_EQ(t->placement.size, 1.5f * 2 * 0.72f);
  EXPECT_FLOAT_EQ(t->placement.position.x, 10.0f);
  EXPECT_FLOAT_EQ(t->placement.position.y, 20.0f - 0.4f * 2);
  EXPECT_TRUE(itemsOf(sections[1]).empty());  // a first cell of another kind: an empty group
  EXPECT_EQ(sections[2]->record->sectionClass, 906);
  EXPECT_EQ(std::string(sections[2]->record->name.data(), 3), "LTL");
  // A framed label: the frame, the leader run on along the text to the
  // balloon's edge, the arrow to the anchor and the text.
  const std::vector<ItemTreeNode*> pieces = sectionsIn(sections[2]);
  ASSERT_EQ(pieces.size(), 4u);
  std::string names;
  // The first letters spell the order of the pieces, which the indexes below rely on: R at 0, L at
  // 1, A at 2 and T at 3.
  for (ItemTreeNode* piece : pieces) names += std::string(piece->record->name.data(), 1);
  EXPECT_EQ(names, "RLAT");
  EXPECT_EQ(itemsOf(pieces[0]).size(), 4u);
  const std::vector<Item*> texts = itemsOf(pieces[3]);
  ASSERT_EQ(texts.size(), 1u);
  const TextItem* tag = asText(texts[0]);
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(stringToStd(tag->text), "12");
  EXPECT_FLOAT_EQ(tag->placement.size, 5 * 0.72f);
  EXPECT_EQ(tag->justification, 3);  // the text right of the anchor
  // The width of the tag depends on the font, so the expected position is computed from the item
  // instead of being written as a number.
  const float half = tag->placement.width / 2;
  EXPECT_FLOAT_EQ(tag->placement.position.x, 20 + 3 - half - 1);
  const std::vector<Item*> leader = itemsOf(pieces[1]);
  ASSERT_EQ(leader.size(), 1u);
  EXPECT_NEAR(asLine(leader[0])->geometry.end.x, 10.0f,
              testkit::kComputedTolerance);  // the balloon's edge point
  const std::vector<Item*> arrows = itemsOf(pieces[2]);
  ASSERT_EQ(arrows.size(), 1u);
  ASSERT_EQ(arrows[0]->kind, ItemKind::Arrow);
  // The cast has no check of its own; it is valid because the kind was asserted on the line above.
  const auto* arrow = static_cast<const ArrowItem*>(arrows[0]);
  EXPECT_NEAR(arrow->start.x, 10.0f, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(arrow->end.x, -10.0f);
  EXPECT_FLOAT_EQ(arrow->end.y, -10.0f);
  EXPECT_EQ(arrow->head, 11);  // the balloon's style byte 1
  EXPECT_FLOAT_EQ(arrow->width, 0.3f);
  // The arrow size follows the text size, 3.6 * 0.46 = 1.656, and not the workspace's arrow size
  // of 1.
  EXPECT_FLOAT_EQ(arrow->size, 5 * 0.72f * 0.46f);
}

TEST_F(DrawingImportTest, SpecialRulesBecomeUserLineTypes) {
  std::string rules = "<T><SPECIAL_RULE_LIST>";
  // The second entry has no name, so nothing can refer to it and it is not counted among the
  // rules.
  rules += R"(<SPECIAL_RULE name="Perf" gentype="7" label="P"/><SPECIAL_RULE gentype="7"/>)";
  // Together with "Perf" these make 40 named rules, one more than can be defined; "R40" is the one
  // beyond the limit.
  for (int i = 2; i <= 40; ++i) rules += "<SPECIAL_RULE name=\"R" + std::to_string(i) + "\" gentype=\"1\"/>";
  rules += R"(</SPECIAL_RULE_LIST><LINE_TYPE_MAPPING>
  <LINE_TYPE_MAP><IN_ATTS type="120"/><OUT_ATTS spname="Perf"/></LINE_TYPE_MAP>
  <LINE_TYPE_MAP><IN_ATTS type="121"/><OUT_ATTS spname="R40"/></LINE_TYPE_MAP></LINE_TYPE_MAPPING></T>)";
  testkit::DrawingObjectSpec perf = testkit::drawingLine(0, 0, 10, 0);
  perf.attributes = {{".linetype", "120"}};
  testkit::DrawingObjectSpec last = testkit::drawingLine(0, 5, 10, 5);
  last.attributes = {{".linetype", "121"}};
  testkit::DrawingWriter drawing;
  drawing.models = {{"Model 1", {perf, last}}};
  ASSERT_EQ(import(drawing, rules), "");
  const std::vector<Item*> items = itemsIn("S:U:U1");
  ASSERT_EQ(items.size(), 2u);
  // User line types are numbered from 41, so the first rule has the code 41, which TCODE repeats
  // below.
  EXPECT_EQ(items[0]->typeCode, 41);
  // A line that refers to the undefined rule is still imported, with type 0.
  EXPECT_EQ(items[1]->typeCode, 0);  // the 40th special rule is not defined
  EXPECT_EQ(text("TYPES.TP1.NAME$"), "Perf");
  EXPECT_EQ(text("TYPES.TP1.LABEL$"), "P");
  EXPECT_EQ(number("TYPES.TP1.TCODE"), 41.0f);
  EXPECT_EQ(number("TYPES.TP1.GENTP"), 7.0f);
  EXPECT_EQ(number("TYPES.NTYPE"), 39.0f);
}

TEST_F(DrawingImportTest, FoldLinesRecordTheirAnglesAndBaseFolds) {
  testkit::DrawingWriter drawing;
  drawing.layers = {"0", "Foldup"};
  testkit::DrawingObjectSpec crease = testkit::drawingLine(0, 0, 0, 50);
  crease.attributes = {{".linetype", "102"}};
  testkit::DrawingObjectSpec cut = testkit::drawingLine(0, 0, 40, 0);
  cut.attributes = {{".linetype", "102"}};
  // The same line as the crease but on the "Foldup" layer and drawn the other way round. The fold
  // must be matched to the crease by its place, whatever the direction.
  testkit::DrawingObjectSpec fold = testkit::drawingLine(0, 50, 0, 0, 1);
  fold.attributes = {{".linetype", "102"}, {"FoldAngle", "90;45"}};
  // It lies exactly on the cut line but has type 101 and no fold angle, so it must not be recorded
  // as a fold.
  testkit::DrawingObjectSpec notFold = testkit::drawingLine(0, 0, 40, 0, 1);
  notFold.attributes = {{".linetype", "101"}};
  // A panel of level 1 marks the folds among its members as base folds; it holds the one fold line
  // of this test.
  testkit::DrawingObjectSpec panel;
  panel.className = "panel";
  panel.layer = 1;
  panel.attributes = {{"PanelLevel", "1"}};
  panel.members = {fold};
  drawing.models = {{"Model 1", {crease, cut, fold, notFold, panel}}};
  // The first search entry names a model that does not exist and is passed over. The second finds
  // the fold, and the third would look on layer "0".
  ASSERT_EQ(import(drawing, R"(<T><LINE_TYPE_MAPPING>
  <LINE_TYPE_MAP><IN_ATTS type="102"/><OUT_ATTS type="2"/></LINE_TYPE_MAP></LINE_TYPE_MAPPING>
  <MAIN_MODEL><LAYER_SKIP_LIST><LAYER name="Foldup"/></LAYER_SKIP_LIST></MAIN_MODEL>
  <FOLDUP><FOLDUP_SEARCH model="Other" layer="Foldup"/><FOLDUP_SEARCH model="Model 1" layer="Foldup"/>
  <FOLDUP_SEARCH model="Model 1" layer="0"/></FOLDUP></T>)"),
            "");
  const std::vector<Item*> items = itemsIn("S:U:U1");
  ASSERT_EQ(items.size(), 2u);
  char reference[64];
  // A reference names the section and the item's number with two decimals, as numbers are held in
  // hundredths: 100 is written 1.00. It points to the crease in the part group, not to the skipped
  // line on the fold layer.
  std::snprintf(reference, sizeof reference, "(S:U:U1,%.2f)", items[0]->number / 100.0);
  EXPECT_EQ(number("FOLDA.NFOLDS"), 1.0f);  // the first entry that records a fold ends the search
  // The two angles in "90;45" are added, and the sum of 135 degrees is stored in radians, about
  // 2.3562.
  EXPECT_NEAR(number("FOLDA.A1"), 135 * 0.01745329f, 1e-6);
  EXPECT_EQ(text("FOLDA.I1$"), reference);
  // The base folds are listed by their place among the recorded folds, and this is the first.
  EXPECT_EQ(text("FOLDA.BASEF$"), "1");
}

TEST_F(DrawingImportTest, TheHundredthLayerIsNeverMade) {
  testkit::DrawingWriter drawing;
  drawing.models = {{"Model 1", {}}};
  ASSERT_EQ(load(drawing), "");
  // The count is set by hand to 98, so the limit is reached without making that many layers. The
  // next layer gets the number 99; the one after it is refused with 0 and leaves the count
  // unchanged.
  setLayerCount(&workspace, 98);
  EXPECT_EQ(addImportLayer(&workspace, "Last", 5), 99);
  EXPECT_EQ(addImportLayer(&workspace, "Beyond", 5), 0);
  EXPECT_EQ(layerCount(&workspace), 99);
}

}  // namespace drawing_import_test
}  // namespace
}  // namespace engine
