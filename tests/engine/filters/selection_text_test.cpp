/*
 * Follows filter options from text to a finished filter. readFilterOptions splits the text into
 * keywords with their numbers, and buildItemFilterWithLevel turns those into the shared command
 * filter, which a test must inspect before it resets it. filterFromSelectionText does the whole
 * trip into a filter the caller owns and reports refusals through the shared engine status. Text
 * that holds anything but filter options has to be refused without touching the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_options.h"
#include "engine/parser/keywords.h"
#include "engine/session/engine_globals.h"
#include "testkit/filter_probe.h"

namespace engine {
namespace {
namespace selection_text_test {

using testkit::categoryOrder;


TEST(FilterOptions, EveryOptionIsSpelledAsTheOptionTableHasIt) {
  for (const char* keyword : {"ITEms", "TYPes", "SUBTYPEs", "GENTYPEs", "FONTTYPE", "LINTYPE", "LINPOI", "SWIDths",
                              "BRINUM", "BRIWIDTH", "NICKWIDTH", "LINLEN", "LINROT", "TEXSIZE", "TEXROT", "SIZes",
                              "ORIents", "SLAnts", "LENgths", "RADiuss", "POIntages", "SLOTWIDTH", "BRIdges",
                              "CORners", "WIDths", "VALues", "CLAsses", "VANGLEs", "LINes", "ARC", "STRAIGHT",
                              "TEXts", "ARRow", "DIMension", "CONstruct", "MASk", "BEZIERs", "IMAGEs", "FLAT",
                              "ROTARY", "WINdow", "LAYERs", "LEVel", "ALL", "SNAmes", "INClude", "GRAPHics",
                              "NOGRAPHics", "FILL", "STROKE"}) {
    std::string word = keyword;
    // toupper is undefined for negative values, so the character goes through unsigned char first.
    for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
    // The lookup gets at most nine characters. Only NOGRAPHICS is longer, and it must still be
    // found as NOGRAPHIC.
    int option = lookupOptionText(word.substr(0, 9).c_str());
    ASSERT_NE(option, kNoOption) << keyword;
    // The table's text is read as a field of ten characters padded with blanks, so the length is
    // given explicitly and the padding is cut off before comparing.
    std::string spelled(optionKeywords()[size_t(option)].text, 10);
    spelled.erase(spelled.find_last_not_of(' ') + 1);
    EXPECT_EQ(spelled, keyword);
    EXPECT_TRUE(isFilterOptionKeyword(spelled));
  }
}

TEST(FilterOptions, OptionsBuildTheCommandFilter) {
  EngineContext workspace{engine::engineServices()};
  workspace.unitFactor = 2.0f;
  std::vector<FilterOption> options;
  platform::StatusWord status;
  ASSERT_TRUE(readFilterOptions("ARC lengths 1 2 3 types 3 1e10 items 1.5 2 linrot 0 90 window 10 0 0 5 stroke 5",
                                &options, &status));
  ASSERT_TRUE(buildItemFilterWithLevel(&workspace, options, 3, &status));
  // This refers to the shared command filter and is no copy, so all checks on f must come before
  // the reset.
  const ItemFilter& f = commandItemFilter();
  EXPECT_TRUE(f.arcs);
  EXPECT_FALSE(f.straightLines || f.texts);
  // The chain does not follow the text: lengths was written first but comes last.
  EXPECT_EQ(categoryOrder(f), (std::vector<int>{kCatItems, kCatTypes, kCatLinRot, kCatLengths}));
  // The 1e10 written in the text lies far beyond a 16-bit number and is held at 32767.
  EXPECT_EQ(findFilterCategory(&f, kCatTypes)->high, 32767);
  // Item bounds are kept in hundredths, so 1.5 and 2 become 150 and 200.
  EXPECT_EQ(findFilterCategory(&f, kCatItems)->low, 150);
  EXPECT_EQ(findFilterCategory(&f, kCatItems)->high, 200);
  const RangeNode* lengths = findFilterCategory(&f, kCatLengths);
  EXPECT_FLOAT_EQ(lengths->highReal, 4.0f);   // by the unit factor
  EXPECT_EQ(lengths->nextRange, nullptr);     // the odd last number is dropped
  // Rotations are written in degrees and stored in radians, so 90 becomes about 1.5708.
  EXPECT_FLOAT_EQ(findFilterCategory(&f, kCatLinRot)->highReal, 1.5707961f);
  ASSERT_NE(f.windows, nullptr);
  // The x values 10 and 0 are put in rising order and multiplied by the unit factor 2, which gives
  // 0 and 20.
  EXPECT_EQ(f.windows->window[0], 0.0f);
  EXPECT_EQ(f.windows->window[1], 20.0f);
  EXPECT_EQ(f.classMode, 0);  // STROKE with a number is not the stroke option
  // The text names no level, so the 3 passed in is used. In the next filter the text's own level 2
  // wins over the 0 passed in.
  EXPECT_EQ(f.level, 3);
  resetCommandFilterState();

  ASSERT_TRUE(readFilterOptions("graphics level 2 snames \"AB CD\" include DESIGN", &options, &status));
  ASSERT_TRUE(buildItemFilterWithLevel(nullptr, options, 0, &status));
  // Section names and an include name sit in the chain, yet the filter still counts as accepting
  // all items.
  EXPECT_TRUE(filterAcceptsAll(&commandItemFilter()));
  EXPECT_EQ(commandItemFilter().classMode, 1);
  EXPECT_EQ(commandItemFilter().level, 2);
  EXPECT_STREQ(findFilterCategory(&commandItemFilter(), kCatSectionNames)->text.data(), "AB CD");
  EXPECT_STREQ(findFilterCategory(&commandItemFilter(), kCatInclude)->text.data(), "DESIGN");
  resetCommandFilterState();

  ASSERT_TRUE(readFilterOptions("level 2.5", &options, &status));
  // Reading accepts 2.5 as a number; only the build step refuses it, because a level must be
  // whole.
  EXPECT_FALSE(buildItemFilterWithLevel(nullptr, options, 0, &status));
  EXPECT_EQ(status.trimmed(), "UIDINT");
  resetCommandFilterState();
}

// A range token gives the two bounds a pair of numbers gives; an open bound
// is 0 below and open above.
TEST(FilterOptions, RangesGiveTheirTwoBounds) {
  std::vector<FilterOption> options;
  platform::StatusWord status;
  ASSERT_TRUE(readFilterOptions("TYPE 0.. ITEMS 2..3.5 LENGTHS ..5 6", &options, &status));
  ASSERT_EQ(options.size(), 3u);
  // The option is stored in the table's spelling, whatever form the text used.
  EXPECT_EQ(options[0].keyword, "TYPes");
  // The open upper bound is held as 1e10 at this stage and becomes kOpenHigh only when the filter
  // is built.
  EXPECT_EQ(options[0].numbers, (std::vector<float>{0.0f, 1e10f}));
  EXPECT_EQ(options[1].numbers, (std::vector<float>{2.0f, 3.5f}));
  // A range puts two numbers in the same list as plain ones, so ..5 followed by 6 gives three: 0,
  // 5 and 6.
  EXPECT_EQ(options[2].numbers, (std::vector<float>{0.0f, 5.0f, 6.0f}));
  ASSERT_TRUE(buildItemFilterWithLevel(nullptr, options, 0, &status));
  const RangeNode* types = findFilterCategory(&commandItemFilter(), kCatTypes);
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(types->low, 0);
  EXPECT_EQ(types->high, kOpenHigh);
  resetCommandFilterState();

  for (const char* text : {"TYPES ..", "TYPES 1..x", "TYPES x..2"}) {
    status.clear();
    EXPECT_FALSE(readFilterOptions(text, &options, &status)) << text;
    EXPECT_EQ(status.trimmed(), "UIDINV") << text;
  }
}

TEST(SelectionText, TypeTextsSelectGenericTypes) {
  EngineContext workspace{engine::engineServices()};
  clearStatus(engineGlobals());
  ItemFilterPtr out = newItemFilter();
  // TYPE and its shorter form typ select generic types here, while the full plural TYPES selects
  // item types. The same out filter serves every call, and each order check shows that the earlier
  // category is gone.
  ASSERT_EQ(filterFromSelectionText(&workspace, "TYPE 5 5", out.get()), 1);
  EXPECT_EQ(categoryOrder(*out), (std::vector<int>{kCatGenTypes}));
  EXPECT_EQ(findFilterCategory(out.get(), kCatGenTypes)->low, 5);
  ASSERT_EQ(filterFromSelectionText(&workspace, "typ 1 3", out.get()), 1);
  EXPECT_EQ(categoryOrder(*out), (std::vector<int>{kCatGenTypes}));
  ASSERT_EQ(filterFromSelectionText(&workspace, "TYPES 4 4", out.get()), 1);
  EXPECT_EQ(categoryOrder(*out), (std::vector<int>{kCatTypes}));
  ASSERT_EQ(filterFromSelectionText(&workspace, "TEXTS CLASSES 0 2", out.get()), 1);
  EXPECT_TRUE(out->texts);
  EXPECT_FALSE(out->straightLines);
  // The out filter owns its lists: the command filter was reset.
  EXPECT_EQ(commandItemFilter().categories, nullptr);
  EXPECT_NE(out->categories, nullptr);
}

TEST(SelectionText, TheTextCanOnlySupplyFilterOptions) {
  EngineContext workspace{engine::engineServices()};
  struct Case {
    const char* text;
    const char* status;
  };
  // Two codes tell the refusals apart. UIDINV stands for text that cannot be split into words and
  // values, such as a separator, a line break, a bracket or an unclosed quote. UIDSUR stands for
  // readable text in which a word or value has no option to belong to.
  const Case refused[] = {
      {"LINES; DELETE ALL", "UIDINV"},   // a statement separator never reaches a command line
      {"LINES ! comment", "UIDINV"},
      {"LINES DELETE", "UIDSUR"},        // another command's word is no option
      {"TYPE 5\nERASE", "UIDINV"},
      {"7 LINES", "UIDSUR"},             // a value before any option
      {"LINES \"text", "UIDINV"},
      {"SNAMES \"a\" \"", "UIDINV"},
      {"TYPES (1+2)", "UIDINV"},
  };
  for (const Case& c : refused) {
    clearStatus(engineGlobals());
    ItemFilterPtr out = newItemFilter();
    EXPECT_EQ(filterFromSelectionText(&workspace, c.text, out.get()), 0) << c.text;
    EXPECT_EQ(engineGlobals().statusCode.trimmed(), c.status) << c.text;
    // A refused text leaves the out filter empty, even where a valid option such as LINES came
    // first.
    EXPECT_EQ(out->categories, nullptr);
  }
  clearStatus(engineGlobals());
  ItemFilterPtr out = newItemFilter();
  // A quoted name of 260 characters is too long and gets a code of its own, UIDVAL.
  EXPECT_EQ(filterFromSelectionText(&workspace, ("SNAMES \"" + std::string(260, 'N') + "\"").c_str(), out.get()), 0);
  EXPECT_EQ(engineGlobals().statusCode.trimmed(), "UIDVAL");
  // The status is shared by the whole process, so it is left blank for whatever test runs next.
  clearStatus(engineGlobals());
}

}  // namespace selection_text_test
}  // namespace
}  // namespace engine
