/*
 * Tests how parsed values are stored and how typed getters take them out again. A Command owns one
 * EngineGlobals; its helpers push numbers or texts and then record the option, after which a
 * getter finds the values through that option's slot. Getters answer with a bool, an output value
 * and a status code, and some also leave a description of the rejected parameter in commandLine.
 * Number format settings are shared outside the Command, so the test that changes them puts them
 * back.
 */
#include "engine/base/engine_status.h"
#include "engine/command_params/parsed_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/parser/keywords.h"
#include "engine/session/display_settings.h"

namespace {
namespace parsed_command_test {

using namespace engine;

// Option numbers used below.
constexpr int kRotate = 221;
constexpr int kFrom = 119;
constexpr int kWindow = 291;
constexpr int kItems = 138;
// In reports this option appears as SNA, and kItems above as ITE.
constexpr int kSecName = 236;

// A fresh global block with an emptied parsed command, filled the way the
// I-code machine fills it: values pushed, then the option recorded.
class Command {
 public:
  Command() : g_(std::make_unique<EngineGlobals>()) { clearCommandState(*g_); }
  // Returns the object so that calls can be chained. The order of the calls decides the positions
  // on the stacks.
  Command& numbers(int option, std::vector<float> values) {
    for (float v : values) EXPECT_TRUE(pushNumber(*g_, v));
    recordOptionParameter(*g_, option);
    return *this;
  }
  Command& texts(int option, std::vector<std::string> values) {
    for (const std::string& t : values) EXPECT_TRUE(pushText(*g_, t));
    recordOptionParameter(*g_, option);
    return *this;
  }
  // Records an option without values, for options that count by their presence. Slots recorded
  // earlier keep their values.
  Command& flag(int option) {
    recordOptionParameter(*g_, option);
    return *this;
  }
  EngineGlobals& g() { return *g_; }
  // Six blanks mean that no error was set.
  std::string status() const { return g_->statusCode.str(); }
  // Meaningful after a getter that describes the value it rejects; the text starts at index 1.
  std::string report() const { return std::string(&g_->commandLine[1], static_cast<size_t>(g_->lineLength)); }

 private:
  std::unique_ptr<EngineGlobals> g_;
};

TEST(ParsedCommand, RecordingGivesEachOptionItsValues) {
  Command c;
  c.texts(kLeadingArgument, {"S"}).numbers(kLeadingArgument, {1, 2});
  // The leading argument's texts and numbers were pushed in two steps, so
  // the second record holds only the numbers.
  c.numbers(kFrom, {3, 4}).texts(kSecName, {"AB", "CDE"});
  const ParameterSlot& from = parameterSlot(c.g(), kFrom);
  // Positions count from 1 and run across options: the leading argument took numbers 1 and 2, so
  // this one starts at 3. Texts have their own count, so AB is text 2 after S.
  EXPECT_EQ(from.firstNumber, 3);
  EXPECT_EQ(from.numberCount, 2);
  EXPECT_EQ(from.textCount, 0);
  const ParameterSlot& sec = parameterSlot(c.g(), kSecName);
  EXPECT_EQ(sec.firstText, 2);
  EXPECT_EQ(sec.textCount, 2);
  EXPECT_EQ(textAt(c.g(), 2), "AB");
  EXPECT_EQ(textAt(c.g(), 3), "CDE");
  EXPECT_TRUE(optionPresent(c.g(), kFrom));
  EXPECT_FALSE(optionPresent(c.g(), kWindow));

  clearCommandState(c.g());
  EXPECT_FALSE(optionPresent(c.g(), kFrom));
  EXPECT_EQ(c.g().parsed.numberCount, 0);
  // A stale slot reads nothing of the emptied state.
  EXPECT_EQ(textAt(c.g(), parameterSlot(c.g(), kSecName).firstText), "");
}

TEST(ParsedCommand, PushesAreBounded) {
  Command c;
  for (int i = 0; i < kNumberStackSize; ++i) ASSERT_TRUE(pushNumber(c.g(), 1.0f));
  EXPECT_FALSE(pushNumber(c.g(), 1.0f));
  EXPECT_EQ(c.status(), "EXPLNG");
  // Reading past the end of the stack gives 0 and not an error.
  EXPECT_EQ(numberAt(c.g(), kNumberStackSize + 1), 0.0f);

  Command t;
  ASSERT_TRUE(pushText(t.g(), std::string(4000, 'a')));
  // The texts share 4096 bytes: 4000 and 97 make 4097, which is refused. The refused text takes no
  // room, so the 96 bytes pushed next fit exactly and become text 2.
  EXPECT_FALSE(pushText(t.g(), std::string(97, 'b')));
  EXPECT_EQ(t.status(), "UITBUF");
  EXPECT_TRUE(pushText(t.g(), std::string(96, 'b')));
  EXPECT_EQ(textAt(t.g(), 2).size(), 96u);

  Command w;
  for (int i = 0; i < kWithArgumentCount; ++i) ASSERT_TRUE(pushWithArgument(w.g(), WithArgument{}));
  EXPECT_FALSE(pushWithArgument(w.g(), WithArgument{}));
  EXPECT_EQ(w.status(), "UIVNUM");
}

TEST(ParsedCommand, PointsAndLengthsArePushedInTypedUnits) {
  Command c;
  // Pushing divides by the factor, so 25.4 and 50.8 become 1 and 2, and a point takes two places
  // on the stack, x first. The length 254 follows as number 3 with the value 10.
  ASSERT_TRUE(pushPoint(c.g(), {25.4f, 50.8f}, 25.4f));
  ASSERT_TRUE(pushLengthValue(c.g(), 254.0f, 25.4f));
  EXPECT_FLOAT_EQ(numberAt(c.g(), 1), 1.0f);
  EXPECT_FLOAT_EQ(numberAt(c.g(), 2), 2.0f);
  EXPECT_FLOAT_EQ(numberAt(c.g(), 3), 10.0f);
}

TEST(ParameterGetters, LengthsAnglesAndPoints) {
  {
    Command c;
    // One million is the largest length and is itself allowed. The next case is the nearest float
    // to 1000000.1, which is 1000000.125, so it really lies above the limit.
    c.numbers(kFrom, {1000000.0f});
    float out = 0;
    EXPECT_TRUE(getLengthParam(c.g(), kFrom, 1.0f, out));
    EXPECT_EQ(out, 1000000.0f);
  }
  {
    Command c;
    c.numbers(kFrom, {1000000.1f});
    float out = 0;
    EXPECT_FALSE(getLengthParam(c.g(), kFrom, 1.0f, out));
    EXPECT_EQ(c.status(), "UILSIZ");
    EXPECT_EQ(out, 1000000.1f);  // written all the same
  }
  {
    Command c;
    // The limit of 720 applies to the angle as typed in degrees, while the result is in radians.
    c.numbers(kRotate, {720.0f});
    float out = 0;
    EXPECT_TRUE(getAngleParam(c.g(), kRotate, 1.0f, out));
    EXPECT_EQ(out, 720.0f * 0.01745329f);
  }
  {
    Command c;
    c.numbers(kRotate, {721.0f});
    float out = 0;
    EXPECT_FALSE(getAngleParam(c.g(), kRotate, 1.0f, out));
    EXPECT_EQ(c.status(), "UIDVAL");
    EXPECT_EQ(c.report(), "ROT 721");
  }
  {
    Command c;
    // The first coordinate alone is too large, yet the report shows the whole point, and x is
    // written although the call fails.
    c.numbers(kFrom, {2000000.0f, 1.5f});
    Point2D p;
    EXPECT_FALSE(getPointParam(c.g(), kFrom, 1.0f, p));
    EXPECT_EQ(c.status(), "UILSIZ");
    EXPECT_EQ(c.report(), "FROM (2000000,1.5)");
    EXPECT_EQ(p.x, 2000000.0f);
  }
  {
    Command c;
    c.numbers(kWindow, {5, 1, 2, 8, 7, 9});
    Point2D a, b, p;
    // With ordering on, the corners (5,1) and (2,8) become the smaller and larger values of each
    // axis, times the factor 2: (4,2) and (10,16).
    ASSERT_TRUE(getRectangleParam(c.g(), kWindow, 2.0f, true, a, b));
    EXPECT_EQ(a.x, 4.0f);
    EXPECT_EQ(a.y, 2.0f);
    EXPECT_EQ(b.x, 10.0f);
    EXPECT_EQ(b.y, 16.0f);
    // The same six numbers without ordering and with a factor of 1; the point is the fifth and
    // sixth number.
    ASSERT_TRUE(getRectangleAndPointParam(c.g(), kWindow, 1.0f, a, b, p));
    EXPECT_EQ(a.x, 5.0f);  // not ordered
    EXPECT_EQ(p.x, 7.0f);
    EXPECT_EQ(p.y, 9.0f);
  }
}

TEST(ParameterGetters, WholeNumberRule) {
  // A value may miss a whole number by 0.02, but not by 0.03. The range runs from 0 to 30000 and
  // has its own status: 30000.01 is close to a whole number and still gives UIDVAL, while -0.01
  // passes as 0. NaN and infinity count as out of range.
  const struct {
    float value;
    int16_t count;
    const char* status;
  } cases[] = {
      {2.98f, 3, "      "},     {3.02f, 3, "      "},        {2.97f, 0, "UIDINT"},
      {30000.01f, 0, "UIDVAL"}, {30000.0f, 30000, "      "}, {-0.01f, 0, "      "},
      {-0.03f, 0, "UIDVAL"},    {NAN, 0, "UIDVAL"},          {INFINITY, 0, "UIDVAL"},
  };
  for (const auto& t : cases) {
    Command c;
    c.numbers(kItems, {t.value});
    // Starts at -1 so that a 0 in the table proves the getter wrote it, which it does on failure
    // too.
    int16_t out = -1;
    EXPECT_EQ(getCountParam(c.g(), kItems, out), t.status[0] == ' ') << t.value;
    EXPECT_EQ(out, t.count) << t.value;
    EXPECT_EQ(c.status(), t.status) << t.value;
  }
  Command c;
  c.numbers(kItems, {1.0f, 7.01f});
  int32_t wide = 0;
  int16_t second = 0;
  EXPECT_TRUE(getCountParamInt(c.g(), kItems, wide));
  // Reads the second number recorded for the option, so 7.01 gives 7 while the plain getter sees
  // the 1.
  EXPECT_TRUE(getSecondCountParam(c.g(), kItems, second));
  EXPECT_EQ(wide, 1);
  EXPECT_EQ(second, 7);
}

TEST(ParameterGetters, SignedWholeNumbersAreDescribedWhenRejected) {
  Command c;
  c.numbers(kRotate, {-2.98f});
  int16_t out = 0;
  EXPECT_TRUE(getSignedIntParam(c.g(), kRotate, 1.0f, out));
  // Rounding goes to the nearest whole number below zero as well, so -2.98 gives -3 and is not cut
  // to -2.
  EXPECT_EQ(out, -3);

  Command bad;
  bad.numbers(kRotate, {-30001.0f});
  EXPECT_FALSE(getSignedIntParam(bad.g(), kRotate, 1.0f, out));
  EXPECT_EQ(bad.status(), "UIDVAL");
  EXPECT_EQ(bad.report(), "ROT -30001");
  // The -3 left by the first call is replaced by 0 when the value is rejected.
  EXPECT_EQ(out, 0);
}

TEST(ParameterGetters, ItemNumbers) {
  // Item numbers are held in hundredths, so 12.34 gives 1234 and 300 gives 30000, the largest. The
  // value 1e10 is a marker stored as 30001, which is why 300.01 must not pass. A third decimal is
  // refused, although the rounded 1235 is still written. Zero passes when orZero is set.
  const struct {
    float value;
    bool orZero;
    int16_t number;
    const char* status;
  } cases[] = {
      {12.34f, false, 1234, "      "},  {0.0f, false, 0, "UILINV"},       {0.0f, true, 0, "      "},
      {0.0001f, true, 0, "      "},     {12.345f, false, 1235, "UILINV"}, {300.01f, false, 0, "UILINV"},
      {300.0f, false, 30000, "      "}, {1e10f, false, 30001, "      "},  {1e10f, true, 30001, "      "},
      {-0.02f, true, 0, "UILINV"},      {NAN, false, 0, "UILINV"},
  };
  for (const auto& t : cases) {
    Command c;
    c.numbers(kItems, {t.value});
    int16_t out = -1;
    // The second argument is a position on the number stack, not an option; 1 is the value just
    // pushed.
    const bool ok = t.orZero ? getItemNumberOrZero(c.g(), 1, out) : getItemNumber(c.g(), 1, out);
    EXPECT_EQ(ok, t.status[0] == ' ') << t.value;
    EXPECT_EQ(out, t.number) << t.value;
    EXPECT_EQ(c.status(), t.status) << t.value;
  }
}

TEST(ParameterGetters, ItemRanges) {
  Command one;
  one.numbers(kItems, {2.5f});
  int16_t first = -1, last = -1;
  ASSERT_TRUE(getItemRangeParam(one.g(), kItems, 1.0f, first, last));
  EXPECT_EQ(first, 250);
  // A single number leaves last at 0, which tells the caller that no end was given.
  EXPECT_EQ(last, 0);

  Command two;
  two.numbers(kItems, {2.5f, 1e10f});
  EXPECT_FALSE(getItemRangeParam(two.g(), kItems, 1.0f, first, last));
  EXPECT_EQ(two.status(), "UILINV");  // no value for none here
  // The first end was read before the second was refused, so it holds its value: 2.5 gives 250.
  EXPECT_EQ(first, 250);
  EXPECT_EQ(two.report(), "ITE 2.5..");
}

TEST(ParameterGetters, Pointage) {
  // Whole values from 0 to 250 are kept as they are. The value 1.5 is a special case stored as
  // 255, outside that range, so it can't be mistaken for a plain one. A value that is not whole is
  // written rounded, as 1.52 gives 2, but one out of range leaves the output alone.
  const struct {
    float value;
    int16_t out;
    const char* status;
  } cases[] = {
      {1.5f, 255, "      "},   {1.505f, 255, "      "}, {1.52f, 2, "UIDINT"},
      {250.0f, 250, "      "}, {251.0f, -1, "UIDVAL"},  {0.0f, 0, "      "},
  };
  for (const auto& t : cases) {
    Command c;
    c.numbers(kOptionPointage, {t.value});
    int16_t out = -1;
    EXPECT_EQ(getPointageParam(c.g(), out), t.status[0] == ' ') << t.value;
    EXPECT_EQ(out, t.out) << t.value;
    EXPECT_EQ(c.status(), t.status) << t.value;
  }
}

TEST(ParameterGetters, Justification) {
  // The code is a row of 0, 3 or 6 plus a column of 0, 1 or 2. With one direction missing the
  // middle is used: bottom alone is 6 + 1 = 7, and centre alone is 3 + 1 = 4. When options
  // contradict each other, top wins over bottom and left over right, so a code is written along
  // with the error.
  const struct {
    std::vector<int> options;
    int16_t code;
    const char* status;
  } cases[] = {
      {{kOptionTop, kOptionRight}, 2, "      "},
      {{kOptionBottom}, 7, "      "},
      {{kOptionCenter}, 4, "      "},
      {{}, 99, "      "},  // the caller's default stays
      {{kOptionTop, kOptionBottom}, 1, "UIDSUR"},
      {{kOptionLeft, kOptionRight, kOptionBottom}, 6, "UIDSUR"},
  };
  for (const auto& t : cases) {
    Command c;
    for (int o : t.options) c.flag(o);
    int16_t code = 99;
    EXPECT_EQ(getJustificationOption(c.g(), code), t.status[0] == ' ');
    EXPECT_EQ(code, t.code);
    EXPECT_EQ(c.status(), t.status);
  }
}

TEST(ParameterGetters, GapAndNumberFormat) {
  Command c;
  float gap = 0;
  getGapParam(c.g(), 1.0f, gap);
  // Without the option, the gap is the tolerance from the display settings.
  EXPECT_EQ(gap, engineDisplaySettings().tolerance);
  c.numbers(kOptionGap, {0.001f});
  getGapParam(c.g(), 1.0f, gap);
  // Smaller gaps are raised to 0.005 without an error.
  EXPECT_EQ(gap, 0.005f);

  // applyFormatOption changes settings shared by the whole process, so they are saved here and
  // restored at the end; otherwise later tests would see the changed format.
  const EngineDisplaySettings saved = engineDisplaySettings();
  NumberFormatCode code = 0;
  // No format option is recorded yet, so the code comes from the current settings, and the factor
  // picks the metric or the inch set.
  ASSERT_TRUE(applyFormatOption(c.g(), 1.0f, code));
  EXPECT_EQ(code, packNumberFormat('D', 1, 2));
  ASSERT_TRUE(applyFormatOption(c.g(), 25.4f, code));
  EXPECT_EQ(code, packNumberFormat('F', 1, 3));

  c.numbers(kOptionFormat, {static_cast<float>(packNumberFormat('.', 7, 4))});
  ASSERT_TRUE(applyFormatOption(c.g(), 1.0f, code));
  EXPECT_EQ(code, packNumberFormat('.', 1, 4));  // its width is not kept
  // A factor of 1 changes the metric letter and leaves the inch letter as it was.
  EXPECT_EQ(engineDisplaySettings().metricFormatLetter, '.');
  EXPECT_EQ(engineDisplaySettings().inchFormatLetter, 'F');

  Command bad;
  bad.numbers(kOptionFormat, {2.5f});
  EXPECT_FALSE(applyFormatOption(bad.g(), 1.0f, code));
  EXPECT_EQ(bad.status(), "UIDINT");
  EXPECT_EQ(code, packNumberFormat('D', 1, 0));  // what code 0 unpacks to
  engineDisplaySettings() = saved;
}

TEST(TextGetters, LimitsOfCopiedTexts) {
  char buffer[4096];
  int16_t length = -1;
  Command c;
  // The ordinary limit is 132 bytes. One more gives length 0 instead of a shortened text.
  c.texts(kSecName, {std::string(132, 'x')}).texts(kWindow, {std::string(133, 'y')});
  EXPECT_TRUE(getTextParam(c.g(), kSecName, buffer, length));
  EXPECT_EQ(length, 132);
  EXPECT_FALSE(getTextParam(c.g(), kWindow, buffer, length));
  EXPECT_EQ(length, 0);
  EXPECT_EQ(c.status(), "UITBUF");

  Command l;
  l.texts(kSecName, {std::string(4095, 'x')});
  EXPECT_TRUE(getLongTextParam(l.g(), kSecName, buffer, length));
  EXPECT_EQ(length, 4095);
  Command full;
  // The text stack takes 4096 bytes, so the push succeeds and the refusal comes from the getter,
  // whose limit is 4095.
  full.texts(kSecName, {std::string(4096, 'x')});
  EXPECT_FALSE(getLongTextParam(full.g(), kSecName, buffer, length));

  Command s;
  s.texts(kSecName, {std::string(133, 'z')});
  std::string out = "kept";
  EXPECT_FALSE(getShortTextParamAsString(s.g(), kSecName, out));
  EXPECT_EQ(out, "kept");

  // Filled with question marks so that the comparison below proves a terminating zero was written:
  // three letters and the zero fill the four bytes.
  char small[4] = {'?', '?', '?', '?'};
  Command t;
  t.texts(kSecName, {"ABCDEF"});
  EXPECT_FALSE(getTextParamCString(t.g(), kSecName, small));
  EXPECT_EQ(std::string(small), "ABC");
}

TEST(TextGetters, FixedFieldsAreNeverOverrun) {
  // The field is the ten bytes in the middle, with two marks on either side that show any write
  // outside it.
  std::array<char, 14> guarded;
  guarded.fill('#');
  int16_t length = 0;
  Command star;
  star.texts(kSecName, {"*"});
  ASSERT_TRUE(getAlfaParam(star.g(), kSecName, std::span<char, 10>(guarded.data() + 2, 10), length));
  // Without a leading argument to refer to, the star is kept as text and the rest of the field is
  // filled with blanks.
  EXPECT_EQ(std::string(guarded.data(), 14), "##*         ##");
  EXPECT_EQ(length, 1);

  Command repeat;
  // With these leading texts recorded, a lone star stands for PANEL.
  repeat.texts(kLeadingArgument, {"*X", "PANEL"}).texts(kSecName, {"*"});
  ASSERT_TRUE(getAlfaParam(repeat.g(), kSecName, std::span<char, 10>(guarded.data() + 2, 10), length));
  EXPECT_EQ(std::string(guarded.data(), 14), "##PANEL     ##");

  Command longer;
  longer.texts(kSecName, {"ABCDEFGHIJKL"});
  // A text that is too long fails but still leaves its first ten letters. getShortTextParam below
  // instead blanks the field when it refuses eleven.
  EXPECT_FALSE(getAlfaParam(longer.g(), kSecName, std::span<char, 10>(guarded.data() + 2, 10), length));
  EXPECT_EQ(std::string(guarded.data(), 14), "##ABCDEFGHIJ##");
  EXPECT_EQ(length, 10);
  EXPECT_EQ(longer.status(), "UITBUF");

  Command shortText;
  shortText.texts(kSecName, {"ABCDEFGHIJK"});
  EXPECT_FALSE(getShortTextParam(shortText.g(), kSecName, 1.0f, std::span<char, 10>(guarded.data() + 2, 10)));
  EXPECT_EQ(std::string(guarded.data(), 14), "##          ##");
  EXPECT_EQ(shortText.status(), "UIDINV");
  EXPECT_EQ(shortText.report(), "SNA ABCDEFGHIJK");

  std::array<char, kCasedFieldSize + 4> cased;
  cased.fill('#');
  Command big;
  big.texts(kSecName, {std::string(300, 'q')});
  EXPECT_FALSE(getTextParamCased(big.g(), kSecName,
                                 std::span<char, kCasedFieldSize>(cased.data() + 2, kCasedFieldSize)));
  // The cut text fills the field to its last byte, so no terminating zero follows and the field
  // must be read by its size.
  EXPECT_EQ(std::string(cased.data() + 2, kCasedFieldSize), std::string(kCasedFieldSize, 'Q'));
  EXPECT_EQ(cased[kCasedFieldSize + 2], '#');
  EXPECT_EQ(big.status(), "UITBUF");
}

TEST(TextGetters, CaseFollowsLowercaseOption) {
  std::array<char, kCasedFieldSize> field;
  Command c;
  c.texts(kSecName, {"straße"});
  ASSERT_TRUE(getTextParamCased(c.g(), kSecName, field));
  // One letter becomes two here, so this getter converts whole characters and not single bytes.
  // The unused rest of the field is zero.
  EXPECT_STREQ(field.data(), "STRASSE");
  EXPECT_EQ(field[kCasedFieldSize - 1], '\0');
  c.flag(kOptionLowercase);
  ASSERT_TRUE(getTextParamCased(c.g(), kSecName, field));
  EXPECT_STREQ(field.data(), "straße");

  std::string bytewise;
  // Converts byte by byte: the two bytes of the sharp s stay unchanged. It also ignores the
  // lowercase option, which is still recorded at this point.
  textValueToUpperString(c.g(), 1, bytewise);
  // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
  // the escape before it.
  EXPECT_EQ(bytewise,
            "STRA\xc3\x9f"
            "E");
}

TEST(TextGetters, WithArgumentsByName) {
  Command c;
  VariableName text;
  VariableName number;
  ASSERT_GT(parseVariableName(engine::engineStatus().statusCode, "A.B$", 1, 4, text), 0);
  parseVariableName(engine::engineStatus().statusCode, "N", 1, 1, number);
  // The two names are pushed first and the values after them. Numbers and texts are counted
  // separately by the kind of name, so N takes the first number and A.B$ the first text, although
  // that name comes second.
  ASSERT_TRUE(pushWithArgument(c.g(), number));
  ASSERT_TRUE(pushWithArgument(c.g(), text));
  ASSERT_TRUE(pushNumber(c.g(), 42.0f));
  ASSERT_TRUE(pushText(c.g(), "value"));
  recordOptionParameter(c.g(), kOptionWith);

  char buffer[16];
  EXPECT_TRUE(getWithTextArg(c.g(), "A.B$", buffer));
  EXPECT_STREQ(buffer, "value");
  EXPECT_FALSE(getWithTextArg(c.g(), "a.b$", buffer));  // case counts
  float value = -1;
  EXPECT_TRUE(getWithNumberArg(c.g(), "N", value));
  EXPECT_EQ(value, 42.0f);
  EXPECT_FALSE(getWithNumberArg(c.g(), "M", value));
  // An unknown name sets the number to 0, so the 42 from the call before does not stay.
  EXPECT_EQ(value, 0.0f);
}

}  // namespace parsed_command_test
}  // namespace
