// The item attribute functions of the built-in evaluator on a small design
// of a text, a dimension, a line, a section, an arrow, a mask and a file
// window, through their item references.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/dispatch/evaluation.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/sections/section_tree.h"
#include "engine/session/number_format.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/engine/walks/walk_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace item_attributes_test {

// Each test gets a new section S at 1.00 of the tree, whose entries 1.00 to 7.00 are numbered in
// hundredths, so number 300 is what the reference (:S,3) finds. The member order matters: the
// section and the context scope both take their pointers from the tree, and the scope ends before
// the tree does.
struct ItemAttributes : ::testing::Test {
  // One set of globals serves all tests, so the status and the stacks outlive the fixture and are
  // cleared before and after each use.
  EngineGlobals& g = engineGlobals();
  testing::TreeWorkspace tree;
  ItemTreeNode* design = tree.addSection("S", 100);
  CurrentContextScope scope{&tree.workspace, nullptr};

  ItemAttributes() {
    testkit::startStatementServices();
    auto* text = newItemOf<TextItem>();  // 1.00
    text->number = 100;
    packStdString("HELLO", &text->text);
    packStdString("note", &text->description);
    text->placement.size = 2.5f;
    // Angles are stored in radians and read in degrees: 1.5707964 comes back from ORIent as 90,
    // and 0.17453292 from SLAnt as 10.
    text->placement.angle = 1.5707964f;
    text->placement.slant = 0.17453292f;
    text->placement.position = {3, 4};
    text->expand = 0.8f;
    text->widthScale = 1.25f;
    text->fileNumber = 7;
    tree.add(text, design);
    auto* dimension = newItemOf<DimensionItem>(ItemKind::Distance);  // 2.00
    dimension->number = 200;
    dimension->value = 12.5f;
    // Of this packed format FORmat shows just the 2 decimals and a mark for the letter, "2/"; the
    // width of 5 does not appear.
    dimension->format = packNumberFormat('F', 5, 2);
    const std::string shown = "12.50";
    std::copy(shown.begin(), shown.end(), dimension->text.begin());
    // The copy above writes five characters and no terminator, so the length has to be set with it
    // for TEXt to give "12.50".
    dimension->textLength = static_cast<int16_t>(shown.size());
    dimension->placement.size = 3;
    dimension->placement.position = {1, 2};
    tree.add(dimension, design);
    auto* line = newItemOf<LineItem>();  // 3.00
    line->number = 300;
    // The type, subtype and pointage differ from each other, so a function that read the wrong
    // field would show in the result.
    line->typeCode = 5;
    line->subtype = 9;
    line->pointage = 4;
    line->geometry.end = {1, 0};
    line->geometry.length = 1;
    tree.add(line, design);
    // The name holds a blank on purpose: SECtion is expected to give "AB".
    ItemTreeNode* blank = tree.addSection("A B", 400, design);  // 4.00, class 12
    blank->record->sectionClass = 12;
    auto* arrow = newItemOf<ArrowItem>();  // 5.00
    arrow->number = 500;
    arrow->size = 6;
    arrow->end = {1, 0};
    tree.add(arrow, design);
    auto* mask = newItemOf<MaskItem>();  // 6.00
    mask->number = 600;
    mask->position = {8, 9};
    tree.add(mask, design);
    auto* window = newItemOf<FileWinItem>();  // 7.00
    window->number = 700;
    // FILENUM reads two kinds of item, the text with 7 and this window with 42, and refuses the
    // line.
    window->fileNumber = 42;
    window->end = {1, 1};
    tree.add(window, design);
    g.statusCode.clear();
    clearCommandState(g);
  }
  ~ItemAttributes() override {
    g.statusCode.clear();
    clearCommandState(g);
  }
  std::string codeOf(const std::string& message) {
    return message.empty() ? "" : g.statusCode.isBlank() ? message : g.statusCode.trimmed();
  }
  // The status, and the text or number the function gave for item n.
  std::string run(const char* name, int n, std::string* text, float* number) {
    g.statusCode.clear();
    clearCommandState(g);
    EXPECT_TRUE(pushNumber(g, static_cast<float>(n)));
    EXPECT_TRUE(pushText(g, ":S"));
    evalBuiltinFunction(g, builtinCodeOf(name));
    // The empty text and -999 stand for "nothing left", so a case can also check that a function
    // gave no text or no number.
    text->clear();
    *number = -999;
    if (g.parsed.textCount == 1) *text = copyTopText(g);
    // Positions on the number stack count from 1, so this reads the top one. POSition leaves x
    // below y, which is why the mask at (8, 9) yields 9 here.
    if (g.parsed.numberCount >= 1) *number = numberAt(g, g.parsed.numberCount);
    // A function that sets a status must have popped its arguments and left no result. NEXt and
    // NEXTINC behave otherwise and are therefore tested without this helper.
    if (!g.statusCode.isBlank()) EXPECT_TRUE(g.parsed.textCount == 0 && g.parsed.numberCount == 0) << name;
    return g.statusCode.isBlank() ? "" : g.statusCode.trimmed();
  }
};

TEST_F(ItemAttributes, AttributesOfEachKind) {
  // An empty text or a number of -999 means that the function must leave none; an empty code means
  // that the status must stay blank.
  struct Case {
    const char* name;
    int item;
    const char* text;
    float number;
    const char* code;
  };
  // The status depends on the function and not just on the item: for text 1.00 POIntage gives
  // UILDAT, VALue gives UILTXT and SECtion gives UILSEC. Only ITEMEXISTs accepts a number that is
  // not there, since answering 0 for it is its purpose.
  const Case cases[] = {
      {"CLAss", 4, "", 12, ""},
      {"CLAss", 3, "", -999, "UILSEC"},
      {"SECtion", 4, "AB", -999, ""},  // the blank taken out
      {"SECtion", 1, "", -999, "UILSEC"},
      {"TYPe", 3, "", 5, ""},
      {"TYPe", 4, "", -999, "UILDAT"},
      {"SUBTYPE", 3, "", 9, ""},
      {"POIntage", 3, "", 4, ""},
      {"POIntage", 1, "", -999, "UILDAT"},
      {"TEXt", 1, "HELLO", -999, ""},
      {"TEXt", 2, "12.50", -999, ""},
      {"TEXt", 3, "", -999, "UILTXT"},
      {"DESC", 1, "note", -999, ""},
      {"DESC", 2, "", -999, "UILTXT"},
      {"VALue", 2, "", 12.5f, ""},
      {"VALue", 1, "", -999, "UILTXT"},
      {"FORmat", 2, "2/", -999, ""},
      {"ORIent", 1, "", 90, ""},
      {"SLAnt", 1, "", 10, ""},
      {"ORIent", 6, "", -999, "UILTXT"},
      {"SIZe", 1, "", 2.5f, ""},
      {"SIZe", 2, "", 3, ""},
      {"SIZe", 5, "", 6, ""},
      {"SIZe", 6, "", -999, "UILTXT"},
      {"POSition", 6, "", 9, ""},  // the y of the mask's position
      {"POSition", 2, "", 2, ""},
      {"POSition", 3, "", -999, "UILTXT"},
      {"EXPAND", 1, "", 0.8f, ""},
      {"WSCALE", 1, "", 1.25f, ""},
      {"FILENUM", 1, "", 7, ""},
      {"FILENUM", 7, "", 42, ""},
      {"FILENUM", 3, "", -999, "UILTXT"},
      {"ITEMEXISTs", 1, "", 1, ""},
      {"ITEMEXISTs", 9, "", 0, ""},  // missing: 0, the status blank
  };
  for (const Case& c : cases) {
    std::string text;
    float number = 0;
    EXPECT_EQ(run(c.name, c.item, &text, &number), c.code) << c.name << " " << c.item;
    EXPECT_EQ(text, c.text) << c.name << " " << c.item;
    // Compared with a tolerance because some results are computed, such as the degrees made from
    // stored radians.
    EXPECT_NEAR(number, c.number, testkit::kComputedTolerance) << c.name << " " << c.item;
  }
}

TEST_F(ItemAttributes, FormatsSectionsAndUserUnits) {
  // With the 'F' of the fixture this covers three letters: the decimals are followed by no slash
  // for 'D', one for 'F' and two for 'Q'. So 'Q' with 3 decimals reads "3//".
  for (auto [letter, decimals, shown] : {std::tuple{'D', 0, "0"}, std::tuple{'Q', 3, "3//"}}) {
    DimensionItem* dimension = asDimension(findItem(design, 200));
    ASSERT_NE(dimension, nullptr);
    // This changes the item in the tree itself, so the call of FORmat below sees the new format.
    dimension->format = packNumberFormat(letter, 6, decimals);
    std::string text;
    float number = 0;
    EXPECT_EQ(run("FORmat", 2, &text, &number), "");
    EXPECT_EQ(text, shown) << letter;
  }
  // SECEXISTs takes a path alone, with no item number. A section that is missing is an answer, 0
  // with a blank status, and not an error.
  for (auto [path, exists] : {std::pair{":S", 1.0f}, std::pair{":NOSUCH", 0.0f}}) {
    g.statusCode.clear();
    clearCommandState(g);
    ASSERT_TRUE(pushText(g, path));
    evalBuiltinFunction(g, builtinCodeOf("SECEXISTs"));
    EXPECT_TRUE(g.statusCode.isBlank()) << path;
    ASSERT_EQ(g.parsed.numberCount, 1) << path;
    EXPECT_EQ(numberAt(g, 1), exists) << path;
    EXPECT_EQ(g.parsed.textCount, 0) << path;
  }
  std::string message;
  // Stored lengths are divided by the unit factor on their way out: the arrow size 6 reads as 3,
  // and the text's x of 3 as 1.5. It is set last because the checks above do not expect it.
  tree.workspace.unitFactor = 2.0f;
  EXPECT_FLOAT_EQ(evalNumberExpression("SIZe((:S,5))", message), 3);
  EXPECT_FLOAT_EQ(evalNumberExpression("XORD(POSition((:S,1)))", message), 1.5f);
  EXPECT_EQ(message, "");
}

// NEXt names the item after a number of a section, and 300.01 past the
// last one.
TEST_F(ItemAttributes, NextNamesTheItemAfterANumber) {
  struct Case {
    float number;
    const char* text;
    const char* code;
  };
  // The number given need not exist: 1.5 leads to 2.00 just as 1 does, and 0 leads to the first
  // item. From 7, the last one, the status is UILNXT.
  for (const Case& c : {Case{1, "(:S,2.00)", ""}, Case{1.5f, "(:S,2.00)", ""}, Case{0, "(:S,1.00)", ""},
                        Case{7, "(:S,300.01)", "UILNXT"}}) {
    g.statusCode.clear();
    clearCommandState(g);
    ASSERT_TRUE(pushNumber(g, c.number));
    ASSERT_TRUE(pushText(g, ":S"));
    evalBuiltinFunction(g, builtinCodeOf("NEXt"));
    EXPECT_EQ(g.statusCode.isBlank() ? "" : g.statusCode.trimmed(), c.code) << c.number;
    // The text is required even where a status is set, because the reference to 300.01 is left on
    // the stack together with UILNXT.
    ASSERT_EQ(g.parsed.textCount, 1) << c.number;
    EXPECT_EQ(copyTopText(g), c.text) << c.number;
    EXPECT_EQ(g.parsed.numberCount, 0) << c.number;
  }
}

// NEXTNUM steps through the numbers of the workspace's current section.
TEST_F(ItemAttributes, NextNumberStepsThroughTheCurrentSection) {
  // NEXTNUM takes no path, so the section it searches has to be set in the workspace first.
  tree.workspace.currentSection.section = design;
  struct Case {
    float number;
    float next;
    const char* code;
  };
  // 1.003 is 100.3 hundredths and so no item number at all, which gives UILINV; 1.5 is a whole
  // number of hundredths and passes although no item has it.
  for (const Case& c :
       {Case{1, 2, ""}, Case{1.5f, 2, ""}, Case{0, 1, ""}, Case{7, 0, "UILNXT"}, Case{1.003f, 0, "UILINV"}}) {
    g.statusCode.clear();
    clearCommandState(g);
    ASSERT_TRUE(pushNumber(g, c.number));
    evalBuiltinFunction(g, builtinCodeOf("NEXTNUM"));
    EXPECT_EQ(g.statusCode.isBlank() ? "" : g.statusCode.trimmed(), c.code) << c.number;
    // After a failure the stack is not read, so the 0 in those cases is just a filler.
    if (*c.code == '\0') EXPECT_FLOAT_EQ(numberAt(g, 1), c.next) << c.number;
  }
}

// ITEm names a section's own entry number; NEXTINC writes the section as a
// path from the current section; IMAGETYPE wants a picture; NUMBERUP counts
// the placed designs of layer 1.
TEST_F(ItemAttributes, SectionNumbersPlacedDesignsAndPictureTypes) {
  // Leaves the results on the stacks for the caller to read, and they last until the next call
  // clears them. A null text pushes nothing, as NUMBERUP needs.
  const auto runText = [&](const char* name, const char* text, std::vector<float> numbers) {
    g.statusCode.clear();
    clearCommandState(g);
    for (float v : numbers) EXPECT_TRUE(pushNumber(g, v));
    if (text) EXPECT_TRUE(pushText(g, text));
    evalBuiltinFunction(g, builtinCodeOf(name));
    return g.statusCode.isBlank() ? std::string() : g.statusCode.trimmed();
  };
  // The lower-case path finds S, so names are matched without regard to case; its number 100 comes
  // back as 1.
  EXPECT_EQ(runText("ITEm", ":s", {}), "");
  EXPECT_FLOAT_EQ(numberAt(g, 1), 1.0f);
  EXPECT_EQ(g.parsed.textCount, 0);
  EXPECT_NE(runText("ITEm", ":NONE", {}), "");

  EXPECT_EQ(runText("NEXTINC", ":S", {1}), "");
  // The path has no leading colon here, whereas NEXt writes the same item as (:S,2.00).
  EXPECT_EQ(copyTopText(g), "(S,2.00)");
  EXPECT_EQ(runText("NEXTINC", ":S", {7}), "UILNXT");
  EXPECT_EQ(copyTopText(g), "(S,300.01)");

  std::string text;
  float number = 0;
  EXPECT_EQ(run("IMAGETYPE", 3, &text, &number), "UILDAT");

  // Layer 1 with two placed designs, one of another file, and a plain
  // section.
  EXPECT_EQ(runText("NUMBERUP", nullptr, {0}), "");
  // A missing layer counts as no designs and sets no status.
  EXPECT_FLOAT_EQ(numberAt(g, 1), 0.0f) << "no layer 1";
  WorkspacePtr other = makeWorkspace(engine::engineServices());
  other->root = newNamedSectionNode("");
  ItemTreeNode* layer = tree.addSection("L1", 200);
  for (int16_t n : {100, 200}) tree.addSection("P", n, layer);
  tree.addSection("Q", 300, layer);
  // The layer is looked up again after the insertions, because inserting may move nodes and leave
  // the old pointer stale.
  layer = findSectionNode(tree.root(), 200);
  // Only the two P sections are made to show the other workspace. Q stays a plain section, so the
  // count must be 2 and not 3.
  for (int16_t n : {100, 200}) testing::makeExternal(findSectionNode(layer, n), other.get(), identityTransform());
  EXPECT_EQ(runText("NUMBERUP", nullptr, {0}), "");
  EXPECT_FLOAT_EQ(numberAt(g, 1), 2.0f);
  EXPECT_EQ(runText("NUMBERUP", nullptr, {1}), "UILINC") << "no including workspace";
  // The local workspace is destroyed before the fixture's tree, so the sections that point at it
  // are freed first. After this the fixture's section pointer must not be used.
  engine::freeItemTree(&tree.workspace.root);
}

}  // namespace item_attributes_test
}  // namespace
}  // namespace engine
