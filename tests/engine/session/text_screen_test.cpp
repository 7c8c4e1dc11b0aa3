/*
 * Checks the text screen, which holds wanted cells apart from shown ones and sends the difference
 * to the output line. Putting cells or text only changes rows in memory; redrawScreen then
 * compares, writes cursor addresses, attribute codes and characters, and records them as shown.
 * The tests flush the line before reading the window, since the bytes wait in the line until then.
 * Other tests cover text placed within a form, the ready flag that governs clearing, and the pools
 * that recycle menu records.
 */
#include "engine/session/text_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "output_fixture.h"

namespace {
namespace text_screen_test {

using namespace engine;
using testing_session::OutputFixture;

std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

// A missing row and an empty row both give an empty string, so tests that must tell them apart
// call screenRow themselves.
std::string newText(const TextScreen& s, int row) {
  const ScreenRow* r = screenRow(s, row);
  return r ? std::string(r->newChars.data(), static_cast<size_t>(r->length)) : std::string();
}

TEST(TextScreen, StartValues) {
  TextScreen s;
  initTextScreen(s);
  EXPECT_EQ(s.width, 80);
  EXPECT_EQ(s.screenRows, 24);
  EXPECT_EQ(s.rows, 23);
  EXPECT_EQ(s.lineCount, 1);
  EXPECT_EQ(s.messageRow, 1);
  EXPECT_EQ(s.screenReady, 1);
  EXPECT_EQ(s.pendingGroupCommand, 392);
  EXPECT_EQ(s.pendingGroupFlag, 1);
  EXPECT_EQ(s.entryCommand, 392);
  // Names are padded with blanks to ten characters and compared at that full width.
  const char* names[] = {"ACCEPT    ", "CANCEL    ", "OVERVIEW  ", "NEXT      ", "PREV      ", "RESET     ",
                         "REINIT    ", "ASSIST    ", "Up        ", "Down      ", "Enter     ", "Delete    "};
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(std::string(s.keyNames[i].data(), 10), names[i]) << i;
  ASSERT_TRUE(s.assistRecords[0]);
  EXPECT_EQ(std::string(s.assistRecords[0]->name.data(), 10), "ASSIST    ");
  EXPECT_EQ(s.assistRecords[0]->field, 1);
  EXPECT_EQ(s.assistRecords[0]->nameLength, 6);
  EXPECT_FALSE(s.assistRecords[1]);
  freeAssistRecords(s);
  EXPECT_FALSE(s.assistRecords[0]);
}

TEST(TextScreen, RedrawSendsOnlyChangedRowsAndAttributeChanges) {
  OutputFixture f;
  // Column comes before row in putCell, so these three cells are the start of row 1.
  putCell(f.screen, 1, 1, kNormalCode, 'A');
  putCell(f.screen, 2, 1, kNormalCode, 'B');
  putCell(f.screen, 3, 1, kYellowCode, 'C');
  redrawScreen(f.screen, f.out);
  flushOutputLine(f.out);
  // 148, 9, 9 addresses column 1, row 1. 128 sets the normal attribute once for A and B, 158
  // switches for C, and 145 closes the row.
  EXPECT_EQ(f.window.all(), bytes({148, 9, 9, 128}) + "AB" + bytes({158}) + "C" + bytes({145}));

  f.window.handOns.clear();
  // Writing the same character again leaves the row equal to what is shown, so the redraw sends
  // nothing.
  putCell(f.screen, 2, 1, kNormalCode, 'B');  // already shown
  redrawScreen(f.screen, f.out);
  flushOutputLine(f.out);
  EXPECT_TRUE(f.window.handOns.empty());

  putCell(f.screen, 2, 1, kNormalCode, 'X');
  redrawScreen(f.screen, f.out);
  flushOutputLine(f.out);
  // One changed cell resends its whole row from column 1, attributes included, and not just the X.
  EXPECT_EQ(f.window.all(), bytes({148, 9, 9, 128}) + "AX" + bytes({158}) + "C" + bytes({145}));
  EXPECT_EQ(std::string(screenRow(f.screen, 1)->shownChars.data(), 3), "AXC");
}

TEST(TextScreen, EmptyRowsAreClearedAndAnEmptyFirstRowClearsTheScreen) {
  OutputFixture f;
  // Column 0 brings a row into being without any cells. Row 2 is never touched and so sends
  // nothing below.
  extendRow(f.screen, 0, 1);
  extendRow(f.screen, 0, 3);
  redrawScreen(f.screen, f.out);
  flushOutputLine(f.out);
  // 146 clears the screen because row 1 is empty. Each empty row is then addressed and closed with
  // 145 alone; row 3 is coded as 8 + 3 = 11.
  EXPECT_EQ(f.window.all(), bytes({146, 148, 9, 9, 145, 148, 9, 11, 145}));
}

TEST(TextScreen, CellsBeyondColumn90AreDropped) {
  TextScreen s;
  initTextScreen(s);
  // The row is created although its cell is refused, so it exists with length 0.
  putCell(s, 91, 2, kNormalCode, 'Z');
  ASSERT_NE(screenRow(s, 2), nullptr);
  EXPECT_EQ(screenRow(s, 2)->length, 0);
  putCell(s, 1, 47, kNormalCode, 'Z');  // no row 47
  EXPECT_EQ(screenRow(s, 47), nullptr);
  // Five cells from column 88 would reach 92; only 88, 89 and 90 are kept. Column 88 is index 87
  // in the check below.
  fillCells(s, 88, 2, kNormalCode, '-', 5);
  EXPECT_EQ(screenRow(s, 2)->length, 90);
  EXPECT_EQ(newText(s, 2).substr(87), "---");
}

TEST(TextScreen, PutTextPlacesCursorAddressedTextInTheForm) {
  TextScreen s;
  initTextScreen(s);
  s.forms[0] = std::make_unique<MenuForm>();
  s.forms[0]->leftColumn = 10;
  s.forms[0]->rightLimit = 60;
  // Level 1 makes forms[0] the current form, whose columns then apply to putText.
  s.formLevel = 1;
  s.messageRow = 20;
  // An address inside the text replaces the position passed in. Its column counts from the form's
  // left column, 10 + 5 = 15, while its row 3 is taken as it is.
  const std::string text = bytes({148, 8 + 5, 8 + 3}) + "Width";
  int16_t length = 0;
  ScreenCell end;
  putText(s, 1, 1, kValueFieldAttribute, text, length, end);
  EXPECT_EQ(s.cursorRow, 3);
  EXPECT_EQ(s.cursorColumn, 15);
  // Only the five letters count, not the three address bytes. end is the cell after the last
  // letter: 15 + 5 = 20.
  EXPECT_EQ(length, 5);
  EXPECT_EQ(end.row, 3);
  EXPECT_EQ(end.column, 20);
  EXPECT_EQ(newText(s, 3).substr(14, 5), "Width");
  EXPECT_EQ(screenRow(s, 3)->newAttributes[14], kValueFieldAttribute);

  // Cut at the form's right limit above the message row, at 80 from it on.
  putText(s, 55, 4, kNormalCode, std::string(20, 'x'), length, end);
  // Columns 55 to 60 are filled and 14 of the 20 letters are lost; end still points one past the
  // last cell used.
  EXPECT_EQ(end.column, 61);
  putText(s, 75, 20, kNormalCode, std::string(20, 'y'), length, end);
  EXPECT_EQ(end.column, 81);

  // 149 takes no cell itself and makes the next three characters graphic. The T after them gets
  // the caller's attribute again.
  const std::string graphic = bytes({149, 'a', 'b', 'c'}) + "T";
  putText(s, 1, 5, kNormalCode, graphic, length, end);
  EXPECT_EQ(newText(s, 5).substr(0, 4), "abcT");
  EXPECT_EQ(screenRow(s, 5)->newAttributes[0], kGraphicAttribute);
  EXPECT_EQ(screenRow(s, 5)->newAttributes[3], kNormalCode);
}

TEST(TextScreen, ClearingTheWindowOnlyWhenNotReady) {
  OutputFixture f;
  clearTextScreen(f.screen, f.out);
  clearTextScreen(f.screen, f.out);
  EXPECT_EQ(f.window.clears, 0);  // ready from the start
  // Clearing sets the flag again, so two calls in a row clear the window once, until something
  // marks the screen as not ready.
  f.screen.screenReady = 0;
  clearTextScreen(f.screen, f.out);
  clearTextScreen(f.screen, f.out);
  EXPECT_EQ(f.window.clears, 1);
  f.screen.screenReady = 0;
  clearTextScreen(f.screen, f.out);
  EXPECT_EQ(f.window.clears, 2);
}

TEST(TextScreen, FreeTextRedrawsTheFormFirst) {
  OutputFixture f;
  putCell(f.screen, 1, 1, kNormalCode, 'M');
  f.screen.screenReady = 0;
  f.screen.messageRow = 5;
  beginFreeText(f.screen, f.out, 'h');
  flushOutputLine(f.out);
  // First comes row 1 with its M, closed by 145. Then the cursor goes to column 1 of message row
  // 5, coded 9 and 13, with the normal attribute for the free text.
  EXPECT_EQ(f.window.all(), bytes({148, 9, 9, 128, 'M', 145, 148, 9, 13, 128}));
  EXPECT_EQ(screenRow(f.screen, 1)->dirty, 1);  // covered by the free text
  f.window.handOns.clear();
  beginFreeText(f.screen, f.out, 'h');  // ready now: nothing
  flushOutputLine(f.out);
  EXPECT_TRUE(f.window.handOns.empty());
}

TEST(TextScreen, ClearingContentsEmptiesRowsAndMovesToTheBottom) {
  OutputFixture f;
  putCell(f.screen, 3, 2, kNormalCode, 'Q');
  f.screen.forms[0] = std::make_unique<MenuForm>();
  f.screen.formLevel = 1;
  clearScreenContents(f.screen, f.out);
  EXPECT_EQ(screenRow(f.screen, 2)->length, 0);
  EXPECT_EQ(f.screen.forms[0]->frameState, 2);
  EXPECT_EQ(f.screen.lineCount, 1);  // the cursor address counts from 0, then the ended line
  // The cursor goes to column 1 of row 22, coded 9 and 30, and the 3 ends that line. No row
  // content is sent.
  EXPECT_EQ(f.window.all(), bytes({148, 9, 30, 3}));
  resetLineCountUnlessForm(f.screen, f.out);  // row 1 holds no text
  EXPECT_EQ(f.screen.lineCount, 0);
}

}  // namespace text_screen_test
}  // namespace

namespace {
namespace text_screen_test {

TEST(MenuRecords, RecordsAreRecycledAndTheResetEmptiesTheFreeLists) {
  TextScreen s;
  initTextScreen(s);
  MenuForm form;
  form.defaultFlag = 1;
  auto group = newMenuEntry(s.menuPools, form);
  EXPECT_EQ(group->defaultFlag, 1);
  EXPECT_EQ(std::string(group->helpCode.data(), 6), "NOHELP");
  group->text = "Colour";
  group->choice = 2;
  group->members.push_back(newMemberNode(s.menuPools));
  group->members.push_back(newMemberNode(s.menuPools));
  // Kept as a bare address to recognise the record later; the form and then the pool own it in the
  // meantime.
  const MenuEntry* recycled = group.get();
  form.entries[5] = std::move(group);
  form.entries[7] = newMenuEntry(s.menuPools, form);
  // entryCount is the highest slot in use, not the number of records: slots 5 and 7 hold two
  // entries, so freeing has to pass over empty slots.
  form.entryCount = 7;
  form.changeList.push_back(newChangeNode(s.menuPools));

  freeFormEntries(s.menuPools, form);
  freeChangeList(s.menuPools, form);
  EXPECT_EQ(form.entryCount, 0);
  EXPECT_TRUE(form.changeList.empty());
  EXPECT_EQ(s.menuPools.entries.size(), 2u);
  // Members of a freed entry go to a pool of their own and do not stay attached to the recycled
  // entry.
  EXPECT_EQ(s.menuPools.members.size(), 2u);
  EXPECT_EQ(s.menuPools.changes.size(), 1u);

  // The free list is used before the heap, and hands out cleared records.
  form.defaultFlag = 0;
  form.entries[1] = newMenuEntry(s.menuPools, form);
  form.entries[2] = newMenuEntry(s.menuPools, form);
  // Either slot may hold the old record, so the order in which the pool hands records out is left
  // open.
  EXPECT_TRUE(form.entries[1].get() == recycled || form.entries[2].get() == recycled);
  for (int i : {1, 2}) {
    EXPECT_TRUE(form.entries[static_cast<size_t>(i)]->text.empty());
    EXPECT_EQ(form.entries[static_cast<size_t>(i)]->choice, 0);
    EXPECT_TRUE(form.entries[static_cast<size_t>(i)]->members.empty());
  }
  EXPECT_TRUE(s.menuPools.entries.empty());

  // The new entries drew only on the entry pool, so the member and change pools are still filled
  // when the reset empties them.
  resetTextScreen(s);
  EXPECT_TRUE(s.menuPools.members.empty());
  EXPECT_TRUE(s.menuPools.changes.empty());
}

}  // namespace text_screen_test
}  // namespace
