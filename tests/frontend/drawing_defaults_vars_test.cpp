/*
 * Drives the readers and writers that carry drawing defaults between plain structs and the
 * workspace's variables under "PDEF." and "BRIF.". Tests write through a setter or straight into
 * the variable store and read back, so setter and getter must agree on names. Some variables are
 * required and make a reader answer 0 when missing; others fall back to a default. A second route
 * copies parts directly into the workspace's own block, which a clone carries along. The fixture
 * supplies the workspace and its store, but the twentieths switch lies outside it and has to be
 * reset after each test.
 */
#include "frontend/drawing_defaults_vars.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/bridge_settings.h"
#include "engine/context/workspace.h"
#include "engine/session/display_settings.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {
namespace drawing_defaults_vars_test {

// Zero bytes throughout, padding included, so that parts compare whole.
template <typename T>
void zero(T& part) {
  // The cast to void* tells the compiler that overwriting the whole object as bytes is intended.
  // It suits only parts made of plain data, so it must not be used on one that holds a
  // std::string.
  std::memset(static_cast<void*>(&part), 0, sizeof part);
}

// Owns one constructed workspace per test and offers short reads of its variables. Tests reach the
// variables through store, which points into that workspace.
class DrawingDefaultsVarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    constructWorkspace(&workspace);
    // Points at a member of the fixture's workspace, so it needs no release and is of use only
    // between SetUp and TearDown.
    store = &workspace.variables.store;
  }
  void TearDown() override {
    // The twentieths switch lives in the engine's display settings and not in the workspace, so a
    // test that sets it would otherwise change the rounding seen by later tests.
    engineDisplaySettings().twentiethsMode = 0;
    releaseWorkspace(&workspace);
  }
  float number(const std::string& name) {
    // If the variable is missing the check reports its name and the test goes on; the odd start
    // value then makes a following comparison fail too.
    float value = -999;
    EXPECT_EQ(getNumberVariable(store, engine::engineStatus().statusCode, name, value), 1) << name;
    return value;
  }
  std::string text(const std::string& name) {
    std::string value;
    EXPECT_EQ(getStringVariableStd(store, engine::engineStatus().statusCode, name, value), 1) << name;
    return value;
  }
  // The required dimension variables.
  void writeRequiredDimension() {
    // The group names with their trailing points are defined before the variables inside them.
    defineVariable(store, engine::engineStatus().statusCode, "PDEF.");
    defineVariable(store, engine::engineStatus().statusCode, "PDEF.DIM.");
    setStringVariable(store, engine::engineStatus().statusCode, "PDEF.DIM.FONTN$", "Arial");
    setStringVariable(store, engine::engineStatus().statusCode, "PDEF.DIM.FONTW$", "TTF R");
    setNumberVariable(store, engine::engineStatus().statusCode, "PDEF.DIM.SIZE", 3.5f);
    setNumberVariable(store, engine::engineStatus().statusCode, "PDEF.DIM.ROT", 0);
    setStringVariable(store, engine::engineStatus().statusCode, "PDEF.DIM.FORMT$", "S");
    setNumberVariable(store, engine::engineStatus().statusCode, "PDEF.DIM.NDEC", 2);
    setNumberVariable(store, engine::engineStatus().statusCode, "PDEF.DIM.WIDTH", 0.25f);
    setNumberVariable(store, engine::engineStatus().statusCode, "PDEF.DIM.HTYPE", 1);
    // A negative number of metric decimals is stored on purpose: the reader test expects it to
    // come back as 0.
    setNumberVariable(store, engine::engineStatus().statusCode, "PDEF.DIM.MMDEC", -1);
    setNumberVariable(store, engine::engineStatus().statusCode, "PDEF.DIM.POSTYP", 2);
    setNumberVariable(store, engine::engineStatus().statusCode, "PDEF.DIM.TRAILZ", 1);
  }
  EngineContext workspace{engine::engineServices()};
  VariableStore* store = nullptr;
};

// Without a workspace the getters answer 0 and the store calls answer false. setArrowDefaults has
// no result, so for it the test only shows that the call returns.
TEST_F(DrawingDefaultsVarsTest, NullWorkspaceReadsNothingAndWritesNothing) {
  PdefArrow arrow;
  PdefDimension dimension;
  PdefHatch hatch;
  EXPECT_EQ(getArrowDefaults(nullptr, arrow), 0);
  EXPECT_EQ(getDimensionDefaults(nullptr, dimension), 0);
  EXPECT_EQ(getHatchDefaults(nullptr, hatch), 0);
  setArrowDefaults(nullptr, arrow);
  EXPECT_FALSE(storeWorkspaceDimensionDefaults(nullptr, dimension));
  EXPECT_FALSE(storeWorkspaceTextDefaults(nullptr, PdefText{}));
}

TEST_F(DrawingDefaultsVarsTest, MissingRequiredVariableFailsTheRead) {
  PdefArrow arrow;
  // The store is still empty here, so the arrow and mate readers find none of their variables.
  EXPECT_EQ(getArrowDefaults(&workspace, arrow), 0);
  PdefMate mate;
  EXPECT_EQ(getMateDefaults(&workspace, mate), 0);
  writeRequiredDimension();
  // Taking away a single name from an otherwise complete set shows that "PDEF.DIM.POSTYP" alone
  // decides whether the dimension read succeeds.
  deleteVariable(store, engine::engineStatus().statusCode, "PDEF.DIM.POSTYP");
  PdefDimension dimension;
  EXPECT_EQ(getDimensionDefaults(&workspace, dimension), 0);
}

// Starts from the required variables plus one optional one, and checks what the reader puts into
// fields whose own variables were never written.
TEST_F(DrawingDefaultsVarsTest, DimensionReaderFillsOptionalFields) {
  writeRequiredDimension();
  // Stored as 8 but read as 16, because the format letter is 'S' and the twentieths switch is off.
  setNumberVariable(store, engine::engineStatus().statusCode, "PDEF.DIM.RNDVAL", 8);
  PdefDimension d;
  ASSERT_EQ(getDimensionDefaults(&workspace, d), 1);
  EXPECT_STREQ(d.fontName.data(), "Arial");
  EXPECT_STREQ(d.systemFontName.data(), "TTF R");
  // No "PDEF.DIM.MSIZE" has been written, so the metric size takes the 3.5 of "PDEF.DIM.SIZE"; the
  // metric line width follows "PDEF.DIM.WIDTH" in the same way.
  EXPECT_FLOAT_EQ(d.metricTextSize, 3.5f);  // the text size
  EXPECT_FLOAT_EQ(d.metricLineWidth, 0.25f);
  // "PDEF.DIM.HSIZE" is not among the variables written, so 5 is the reader's fallback.
  EXPECT_EQ(d.headSize, 5);
  EXPECT_EQ(d.metricDecimals, 0);  // -1 has bit 15 set
  EXPECT_EQ(d.formatLetter, 'S');
  EXPECT_EQ(d.roundingValue, 16);
  EXPECT_EQ(d.unitType, 0);
  EXPECT_STREQ(d.plusMinusText.data(), "");
}

// Only format 'S' bends the stored value. With the switch off 8 becomes 16, 20 becomes 0, and 0
// and -3 stay; with it on both 8 and 0 become 20. Format 'F' returns 8 and 20 unchanged, whatever
// the switch.
TEST_F(DrawingDefaultsVarsTest, RoundingRuleOfSixteenthsAndTwentieths) {
  struct Case {
    char letter;
    int stored;
    int twentieths;
    int expected;
  };
  const std::vector<Case> cases = {{'S', 8, 0, 16}, {'S', 8, 1, 20}, {'S', 20, 0, 0}, {'S', 0, 0, 0},
                                   {'S', -3, 0, -3}, {'S', 0, 1, 20}, {'F', 8, 0, 8},  {'F', 20, 1, 20}};
  writeRequiredDimension();
  // The rows share one store. Each row overwrites the letter, the stored value and the switch, so
  // none depends on the row before it.
  for (const Case& c : cases) {
    setStringVariable(store, engine::engineStatus().statusCode, "PDEF.DIM.FORMT$", std::string(1, c.letter));
    setNumberVariable(store, engine::engineStatus().statusCode, "PDEF.DIM.RNDVAL",
                      static_cast<float>(c.stored));
    engineDisplaySettings().twentiethsMode = static_cast<int16_t>(c.twentieths);
    PdefDimension d;
    ASSERT_EQ(getDimensionDefaults(&workspace, d), 1);
    EXPECT_EQ(d.roundingValue, c.expected) << c.letter << " " << c.stored << " " << c.twentieths;
  }
  // The workspace copy applies the same rule to its own part.
  engineDisplaySettings().twentiethsMode = 0;
  // Set directly in the workspace's block, past the variables: 32 with format 'S' and the switch
  // off is copied out as 16.
  workspace.drawingDefaults.dimension.formatLetter = 'S';
  workspace.drawingDefaults.dimension.roundingValue = 32;
  PdefDimension out;
  copyWorkspaceDimensionDefaults(&workspace, out);
  EXPECT_EQ(out.roundingValue, 16);
}

// Pins the variable names themselves. A round trip alone would still pass if a writer and its
// reader both changed to the same new name.
TEST_F(DrawingDefaultsVarsTest, WritersUseThePartsVariableNames) {
  PdefGeometry geometry{3, 7};
  setGeometryDefaults(&workspace, geometry);
  EXPECT_TRUE(isVariableDefined(store, engine::engineStatus().statusCode, "PDEF.GEOM."));
  // The geometry values are stored under "PDEF.DIM.", although the group defined for them is
  // "PDEF.GEOM.".
  EXPECT_EQ(number("PDEF.DIM.TYPE"), 3);
  EXPECT_EQ(number("PDEF.DIM.POI"), 7);

  PdefDimension d;
  // A single character in the struct, but a string variable in the store, hence the name ending in
  // "$".
  d.formatLetter = 'D';
  std::strcpy(d.plusMinusText.data(), "+/-");
  setDimensionDefaults(&workspace, d);
  EXPECT_EQ(text("PDEF.DIM.FORMT$"), "D");
  EXPECT_EQ(text("PDEF.DIM.PMSTR$"), "+/-");
  // These fields were left at their start values; the writer must define their variables all the
  // same.
  for (const char* name : {"PDEF.DIM.MSIZE", "PDEF.DIM.HSIZE", "PDEF.DIM.RNDVAL", "PDEF.DIM.MEXTG", "PDEF.DIM.EXTTL",
                           "PDEF.DIM.DRAWCL"})
    EXPECT_TRUE(isVariableDefined(store, engine::engineStatus().statusCode, name)) << name;

  // The three values are size, thickness and head type, in that order, as the reads below show.
  setArrowDefaults(&workspace, PdefArrow{2.5f, 0.3f, 4});
  EXPECT_FLOAT_EQ(number("PDEF.ARR.SIZE"), 2.5f);
  EXPECT_FLOAT_EQ(number("PDEF.ARR.THICK"), 0.3f);
  EXPECT_EQ(number("PDEF.ARR.HEAD"), 4);

  // Default parts are enough here, because the long list below checks only that each name is
  // defined and not what it holds.
  setTextDefaults(&workspace, PdefText{});
  setGraphicDefaults(&workspace, PdefGraphic{});
  setHatchDefaults(&workspace, PdefHatch{});
  setLineLabelDefaults(&workspace, PdefLineLabel{});
  setMateDefaults(&workspace, PdefMate{});
  // For the colour groups the list names just some of the indexes, such as CLR3 or FCMYK0.
  for (const char* name :
       {"PDEF.TEXT.FONTN$", "PDEF.TEXT.CLR3", "PDEF.TEXT.DFCLR", "PDEF.GRAPH.FCMYK0", "PDEF.GRAPH.SCMYK3",
        "PDEF.GRAPH.JOIN", "PDEF.GRAPH.CAP", "PDEF.GRAPH.WID", "PDEF.GRAPH.FCNAM$", "PDEF.GRAPH.SCNAM$",
        "PDEF.HATCH.WID", "PDEF.HATCH.ANGL", "PDEF.HATCH.ANGC", "PDEF.HATCH.SCA", "PDEF.HATCH.CRH",
        "PDEF.HATCH.OUTL", "PDEF.HATCH.HTYPE", "PDEF.HATCH.LTYPE$", "PDEF.HATCH.POI", "PDEF.HATCH.STYPE",
        "PDEF.HATCH.CMYK0", "PDEF.HATCH.FCMYK3", "PDEF.HATCH.JOIN", "PDEF.HATCH.ECAP", "PDEF.HATCH.SWID",
        "PDEF.HATCH.NAME$", "PDEF.HATCH.NOHAT", "PDEF.HATCH.POPT", "PDEF.HATCH.PFILE$", "PDEF.HATCH.BKOPT",
        "PDEF.HATCH.CUS", "PDEF.HATCH.PREVO", "PDEF.HATCH.LAYU", "PDEF.HATCH.LAYN$", "PDEF.HATCH.LAYC",
        "PDEF.HATCH.LAYB", "PDEF.HATCH.OFFU", "PDEF.HATCH.OFF1", "PDEF.HATCH.OFF2", "PDEF.LTLBL.FONTN$",
        "PDEF.LTLBL.FONTW$", "PDEF.LTLBL.KERN", "PDEF.LTLBL.SCALE", "PDEF.LTLBL.CLR0", "PDEF.LTLBL.DFCLR",
        "PDEF.LTLBL.ARTYPE", "PDEF.LTLBL.ARSIZE", "PDEF.LTLBL.ARTHCK", "PDEF.LTLBL.WITHEX", "PDEF.LTLBL.EXTLEN",
        "PDEF.LTLBL.BORDER", "PDEF.LTLBL.USEFIL", "PDEF.LTLBL.CFILL3", "PDEF.MATE.FONTN$", "PDEF.MATE.NAME$",
        "PDEF.MATE.SIZE", "PDEF.MATE.TYPE", "PDEF.MATE.SIDE", "PDEF.MATE.SHN", "PDEF.MATE.SHSD",
        "PDEF.MATE.BEADW", "PDEF.MATE.TRSP", "PDEF.MATE.RCLR", "PDEF.MATE.GCLR", "PDEF.MATE.BCLR"})
    EXPECT_TRUE(isVariableDefined(store, engine::engineStatus().statusCode, name)) << name;
}

// Fills each part with values that mostly differ from one another, so that two swapped fields
// would show, writes it and reads it into a second struct.
TEST_F(DrawingDefaultsVarsTest, EveryPartRoundTrips) {
  PdefDimension d;
  // Both structs are zeroed first because memcmp also sees padding and the bytes behind a string's
  // end, which the reader need not write.
  zero(d);
  std::strcpy(d.fontName.data(), "Helvetica");
  std::strcpy(d.systemFontName.data(), "TTF B");
  d.textSize = 4;
  d.metricTextSize = 5;
  d.rotation = 90;
  // With 'D' the rounding value 32 comes back as it is; with 'S' the rounding rule would change it
  // and the comparison would fail.
  d.formatLetter = 'D';
  d.decimals = 3;
  d.lineWidth = 0.5f;
  d.metricLineWidth = 0.6f;
  d.headType = 2;
  d.headSize = 7;
  // Must not be negative, since a stored -1 is read as 0 and could not round trip.
  d.metricDecimals = 1;
  d.positionType = 4;
  d.unitType = 1;
  d.trailingZeros = 1;
  d.roundingValue = 32;
  d.roundingSuffix = 2;
  d.dimensionSuffix = 3;
  d.extensionLength = 1.5f;
  d.metricExtensionLength = 1.6f;
  d.extensionGap = 0.7f;
  d.metricExtensionGap = 0.8f;
  d.scaledToBoard = 1;
  d.textHorizontal = 1;
  d.drawCentreLine = 1;
  std::strcpy(d.plusMinusText.data(), "+-");
  std::strcpy(d.toleranceSeparatorText.data(), "/");
  d.extensionTolerance = 6;
  setDimensionDefaults(&workspace, d);
  PdefDimension dBack;
  zero(dBack);
  ASSERT_EQ(getDimensionDefaults(&workspace, dBack), 1);
  EXPECT_EQ(std::memcmp(&d, &dBack, sizeof d), 0);

  PdefText t;
  zero(t);
  std::strcpy(t.fontName.data(), "Times");
  std::strcpy(t.systemFontName.data(), "TTF I");
  t.rotation = 45;
  t.size = 6;
  t.alignment = 5;
  t.kerning = 0.1f;
  t.scale = 1.2f;
  t.colour = {10, 20, 30, 40};
  // Comes back as 0 only because all four colour variables are written with it; with one missing
  // the reader answers 1.
  t.defaultColour = 0;
  setTextDefaults(&workspace, t);
  PdefText tBack;
  zero(tBack);
  ASSERT_EQ(getTextDefaults(&workspace, tBack), 1);
  EXPECT_EQ(std::memcmp(&t, &tBack, sizeof t), 0);

  PdefGraphic g;
  zero(g);
  g.fillCmyk = {1, 2, 3, 4};
  // The negative last component shows that the sign survives the way through the variables.
  g.strokeCmyk = {5, 6, 7, -8};
  g.join = 1;
  g.cap = 2;
  g.width = 0.75f;
  std::strcpy(g.fillColourName.data(), "Red");
  std::strcpy(g.strokeColourName.data(), "Blue");
  setGraphicDefaults(&workspace, g);
  PdefGraphic gBack;
  zero(gBack);
  ASSERT_EQ(getGraphicDefaults(&workspace, gBack), 1);
  EXPECT_EQ(std::memcmp(&g, &gBack, sizeof g), 0);

  // Not zeroed and not compared as bytes, because patternFile is a std::string: clearing it with
  // memset would destroy the object, and its bytes may hold addresses. Selected fields are
  // compared one by one.
  PdefHatch h;
  h.width = 0.2f;
  h.angle = 45;
  h.crossAngle = 135;
  h.scale = 2;
  h.crossHatch = 1;
  h.outline = 0;
  h.hatchType = 3;
  std::strcpy(h.lineTypeName.data(), "DASHED");
  h.pointage = 2;
  h.strokeType = 1;
  h.lineCmyk = {1, 2, 3, 4};
  h.fillCmyk = {5, 6, 7, 8};
  h.join = 2;
  h.endCap = 1;
  h.strokeWidth = 0.4f;
  std::strcpy(h.name.data(), "Hatch 1");
  h.noHatch = 1;
  h.patternOption = 3;
  // At 300 characters it checks that the pattern file name is not cut to a short fixed length, as
  // the graphic colour names are.
  h.patternFile = std::string(300, 'p');
  h.backgroundOption = 2;
  // The reader falls back to 1 when this variable is missing, so getting 0 back proves that the
  // stored value was read.
  h.custom = 0;
  h.previewOption = 4;
  h.useLayer = 1;
  std::strcpy(h.layerName.data(), "Fill layer");
  // Differs from the fallback 5 for the same reason.
  h.layerColour = 9;
  h.layerBehind = 1;
  h.useOffsets = 1;
  h.offset1 = 1.25f;
  h.offset2 = -2.5f;
  setHatchDefaults(&workspace, h);
  PdefHatch hBack;
  ASSERT_EQ(getHatchDefaults(&workspace, hBack), 1);
  EXPECT_EQ(hBack.patternFile, h.patternFile);
  EXPECT_STREQ(hBack.lineTypeName.data(), "DASHED");
  EXPECT_STREQ(hBack.layerName.data(), "Fill layer");
  EXPECT_EQ(hBack.fillCmyk, h.fillCmyk);
  EXPECT_EQ(hBack.lineCmyk, h.lineCmyk);
  EXPECT_EQ(hBack.custom, 0);
  EXPECT_EQ(hBack.layerColour, 9);
  EXPECT_FLOAT_EQ(hBack.offset2, -2.5f);
  EXPECT_EQ(hBack.previewOption, 4);
  EXPECT_EQ(hBack.noHatch, 1);

  PdefLineLabel l;
  zero(l);
  std::strcpy(l.fontName.data(), "Label");
  std::strcpy(l.systemFontName.data(), "TTF R");
  l.size = 3;
  l.kerning = 0.5f;
  l.rotation = 10;
  l.scale = 1;
  l.colour = {1, 2, 3, 4};
  l.defaultColour = 0;
  l.arrowType = 2;
  l.arrowSize = 3;
  l.arrowThickness = 0.2f;
  l.withExtension = 1;
  // Differs from the 25.4 that the reader uses when the length is missing, so a lost variable
  // would not go unnoticed.
  l.extensionLength = 12;
  l.border = 1;
  l.useFill = 1;
  l.fillColour = {9, 8, 7, 6};
  setLineLabelDefaults(&workspace, l);
  PdefLineLabel lBack;
  zero(lBack);
  ASSERT_EQ(getLineLabelDefaults(&workspace, lBack), 1);
  EXPECT_EQ(std::memcmp(&l, &lBack, sizeof l), 0);

  PdefMate m;
  zero(m);
  std::strcpy(m.fontName.data(), "Mate font");
  std::strcpy(m.mateName.data(), "Tuck");
  m.size = 2;
  m.type = 1;
  m.side = 2;
  m.showName = 1;
  m.showSide = 1;
  m.beadWidth = 0.9f;
  m.transparency = 50;
  m.red = 255;
  m.green = 128;
  m.blue = 1;
  setMateDefaults(&workspace, m);
  PdefMate mBack;
  zero(mBack);
  ASSERT_EQ(getMateDefaults(&workspace, mBack), 1);
  EXPECT_EQ(std::memcmp(&m, &mBack, sizeof m), 0);

  PdefArrow a, aBack;
  zero(a);
  zero(aBack);
  a = PdefArrow{1.5f, 0.25f, 3};
  setArrowDefaults(&workspace, a);
  ASSERT_EQ(getArrowDefaults(&workspace, aBack), 1);
  EXPECT_EQ(std::memcmp(&a, &aBack, sizeof a), 0);

  // The second value is negative to show that the pointage keeps its sign.
  PdefGeometry geometry{5, -2}, geometryBack;
  setGeometryDefaults(&workspace, geometry);
  ASSERT_EQ(getGeometryDefaults(&workspace, geometryBack), 1);
  EXPECT_EQ(geometryBack.type, 5);
  EXPECT_EQ(geometryBack.pointage, -2);
}

// Reading the graphic defaults also repairs the store: a name that is too long or holds control
// bytes is shortened in the struct and written back to its variable.
TEST_F(DrawingDefaultsVarsTest, GraphicColourNamesAreCutAndWrittenBack) {
  setGraphicDefaults(&workspace, PdefGraphic{});
  // Of the 25 characters 19 are kept.
  setStringVariable(store, engine::engineStatus().statusCode, "PDEF.GRAPH.FCNAM$", std::string(25, 'f'));
  setStringVariable(store, engine::engineStatus().statusCode, "PDEF.GRAPH.SCNAM$", std::string(25, 's'));
  PdefGraphic g;
  ASSERT_EQ(getGraphicDefaults(&workspace, g), 1);
  EXPECT_EQ(std::string(g.fillColourName.data()), std::string(19, 'f'));
  EXPECT_EQ(std::string(g.strokeColourName.data()), std::string(19, 's'));
  EXPECT_EQ(text("PDEF.GRAPH.FCNAM$"), std::string(19, 'f'));
  EXPECT_EQ(text("PDEF.GRAPH.SCNAM$"), std::string(19, 's'));

  // A character split at byte 19 goes whole; control bytes are dropped.
  const std::string split = std::string(18, 'a') + "\xC3\xA9" + "zz";
  // The text has 18 + 2 + 2 = 22 bytes. A cut after byte 19 would fall between 0xC3 and 0xA9 and
  // leave half a character, so the result ends after the 18 letters.
  setStringVariable(store, engine::engineStatus().statusCode, "PDEF.GRAPH.SCNAM$", split);
  ASSERT_EQ(getGraphicDefaults(&workspace, g), 1);
  EXPECT_EQ(std::string(g.strokeColourName.data()), std::string(18, 'a'));
  // The tab between "Bl" and "ue" disappears and the letters on both sides close up, in the struct
  // and in the variable.
  setStringVariable(store, engine::engineStatus().statusCode, "PDEF.GRAPH.SCNAM$", "Bl\tue");
  ASSERT_EQ(getGraphicDefaults(&workspace, g), 1);
  EXPECT_STREQ(g.strokeColourName.data(), "Blue");
  EXPECT_EQ(text("PDEF.GRAPH.SCNAM$"), "Blue");
}

// A label colour counts only when all its parts are there. With one gone the read still succeeds
// but switches to the default colour, even though the stored switch says 0.
TEST_F(DrawingDefaultsVarsTest, LineLabelMissingColourForcesDefaultColour) {
  PdefLineLabel l;
  l.defaultColour = 0;
  l.colour = {1, 2, 3, 4};
  setLineLabelDefaults(&workspace, l);
  deleteVariable(store, engine::engineStatus().statusCode, "PDEF.LTLBL.CLR2");
  deleteVariable(store, engine::engineStatus().statusCode, "PDEF.LTLBL.EXTLEN");
  PdefLineLabel back;
  ASSERT_EQ(getLineLabelDefaults(&workspace, back), 1);
  EXPECT_EQ(back.defaultColour, 1);
  // The missing component is read as 0.
  EXPECT_EQ(back.colour[2], 0);
  // The extension length has a fallback of its own and does not make the read fail.
  EXPECT_FLOAT_EQ(back.extensionLength, 25.4f);
}

// Builds the colour up variable by variable: the answer stays 1 until the switch and all four
// components exist, and only then is it the stored switch.
TEST_F(DrawingDefaultsVarsTest, ColourVariablesAnswerTheSwitchOnlyWhenComplete) {
  defineVariable(store, engine::engineStatus().statusCode, "PDEF.");
  defineVariable(store, engine::engineStatus().statusCode, "PDEF.TEXT.");
  std::array<int32_t, 4> colours{};
  // Just the group names exist, so there is nothing to read and the answer is 1.
  EXPECT_EQ(readColourVariables(&workspace, "PDEF.TEXT.", colours), 1);
  setNumberVariable(store, engine::engineStatus().statusCode, "PDEF.TEXT.DFCLR", 0);
  // Writes 10, 20 and 30 into components 0 to 2; the fourth is held back.
  for (int i = 0; i < 3; ++i)
    setNumberVariable(store, engine::engineStatus().statusCode, "PDEF.TEXT.CLR" + std::to_string(i),
                      10.0f * (i + 1));
  EXPECT_EQ(readColourVariables(&workspace, "PDEF.TEXT.", colours), 1);
  // Components that are found are filled in even while the answer still says default colour.
  EXPECT_EQ(colours[1], 20);
  setNumberVariable(store, engine::engineStatus().statusCode, "PDEF.TEXT.CLR3", 40);
  // With the fourth component the set is complete, and the stored 0 is answered.
  EXPECT_EQ(readColourVariables(&workspace, "PDEF.TEXT.", colours), 0);
  EXPECT_EQ(colours[3], 40);
}

// Separates the optional hatch variables, which get the fallbacks 1.0, 1 and 5, from the outline,
// whose absence makes the whole read fail.
TEST_F(DrawingDefaultsVarsTest, HatchReaderKeepsTheHatchDefaults) {
  PdefHatch h;
  setHatchDefaults(&workspace, h);
  // The outline stands in the list but is passed over by the loop, since the first read needs it;
  // it is deleted at the end for the failing case.
  for (const char* name : {"PDEF.HATCH.SCA", "PDEF.HATCH.OUTL", "PDEF.HATCH.CUS", "PDEF.HATCH.LAYC"})
    if (std::string(name) != "PDEF.HATCH.OUTL")
      deleteVariable(store, engine::engineStatus().statusCode, name);
  PdefHatch back;
  // Text from before the read must not survive it: the stored name replaces "old".
  back.patternFile = "old";
  ASSERT_EQ(getHatchDefaults(&workspace, back), 1);
  EXPECT_FLOAT_EQ(back.scale, 1.0f);
  EXPECT_EQ(back.custom, 1);
  EXPECT_EQ(back.layerColour, 5);
  EXPECT_EQ(back.outline, 0);
  EXPECT_EQ(back.patternFile, "");
  deleteVariable(store, engine::engineStatus().statusCode, "PDEF.HATCH.OUTL");
  EXPECT_EQ(getHatchDefaults(&workspace, back), 0);
}

// Covers the direct route, where a part is copied into workspace.drawingDefaults without going
// through variables. Storing a text or dimension part also sets drawingFontCode from its font
// names.
TEST_F(DrawingDefaultsVarsTest, StoresCopyIntoTheWorkspaceBlockAndSetTheFontCode) {
  PdefArrow arrow{2, 1, 1};
  storeWorkspaceArrowDefaults(&workspace, arrow);
  EXPECT_FLOAT_EQ(workspace.drawingDefaults.arrow.size, 2);
  std::array<uint8_t, kUnnamedDefaultsSize> unnamed{};
  // Marks one byte of the unnamed part so that its copy, and later its clearing, can be seen.
  unnamed[215] = 7;
  storeWorkspaceUnnamedPart(&workspace, unnamed);
  EXPECT_EQ(workspace.drawingDefaults.unnamed[215], 7);

  PdefText none;
  // With "NONE" as the system font name the store call answers false and the font code becomes 20,
  // yet the part itself is still copied.
  std::strcpy(none.systemFontName.data(), "NONE");
  std::strcpy(none.fontName.data(), "Nothing");
  EXPECT_FALSE(storeWorkspaceTextDefaults(&workspace, none));
  EXPECT_EQ(workspace.drawingFontCode, 20);
  EXPECT_STREQ(workspace.drawingDefaults.text.fontName.data(), "Nothing");

  PdefDimension d;
  std::strcpy(d.systemFontName.data(), "TTF R");
  std::strcpy(d.fontName.data(), "DejaVu Sans");
  // A font that is found answers true and replaces the 20 left by the text part, as both parts
  // share the one font code.
  EXPECT_TRUE(storeWorkspaceDimensionDefaults(&workspace, d));
  EXPECT_NE(workspace.drawingFontCode, 20);
  PdefDimension out;
  copyWorkspaceDimensionDefaults(&workspace, out);
  EXPECT_STREQ(out.fontName.data(), "DejaVu Sans");

  // A clone carries the block; a workspace initialised again starts at zero.
  EngineContext clone{engine::engineServices()};
  // The clone is constructed before it is copied into, and has to be released separately from its
  // source.
  constructWorkspace(&clone);
  cloneWorkspace(&workspace, &clone);
  EXPECT_EQ(clone.drawingFontCode, workspace.drawingFontCode);
  EXPECT_STREQ(clone.drawingDefaults.dimension.fontName.data(), "DejaVu Sans");
  releaseWorkspace(&clone);
  // The fixture's workspace is released and initialised again within the test; TearDown then
  // releases it once more.
  releaseWorkspace(&workspace);
  initWorkspace(&workspace);
  EXPECT_EQ(workspace.drawingFontCode, 0);
  EXPECT_EQ(workspace.drawingDefaults.arrow.size, 0);
  EXPECT_EQ(workspace.drawingDefaults.unnamed[215], 0);
}


// The "BRIF." variables of automatic bridging.
TEST_F(DrawingDefaultsVarsTest, BridgingVariablesRoundTripByRule) {
  // Under rule 1 the bridges depend on tables of limits. The fifth width and counts are 0, which
  // lets whole arrays be compared after their variables are deleted.
  BridgeSettings rule1;
  rule1.widths = {1, 2, 3, 4, 0};
  // Despite its name this field has a variable: the 10 is read back below as "BRIF.WLIM0".
  rule1.unused = 10;
  rule1.thresholds = {20, 30, 40, 50};
  rule1.autoMode = 1;
  rule1.autoOn = {0, 0, 0, 0};
  rule1.lineCounts = {100, 200, 300, 400, 0};
  rule1.arcCounts = {5, 6, 7, 8, 0};
  defineVariable(store, engine::engineStatus().statusCode, "BRIF.");
  setNumberVariable(store, engine::engineStatus().statusCode, "BRIF.FACLIM",
                    9);  // a rule-2 name the rule-1 write keeps
  setBridgingDefaults(&workspace, rule1);
  EXPECT_EQ(number("BRIF.WLIM0"), 10);
  // Index 2 of lineCounts, numbered from zero like its variable.
  EXPECT_EQ(number("BRIF.LLIM2"), 300);
  EXPECT_EQ(number("BRIF.BRION"), 0);
  EXPECT_TRUE(isVariableDefined(store, engine::engineStatus().statusCode, "BRIF.FACLIM"));

  // Without the fifth width, limit and counts the read still succeeds, with zeros there.
  deleteVariable(store, engine::engineStatus().statusCode, "BRIF.WID4");
  deleteVariable(store, engine::engineStatus().statusCode, "BRIF.LLIM4");
  BridgeSettings read;
  read.endDistance = 77;  // the rule-2 tail is left as it was
  ASSERT_EQ(getBridgingDefaults(&workspace, read), 1);
  EXPECT_EQ(read.autoMode, 1);
  EXPECT_EQ(read.autoOn[0], 0);
  EXPECT_EQ(read.thresholds, rule1.thresholds);
  EXPECT_EQ(read.lineCounts, rule1.lineCounts);
  EXPECT_EQ(read.arcCounts, rule1.arcCounts);
  EXPECT_EQ(read.widths[4], 0);
  // The value set before the call shows that a rule-1 read does not touch the fields of rule 2.
  EXPECT_EQ(read.endDistance, 77);

  // A rule-2 write removes every length and angle limit; the read then follows rule 2.
  BridgeSettings rule2 = rule1;
  rule2.autoMode = 2;
  rule2.autoOn[0] = 1;
  // Six different values for the fields of rule 2; the last, 16, is checked after the read.
  rule2.endDistance = 11, rule2.leastMultiFree = 12, rule2.spacing = 13;
  rule2.leastLength = 14, rule2.shortFree = 15, rule2.shortPosition = 16;
  setBridgingDefaults(&workspace, rule2);
  for (const char* gone : {"BRIF.LLIM0", "BRIF.LLIM4", "BRIF.ALIM0", "BRIF.ALIM4"})
    EXPECT_FALSE(isVariableDefined(store, engine::engineStatus().statusCode, gone)) << gone;
  ASSERT_EQ(getBridgingDefaults(&workspace, read), 1);
  EXPECT_EQ(read.autoMode, 2);
  EXPECT_EQ(read.autoOn[0], 1);
  EXPECT_EQ(read.shortPosition, 16);
  // The struct still held 100 from the rule-1 read, so the 0 shows that a rule-2 read clears the
  // line counts.
  EXPECT_EQ(read.lineCounts[0], 0);
}

// Each half writes a complete rule-1 set and removes one variable, so the failure can come from
// that variable alone.
TEST_F(DrawingDefaultsVarsTest, BridgingReadFailsWithoutTheVariablesItsRuleNeeds) {
  BridgeSettings full;
  full.autoMode = 1;
  setBridgingDefaults(&workspace, full);
  BridgeSettings read;
  // "BRIF.BRION" is needed although every limit is still there.
  deleteVariable(store, engine::engineStatus().statusCode, "BRIF.BRION");
  EXPECT_EQ(getBridgingDefaults(&workspace, read), 0);
  // Two of the three first length limits make it rule 2, whose names are missing.
  setBridgingDefaults(&workspace, full);
  deleteVariable(store, engine::engineStatus().statusCode, "BRIF.LLIM2");
  EXPECT_EQ(getBridgingDefaults(&workspace, read), 0);
  // The rule is entered into the struct before the read gives up, so a failed read can leave
  // autoMode changed.
  EXPECT_EQ(read.autoMode, 2);
  BridgeSettings none;
  EXPECT_EQ(getBridgingDefaults(nullptr, none), 0);
}

}  // namespace drawing_defaults_vars_test
}  // namespace
}  // namespace engine
