/*
 * Checks how a dimension's value becomes text, through number format, rounding, second unit, kind
 * marks and tolerance, and which way that text reads. The fixture gives each test its own
 * workspace, while the status code and the built-in names are engine-wide and are set up again
 * before each test. The table tests build a dimension, overwrite the fields a row is about and
 * compare the result. formatDimensionValue gives the value text alone, expandValueField the whole
 * text with the value in its {V} field; a value that would make the text too long is left out with
 * status UITBUF.
 */
#include "engine/dimensions/dimension_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/session/builtin_names.h"
#include "engine/geometry/dimension_direction.h"
#include "engine/session/engine_globals.h"
#include "engine/session/number_format.h"

namespace {
namespace dimension_text_test {

using namespace engine;

constexpr float kPi = 3.14159265f;

class DimensionText : public ::testing::Test {
 protected:
  void SetUp() override {
    clearStatus(engineGlobals());
    // The names are shared by all tests in the process, and KindSymbols changes one, so they are
    // initialised here and not once for the suite.
    initBuiltinNames();
    constructWorkspace(&workspace);
  }
  void TearDown() override {
    releaseWorkspace(&workspace);
    destructWorkspaceMembers(&workspace);
  }

  // A distance dimension of the value in format "D" with two decimals.
  static DimensionItem dimension(float value, const char* text = "", int kind = 5) {
    DimensionItem dim;
    dim.kind = static_cast<ItemKind>(kind);
    dim.dimensionKind = kind;
    dim.value = value;
    dim.format = packNumberFormat('D', 0, 2);
    // The format of the second value in the dual unit modes; the line above sets that of the
    // first.
    dim.settings[0] = packNumberFormat('D', 0, 2);
    setText(dim, text);
    return dim;
  }
  // Copies the characters without a terminator, so textLength alone marks the end. The length is
  // not checked here: the text must fit dim.text, and the longest one used below has 132
  // characters.
  static void setText(DimensionItem& dim, const std::string& text) {
    dim.textLength = static_cast<int16_t>(text.size());
    std::memcpy(dim.text.data(), text.data(), text.size());
  }
  static std::string status() {
    const auto& code = engineGlobals().statusCode;
    return code.isBlank() ? "" : code.trimmed();
  }

  EngineContext workspace{engine::engineServices()};
};

// The variant with a workspace and the one without must agree on every row. An empty text shows
// the bare value, a text without a field shows no value, and an unclosed field stays as it is.
// Format D drops trailing zeros: 12.5 with two decimals is not 12.50.
TEST_F(DimensionText, ValueField) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {{"Width {V} mm", "Width 12.5 mm"},
               {"", "12.5"},
               {"no field", "no field"},
               {"{V}/{V}", "12.5/{V}"},  // only the first field
               {"{V", "{V"},
               {"x{V}", "x12.5"}};
  for (const auto& c : cases) {
    std::string out;
    expandValueField(&workspace, dimension(12.5f, c.text), out);
    EXPECT_EQ(out, c.shown) << c.text;
    expandOwnValueField(dimension(12.5f, c.text), out);
    EXPECT_EQ(out, c.shown) << c.text;
    EXPECT_EQ(status(), "");
  }
}

// The limit counts the text with its three field characters plus the value. 128 + 3 + 1 = 132
// still fits, but 129 + 3 + 1 = 133 does not, although the finished text would have only 130
// characters. A value that is refused still takes its {V} out of the text, and what follows the
// field stays.
TEST_F(DimensionText, ValueThatWouldPassTheTextLimitIsLeftOut) {
  const struct {
    std::string text;
    float value;
    const char* status;
    std::string shown;
  } cases[] = {
      {std::string(127, 'a') + "{V}!!", 12.5f, "UITBUF", std::string(127, 'a') + "!!"},
      {std::string(128, 'a') + "{V}", 12.5f, "UITBUF", std::string(128, 'a')},
      {std::string(129, 'a') + "{V}", 1.0f, "UITBUF", std::string(129, 'a')},
      {std::string(128, 'a') + "{V}", 1.0f, "", std::string(128, 'a') + "1"},  // 132 fits
  };
  for (const auto& c : cases) {
    // The code is engine-wide; without this the last row, which expects none, could read the
    // UITBUF of the row before.
    clearStatus(engineGlobals());
    std::string out;
    expandValueField(&workspace, dimension(c.value, c.text.c_str()), out);
    EXPECT_EQ(status(), c.status) << c.text.size() << " " << c.value;
    EXPECT_EQ(out, c.shown) << c.text.size() << " " << c.value;
  }
}

TEST_F(DimensionText, WidthAbove128GivesNothing) {
  DimensionItem dim = dimension(12.5f);
  dim.format = packNumberFormat('D', 129, 2);
  // Filled beforehand to show that a refused format empties the output and does not leave the old
  // text in it.
  std::string out = "old";
  formatDimensionValue(&workspace, dim, out);
  EXPECT_EQ(out, "");
  EXPECT_EQ(status(), "UITBUF");
}

TEST_F(DimensionText, DualUnitModes) {
  // The index is the mode. Modes 0 to 2 show one plain value, 5 and 6 add a unit mark. Modes 3 and
  // 7 add a second line with the value times 25.4 (25.4 * 25.4 = 645.16), modes 4 and 8 one with
  // the value divided by 25.4, which gives 1.
  const char* shown[] = {"25.4",
                         "25.4",
                         "25.4",
                         "25.4{NL}[645.16]",
                         "25.4{NL}[1]",
                         "25.4\"",
                         "25.4mm",
                         "25.4\"{NL}645.16mm",
                         "25.4mm{NL}1\""};
  for (int mode = 0; mode <= 8; ++mode) {
    DimensionItem dim = dimension(25.4f);
    dim.settings[1] = static_cast<int16_t>(mode);
    std::string out;
    formatDimensionValue(&workspace, dim, out);
    EXPECT_EQ(out, shown[mode]) << mode;
  }
}

// Rounds to the nearest multiple of 1 / denominator: 2.3 * 4 = 9.2 becomes 9, and 9 / 4 = 2.25.
// Mode 2 and a denominator of zero or less leave the value alone. In the mode 4 row 30 / 25.4 =
// 1.18, times 2 is 2.36, which becomes 2 and so 1.0.
TEST_F(DimensionText, Rounding) {
  const struct {
    int mode, denominator;
    float value;
    const char* shown;
  } cases[] = {{0, 4, 2.3f, "2.25"},  {1, 8, 2.3f, "2.25"}, {2, 4, 2.3f, "2.3"},
               {0, 0, 2.3f, "2.3"},   {0, -4, 2.3f, "2.3"},
               {4, 2, 30.0f, "30{NL}[1.0]"}};  // the second value 1.18 rounds to halves
  for (const auto& c : cases) {
    DimensionItem dim = dimension(c.value);
    dim.settings[1] = static_cast<int16_t>(c.mode);
    // Letter '.' keeps the trailing zero, so the second value shows as 1.0 where D would drop it.
    dim.settings[0] = packNumberFormat('.', 0, 1);
    dim.words[0] = static_cast<int16_t>(c.denominator);
    std::string out;
    formatDimensionValue(&workspace, dim, out);
    EXPECT_EQ(out, c.shown) << c.mode << " " << c.denominator;
  }
}

// What a position means depends on the kind: position 2 puts the R of kind 7 in front, but the DIA
// of kind 8 behind, and it is position 1 that puts the mark of kind 8 in front.
TEST_F(DimensionText, KindSymbols) {
  const struct {
    int kind, position;
    const char* shown;
  } cases[] = {{5, 0, "12.5"},      {7, 0, "12.5{R}"},  {7, 1, "12.5R"},   {7, 2, "R12.5"},
               {6, 0, "12.5{o}"},   {8, 0, "12.5 DIA"}, {8, 1, "{D}12.5"}, {8, 2, "12.5 DIA"}};
  for (const auto& c : cases) {
    DimensionItem dim = dimension(12.5f, "", c.kind);
    dim.words[1] = static_cast<int16_t>(c.position);
    std::string out;
    formatDimensionValue(&workspace, dim, out);
    EXPECT_EQ(out, c.shown) << c.kind << " " << c.position;
  }
  setBuiltinName(4, " DIAM");  // the marks are the built-in names
  DimensionItem dim = dimension(12.5f, "", 8);
  std::string out;
  formatDimensionValue(&workspace, dim, out);
  EXPECT_EQ(out, "12.5 DIAM");
}

TEST_F(DimensionText, AnglesAlwaysUseDecimals) {
  DimensionItem dim = dimension(22.5f, "", 6);
  // A letter other than D, to show that kind 6 does not follow it.
  dim.format = packNumberFormat('F', 0, 1);
  std::string out;
  formatDimensionValue(&workspace, dim, out);
  EXPECT_EQ(out, "22.5{o}");
}

TEST_F(DimensionText, Tolerances) {
  workspace.tolerancePrefix = "  +/-";
  workspace.toleranceSeparator = " ";
  DimensionItem dim = dimension(12.5f);
  dim.toleranceCount = 1;
  dim.toleranceUpper = 0.1f;
  dim.toleranceLower = 0.25f;
  std::string out;
  formatDimensionValue(&workspace, dim, out);
  EXPECT_EQ(out, "12.5  +/-0.1");
  // Differs from the upper limit so that a mix-up shows: the one-sided form prints only the upper
  // 0.1, the two-sided form prints both.
  dim.toleranceTwoSided = 1;
  formatDimensionValue(&workspace, dim, out);
  EXPECT_EQ(out, "12.5  +0.1 -0.25");
  // The return value is the length of the text: 6 for "  +0.1", 1 for the separator and 5 for
  // "-0.25". The two-sided form keeps the blanks of the prefix but writes its own signs in place
  // of +/-.
  EXPECT_EQ(formatToleranceText(&workspace, dim, out), 12);
  EXPECT_EQ(out, "  +0.1 -0.25");

  formatDimensionValue(nullptr, dim, out);  // no workspace: no tolerance
  EXPECT_EQ(out, "12.5");
  dim.toleranceCount = 0;
  EXPECT_EQ(formatToleranceText(&workspace, dim, out), 0);
  DimensionItem angle = dimension(30.0f, "", 6);
  angle.toleranceCount = 1;
  // Kind 6 gets no tolerance text, even with a count and a limit set.
  angle.toleranceUpper = 0.5f;
  EXPECT_EQ(formatToleranceText(&workspace, angle, out), 0);

  // A tolerance that would make the value text reach 132 characters is dropped.
  workspace.tolerancePrefix = std::string(127, ' ');
  dim.toleranceCount = 1;
  dim.toleranceTwoSided = 0;
  formatDimensionValue(&workspace, dim, out);  // 4 + 127 + 3 = 134
  EXPECT_EQ(out, "12.5");
}

// Letter U and 99 decimals stand for "not given". A missing letter takes the workspace defaults
// only if they are complete: F with 99 is passed over, and the given 1 decimal is lost with it.
// Then the unit factor decides, D with 2 for 1.0 and Q with 3 for 25.4, except that kind 6 gets D
// with 2 even at 25.4. A given letter stays, and only its missing decimals are filled in.
TEST_F(DimensionText, ResolveFormat) {
  const struct {
    float unitFactor;
    char defaultLetter;
    int16_t defaultDecimals;
    int kind;
    char letter;
    int16_t decimals;
    char resolvedLetter;
    int16_t resolvedDecimals;
  } cases[] = {
      {1.0f, 'U', 99, 5, 'U', 99, 'D', 2},   {25.4f, 'U', 99, 5, 'U', 99, 'Q', 3},
      {1.0f, 'F', 4, 5, 'U', 99, 'F', 4},    {1.0f, 'F', 99, 5, 'U', 1, 'D', 2},
      {25.4f, '.', 99, 6, 'U', 99, 'D', 2},  {25.4f, 'U', 99, 5, '.', 99, '.', 3},
      {25.4f, 'U', 99, 5, 'F', 5, 'F', 5},
  };
  for (const auto& c : cases) {
    workspace.unitFactor = c.unitFactor;
    workspace.textDefaults.formatLetter = c.defaultLetter;
    workspace.textDefaults.numberFormat = c.defaultDecimals;
    DimensionItem dim = dimension(1.0f, "", c.kind);
    char letter = c.letter;
    int16_t decimals = c.decimals;
    // Letter and decimals are both input and output; the resolved pair is also packed into
    // dim.format with width 0.
    resolveDimensionFormat(&workspace, letter, decimals, dim);
    EXPECT_EQ(letter, c.resolvedLetter) << c.unitFactor << c.letter;
    EXPECT_EQ(decimals, c.resolvedDecimals) << c.unitFactor << c.letter;
    EXPECT_EQ(dim.format, packNumberFormat(c.resolvedLetter, 0, c.resolvedDecimals));
  }
}

TEST_F(DimensionText, ReadDirection) {
  // A distance along x from (0, 0) to (10, 0); its second extension line ends
  // below (the text side is above) unless said otherwise.
  const struct {
    float degrees;
    int placement;
    int dualMode;
    // With placement 2, moving the extension ends from -5 to 5 mirrors the code c of the same
    // angle to 8 - c: 7 gives 1, 6 gives 2, 8 gives 0 and 5 gives 3. The centre, 4, is its own
    // mirror image.
    float extensionEndY;
    int code;
  } cases[] = {
      {0.0f, 0, 0, -5.0f, 4},     // placement 0: middle centre
      {0.0f, 1, 0, -5.0f, 7},     // along the dimension
      {180.0f, 1, 0, -5.0f, 7},   // reversed text reads the same way
      {3.0f, 1, 0, -5.0f, 7},     // within 5 degrees
      {45.0f, 1, 0, -5.0f, 6},    // r from -cos 5 to -sin 5
      {225.0f, 1, 0, -5.0f, 6},
      {-45.0f, 1, 0, -5.0f, 8},   // r from sin 5 to cos 5
      {135.0f, 1, 0, -5.0f, 8},
      {-90.0f, 1, 0, -5.0f, 5},   // across: r of cos 5 and above
      {90.0f, 1, 0, -5.0f, 5},    // turned round first
      {0.0f, 1, 3, -5.0f, 4},     // two lines along the dimension: centred
      {0.0f, 1, 7, -5.0f, 4},
      {45.0f, 1, 3, -5.0f, 6},    // only along the dimension
      {0.0f, 2, 3, -5.0f, 7},     // placement 2 keeps the band's codes
      {0.0f, 2, 0, 5.0f, 1},      // the measured point lies on the W side
      {45.0f, 2, 0, 5.0f, 2},
      {-45.0f, 2, 0, 5.0f, 0},
      {-90.0f, 2, 0, 5.0f, 3},    // code 5: W runs along the text
      {-90.0f, 2, 0, -5.0f, 5},
  };
  for (const auto& c : cases) {
    DimensionItem dim = dimension(10.0f);
    dim.points = {Point2D{0.0f, 0.0f}, Point2D{10.0f, 0.0f}, Point2D{0.0f, c.extensionEndY},
                  Point2D{10.0f, c.extensionEndY}};
    // The table is in degrees, the item keeps radians: 45 becomes about 0.785.
    dim.placement.angle = c.degrees * kPi / 180.0f;
    dim.settings[1] = static_cast<int16_t>(c.dualMode);
    dim.settings[2] = static_cast<int16_t>(c.placement);
    EXPECT_EQ(textReadDirection(dim), c.code)
        << c.degrees << " placement " << c.placement << " mode " << c.dualMode;
  }
}

TEST_F(DimensionText, SmallServices) {
  const char letters[] = {'D', 'F', 'Q', '.', '`', 'f', 'q', '\''};
  // The two functions take their arguments in a different order: width, decimals, letter here, and
  // letter, width, decimals in packNumberFormat.
  for (char letter : letters)
    EXPECT_EQ(packFormatCode(12, 3, letter), packNumberFormat(letter, 12, 3)) << letter;
  EXPECT_EQ(packFormatCode(0, 2, 'X'), 0x7002);  // unknown letters take the last kind

  double value = 2.3;
  roundToFraction(4, value);
  EXPECT_DOUBLE_EQ(value, 2.25);
  // A true tie, since 2.375 is exact in binary: 2.375 * 4 = 9.5 goes up to 10, and 10 / 4 = 2.5.
  value = 2.375;
  roundToFraction(4, value);
  EXPECT_DOUBLE_EQ(value, 2.5);

  // Class 0 counts like class 5, and the classes outside the range, 9 and -1, take the factor of
  // class 7.
  const struct {
    int widthClass;
    float factor;
  } classes[] = {{0, 1.0f},  {1, 0.46f}, {2, 0.58f}, {3, 0.71f}, {4, 0.85f},
                 {5, 1.0f},  {6, 1.15f}, {7, 1.3f},  {9, 1.3f},  {-1, 1.3f}};
  for (const auto& c : classes) EXPECT_FLOAT_EQ(textWidthFactor(10.0f, c.widthClass), 10.0f * c.factor);

  // Case is kept, as in 177 to Y and 178 to y. Codes without a base letter, such as 168, and plain
  // characters come back unchanged.
  const struct {
    int code, base;
  } folds[] = {{161, 'A'}, {225, 'A'}, {163, 'E'}, {166, 'I'}, {173, 'U'}, {177, 'Y'},
               {178, 'y'}, {180, 'C'}, {181, 'c'}, {182, 'N'}, {183, 'n'}, {184, '!'},
               {185, '?'}, {192, 'a'}, {226, 'a'}, {193, 'e'}, {194, 'o'}, {234, 'o'},
               {195, 'u'}, {209, 'i'}, {210, 'O'}, {233, 'O'}, {222, 'B'}, {227, 'D'},
               {228, 'd'}, {240, 'P'}, {241, 'p'}, {168, 168}, {160, 160}, {242, 242},
               {'x', 'x'}};
  for (const auto& f : folds) EXPECT_EQ(foldRoman8Letter(f.code), f.base) << f.code;

  std::string buffer = "12.5";
  appendText(" mm", buffer);
  insertTextAtFront("R", buffer);
  EXPECT_EQ(buffer, "R12.5 mm");
}

}  // namespace dimension_text_test
}  // namespace
