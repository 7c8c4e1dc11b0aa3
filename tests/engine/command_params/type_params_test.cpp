/*
 * Checks how type options and type codes resolve to colours, fonts and base line types, and what
 * an unusable value leaves behind. The fixture makes a new workspace current and empties the
 * shared command state; a test then records options, calls the reader and looks at both the number
 * returned and the workspace tables. The line type tests skip the options and write user types
 * straight into the workspace. A status left set can change later calls, so tests clear it before
 * they go on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/type_params.h"
#include "engine/drawing/type_compare.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/drawing/colour_table.h"
#include "engine/drawing/font_table.h"
#include "engine/plot/font_metrics.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "testkit/line_type_defs.h"

namespace engine {
namespace {
namespace type_params_test {

// The current command's options, filled as the I-code machine fills them;
// emptied again afterwards. The workspace is the current one meanwhile.
struct CommandFixture : ::testing::Test {
  // Declaration order matters: the scope is built from ws, and members are destroyed in reverse,
  // so the workspace stops being current before it is freed.
  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  EngineContext* ws = owned.get();
  CurrentContextScope scope{ws, nullptr};
  CommandFixture() { clearCommandState(engineGlobals()); }
  ~CommandFixture() override {
    clearCommandState(engineGlobals());
    engineStatus().statusCode.clear();
  }
  // Pushes numbers, then texts, and records the option last, once its values are in place.
  void option(int number, std::vector<float> values, std::vector<std::string> texts = {}) {
    for (float v : values) EXPECT_TRUE(pushNumber(engineGlobals(), v));
    for (const std::string& t : texts) EXPECT_TRUE(pushText(engineGlobals(), t));
    recordOptionParameter(engineGlobals(), number);
  }
  std::string colourName(int n) {
    std::string name;
    getStringVariableStd(&ws->variables.store, engine::engineStatus().statusCode,
                         "TYPES.C" + std::to_string(n) + ".NAME$", name);
    return name;
  }
};

using ColourParams = CommandFixture;

TEST_F(ColourParams, FindOrAddAndNames) {
  option(kOptionCmyk, {0, 0, 0, 100});
  EXPECT_EQ(defineColourParam(ws), 1);
  InkPercent inks;
  ASSERT_TRUE(getCmykColour(ws, 1, inks, engine::engineStatus().statusCode));
  EXPECT_DOUBLE_EQ(inks.black, 100.0);
  EXPECT_EQ(findOrAddColour(ws, 0, 0, 0, 100), 1) << "the same values again";

  clearCommandState(engineGlobals());
  // The name "-" asks for no colour: the reader answers kNoColourNumber and the table stays as it
  // was.
  option(kOptionCmyk, {10, 20, 30, 0}, {"-"});
  EXPECT_EQ(defineColourParam(ws), kNoColourNumber);
  EXPECT_FALSE(getCmykColour(ws, 2, inks, engine::engineStatus().statusCode)) << "nothing created";

  clearCommandState(engineGlobals());
  // Gets number 2, the next after black, which also shows that the "-" colour used up no number.
  option(kOptionFillCmyk, {10, 20, 30, 0}, {"Brown"});
  EXPECT_EQ(defineFillColourParam(), 2);
  EXPECT_EQ(colourName(2), "Brown");

  // With a status already set the call gives 0 and does not add the new colour.
  engineStatus().statusCode.set("UIDVAL");
  EXPECT_EQ(findOrAddColour(ws, 1, 2, 3, 4), 0) << "a status on entry";
}

TEST_F(ColourParams, FullTableGivesNoColour) {
  // Fills numbers 1 to 999 with black at 0. Number 3 becomes (3, 0, 21, 0), and no other n has
  // both n / 10 = 0 and n % 100 = 3, so the search below can only answer 3.
  for (int n = 1; n <= 999; ++n)
    storeColourVariables(ws, n, {"", {double(n % 100), double(n / 10), double((n * 7) % 100), 0}}, engine::engineStatus().statusCode);
  EXPECT_EQ(findOrAddColour(ws, 3, 0, 21, 0), 3) << "an existing colour is still found";
  // A black of 77 matches no entry, so this needs a new number and there is none left.
  EXPECT_EQ(findOrAddColour(ws, 1, 99, 55, 77), 0);
  InkPercent inks;
  EXPECT_FALSE(getCmykColour(ws, 1000, inks, engine::engineStatus().statusCode)) << "nothing written past the table";
}

using FontParams = CommandFixture;

void addMetrics(const char* source, const char* name) {
  FontMetrics m;
  m.source = source;
  m.name = name;
  m.widths.fill(20.0f);
  addFontMetrics(m);
}

TEST_F(FontParams, StyleWordMovesASystemFace) {
  addMetrics("TTF R", "Sans");
  addMetrics("TTF B", "Sans");
  // Only the regular face is defined in the workspace; the bold one is known by its metrics alone.
  FontEntry font;
  font.number = 41;
  font.name = "Sans";
  font.source = "TTF R";
  writeFontDefinition(ws, 1, font, engine::engineStatus().statusCode);
  reloadFontTable(ws, engine::engineStatus().statusCode);
  option(kOptionType, {41});
  // The style word keeps the name Sans and moves the source from TTF R to TTF B. That face has no
  // font number yet, so it is added as 42, after 41.
  option(kOptionFontStyle, {}, {"bold"});
  int number = 0;
  const FontMetrics* metrics = readTextFontParams(ws, number);
  ASSERT_NE(metrics, nullptr);
  EXPECT_EQ(metrics->source, "TTF B");
  EXPECT_EQ(number, 42) << "the bold face was added";
  ASSERT_EQ(ws->fonts.entries.size(), 2u);
  EXPECT_EQ(ws->fonts.entries[1].name, "Sans");

  clearCommandState(engineGlobals());
  option(kOptionType, {41});
  option(kOptionFontStyle, {}, {"Heavy"});
  number = 0;
  metrics = readTextFontParams(ws, number);
  EXPECT_EQ(number, 41) << "an unknown word changes nothing";
  ASSERT_NE(metrics, nullptr);
  EXPECT_EQ(metrics->source, "TTF R");
}

TEST_F(FontParams, FontOptionAndOverlongFields) {
  addMetrics("TTF I", "Serif");
  // The option gives source and name. The table is empty, so the new font takes 41, the first
  // number handed out.
  option(kOptionFont, {}, {"TTF I", "Serif"});
  int number = 0;
  EXPECT_NE(readTextFontParams(ws, number), nullptr);
  EXPECT_EQ(number, 41);

  clearCommandState(engineGlobals());
  option(kOptionFont, {}, {"TTF I", std::string(132, 'X')});
  number = 0;
  EXPECT_EQ(readTextFontParams(ws, number), nullptr);
  EXPECT_EQ(engineStatus().statusCode, "UITBUF");
  // Cleared so that the list below is built without the refusal's status; one entry means only
  // Serif is there.
  engineStatus().statusCode.clear();
  EXPECT_EQ(buildFontList(ws, engine::engineStatus().statusCode).size(), 1u) << "the long name was not added";

  clearCommandState(engineGlobals());
  option(kOptionType, {41});
  // An overlong style word is refused with UITBUF, unlike a short unknown word such as Heavy,
  // which is passed over.
  option(kOptionFontStyle, {}, {std::string(140, 'B')});
  EXPECT_EQ(readTextFontParams(ws, number), nullptr);
  EXPECT_EQ(engineStatus().statusCode, "UITBUF");
}

using LineTypeCodes = CommandFixture;

TEST_F(LineTypeCodes, BaseCodesAndReservedCodes) {
  EXPECT_EQ(baseLineType(ws, 268), 1);
  EXPECT_EQ(baseLineType(ws, 269), 8);
  EXPECT_EQ(baseLineType(ws, 300), 300);
  EXPECT_EQ(baseLineType(ws, 45), 0) << "no such user type";
  EXPECT_TRUE(isReservedLineType(254));
  EXPECT_FALSE(isReservedLineType(16));
  EXPECT_EQ(itemBaseLineType(ws, nullptr), 0);
  // The code 5 on a text item is not read as a line type, so the answer is 0, as for a null item.
  TextItem text;
  text.kind = ItemKind::Text;
  text.typeCode = 5;
  EXPECT_EQ(itemBaseLineType(ws, &text), 0);
}

TEST_F(LineTypeCodes, SolidBaseOfANickFreeWave) {
  testkit::setLineTypeCount(ws, 2);
  // Defines user types 41 and 42 alike. Only the second then gets a nick width, so the different
  // solid bases, 1 and 3, come from the nicks.
  for (int n = 1; n <= 2; ++n) {
    testkit::setLineTypeMember(ws, n, "TCODE", float(40 + n));
    testkit::setLineTypeMember(ws, n, "GENTP", 3);
    testkit::setLineTypeMember(ws, n, "WAVE", 4);
    testkit::setLineTypeMember(ws, n, "WIDTH", 1);
  }
  testkit::setLineTypeMember(ws, 2, "NICKW", 0.5f);
  LineItem line;
  line.kind = ItemKind::Line;
  line.typeCode = 41;
  EXPECT_EQ(itemBaseLineType(ws, &line), 3);
  EXPECT_EQ(itemSolidBaseLineType(ws, &line), 1) << "no nicks: a plain cut";
  line.typeCode = 42;
  EXPECT_EQ(itemSolidBaseLineType(ws, &line), 3);
}

TEST_F(LineTypeCodes, EndLandJustShortOfItsLand) {
  testkit::setLineTypeCount(ws, 1);
  testkit::setLineTypeMember(ws, 1, "TCODE", 41);
  testkit::setLineTypeMember(ws, 1, "GENTP", 5);
  testkit::setLineTypeText(ws, 1, "NAME$", "Perf 10/2");
  testkit::setLineTypeMember(ws, 1, "CUT", 10);
  testkit::setLineTypeMember(ws, 1, "GAP", 2);
  testkit::setLineTypeMember(ws, 1, "LAND", 1);
  ws->root = newNamedSectionNode("");
  const auto addLine = [&](int16_t number, float length) {
    auto* line = newItemOf<LineItem>();
    line->number = number;
    line->typeCode = 41;
    line->geometry.end = {length, 0.0f};
    line->geometry.length = length;
    ItemTreeNode* node = nullptr;
    insertItemInSection(ws, line, ws->root, &node);
  };
  // Two cuts of 10 and the gap of 2 between them take 22, leaving (30 - 22) / 2 = 4 at each end.
  // That is well over the land of 1, so nothing matches.
  addLine(100, 30.0f);  // end land 4
  // Starts filled to show that a failed search empties the name.
  std::string name = "old";
  EXPECT_FALSE(findLineTypeWithMatchingEndLand(ws, name));
  EXPECT_TRUE(name.empty());
  // (23.996 - 22) / 2 = 0.998, just under the land of 1, which is what the search looks for.
  addLine(200, 23.996f);  // end land 0.998
  EXPECT_TRUE(findLineTypeWithMatchingEndLand(ws, name));
  EXPECT_EQ(name, "Perf 10/2");
}

// The head, an empty list and an item outside the list have no predecessor, and each gives null.
TEST(FindPredecessor, ListOperations) {
  Item a, b, c;
  a.next = &b;
  b.next = &c;
  EXPECT_EQ(findPredecessor(&a, &c), &b);
  EXPECT_EQ(findPredecessor(&a, &a), nullptr);
  EXPECT_EQ(findPredecessor(nullptr, &a), nullptr);
  Item other;
  EXPECT_EQ(findPredecessor(&a, &other), nullptr);
}

}  // namespace type_params_test
}  // namespace
}  // namespace engine
