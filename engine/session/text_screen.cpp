/*
 * Keeps a grid of character rows in two halves, what is wanted and what was last sent, and turns
 * the difference into output codes. Texts and single cells enter the wanted half through putCell,
 * which marks a row dirty when it departs from the sent half; redrawScreen then passes such rows
 * to redrawRow, which sends them and brings the halves level. The begin calls and clearTextScreen
 * act only while screenReady is 0, then set it. A record needs initTextScreen or resetTextScreen
 * before its key names and first pull-down slot exist.
 */
#include "engine/session/text_screen.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Each name is padded to ten characters and the eleventh byte is the terminator; resetTextScreen
// copies exactly ten, so a new name must keep that padding.
constexpr char kKeyNames[kKeyNameCount][11] = {"ACCEPT    ", "CANCEL    ", "OVERVIEW  ", "NEXT      ",
                                               "PREV      ", "RESET     ", "REINIT    ", "ASSIST    ",
                                               "Up        ", "Down      ", "Enter     ", "Delete    "};

bool validRow(int row) { return row >= 1 && row <= kScreenRowCount; }

ScreenRow* findRow(TextScreen& s, int row) {
  return validRow(row) ? s.rowBuffers[static_cast<size_t>(row - 1)].get() : nullptr;
}

// The row, created empty and dirty on first use; null outside rows 1..46.
ScreenRow* useRow(TextScreen& s, int row) {
  if (!validRow(row)) return nullptr;
  auto& slot = s.rowBuffers[static_cast<size_t>(row - 1)];
  if (!slot) {
    slot = std::make_unique<ScreenRow>();
    slot->dirty = 1;
  }
  return slot.get();
}

void blankRowHalves(ScreenRow& r) {
  r.shownChars.fill(' ');
  r.shownAttributes.fill(kNormalCode);
  r.newChars.fill(' ');
  r.newAttributes.fill(kNormalCode);
}

void redrawRow(ScreenRow& r, int row, TextOutput& out) {
  moveTextCursor(out, 1, static_cast<int16_t>(row));
  // No attribute byte equals -1, so the first cell is sent with its attribute, whatever was in
  // force before the row.
  int lastAttribute = -1;
  for (int i = 0; i < r.length; ++i) {
    const auto k = static_cast<size_t>(i);
    if (r.newAttributes[k] != lastAttribute) {
      lastAttribute = r.newAttributes[k];
      writeChar(out, static_cast<char>(r.newAttributes[k]));
    }
    writeChar(out, r.newChars[k]);
    r.shownChars[k] = r.newChars[k];
    r.shownAttributes[k] = r.newAttributes[k];
  }
  // Erases what longer, earlier content left to the right; for a row of length 0 this is all that
  // follows the cursor move.
  writeChar(out, static_cast<char>(kClearToEndOfLineCode));
  r.dirty = 0;
}

// The last column a text of the current form may use on the row.
int rightEdge(const TextScreen& s, int row) {
  const MenuForm* form = currentForm(s);
  int edge = form ? form->rightLimit : s.width;
  // With a right limit of 60 and messageRow 20, row 19 ends at column 60 but row 20 at column 80.
  if (edge < 80 && row >= s.messageRow) edge = 80;
  return std::min(edge, kScreenRowWidth);
}

bool rowHoldsText(const TextScreen& s, int row) {
  const ScreenRow* r = screenRow(s, row);
  return r && r->length > 0;
}

}  // namespace

// Built on the first call; the language makes that construction happen once, but it guards no
// later access to the record.
TextScreen& textScreen() {
  static TextScreen screen = [] {
    TextScreen s;
    initTextScreen(s);
    return s;
  }();
  return screen;
}

const ScreenRow* screenRow(const TextScreen& s, int row) {
  return validRow(row) ? s.rowBuffers[static_cast<size_t>(row - 1)].get() : nullptr;
}

MenuForm* currentForm(const TextScreen& s) {
  // Level 0 means no form, and level 1 lives in slot 0; an empty slot within the range also gives
  // null.
  if (s.formLevel < 1 || s.formLevel > kFormLevels) return nullptr;
  return s.forms[static_cast<size_t>(s.formLevel - 1)].get();
}

// ---- cells ----

void putCell(TextScreen& s, int column, int row, uint8_t attribute, char c) {
  ScreenRow* r = useRow(s, row);
  if (!r || column < 1 || column > kScreenRowWidth) return;
  const auto k = static_cast<size_t>(column - 1);
  // Growing the row blanks the gap: at length 5, a write to column 8 leaves 6 and 7 blank.
  // extendRow marks the row dirty itself, so the comparison is needed only for columns already in
  // use.
  if (r->length < column) {
    extendRow(s, column, row);
  } else if (r->shownChars[k] != c || r->shownAttributes[k] != attribute) {
    r->dirty = 1;
  }
  r->newChars[k] = c;
  r->newAttributes[k] = attribute;
}

void fillCells(TextScreen& s, int column, int row, uint8_t attribute, char c, int count) {
  for (int i = 0; i < count; ++i) putCell(s, column + i, row, attribute, c);
}

void setAttributes(TextScreen& s, int column, int row, uint8_t attribute, int count) {
  ScreenRow* r = useRow(s, row);
  if (!r) return;
  // Characters in use are kept and blanks fill the rest: at length 10, column 9 with count 4 keeps
  // 9 and 10 and adds blanks at 11 and 12. Columns below 1 still use up count.
  for (int col = std::max(column, 1); col < column + count && col <= kScreenRowWidth; ++col) {
    putCell(s, col, row, attribute, col <= r->length ? r->newChars[static_cast<size_t>(col - 1)] : ' ');
  }
}

void clearRowFrom(TextScreen& s, int column, int row) {
  // A row not yet used stays uncreated. The length is kept, so the blanks go out as cells at the
  // next redraw.
  ScreenRow* r = findRow(s, row);
  if (!r) return;
  for (int col = std::max(column, 1); col <= r->length; ++col) {
    r->newChars[static_cast<size_t>(col - 1)] = ' ';
    r->newAttributes[static_cast<size_t>(col - 1)] = kNormalCode;
  }
  r->dirty = 1;
}

void extendRow(TextScreen& s, int length, int row) {
  ScreenRow* r = useRow(s, row);
  if (!r) return;
  const int n = std::clamp(length, 0, kScreenRowWidth);
  r->dirty = 1;
  for (int i = r->length; i < n; ++i) {
    const auto k = static_cast<size_t>(i);
    r->newChars[k] = r->shownChars[k] = ' ';
    r->newAttributes[k] = r->shownAttributes[k] = kNormalCode;
  }
  // A smaller length shortens the row, which is why putCell and putText compare before they call.
  r->length = static_cast<int16_t>(n);
}

void putText(TextScreen& s, int column, int row, uint8_t attribute, std::span<const char> text, int16_t& length,
             ScreenCell& end) {
  // char may be signed, which would turn a code such as 149 negative and make the comparisons
  // fail.
  auto at = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  if (text.size() >= 3 && at(0) == kCursorAddressCode) {
    const MenuForm* form = currentForm(s);
    // Address bytes carry an offset of 8 and replace the column and row passed in: bytes 13 and 11
    // give the form's left column plus 5, and row 3.
    column = (form ? form->leftColumn : 0) + (at(1) - 8);
    row = at(2) - 8;
    s.cursorRow = static_cast<int16_t>(row);
    s.cursorColumn = static_cast<int16_t>(column);
    text = text.subspan(3);
  }
  if (text.size() >= 4 && at(0) == kGraphicAttribute) {
    for (int i = 1; i <= 3; ++i) putCell(s, column++, row, kGraphicAttribute, text[static_cast<size_t>(i)]);
    text = text.subspan(4);
  }
  // Taken before the cut at the edge, so it can exceed the number of characters stored.
  length = static_cast<int16_t>(text.size());
  const int edge = rightEdge(s, row);
  // Reaches one column past the text where the edge allows: three characters from column 5 fill 5
  // to 7, and the row becomes at least 8 long.
  const int target = std::min<int>(edge, column + static_cast<int>(text.size()));
  ScreenRow* r = useRow(s, row);
  if (r && r->length < target) extendRow(s, target, row);
  int col = column;
  for (size_t i = 0; i < text.size() && col <= edge; ++i, ++col) putCell(s, col, row, attribute, text[i]);
  if (r) r->dirty = 1;
  // A text cut at edge 80 reports column 81. The column advances even when the row is out of range
  // and nothing is stored.
  end = ScreenCell{static_cast<int16_t>(row), static_cast<int16_t>(col)};
}

// ---- drawing ----

void redrawScreen(TextScreen& s, TextOutput& out) {
  for (int row = 1; row <= std::min<int>(s.rows, kScreenRowCount); ++row) {
    ScreenRow* r = findRow(s, row);
    if (!r) continue;
    // The clear code wipes the whole window, so it has to go out before the rows below are drawn.
    if (row == 1 && r->length == 0) writeChar(out, static_cast<char>(kClearScreenCode));
    if (!r->dirty && r->length > 0) continue;
    redrawRow(*r, row, out);
  }
}

void blankScreenRows(TextScreen& s) {
  for (auto& r : s.rowBuffers) {
    if (!r) continue;
    // Only the sent half is blanked; the wanted half stays, so the next redraw brings the text
    // back.
    r->shownChars.fill(' ');
    r->shownAttributes.fill(kNormalCode);
    r->dirty = 1;
  }
}

void markAllRowsDirty(TextScreen& s) {
  for (int row = 1; row <= std::min<int>(s.rows, kScreenRowCount); ++row) {
    if (ScreenRow* r = findRow(s, row)) r->dirty = 1;
  }
}

void clearTextScreen(TextScreen& s, TextOutput& out) {
  if (s.screenReady) return;
  blankScreenRows(s);
  if (out.window) out.window->clear();
  s.screenReady = 1;
}

void repaintTextScreen(TextScreen& s, TextOutput& out) {
  if (!currentForm(s)) return;
  if (out.window) out.window->clear();
  // Without the dirty marks set here, redrawScreen would skip unchanged rows and leave them
  // missing from the cleared window.
  blankScreenRows(s);
  s.screenReady = 1;
  redrawScreen(s, out);
  flushTextOutput(out);
}

void beginScreenText(TextScreen& s, TextOutput& out) {
  if (s.screenReady) return;
  s.screenReady = 1;
  redrawScreen(s, out);
  moveTextCursor(out, 1, s.messageRow);
  writeChar(out, static_cast<char>(kNormalCode));
}

void beginFreeText(TextScreen& s, TextOutput& out, uint8_t firstChar) {
  if (s.screenReady) return;
  s.screenReady = 1;
  redrawScreen(s, out);
  // Blanking after the redraw sends the wanted rows now and leaves them dirty for the next redraw
  // as well. A text that starts with a cursor address brings its own position, so the cursor is
  // not moved for it.
  if (firstChar < 127) blankScreenRows(s);
  if (firstChar != kCursorAddressCode) moveTextCursor(out, 1, s.messageRow);
  writeChar(out, static_cast<char>(kNormalCode));
}

void clearScreenContents(TextScreen& s, TextOutput& out) {
  for (auto& r : s.rowBuffers) {
    if (!r) continue;
    blankRowHalves(*r);
    // The row records survive with length 0; if row 1 exists, the next redrawScreen therefore
    // sends the clear-screen code.
    r->length = 0;
    r->dirty = 1;
  }
  if (MenuForm* form = currentForm(s)) form->frameState = 2;
  s.screenReady = 1;
  s.lineCount = s.rows;
  moveTextCursor(out, 1, static_cast<int16_t>(s.rows - 1));
  writeNewLine(out);
}

void resetLineCountUnlessForm(TextScreen& s, TextOutput& out) {
  if (!currentForm(s) || !rowHoldsText(s, 1)) resetOutputLineCount(out);
}

// ---- life cycle ----

void initTextScreen(TextScreen& s) {
  s.width = 80;
  s.screenRows = 24;
  s.lineCount = 1;
  s.rows = 23;
  s.menuStartValue1 = 2.0f;
  s.menuStartValue2 = 6.0f;
  s.menuStartValue3 = 140;
  // The reset does not touch the sizes and start values set above, so a later reset keeps them.
  resetTextScreen(s);
}

void resetTextScreen(TextScreen& s) {
  // The items recycle through menuPools, so the pools are emptied after the list; the other order
  // could leave items behind in them.
  s.variableItems.clear();
  emptyMenuFreeLists(s.menuPools);
  for (auto& r : s.rowBuffers) r.reset();
  s.pendingChoice = 0;
  s.choiceMade = 0;
  s.messageRow = 1;
  s.exitCode.fill(' ');
  for (size_t i = 0; i < s.keyNames.size(); ++i) std::memcpy(s.keyNames[i].data(), kKeyNames[i], 10);
  s.screenReady = 1;
  for (auto& f : s.forms) f.reset();
  s.inputBuffer.clear();
  s.choiceKind = 0;
  s.choiceWasEntry = 0;
  s.redrawRequested = 0;
  s.actionValue = 0;
  s.formLevel = 0;
  s.chosenEntry = 0;
  s.chosenPositions.fill(0);
  s.menuSteps = {1, 40, 1, 0};
  s.lastBlockCode = kNoCommand;
  s.seedValue = 0;
  s.terminate = 0;
  s.dataText.fill(' ');
  resetEntryCommand(s);
  resetGroupState(s);
  freeAssistRecords(s);
  // Slot 1 must exist after every reset, so it is made again once freeAssistRecords has emptied
  // all slots.
  auto assist = std::make_unique<PulldownSlot>();
  assist->name.fill(' ');
  std::memcpy(assist->name.data(), "ASSIST", 6);
  assist->field = 1;
  assist->nameLength = 6;
  s.assistRecords[0] = std::move(assist);
}

void enableMenuGraphicsCursor(TextScreen& s) { s.menuGraphicsCursor = 1; }

void resetEntryCommand(TextScreen& s) {
  s.pendingGroupCommand = kNoCommand;
  s.pendingGroupFlag = 1;
}

void resetGroupState(TextScreen& s) {
  s.entryCommand = kNoCommand;
  s.entryGroup = 0;
  s.groupCount = 0;
}

void freeAssistRecords(TextScreen& s) {
  for (auto& a : s.assistRecords) a.reset();
}

// Holds the member defaults only: the key names are zero bytes and there is no ASSIST slot until
// the record is initialised or reset.
std::unique_ptr<TextScreen> allocateTextScreen() { return std::make_unique<TextScreen>(); }

bool hasEngineWindow(const TextOutput& out) { return out.window != nullptr; }

}  // namespace engine
