/*
 * These tests turn text in the engine's shared command line into numbers, from plain digits
 * through decimals and sixteenths to mixed numbers with fractions. Most parsers take a first and a
 * last position, counted from 1, and report trouble through the global status code, some also
 * through the error column. The fixture therefore resets that state, and put() loads the text and
 * returns its last position. The sixteenths parser at the end differs: it reads the text it is
 * given and answers by its return value.
 */
#include "engine/session/number_parse.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_status.h"
#include "engine/session/display_settings.h"
#include "engine/session/engine_globals.h"

namespace {
namespace number_parse_test {

using namespace engine;

class NumberParse : public ::testing::Test {
 protected:
  // The status must start blank, since a code left by an earlier test would make the number parser
  // answer zero.
  void SetUp() override {
    clearStatus(engineGlobals());
    engineGlobals().errorColumn = kNoErrorColumn;
    engineDisplaySettings() = EngineDisplaySettings{};
  }
  void TearDown() override { engineDisplaySettings() = EngineDisplaySettings{}; }

  // Puts the text in the command line from position 1; its last position.
  static int put(const std::string& text) {
    setCommandLine(text);
    return static_cast<int>(text.size());
  }
  static std::string status() {
    const auto& code = engineGlobals().statusCode;
    // The blank test comes first because a cleared code keeps its later characters, and trimming
    // those would look like a status.
    return code.isBlank() ? "" : code.trimmed();
  }
};

TEST_F(NumberParse, Digits) {
  const struct {
    const char* text;
    int32_t value;
    const char* status;
  } cases[] = {{"0", 0, ""},           {"12345", 12345, ""},  {"2147483639", 2147483639, ""},
               {"2147483640", 214748364, "UIDVAL"},  // the last digit is refused
               {"12a4", 124, "UIDINV"},  // the scan runs on past a bad character
               {"", 0, ""}};
  // 2147483639 is the largest value accepted here; one more is refused at its last digit, which
  // leaves 214748364. The empty text gives the span 1 to 0 and yields zero without a status.
  for (const auto& c : cases) {
    clearStatus(engineGlobals());
    int32_t value = -1;
    parseDigits(1, put(c.text), value);
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(status(), c.status) << c.text;
  }
}

TEST_F(NumberParse, NumberText) {
  const struct {
    const char* text;
    float value;
    const char* status;
    int column;
  } cases[] = {
      {"3`5", 3.3125f, "", kNoErrorColumn},
      {"3`16", 0.0f, "UIDINV", 4},  // the status position is the last position
      {".5", 0.5f, "", kNoErrorColumn},
      {"-2.25", -2.25f, "", kNoErrorColumn},
      {"-", 0.0f, "", kNoErrorColumn},
      {"1.2.3", 0.0f, "UIDINV", kNoErrorColumn},
      {"1.2x", 0.0f, "UIDINV", 4},
      {"+1", 0.0f, "UIDINV", kNoErrorColumn},
      {"0.123456789012", 0.123456789f, "", kNoErrorColumn},  // ten decimals count
      {"0.000000000099", 0.0f, "", kNoErrorColumn},
  };
  for (const auto& c : cases) {
    // Each row needs a blank status and an unset column, or the previous row's failure would carry
    // over.
    SetUp();
    float value = -1.0f;
    parseNumberText(1, put(c.text), value);
    EXPECT_FLOAT_EQ(value, c.value) << c.text;
    EXPECT_EQ(status(), c.status) << c.text;
    EXPECT_EQ(engineGlobals().errorColumn, c.column) << c.text;
  }
  // The part after the tick now counts twentieths: 3`5 is 3 + 5/20 = 3.25 instead of 3 + 5/16 =
  // 3.3125, and 19 becomes a valid part.
  engineDisplaySettings().twentiethsMode = 1;
  float value = 0.0f;
  parseNumberText(1, put("3`5"), value);
  EXPECT_FLOAT_EQ(value, 3.25f);
  parseNumberText(1, put("3`19"), value);
  EXPECT_FLOAT_EQ(value, 3.95f);
  EXPECT_EQ(status(), "");
}

TEST_F(NumberParse, NumberTextKeepsAnEarlierStatus) {
  engineGlobals().statusCode.set("UIDVAL");
  float value = -1.0f;
  parseNumberText(1, put("2.5"), value);
  // The text is valid, but a status already set gives zero and stays as it was.
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(status(), "UIDVAL");
}

TEST_F(NumberParse, MixedNumbers) {
  const struct {
    const char* text;
    float value;
    const char* status;
  } cases[] = {{"  2+1/2", 2.5f, ""}, {"-2-1/2", -2.5f, ""}, {"2-1/2", 1.5f, ""},
               {"-2+1/2", -1.5f, ""}, {"3/8", 0.375f, ""},   {"-3/8", -0.375f, ""},
               {"1`8", 1.5f, ""},     {"1/0", 0.0f, "UIDINV"}, {"", 0.0f, "UIDMIS"},
               {"   ", 0.0f, "UIDINV"}, {"1/2x", 0.0f, "UIDINV"}, {"2\xC3\xA9", 0.0f, "UIDINV"}};
  // Each part carries its own sign and the parts are added: "-2-1/2" is -2 - 0.5 = -2.5, while
  // "-2+1/2" is -1.5. An empty span is missing data, a span of blanks is invalid.
  for (const auto& c : cases) {
    clearStatus(engineGlobals());
    float value = -1.0f;
    parseMixedNumber(1, put(c.text), value);
    EXPECT_FLOAT_EQ(value, c.value) << c.text;
    EXPECT_EQ(status(), c.status) << c.text;
  }
}

TEST_F(NumberParse, MixedNumberFromAnotherText) {
  put("xxxxxxxx");
  float value = 0.0f;
  parseMixedNumberFrom("ab5+3/4", 3, 7, value);
  EXPECT_FLOAT_EQ(value, 5.75f);
  // Positions 3 to 7 of the source land on the same positions of the command line; the characters
  // around them stay.
  EXPECT_EQ(std::string(&engineGlobals().commandLine[1], 8), "xx5+3/4x");
  parseMixedNumberFrom("1/2", 1, 5, value);  // the source is shorter than the span
  EXPECT_EQ(status(), "UIDINV");
  EXPECT_EQ(value, 0.0f);
}

TEST_F(NumberParse, SpansOutsideTheCommandLineAreInvalid) {
  float value = -1.0f;
  parseMixedNumber(kCommandLineSize - 1, kCommandLineSize + 5, value);
  EXPECT_EQ(status(), "UIDINV");
  EXPECT_EQ(value, 0.0f);
}

TEST_F(NumberParse, SixteenthsText) {
  const struct {
    const char* text;
    int ok;
    float value;
  } cases[] = {{"3`5", 1, 3.3125f},      {"3`15", 1, 3.9375f},  {"12", 1, 12.0f},
               {"`5", 0, 0.0f},          {"123456789`1", 0, 0.0f}, {"3`", 0, 0.0f},
               {"3`123", 0, 0.0f},       {"x`5", 0, 0.0f},      {"3`x", 0, 0.0f},
               {"12345678901234567890", 0, 0.0f}, {" 7`2", 1, 7.125f}};
  // With the mode on, 3`5 must still give 3.3125.
  engineDisplaySettings().twentiethsMode = 1;  // not read here
  for (const auto& c : cases) {
    float value = -1.0f;
    // Both sides are reduced to true or false, so any nonzero answer counts as success. A refused
    // text sets the value to zero.
    EXPECT_EQ(parseSixteenthsText(c.text, value) != 0, c.ok != 0) << c.text;
    EXPECT_FLOAT_EQ(value, c.value) << c.text;
  }
}

}  // namespace number_parse_test
}  // namespace
