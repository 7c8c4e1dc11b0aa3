// The design view's command texts that apply the property defaults, and the
// layer-creation tools.
#include <gtest/gtest.h>

#include "ui/viewcore/dimension_sizes.h"
#include "ui/views/des_view_texts.h"

namespace views {
namespace {
namespace des_view_texts_test {

// Checks the command texts built from dimension and text parameters, mostly by comparing whole
// strings or clauses, since spacing and clause order are part of the result. The change builders
// return true and fill the text, or return false and leave it as it was; the size, suffix and
// format functions return their text directly, empty when there is nothing to run. The record made
// here is the baseline that the dimension tests alter one property at a time or take unchanged.
DimensionParameters plainDimension() {
  DimensionParameters p;
  p.fontName = "Arial";
  p.rotation = 0;
  p.headType = 3;
  p.headSize = 4;
  p.lineWidth = 0.5f;
  p.positionType = 1;
  p.extensionLength = 2;
  p.extensionGap = 1;
  p.unitType = 2;
  return p;
}

// The text size appears as the name DSIZE, the same name DimensionSizeCommand's text starts with.
// The format tail is appended as given, and its leading space after the one following UNITTYPE 2
// makes the double space.
TEST(DimensionCommand, WholeTextInOrder) {
  DimensionCommandInputs in;
  in.layerNames = {"S", "O2"};
  in.formatTail = " FORMAT 2";
  std::string text;
  ASSERT_TRUE(BuildDimensionChangeCommand(plainDimension(), in, text));
  EXPECT_EQ(text,
            "CHANGE SEC : LAYER S O2 DIM LEVEL 0 TO FONT 'Arial' SIZE DSIZE ORIENT 0.00 HEADTYPE  3"
            " HEADSIZE  4 SWIDTH 0.50000 POSTYPE 1 EXTLEN 2.00000 EXTGAP 1.00000 UNITTYPE 2  FORMAT 2");
}

TEST(DimensionCommand, ParallelRoundingFontFileAndModelRelativeLengths) {
  DimensionParameters p = plainDimension();
  // A rotation of about 999 stands for parallel text, not an angle: 999.004 is still accepted and
  // PARALLEL replaces the ORIENT clause.
  p.rotation = 999.004f;
  p.rounding = 5;
  p.fontWorkspace = "fonts";
  p.fontName = "It's";
  p.scaleUponRebuild = true;
  DimensionCommandInputs in;
  // With scaling on rebuild, lengths are divided by the model size and written as multiples of
  // #MSIZE: line width 0.5 / 4 = 0.125, extension length 2 / 4 = 0.5 and gap 1 / 4 = 0.25.
  in.modelSize = 4;
  std::string text;
  ASSERT_TRUE(BuildDimensionChangeCommand(p, in, text));
  EXPECT_NE(text.find(" FONT 'fonts' 'It''s'"), std::string::npos) << text;
  EXPECT_NE(text.find(" PARALLEL  HEADTYPE"), std::string::npos) << text;
  EXPECT_EQ(text.find("ORIENT"), std::string::npos) << text;
  EXPECT_NE(text.find(" SWIDTH 0.12500*#MSIZE"), std::string::npos) << text;
  EXPECT_NE(text.find(" EXTLEN 0.50000*#MSIZE EXTGAP 0.25000*#MSIZE"), std::string::npos) << text;
  EXPECT_NE(text.find(" DIMROUND 5 "), std::string::npos) << text;
}

// Lengths are divided by the unit factor, so 25.4 / 25.4 is written as 1.00000.
TEST(DimensionCommand, LengthsInDisplayUnits) {
  DimensionCommandInputs in;
  in.unitFactor = 25.4f;
  DimensionParameters p = plainDimension();
  p.extensionLength = 25.4f;
  std::string text;
  ASSERT_TRUE(BuildDimensionChangeCommand(p, in, text));
  EXPECT_NE(text.find(" EXTLEN 1.00000 "), std::string::npos) << text;
}

TEST(ChangeCommands, NamesThatCannotBeWrittenRefuseTheText) {
  std::string text = "kept";
  // Layer names are bare words: only plain section names pass.
  for (const char* name : {"bad\nname", "two words", "S;DELETE", "\"S\"", "", "1S"}) {
    DimensionCommandInputs in;
    // One unusable name refuses the whole command, even beside the valid "S". A digit may follow a
    // letter, as in "O2", but "1S" cannot start with one.
    in.layerNames = {"S", name};
    EXPECT_FALSE(BuildDimensionChangeCommand(plainDimension(), in, text)) << name;
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(BuildTextChangeCommand(TextParameters{}, in.layerNames, 1.0f, text)) << name;
  }
  EXPECT_EQ(text, "kept");
  TextParameters t;
  // Font names are quoted, so a quote character inside can be doubled, but a line break has no
  // such escape and refuses the text.
  t.fontName = "x\ry";
  EXPECT_FALSE(BuildTextChangeCommand(t, {}, 1.0f, text));
  EXPECT_EQ(text, "kept");
}

TEST(TextCommand, WholeTextWithColours) {
  TextParameters t;
  t.fontWorkspace = "fw";
  t.fontName = "Sans`Serif";
  // Written in inches: 2.54 / 25.4 = 0.100.
  t.size = 2.54f;
  t.rotate = 90;
  t.kerning = 1;
  t.scale = 1;
  t.align = 4;
  t.colour[0] = 10;
  t.colour[3] = 40;
  std::string text;
  ASSERT_TRUE(BuildTextChangeCommand(t, {"O1"}, 1.0f, text));
  EXPECT_EQ(text,
            "CHANGE SEC : LAYER O1 TEXT LEVEL 0 TO FONT `fw` `Sans``Serif`  SIZE 0.100 ORIENT 90.00"
            " EXPAND 1.000 WSCALE 1.000 CENTER  CMYK 10 0 0 40 ''");
  // The default colour overrides the components set above: 10 and 40 are written as zeros, with
  // "-" in place of the empty name. An align value of 99 gives BOTTOM RIGHT and does not refuse
  // the text.
  t.defaultColour = true;
  t.align = 99;
  ASSERT_TRUE(BuildTextChangeCommand(t, {"O1"}, 1.0f, text));
  EXPECT_NE(text.find(" BOTTOM RIGHT  CMYK 0 0 0 0 \"-\""), std::string::npos) << text;
}

// Fixed sizes are written in hundredths of an inch: 2.54 / 25.4 * 100 = 10. Sizes that scale on
// rebuild use textSize2 in thousandths of #MSIZE, so 15 becomes 0.015.
TEST(SizeCommands, DimensionAndTextSizes) {
  DimensionParameters p;
  p.textSize = 2.54f;
  EXPECT_EQ(DimensionSizeCommand(p, false), "DSIZE 10.000000*#I/100");
  p.scaleUponRebuild = true;
  p.textSize2 = 15;
  EXPECT_EQ(DimensionSizeCommand(p, true), "DSIZE ROUNDUP(0.015000*#MSIZE, 0.01*#I)");
  EXPECT_EQ(DimensionSizeCommand(p, false), "") << "#MSIZE of 0 runs no size command";
  TextParameters t;
  t.size = 5.08f;
  EXPECT_EQ(TextSizeCommand(t), "TSIZE 20.000000*#I/100");
}

// With no dimensions listed the result is empty, so no CHANGE command without a target is
// produced.
TEST(SuffixCommand, OnlyForDimensionsFound) {
  EXPECT_EQ(BuildSuffixCommand("(7,1) (7,4)", 2), "CHANGE (7,1) (7,4) LEVEL 0 TO RDSUFFIX 2");
  EXPECT_EQ(BuildSuffixCommand("", 2), "");
}

// The metric flag decides only for unit type 0; type 1 keeps "4/" with the flag set and type 2
// keeps "2" without it. In the dual types FORMAT2 marks the second unit: type 3 gives it the
// metric decimals, type 4 the lettered format.
TEST(DimensionFormatTail, FirstUnitThenTheSecondOfTheDualTypes) {
  DimensionSettings settings;
  settings.formatLetter = 'F';
  settings.decimals = 4;
  settings.metricDecimals = 2;
  settings.trailingZeros = 0;
  struct Case {
    int unitType;
    bool metric;
    const char* tail;
  };
  const Case cases[] = {
      {0, false, " FORMAT 4/"},         {0, true, " FORMAT 2"},  {1, true, " FORMAT 4/"},
      {2, false, " FORMAT 2"},          {3, false, " FORMAT2 2 FORMAT 4/"},
      {4, false, " FORMAT 2 FORMAT2 4/"}, {5, false, " FORMAT 4/"}, {8, true, " FORMAT 2 FORMAT2 4/"},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildDimensionFormatText(c.unitType, c.metric, settings), c.tail) << c.unitType;
  // Trailing zeros add a dot after the number, giving "2." and "4.//", but the backtick format
  // stays "4`" without one.
  settings.trailingZeros = 1;
  settings.formatLetter = 'D';
  EXPECT_EQ(BuildDimensionFormatText(2, true, settings), " FORMAT 2.");
  settings.formatLetter = 'Q';
  EXPECT_EQ(BuildDimensionFormatText(1, false, settings), " FORMAT 4.//");
  settings.formatLetter = '`';
  EXPECT_EQ(BuildDimensionFormatText(1, false, settings), " FORMAT 4`");
}

TEST(DimensionFormatTail, ClausesAndFractionTextsByModeAndLetter) {
  // Decimals 2 with the dot, fraction letter F with 16: the FORMAT2 clause
  // with "2." before the FORMAT clause with "16./".
  const DimensionFormatRecord record{2, true, 'F', 16};
  EXPECT_EQ(BuildFormatClause(3, record, false), " FORMAT2 2. FORMAT 16./");
  // Mode -1 writes no clause at all, while the unlisted mode 9 falls back to the fraction format.
  // In mode 0 the last argument picks the decimal format.
  EXPECT_EQ(BuildFormatClause(-1, record, false), "");
  EXPECT_EQ(BuildFormatClause(9, record, false), " FORMAT 16./");
  EXPECT_EQ(BuildFormatClause(0, record, true), " FORMAT 2.");
  struct Case {
    char letter;
    bool dot;
    const char* text;
  };
  // The dot is written for D, F and Q only. S and the backtick both end in a backtick and ignore
  // it, and an unknown letter such as X leaves the bare number.
  const Case cases[] = {{'D', true, "8."}, {'D', false, "8"}, {'F', false, "8/"}, {'Q', true, "8.//"},
                        {'S', true, "8`"}, {'`', false, "8`"}, {'X', true, "8"}};
  for (const Case& c : cases) EXPECT_EQ(BuildFractionText(c.letter, 8, c.dot), c.text) << c.letter;
}

// The default inputs have a model size of 0. The lengths are then written as zero instead of being
// divided by it, and the command is still built.
TEST(DimensionCommand, ModelRelativeLengthsWithoutAModelSizeAreZero) {
  DimensionParameters p = plainDimension();
  p.scaleUponRebuild = true;
  std::string text;
  ASSERT_TRUE(BuildDimensionChangeCommand(p, DimensionCommandInputs{}, text));
  EXPECT_NE(text.find(" SWIDTH 0.00000*#MSIZE"), std::string::npos) << text;
  EXPECT_NE(text.find(" EXTLEN 0.00000*#MSIZE EXTGAP 0.00000*#MSIZE"), std::string::npos) << text;
}

// The ids sit on both sides of each range end, so a bound moved by one fails: 17501 is in while
// 17500 and 17999 are out, and 24998 is in while 24999 is out. 25569, the design stage's default
// tool, creates no layer.
TEST(LayerCreationTools, RangeEnds) {
  struct Case {
    int id;
    bool creates;
  };
  const Case cases[] = {{17500, false}, {17501, true},  {17999, false}, {24898, false}, {24998, true},
                        {24999, false}, {25541, true},  {25542, false}, {25949, true},  {25569, false}};
  for (const Case& c : cases) EXPECT_EQ(IsLayerCreationTool(c.id), c.creates) << c.id;
}

}  // namespace des_view_texts_test
}  // namespace
}  // namespace views
