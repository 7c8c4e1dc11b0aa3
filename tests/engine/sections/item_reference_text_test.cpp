// Item reference and point-reference phrases, and the text limit.
#include "engine/sections/item_reference_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/status_codes.h"

namespace engine {
namespace {
namespace item_reference_text_test {

// The buffer is 16 characters longer than the limit and filled with '#', so a '#' still standing
// at index kItemTextLimit shows that nothing was written there. str() goes by length alone, so the
// text needs no terminator.
struct Text {
  std::vector<char> buffer = std::vector<char>(kItemTextLimit + 16, '#');
  int16_t length = 0;
  platform::StatusWord status;
  std::string str() const { return std::string(buffer.data(), static_cast<size_t>(length)); }
};

// The defaults suit the kinds with one operand; the cases below set division only for Div, and
// second and right only for Inter.
PointReference pointRef(PointRefKind kind, ItemRefName item, double division = 0.0, ItemRefName second = {},
                        bool right = false) {
  PointReference ref;
  ref.kind = kind;
  ref.item = item;
  ref.division = division;
  ref.second = second;
  ref.right = right;
  return ref;
}

// Numbers are given in hundredths, so 300 reads 3.00 and 5 reads 0.05, while a division has six
// decimals. With a section name the reference is a pair in its own parentheses; without one it is
// the bare number. A phrase with one operand does not double them: " MIDPT(L1,3.00)", but "
// DIV((L1,3.00),0.250000)".
TEST(ItemReferenceTextTest, ReferencesAndPhrases) {
  // The kind keeps its default here, and such a reference gives back its literal text unchanged,
  // without the leading blank of the keyword phrases.
  PointReference literal;
  literal.literal = "12,5";
  const ItemRefName l1{"L1", 300};
  struct Case {
    PointReference ref;
    // False leaves out the keyword and the division, so the Div case shrinks to "(L1,3.00)".
    bool phrase;
    const char* expected;
  } cases[] = {
      {literal, true, "12,5"},
      {pointRef(PointRefKind::Div, l1, 0.25), true, " DIV((L1,3.00),0.250000)"},
      {pointRef(PointRefKind::Div, l1, 0.25), false, "(L1,3.00)"},
      {pointRef(PointRefKind::Inter, l1, 0.0, {"L1:S", 1250}), true, " INTER((L1,3.00),(L1:S,12.50),LEFT)"},
      {pointRef(PointRefKind::Inter, {"", 100}, 0.0, {"", 200}, true), true, " INTER(1.00,2.00,RIGHT)"},
      {pointRef(PointRefKind::Center, {"", 300}), true, " CENTER(3.00)"},
      {pointRef(PointRefKind::Midpt, l1), true, " MIDPT(L1,3.00)"},
      {pointRef(PointRefKind::Start, l1), true, " START(L1,3.00)"},
      {pointRef(PointRefKind::End, {"", 5}), true, " END(0.05)"},
  };
  for (const Case& c : cases) {
    Text t;
    // The call has to advance t.length from 0 itself, because str() reads just that many
    // characters.
    appendPointReference(t.buffer.data(), t.length, c.ref, c.phrase, t.status);
    EXPECT_EQ(t.str(), c.expected);
    EXPECT_TRUE(t.status.isBlank()) << c.expected;
  }
  // A bare number with and without parentheses.
  for (const auto& [flag, expected] : {std::pair{false, "3.00"}, {true, "(3.00)"}}) {
    Text t;
    appendItemRefText(t.buffer.data(), t.length, "", 300, flag, t.status);
    EXPECT_EQ(t.str(), expected);
  }
}

TEST(ItemReferenceTextTest, TextLimitSetsStatusAndNeverWritesPastIt) {
  // At 4094 characters one more fits; the next is refused.
  Text t;
  t.length = kItemTextLimit - 1;
  // The whole text would be "(0.00)". Only its "(" gets the last free place and the rest is
  // dropped, so a plain reference is cut at the limit and not refused as a whole.
  appendItemRefText(t.buffer.data(), t.length, "", 0, true, t.status);
  EXPECT_EQ(t.length, kItemTextLimit);
  EXPECT_EQ(t.buffer[kItemTextLimit - 1], '(');
  EXPECT_EQ(t.status, status::UITLNG);
  EXPECT_EQ(t.buffer[kItemTextLimit], '#');

  // A long section path stops at the limit.
  Text path;
  path.length = 4000;
  // From 4000 only 95 places are left and the name alone has 200 characters, so the cut falls
  // inside the name.
  appendItemRefText(path.buffer.data(), path.length, std::string(200, 'A'), 100, false, path.status);
  EXPECT_EQ(path.length, kItemTextLimit);
  EXPECT_EQ(path.status, status::UITLNG);
  EXPECT_EQ(path.buffer[kItemTextLimit], '#');

  // Phrases check their own room first (" CENTER" needs the length at most
  // 4087, " DIV(" 4090, " START" 4088): refused, nothing is written.
  const struct {
    PointRefKind kind;
    int16_t length;
    // Refused means that the length stays as it was. The bounds leave room for the keyword with
    // its opening parenthesis: " CENTER(" has 8 characters, and 4087 + 8 is 4095, the limit.
    bool refused;
  } rooms[] = {{PointRefKind::Center, 4087, false}, {PointRefKind::Center, 4088, true},
               {PointRefKind::Div, 4090, false},    {PointRefKind::Div, 4091, true},
               {PointRefKind::Start, 4089, true}};
  for (const auto& r : rooms) {
    Text p;
    p.length = r.length;
    const PointReference ref = pointRef(r.kind, {"", 1});
    appendPointReference(p.buffer.data(), p.length, ref, true, p.status);
    // The status is set in both outcomes: where the keyword still fits, the number after it does
    // not, and the text ends cut at the limit.
    EXPECT_EQ(p.status, status::UITLNG) << r.length;
    EXPECT_EQ(p.length == r.length, r.refused) << r.length;
    EXPECT_EQ(p.length, r.refused ? r.length : kItemTextLimit) << r.length;
    EXPECT_EQ(p.buffer[kItemTextLimit], '#');
  }
}

// The colon is added or removed as the second character, and a text already in the wanted form
// stays as it is. In "(:L1,2.00)" the parenthesis counts as the first character. An empty text has
// no place for a colon and stays empty.
TEST(ReferenceTexts, TheColonAfterTheFirstCharacter) {
  const struct {
    const char* text;
    bool wanted;
    const char* result;
  } cases[] = {{"a:b", false, "ab"}, {"ab", true, "a:b"}, {"a:b", true, "a:b"}, {"ab", false, "ab"},
               {"(:L1,2.00)", false, "(L1,2.00)"}, {"", true, ""}};
  for (const auto& c : cases) {
    std::string text = c.text;
    setReferenceColon(text, c.wanted);
    EXPECT_EQ(text, c.result) << c.text;
  }
  // One more character would make 257, so an unchanged size shows that the colon was not inserted.
  std::string longText = "(" + std::string(255, 'A');  // 256 characters: left alone
  setReferenceColon(longText, true);
  EXPECT_EQ(longText.size(), 256u);
}

// The split falls at the last "#", which goes with the suffix: "(L1:P2,3.00)#A#B" keeps "#A" in
// the name. Counting from 0, the "#" of "ABCD#1" stands at 4 and splits, that of "ABC#1" at 3 and
// does not.
TEST(ReferenceTexts, ANameAndItsHashSuffix) {
  const struct {
    const char* text;
    const char* name;
    const char* suffix;
  } cases[] = {{"ABCD#1", "ABCD", "#1"},
               {"#ABCDEF", "#ABCDEF", ""},          // its "#" lies before position 4
               {"ABC#1", "ABC#1", ""},
               {"X(L1,1.00)#2", "(L1,1.00)", "#2"},  // a first character before "(" goes
               {"(L1:P2,3.00)#A#B", "(L1:P2,3.00)#A", "#B"}};
  for (const auto& c : cases) {
    std::string name, suffix;
    splitAtHashSuffix(c.text, &name, &suffix);
    EXPECT_EQ(name, c.name) << c.text;
    EXPECT_EQ(suffix, c.suffix) << c.text;
  }
}

}  // namespace item_reference_text_test
}  // namespace
}  // namespace engine
