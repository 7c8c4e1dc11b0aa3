// The option and leading-argument form tables: cells as written, and the form
// chosen for a command.
#include <gtest/gtest.h>

#include "engine/expressions/value_forms.h"
#include "engine/parser/keywords.h"

namespace engine {
namespace {
namespace value_forms_test {

CommandCode cmd(const char* word) { return lookupCommandVerb(word); }

TEST(ValueForms, CellsAsTheTableGivesThem) {
  EXPECT_EQ(optionFormCell(22), "KERf: number; COPYPART: coordinate; others: axis(BYX/BYY)");
  EXPECT_EQ(optionFormCell(0), "DRAG: optional values(number); others: coordinate");
  EXPECT_EQ(optionFormCell(240), "list(reference)");  // STARTPT shares the row of ABOUTLINE
  EXPECT_EQ(optionFormCell(76), "number");            // DIMROUND, last of its row
  EXPECT_EQ(optionFormCell(222), "optional integer");
  EXPECT_EQ(optionFormCell(292),
            "PLOt, MPLOt: text; ZUVAzedi, IZUVAzedi: `compileNameValuePairs`; others: `compileVariableArguments`");
  EXPECT_EQ(optionFormCell(2), "");  // ALL takes no value
}

TEST(ValueForms, FormChosenByCommand) {
  EXPECT_EQ(optionFormFor(22, cmd("KER")), "number");
  EXPECT_EQ(optionFormFor(22, cmd("COPYPART")), "coordinate");
  EXPECT_EQ(optionFormFor(22, cmd("MOVE")), "axis(BYX/BYY)");
  EXPECT_EQ(optionFormFor(141, cmd("BLEED")), "number");  // JOIN
  EXPECT_EQ(optionFormFor(141, cmd("MOVE")), "none");
  EXPECT_EQ(optionFormFor(2, cmd("MOVE")), "none");
  EXPECT_EQ(optionFormFor(138, cmd("MOVE")), "list(item number)");
  // A ";" inside parentheses does not end a piece.
  EXPECT_EQ(optionFormFor(169, cmd("SHARPEN")), "whole");
  EXPECT_EQ(optionFormFor(265, kImpliedDrawCommand), "axis(TOX/TOY)");
}

TEST(ValueForms, LeadingArgumentForms) {
  EXPECT_EQ(leadingArgumentForm(cmd("IF")).substr(0, 8), "\"UITUSE\"");
  EXPECT_EQ(leadingArgumentForm(cmd("CHECK")), "ignored: any text is accepted and nothing is compiled");
  EXPECT_EQ(leadingArgumentForm(cmd("BETWEEN")), "pair(reference)");
  EXPECT_EQ(leadingArgumentForm(cmd("KNIFE")), "first part a number, the rest a number");
  EXPECT_EQ(leadingArgumentForm(cmd("PAUSE")), "number");
  EXPECT_EQ(leadingArgumentForm(cmd("MOVE")), "(non-empty) list(reference)");
  EXPECT_EQ(leadingArgumentForm(kImpliedDrawCommand).substr(0, 5), "none:");
  EXPECT_EQ(leadingArgumentForm(cmd("SEARCH")), "the special forms");
}

}  // namespace value_forms_test
}  // namespace
}  // namespace engine
