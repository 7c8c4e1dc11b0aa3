// The item-kind and file-section functions of the built-in evaluator: kind
// names, text justification and text, the placement of a section that
// refers to a file, and the reference texts of sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/sections/section_cursor.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/engine/walks/walk_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace item_kinds_test {

struct ItemKinds : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  // The file the external sections show; it outlives them.
  WorkspacePtr content = makeWorkspace(engine::engineServices());
  // Declared after the content workspace, so that it is destroyed first and its external sections
  // do not outlast the file they show.
  testing::TreeWorkspace tree;
  ItemTreeNode* design = tree.addSection("S", 100);
  // Its number 150 is what the reference texts below write as 1.5.
  ItemTreeNode* inner = tree.addSection("T", 150, design);
  CurrentContextScope scope{&tree.workspace, nullptr};

  ItemKinds() {
    testkit::startStatementServices();
    auto* line = newItemOf<LineItem>();  // 1.00
    line->number = 100;
    // The radius -1 makes this a straight line, LINE to ITEMTYPE; the next item differs by its
    // radius of 0 and is an ARC.
    line->geometry = SegmentGeom{1.0f, -1.0f, {0, 0}, {1, 0}, {0, 0}, 0.0f};
    tree.add(line, design);
    auto* arc = newItemOf<LineItem>();  // 2.00: radius 0 is an arc
    arc->number = 200;
    arc->geometry = SegmentGeom{0.0f, 0.0f, {0, 0}, {0, 0}, {0, 0}, 0.0f};
    tree.add(arc, design);
    auto* circle = newItemOf<ConItem>();  // 3.00
    circle->number = 300;
    // Form 1 makes the construction a circle, which ITEMTYPE calls CONARC.
    circle->form = 1;
    tree.add(circle, design);
    // JUStify turns these codes into names: 4 is given as CENTER and 1 as TOP.
    for (int16_t k : {4, 1}) {  // 4.00 centred, 5.00 top centre
      auto* text = newItemOf<TextItem>();
      text->number = k == 4 ? 400 : 500;
      text->justification = k;
      packStdString(k == 4 ? "A+B" : "top", &text->text);
      tree.add(text, design);
    }
    // A placement is the shift in x and y followed by the matrix, row by row. Here x becomes -y
    // and y becomes x, a turn of 90 degrees.
    file(600, {0, 0, 0, -1, 1, 0});  // turned by 90 degrees
    file(700, {3, 4, -1, 0, 0, 1});  // mirrored in x, moved to (3, 4)
    file(800, {0, 0, 2, 0, 0, 2});   // scaled by 2
    design = findSectionNode(tree.root(), 100);  // inserting may move nodes
    reset();
  }
  void file(int16_t number, Transform2D placement) {
    // The first call builds the content file that all three sections share; later calls must not
    // replace its root, since earlier sections already refer to it.
    if (!content->root) {
      content->root = newNamedSectionNode("");
      content->filePath = "NOWHERE.DSN";
    }
    tree.addSection("F", number, design);
    testing::makeExternal(findSectionNode(design, number), content.get(), placement);
  }
  ~ItemKinds() override { reset(); }
  void reset() {
    g.statusCode.clear();
    clearCommandState(g);
  }
  // The function on item n of S; the status, the numbers and the top text.
  std::string run(const char* name, float n, std::vector<float>* numbers, std::string* text) {
    reset();
    EXPECT_TRUE(pushNumber(g, n));
    EXPECT_TRUE(pushText(g, ":S"));
    evalBuiltinFunction(g, builtinCodeOf(name));
    return collect(numbers, text);
  }
  // For functions that take a path without an item number. The numbers they leave are collected
  // but not handed back.
  std::string runText(const char* name, const char* argument, std::string* text) {
    reset();
    EXPECT_TRUE(pushText(g, argument));
    evalBuiltinFunction(g, builtinCodeOf(name));
    std::vector<float> numbers;
    return collect(&numbers, text);
  }
  std::string collect(std::vector<float>* numbers, std::string* text) {
    numbers->clear();
    for (int i = 1; i <= g.parsed.numberCount; ++i) numbers->push_back(numberAt(g, i));
    *text = g.parsed.textCount > 0 ? copyTopText(g) : "<none>";
    return g.statusCode.isBlank() ? "" : g.statusCode.trimmed();
  }
};

TEST_F(ItemKinds, KindNamesJustificationAndText) {
  struct Case {
    const char* name;
    float item;
    const char* text;
    const char* code;
  };
  // CALCEXPr gives the text as written, "A+B", without working it out. A missing item has an empty
  // kind name and no status, whereas a wrong kind sets one.
  const Case cases[] = {
      {"ITEMTYPE", 1, "LINE", ""},      {"ITEMTYPE", 2, "ARC", ""},        {"ITEMTYPE", 3, "CONARC", ""},
      {"ITEMTYPE", 4, "TEXT", ""},      {"ITEMTYPE", 6, "SECTION", ""},    {"ITEMTYPE", 9, "", ""},
      {"JUStify", 4, "CENTER", ""},     {"JUStify", 5, "TOP", ""},         {"JUStify", 1, "<none>", "UILTXT"},
      {"CALCEXPr", 4, "A+B", ""},       {"CALCEXPr", 2, "<none>", "UILTXT"},
      {"FILENAMe", 6, "NOWHERE.DSN", ""}, {"FILENAMe", 1, "<none>", "UILSEC"},
      {"ITEMNAME", 6, "", ""},
  };
  for (const Case& c : cases) {
    std::vector<float> numbers;
    std::string text;
    EXPECT_EQ(run(c.name, c.item, &numbers, &text), c.code) << c.name << " " << c.item;
    EXPECT_EQ(text, c.text) << c.name << " " << c.item;
    EXPECT_TRUE(numbers.empty()) << c.name << " " << c.item;
  }
}

TEST_F(ItemKinds, PlacementOfFileSections) {
  struct Case {
    const char* name;
    float item;
    std::vector<float> numbers;
  };
  // The mirrored section reads as mirrored with rotation 0, not as turned by 180. A scale of 2 on
  // both axes is no mirroring, so FILENEG stays 0 there.
  const Case cases[] = {
      {"FILEROT", 6, {90}},  {"FILENEG", 6, {0}}, {"FILESCAle", 6, {1}},
      {"FILENEG", 7, {1}},   {"FILEPOS", 7, {3, 4}}, {"FILEROT", 7, {0}},
      {"FILESCAle", 8, {2}}, {"FILENEG", 8, {0}},
      {"PRINTID", 6, {0}},   // no item types: no name for its number
  };
  for (const Case& c : cases) {
    std::vector<float> numbers;
    std::string text;
    EXPECT_EQ(run(c.name, c.item, &numbers, &text), "") << c.name << " " << c.item;
    // The sizes are checked first because the loop reads the expected list with the same index.
    ASSERT_EQ(numbers.size(), c.numbers.size()) << c.name << " " << c.item;
    for (size_t k = 0; k < numbers.size(); ++k)
      EXPECT_NEAR(numbers[k], c.numbers[k], testkit::kChainedTolerance) << c.name << " " << c.item;
  }
}

TEST_F(ItemKinds, ReferenceTextsOfSections) {
  // From S: its own section has an empty path; T below it is T.
  setSectionCursor(&tree.workspace, design, &tree.workspace.currentSection);
  std::string text;
  // The lower-case name finds T from S. The number is written without its last zero, 1.5, unlike
  // the two decimals in the texts of NEXt.
  EXPECT_EQ(runText("INCREF", "t", &text), "");
  EXPECT_EQ(text, "(T,1.5)");
  EXPECT_EQ(runText("ISECADDR", "T", &text), "");
  EXPECT_EQ(text, "(T,1.5)");
  EXPECT_EQ(runText("ISECADDR", ":S", &text), "");
  // S is the current section itself, so no path is written and only its number 1 remains.
  EXPECT_EQ(text, "(1)");
  // On failure these functions leave their argument on the stack, unlike the item functions, which
  // pop theirs.
  EXPECT_NE(runText("INCREF", "NONE", &text), "");
  EXPECT_EQ(text, "NONE") << "a failed look-up leaves the text";
  EXPECT_NE(runText("ISECADDR", ":NONE", &text), "");
  EXPECT_EQ(text, ":NONE") << "the text is left";
}

}  // namespace item_kinds_test
}  // namespace
}  // namespace engine
