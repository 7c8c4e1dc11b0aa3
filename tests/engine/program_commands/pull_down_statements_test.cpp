// The pull-down, fast-key and key-map statements.
#include "engine/program_commands/pull_down_statements.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "engine/dispatch/expression_texts.h"
#include "engine/session/pull_down_menus.h"
#include "program_fixture.h"

namespace engine {
namespace {
namespace pull_down_statements_test {

// Tests read new slots from number 2 on: every test starts with a slot count of 1, so slot 1 is
// already in place and the first added slot becomes slot 2.
struct PullDownStatements : ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    resetPullDownMenus(pullDownMenus());
    TextScreen& s = textScreen();
    resetTextScreen(s);
    // The MAP test expects a list it has not loaded to be empty, so no test may inherit lines from
    // an earlier one.
    for (auto& list : s.keyMaps) list.clear();
    engineGlobals().pulldownSlotCount = 1;
  }
  void TearDown() override {
    // Form level and slot count are global and outlive the test, so both go back to the values the
    // other tests start from.
    textScreen().formLevel = 0;
    engineGlobals().pulldownSlotCount = 1;
    ProgramFixture::TearDown();
  }
  // Slot numbers count from 1 and the records from 0. The slot count is not checked, which lets a
  // test look at a record that the count no longer covers.
  static PulldownSlot& slot(int n) { return *textScreen().assistRecords[static_cast<size_t>(n - 1)]; }
  static int16_t slots() { return engineGlobals().pulldownSlotCount; }
  // Names are padded with blanks to a fixed width. For an all-blank name find_last_not_of gives
  // npos, and npos + 1 wraps to 0, so the result is empty.
  static std::string name(const PulldownSlot& s) {
    std::string n(s.name.data(), s.name.size());
    return n.substr(0, n.find_last_not_of(' ') + 1);
  }
};

TEST_F(PullDownStatements, ANewSlotOutsideAMenuNeedsOnOrOffAndIsOffBelowItsLevel) {
  EXPECT_EQ(run("PULLDOWN 'HELP' EXECUTE 'help'"), "ABFORM");
  EXPECT_EQ(slots(), 1);
  // The level is one more than formLevel, and levelState is indexed by that level: 2 here means
  // entry 3, while the default 0 means entry 1.
  textScreen().formLevel = 2;  // the statement's level is 3
  EXPECT_EQ(run("MPULLDOWN 'HELP' EXECUTE 'help' GOSUB 'sub' ON"), "");
  ASSERT_EQ(slots(), 2);
  const PulldownSlot& s = slot(2);
  EXPECT_EQ(name(s), "HELP");
  EXPECT_EQ(s.nameLength, 4);
  EXPECT_EQ(s.executeText, "HELP") << "upper-cased without LOWercase";
  EXPECT_EQ(s.gosubText, "SUB");
  EXPECT_EQ(s.madeByMpulldown, 1);
  EXPECT_TRUE(s.selectionCode.empty());
  EXPECT_EQ(s.levelState[1], kSlotOff);
  EXPECT_EQ(s.levelState[2], kSlotOff);
  EXPECT_EQ(s.levelState[3], kSlotOn);
  // The same name again switches only its state at the level.
  EXPECT_EQ(run("PULLDOWN 'HELP' OFF"), "");
  EXPECT_EQ(slots(), 2);
  EXPECT_EQ(slot(2).levelState[3], kSlotOff);
  EXPECT_EQ(slot(2).executeText, "HELP");
  // Not found and no EXEcute: nothing happens.
  EXPECT_EQ(run("PULLDOWN 'OTHER' ON"), "");
  EXPECT_EQ(slots(), 2);
}

TEST_F(PullDownStatements, WithoutANameTheSlotsAreSwitchedTogether) {
  EXPECT_EQ(run("PULLDOWN 'A' EXECUTE 'x' ON"), "");
  // With no name the statement reaches every counted slot, so slot 1, which no statement here
  // created, goes off together with 'A'.
  EXPECT_EQ(run("PULLDOWN OFF"), "");
  EXPECT_EQ(slot(1).levelState[1], kSlotOff);
  EXPECT_EQ(slot(2).levelState[1], kSlotOff);
  EXPECT_EQ(run("PULLDOWN ON"), "");
  EXPECT_EQ(slot(2).levelState[1], kSlotOff) << "ON at level 1 changes nothing";
  // At level 2 the state one level down decides. Slot 1 is set on at level 1, so its off at level
  // 2 becomes kSlotOnAgain; slot 2 is still off at level 1 from the PULLDOWN OFF above and stays
  // off.
  textScreen().formLevel = 1;  // level 2: on again where level 1 is not off
  slot(1).levelState[1] = kSlotOn;
  slot(1).levelState[2] = kSlotOff;
  slot(2).levelState[2] = kSlotOff;
  EXPECT_EQ(run("PULLDOWN ON"), "");
  EXPECT_EQ(slot(1).levelState[2], kSlotOnAgain);
  EXPECT_EQ(slot(2).levelState[2], kSlotOff);
  // An unnamed statement needs ON or OFF and cannot carry an EXECUTE text.
  EXPECT_EQ(run("PULLDOWN"), "UIKCON");
  EXPECT_EQ(run("PULLDOWN EXECUTE 'x' ON"), "UIKCON");
}

TEST_F(PullDownStatements, SlotLimitsAreRefused) {
  // Texts longer than a typed file name come from expressions.
  const std::string longest(259, 'X');
  // runParsed takes options by number, each with its numeric values and then its texts, so these
  // texts never pass through the typed command line.
  constexpr int kExecute = 99;
  constexpr int kGosub = 126;
  constexpr int kOn = 182;
  // 259 characters is the longest text accepted, so one more X makes 260 and is refused; the same
  // limit holds for the GOSUB text.
  EXPECT_EQ(runParsed("PULldown", {{kLeadingArgument, {}, {"LONG"}}, {kExecute, {}, {longest + "X"}}, {kOn, {}, {}}}),
            "UITBUF");
  EXPECT_EQ(runParsed("MPULLDOWN", {{kLeadingArgument, {}, {"LONG"}}, {kExecute, {}, {"X"}},
                                    {kGosub, {}, {longest + "X"}}, {kOn, {}, {}}}),
            "UITBUF");
  EXPECT_EQ(slots(), 1) << "a refused text adds no slot";
  // MPULLDOWN also registers a menu under its name, so the length check has to come before that as
  // well.
  EXPECT_EQ(findPullDown(pullDownMenus(), "LONG"), nullptr);
  EXPECT_EQ(runParsed("PULldown", {{kLeadingArgument, {}, {"LONG"}}, {kExecute, {}, {longest}}, {kOn, {}, {}}}), "");
  EXPECT_EQ(slot(2).executeText, longest);
  // The level is again one more than formLevel, which puts it just past the last form level; the
  // named and the unnamed form are both refused.
  textScreen().formLevel = kFormLevels;  // level 16
  EXPECT_EQ(run("PULLDOWN 'DEEP' EXECUTE 'x' ON"), "AEXLEV");
  EXPECT_EQ(run("PULLDOWN OFF"), "AEXLEV");
  textScreen().formLevel = 0;
  // 'LONG' holds slot 2, so filling starts at 3. Each name must be new, because a repeated one
  // would only switch its existing slot and the table would never fill.
  for (int n = 3; n <= kPulldownSlots; ++n)
    ASSERT_EQ(run("PULLDOWN 'S" + std::to_string(n) + "' EXECUTE 'x' ON"), "") << n;
  EXPECT_EQ(run("PULLDOWN 'FULL' EXECUTE 'x' ON"), "UITLIM");
  EXPECT_EQ(slots(), kPulldownSlots);
}

TEST_F(PullDownStatements, MpulldownRegistersItsMenuAndKeepsItsCondition) {
  EXPECT_EQ(run("MPULLDOWN 'TOOLS' EXECUTE 'x' SELECTION '1 > 0' OFF"), "");
  ASSERT_EQ(slots(), 2);
  EXPECT_EQ(slot(2).madeByMpulldown, 1);
  EXPECT_FALSE(slot(2).selectionCode.empty());
  // The condition is kept as code beside the on/off state: it evaluates to true although the slot
  // itself is off.
  EXPECT_TRUE(evalLogicalCode(slot(2).selectionCode));
  EXPECT_EQ(slot(2).levelState[1], kSlotOff);
  EXPECT_NE(findPullDown(pullDownMenus(), "TOOLS"), nullptr);
}

TEST_F(PullDownStatements, SlotsAProgramAddedGoWhenItEnds) {
  // runProgram gives the slot to a program, and the count falls back to 1 at its end. Only the
  // count shrinks; the record keeps its old contents.
  EXPECT_EQ(runProgram({"PULLDOWN 'INNER' EXECUTE 'x' ON"}), "");
  EXPECT_EQ(slots(), 1);
  EXPECT_EQ(name(slot(2)), "INNER") << "the record stays for reuse";
}

TEST_F(PullDownStatements, ItemStatementsBuildTheCurrentMenu) {
  PullDownRegistry& r = pullDownMenus();
  // A missing name and a missing EXECUTE have different statuses, and neither adds an item. The
  // current menu already exists here without a PDBEGIN.
  EXPECT_EQ(runParsed("PDBUTTON", {{99, {}, {"X"}}}), "NOSFRM");
  EXPECT_EQ(run("PDBUTTON 'OPEN'"), "UIDMIS");
  EXPECT_EQ(r.current->itemCount, 0);
  EXPECT_EQ(run("PDBUTTON 'OPEN' EXECUTE 'open' GOSUB 'sub'"), "");
  EXPECT_EQ(r.currentItem->kind, kPullDownButton);
  EXPECT_EQ(r.currentItem->commandText, "OPEN");
  EXPECT_EQ(r.currentItem->ticked, 1);
  EXPECT_EQ(run("PDBUTTON 'OFF' EXECUTE 'x' SELECTION '1 > 2'"), "");
  EXPECT_EQ(r.currentItem->ticked, 0) << "the condition's value when the item was added";
  EXPECT_GT(r.currentItem->selectionLength, 0);
  EXPECT_EQ(run("PDDIVIDER"), "");
  EXPECT_EQ(r.currentItem->dividerAfter, 1);
  EXPECT_EQ(run("PDSUBMENU 'MORE' EXECUTE 'x'"), "");
  EXPECT_EQ(r.currentItem->kind, kPullDownSubmenuEntry);
  // The cascade creates the menu EDIT and links the item to it; the PDBEGIN without a name below
  // then makes that menu the current one.
  EXPECT_EQ(run("PDCASCADE 'EDIT' EXECUTE 'x'"), "");
  PullDownMenu* edit = findPullDown(r, "EDIT");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(r.currentItem->subMenu, edit);
  EXPECT_EQ(run("PDBEGIN"), "");
  EXPECT_EQ(r.current, edit);
  // The refusal leaves the menu in its defining state, so a button can still be added and ENDPULL
  // repeated.
  EXPECT_EQ(run("ENDPULL"), "PDNORD") << "an empty menu";
  EXPECT_EQ(edit->state, kPullDownDefining);
  EXPECT_EQ(run("PDBUTTON 'CUT' EXECUTE 'x'"), "");
  EXPECT_EQ(run("ENDPULL"), "");
  EXPECT_EQ(edit->state, kPullDownComplete);
  EXPECT_EQ(run("PDUPDATE 'NONE'"), "NOSFRM");
  EXPECT_EQ(runParsed("PDUPDATE", {}), "NOSFRM");
  // With SELECTION the menu ends up finished; without it, the next PDUPDATE empties the menu and
  // the buttons that follow go into it again.
  EXPECT_EQ(run("PDUPDATE 'EDIT' SELECTION"), "");
  EXPECT_EQ(edit->state, kPullDownFinished);
  EXPECT_EQ(run("PDUPDATE 'EDIT'"), "");
  EXPECT_EQ(edit->itemCount, 0) << "rebuilt";
  for (int i = 0; i < kMaxPullDownItems; ++i) ASSERT_EQ(run("PDBUTTON 'B" + std::to_string(i) + "' EXECUTE 'x'"), "");
  EXPECT_EQ(run("PDBUTTON 'ONE MORE' EXECUTE 'x'"), "UITLIM");
  EXPECT_EQ(edit->itemCount, kMaxPullDownItems);
}

TEST_F(PullDownStatements, ACascadePastFiftyMenusIsRefused) {
  PullDownRegistry& r = pullDownMenus();
  // The count grows with each menu, so every name is new; the loop ends when the registry refuses
  // another.
  while (beginPullDown(r, "M" + std::to_string(r.count)) != nullptr) {
  }
  EXPECT_EQ(run("PDCASCADE 'EDIT' EXECUTE 'x'"), "UITLIM");
  // The item must not stay behind when the menu it would open cannot be made.
  EXPECT_EQ(r.menus[0]->itemCount, 0);
}

TEST_F(PullDownStatements, EveryFastKeyFailureIsNosfrm) {
  ASSERT_NE(beginPullDown(pullDownMenus(), "FILE"), nullptr);
  EXPECT_EQ(run("FASTKEY 'o' PULLDOWN 'FILE' EXECUTE 'open'"), "");
  const PullDownFastKey& k = findPullDown(pullDownMenus(), "FILE")->fastKeys.at(0);
  EXPECT_EQ(k.key, 'O');
  EXPECT_EQ(k.commandText, "OPEN");
  EXPECT_EQ(run("FASTKEY 'ab' PULLDOWN 'FILE' EXECUTE 'x'"), "NOSFRM");
  EXPECT_EQ(run("FASTKEY 'a' EXECUTE 'x'"), "NOSFRM");
  EXPECT_EQ(run("FASTKEY 'a' PULLDOWN 'FILE'"), "NOSFRM");
  EXPECT_EQ(run("FASTKEY 'a' PULLDOWN 'NONE' EXECUTE 'x'"), "NOSFRM");
  EXPECT_EQ(runParsed("FASTKEY", {{kLeadingArgument, {}, {"a"}}, {208, {}, {"FILE"}}, {99, {}, {std::string(260, 'X')}}}),
            "NOSFRM");
  // Starts at 1 because 'o' has the first place; the refused statements above took none. A
  // repeated key is not merged, so every 'k' fills a place.
  for (int i = 1; i < kMaxFastKeys; ++i) ASSERT_EQ(run("FASTKEY 'k' PULLDOWN 'FILE' EXECUTE 'x'"), "") << i;
  EXPECT_EQ(run("FASTKEY 'k' PULLDOWN 'FILE' EXECUTE 'x'"), "NOSFRM");
}

TEST(KeyMapLines, FieldsAreLengthPrefixedWithinSixtyColumns) {
  struct Case {
    std::string line;
    bool valid;
  };
  // A field starts with a character whose code is 32 plus its length: '#' is 35, so three
  // characters follow. With 59 the field covers 1 + 59 = 60 columns, with 60 it would need 61.
  const std::string fifty9(59, 'x');
  const Case cases[] = {
      {"#abc", true},                                          // one field of three characters
      {"#abc\"ab", true},                                      // two fields
      {"", true},                                              // no fields
      {std::string(1, char(32 + 59)) + fifty9, true},          // the field ends at 60
      {std::string(1, char(32 + 60)) + fifty9 + "x", false},   // ... at 61
      {"#abc" + std::string(1, char(31)), false},              // a control character
      {"#abc" + std::string(1, char(200)) + "xx", false},      // above 127
      {std::string(57, ' ') + "#ab", true},                    // a leading blank ends the chain
  };
  // In the last case the blank means length 0 and stops the check. Otherwise the '#' in column 58
  // would claim three characters up to column 61 and the line would fail.
  for (const Case& c : cases) EXPECT_EQ(keyMapLineValid(c.line), c.valid) << c.line;
}

TEST(KeyMapLines, TheNumberPicksOneOfEightLists) {
  EXPECT_NE(keyMapListIndex(1), keyMapListIndex(11));
  EXPECT_EQ(keyMapListIndex(5), keyMapListIndex(9));
  EXPECT_EQ(keyMapListIndex(3), keyMapListIndex(7));
  EXPECT_EQ(keyMapListIndex(13), keyMapListIndex(19));
  std::set<int> lists;
  // Eight numbers giving eight different lists shows that 0 to 3 and 10 to 13 each have their own;
  // the larger numbers above share one.
  for (int n : {0, 10, 1, 11, 2, 12, 3, 13}) lists.insert(keyMapListIndex(n));
  EXPECT_EQ(lists.size(), 8u);
}

TEST_F(PullDownStatements, MapReplacesAListOnlyWhenTheWholeFileIsAKeyMap) {
  // Binary mode keeps the line ends exactly as written on every platform. The quoted path is
  // returned ready for use in a statement.
  const auto write = [&](const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream out(path(name), std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
    return quoted(path(name));
  };
  TextScreen& s = textScreen();
  // The '!' (33) announces one character that the line does not have; the field still ends within
  // sixty columns, so the line is accepted.
  const std::string good = write("good.map", {"#abc", "\"ab!"});
  EXPECT_EQ(run("MAP " + good + " 1"), "");
  // A reference, so the check after the refused MAP sees the live list and not a copy.
  const auto& list = s.keyMaps[static_cast<size_t>(keyMapListIndex(1))];
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(std::string(list[0].data(), 4), "#abc");
  EXPECT_EQ(list[0][4], ' ');
  EXPECT_TRUE(s.keyMaps[static_cast<size_t>(keyMapListIndex(11))].empty());
  // Only the second line is wrong, so the file must be checked to its end before the old list is
  // replaced.
  const std::string bad = write("bad.map", {"#abc", std::string(1, char(32 + 60)) + std::string(60, 'x')});
  EXPECT_EQ(run("MAP " + bad + " 1"), "UIFMAP");
  EXPECT_EQ(list.size(), 2u) << "the old list stays";
  EXPECT_EQ(run("MAP " + quoted(path("missing.map")) + " 1"), "UFANEX");
}

}  // namespace pull_down_statements_test
}  // namespace
}  // namespace engine
