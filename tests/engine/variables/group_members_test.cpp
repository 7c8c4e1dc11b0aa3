/*
 * Checks reads and writes of the members of a variable group through a pointer to its table, with
 * field names that may be padded with blanks. The fixture builds one record with text, number and
 * sub-group members, and the tests get its table from group before they call the member functions.
 * A null table makes the look-ups take the field as a whole name. The getters come in two sorts,
 * those that leave a failure in the shared status and those that clear it and answer through the
 * result, so the tests clear the status between steps.
 */
#include "engine/base/engine_status.h"
#include "engine/variables/group_members.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/session/engine_globals.h"
#include "fixture.h"

namespace {
namespace group_members_test {

using namespace engine;
using vartest::parse;
using vartest::status;

// A menu record R1. with NAME$, PREV and a sub-group SUB. holding X, and an
// empty group EMPTY.
class MemberTest : public vartest::StoreTest {
 protected:
  EngineGlobals& g = engineGlobals();
  // Groups have to be defined before their members: R1. first, then R1.SUB. before R1.SUB.X. The
  // values 7.5 and -7.5 are exact halves, which the integer test needs.
  void SetUp() override {
    StoreTest::SetUp();
    defineVariable(&store, engine::engineStatus().statusCode, "R1.");
    setStringVariable(&store, engine::engineStatus().statusCode, "R1.NAME$", "carton");
    setNumberVariable(&store, engine::engineStatus().statusCode, "R1.PREV", 7.5f);
    setNumberVariable(&store, engine::engineStatus().statusCode, "R1.NEG", -7.5f);
    defineVariable(&store, engine::engineStatus().statusCode, "R1.SUB.");
    setNumberVariable(&store, engine::engineStatus().statusCode, "R1.SUB.X", 3.0f);
    defineVariable(&store, engine::engineStatus().statusCode, "EMPTY.");
  }
  // Gives the table of a group, or null when there is none. The status is cleared so that a failed
  // look-up here does not spill over into the call being tested.
  VariableTable* group(std::string_view name) {
    VariableTable* table = nullptr;
    findVariableTable(&store, engine::engineStatus().statusCode, parse(name), table);
    g.statusCode.clear();
    return table;
  }
  float number(std::string_view name) {
    float v = -1.0f;
    getNumberVariable(&store, engine::engineStatus().statusCode, name, v);
    return v;
  }
};

TEST_F(MemberTest, LookUpByPaddedFieldOrPathOrWholeName) {
  VariableTable* r1 = group("R1.");
  VariableCell* cell = nullptr;
  int32_t kind = -1;
  getMemberValue(&store, engine::engineStatus().statusCode, r1, "NAME$  ", cell, kind);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(kind, kTextVariable);
  EXPECT_EQ(cell->text, "carton");
  getMemberValue(&store, engine::engineStatus().statusCode, r1, "SUB.X", cell, kind);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(kind, kNumberVariable);
  EXPECT_EQ(cell->number, 3.0f);
  getMemberValue(&store, engine::engineStatus().statusCode, nullptr, "R1.PREV", cell,
                 kind);  // null table: a whole name
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->number, 7.5f);
  EXPECT_EQ(status(), "");

  struct Failure {
    VariableTable* table;
    const char* field;
    const char* status;
  };
  // The status tells the causes apart: UIVUND for a missing member or group, UIVNAM for a
  // malformed name, UIDMIS for an empty field, and NOCREC for a record field without current
  // records.
  const Failure failures[] = {
      {r1, "ABSENT", "UIVUND"},
      {r1, "PREV.X", "UIVUND"},      // the group PREV. is not the number PREV
      {group("EMPTY."), "A", "UIVUND"},
      {nullptr, "NOPE.", "UIVUND"},
      {r1, "1ABC", "UIVNAM"},        // a malformed field
      {r1, "", "UIDMIS"},
      {nullptr, ".FIELD", "NOCREC"},  // no current records
  };
  for (const Failure& f : failures) {
    // Clears what the row before left, so that the status checked below belongs to this row.
    g.statusCode.clear();
    getMemberValue(&store, engine::engineStatus().statusCode, f.table, f.field, cell, kind);
    EXPECT_EQ(cell, nullptr) << f.field;
    EXPECT_EQ(status(), f.status) << f.field;
  }
}

TEST_F(MemberTest, TypedGettersReportEachInTheirOwnWay) {
  VariableTable* r1 = group("R1.");
  float f = -1.0f;
  // The plain getter leaves its status for the caller, while getMemberFloat reports the same
  // failure by returning 0 and clears the status. Callers have to pick the one that matches how
  // they check for errors.
  getMemberNumber(&store, engine::engineStatus().statusCode, r1, "NAME$", f);  // a text member
  EXPECT_EQ(f, 0.0f);
  EXPECT_EQ(status(), "UIVTYP");  // stays
  g.statusCode.clear();
  EXPECT_EQ(getMemberFloat(&store, engine::engineStatus().statusCode, r1, "NAME$", f), 0);
  EXPECT_EQ(status(), "");  // cleared
  EXPECT_EQ(getMemberFloat(&store, engine::engineStatus().statusCode, r1, "PREV", f), 1);
  EXPECT_EQ(f, 7.5f);
  // A result of 0 does not tell a missing member from one that holds 0; hasMemberNumber answers
  // that question.
  EXPECT_EQ(getMemberNumberOr0(&store, engine::engineStatus().statusCode, r1, "ABSENT"), 0.0f);
  EXPECT_EQ(getMemberNumberOr0(&store, engine::engineStatus().statusCode, r1, "PREV"), 7.5f);
  EXPECT_EQ(hasMemberNumber(&store, engine::engineStatus().statusCode, r1, "PREV"), 1);
  EXPECT_EQ(hasMemberNumber(&store, engine::engineStatus().statusCode, r1, "NAME$"), 0);
  EXPECT_EQ(status(), "");
  getMemberNumber(&store, engine::engineStatus().statusCode, r1, "ABSENT", f);
  EXPECT_EQ(status(), "UIVUND");  // stays
  g.statusCode.clear();

  // The buffer holds four of the six letters of "carton". As no terminator is written, the text
  // must be taken with the returned length and not read as a C string.
  char text[4];
  int16_t length = -1;
  getMemberString(&store, engine::engineStatus().statusCode, r1, "NAME$", text, sizeof text, length);
  EXPECT_EQ(std::string(text, size_t(length)), "cart");  // cut to the buffer, no terminator
  // On a wrong kind the length goes to 0, so the "cart" left in the buffer is not mistaken for an
  // answer.
  getMemberString(&store, engine::engineStatus().statusCode, r1, "PREV", text, sizeof text, length);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(status(), "UIVTYP");
  g.statusCode.clear();
  EXPECT_EQ(getMemberText(&store, engine::engineStatus().statusCode, r1, "PREV", text, sizeof text, length),
            0);
  EXPECT_EQ(getMemberText(&store, engine::engineStatus().statusCode, r1, "ABSENT", text, sizeof text, length),
            0);
  EXPECT_EQ(status(), "");
  // Starts as "x" so that the checks show the string being replaced, and emptied on failure.
  std::string s = "x";
  getMemberStringStd(&store, engine::engineStatus().statusCode, r1, "NAME$", s);
  EXPECT_EQ(s, "carton");
  EXPECT_EQ(getMemberTextStd(&store, engine::engineStatus().statusCode, r1, "PREV", s), 0);
  EXPECT_EQ(s, "");
  EXPECT_EQ(status(), "");
}

TEST_F(MemberTest, IntegerRoundingAndEntryStatus) {
  VariableTable* r1 = group("R1.");
  int16_t out = -1;
  // The result fits adding 0.5 and cutting the fraction: 7.5 gives 8 and -7.5 gives -7. For -2.6
  // the sum is -2.1, which is cut to -2, where getRoundedVariable would give -3.
  EXPECT_EQ(getMemberInt(&store, engine::engineStatus().statusCode, r1, "PREV", out), 8);
  EXPECT_EQ(out, 8);
  EXPECT_EQ(getMemberInt(&store, engine::engineStatus().statusCode, r1, "NEG", out), -7);
  setNumberVariable(&store, engine::engineStatus().statusCode, "R1.NEG", -2.6f);
  EXPECT_EQ(getMemberInt(&store, engine::engineStatus().statusCode, r1, "NEG", out), -2);
  setNumberVariable(&store, engine::engineStatus().statusCode, "R1.NEG",
                    1e20f);  // far out of range: no undefined conversion
  // No particular result is expected for a value this large, just that the call leaves no status.
  getMemberInt(&store, engine::engineStatus().statusCode, r1, "NEG", out);
  EXPECT_EQ(status(), "");

  // With a status already set, the getter gives 0 without looking, although PREV exists, and keeps
  // the first error. The status has to be clear before the call.
  g.statusCode.set("XXXXXX");
  EXPECT_EQ(getMemberInt(&store, engine::engineStatus().statusCode, r1, "PREV", out), 0);  // no look-up
  EXPECT_EQ(status(), "XXXXXX");
  g.statusCode.clear();
  EXPECT_EQ(getMemberInt(&store, engine::engineStatus().statusCode, r1, "NAME$", out), 0);
  EXPECT_EQ(status(), "UIVTYP");
}

TEST_F(MemberTest, GroupsAndTables) {
  VariableTable* r1 = group("R1.");
  VariableTable* sub = nullptr;
  getMemberGroup(&store, engine::engineStatus().statusCode, r1, "SUB.", sub);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(getMemberNumberOr0(&store, engine::engineStatus().statusCode, sub, "X"), 3.0f);

  VariableTable* top = nullptr;
  // Trailing blanks are dropped from a top-level name as well, and the same table is returned as
  // for the plain name.
  getMemberGroup(&store, engine::engineStatus().statusCode, nullptr, "R1.   ",
                 top);  // a top-level group by name
  EXPECT_EQ(top, r1);
  getMemberGroup(&store, engine::engineStatus().statusCode, nullptr, "OLAY.  ", top);
  EXPECT_EQ(top, nullptr);
  EXPECT_EQ(status(), "UIVUND");
  g.statusCode.clear();
  // PREV is there but is a number, so the error is the wrong kind and not an undefined name.
  getMemberGroup(&store, engine::engineStatus().statusCode, r1, "PREV", top);
  EXPECT_EQ(status(), "UIVTYP");
  g.statusCode.clear();

  // This getter answers with the pointer alone: null for a member that is not a group, with no
  // status left.
  EXPECT_EQ(getMemberTable(&store, engine::engineStatus().statusCode, r1, "SUB."), sub);
  EXPECT_EQ(getMemberTable(&store, engine::engineStatus().statusCode, r1, "PREV"), nullptr);
  EXPECT_EQ(status(), "");
  // A field holds at most seven characters. The planted status must survive, which shows that the
  // call turned back before it touched anything.
  g.statusCode.set("KEEPME");
  EXPECT_EQ(getMemberTable(&store, engine::engineStatus().statusCode, r1, "ABCDEFGH"),
            nullptr);  // eight characters: no look-up
  EXPECT_EQ(status(), "KEEPME");
}

TEST_F(MemberTest, SettersCreateOnlyInGroupsThatHaveMembers) {
  VariableTable* r1 = group("R1.");
  // The blanks are not part of the name: the padded field overwrites the existing PREV and makes
  // no second entry.
  setMemberNumber(&store, engine::engineStatus().statusCode, r1, "PREV   ", 2.0f);
  setMemberNumber(&store, engine::engineStatus().statusCode, r1, "NEXT", 4.0f);
  EXPECT_EQ(number("R1.PREV"), 2.0f);
  EXPECT_EQ(number("R1.NEXT"), 4.0f);
  setMemberString(&store, engine::engineStatus().statusCode, r1, "NAME$", "tray", 4);
  setMemberString(&store, engine::engineStatus().statusCode, r1, "TITLE$", "Tray", 4);
  std::string s;
  getStringVariableStd(&store, engine::engineStatus().statusCode, "R1.NAME$", s);
  EXPECT_EQ(s, "tray");
  getStringVariableStd(&store, engine::engineStatus().statusCode, "R1.TITLE$", s);
  EXPECT_EQ(s, "Tray");
  // A length of 0 is valid and stores an empty text; the variable itself stays defined.
  setMemberString(&store, engine::engineStatus().statusCode, r1, "NAME$", "", 0);
  getStringVariableStd(&store, engine::engineStatus().statusCode, "R1.NAME$", s);
  EXPECT_EQ(s, "");
  EXPECT_EQ(status(), "");

  // A group with no members is refused, and the check that it is still empty shows that the failed
  // call added nothing.
  VariableTable* empty = group("EMPTY.");
  setMemberNumber(&store, engine::engineStatus().statusCode, empty, "A", 1.0f);
  EXPECT_EQ(status(), "UIVUND");
  g.statusCode.clear();
  EXPECT_TRUE(empty->empty());
  setMemberString(&store, engine::engineStatus().statusCode, nullptr, "A$", "x", 1);
  EXPECT_EQ(status(), "UIVUND");
  g.statusCode.clear();

  setExistingMemberNumber(&store, engine::engineStatus().statusCode, r1, "PREV", 9.0f);
  EXPECT_EQ(number("R1.PREV"), 9.0f);
  // Counted before the failing call, so the test can show that this setter reports a missing
  // member and does not create it.
  const int before = countTableEntries(*r1);
  setExistingMemberNumber(&store, engine::engineStatus().statusCode, r1, "OTHER", 1.0f);
  EXPECT_EQ(status(), "UIVUND");
  EXPECT_EQ(countTableEntries(*r1), before);
}

TEST_F(MemberTest, NewMembersStopWhenCellsRunOut) {
  VariableTable* r1 = group("R1.");
  // Moves the counter to the last member cell, so the next new member finds no cell left. The
  // entry count must not change, or the table would keep a name without a cell.
  store.memberCounter = kLastMemberCell;
  const int before = countTableEntries(*r1);
  setMemberNumber(&store, engine::engineStatus().statusCode, r1, "NEW", 1.0f);
  EXPECT_EQ(status(), "UIVNUM");
  EXPECT_EQ(countTableEntries(*r1), before);
}

TEST(FormatPrefixName, LetterDigitsDotPadded) {
  struct Case {
    char letter;
    int n;
    const char* text;
    bool fits;
  };
  // Letter, number and dot must fit in seven characters. P99999. fills them exactly, while
  // P100000. would need eight and gives blanks and false. The sign of -3 takes a place too.
  const Case cases[] = {
      {'R', 1, "R1.    ", true},
      {'F', 12, "F12.   ", true},
      {'D', 5, "D5.    ", true},
      {'M', -3, "M-3.   ", true},
      {'P', 99999, "P99999.", true},
      {'P', 100000, "       ", false},  // would pass the seven characters
  };
  for (const Case& c : cases) {
    // Left unset on purpose: the comparison covers the whole array, so it fails unless the
    // function fills every place, also when the number does not fit.
    std::array<char, kMemberFieldSize> out;
    EXPECT_EQ(formatPrefixName(c.letter, c.n, out), c.fits) << c.n;
    EXPECT_EQ(std::string(out.begin(), out.end()), c.text) << c.n;
  }
}

}  // namespace group_members_test
}  // namespace
