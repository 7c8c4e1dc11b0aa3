#pragma once
// The engine's text screen: the record that menu forms, the form builder and
// the output line share, and a double-buffered grid of character cells that
// is redrawn row by row through the output line.
//
// Each row keeps what the window shows and what it should show; redrawScreen
// sends only rows that changed and, within a row, an attribute only when it
// changes. Rows 1..46, columns 1..90; cells beyond column 90 are dropped.
// Rows are created on first use and live as long as the screen record.
//
// Headless: the cells can be read back (screenRow) by tests and by the user
// interface. One record, textScreen(), set up when the engine starts; used
// only by the thread that holds the engine.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/session/menu_entries.h"
#include "engine/session/text_output.h"

namespace engine {

inline constexpr int kScreenRowCount = 46;
inline constexpr int kScreenRowWidth = 90;
inline constexpr int kFormLevels = 15;
inline constexpr int kPulldownSlots = 20;
inline constexpr int kKeyNameCount = 12;

// Attributes of screen cells (see the output line for the control codes).
inline constexpr uint8_t kValueFieldAttribute = 134;  // yellow underlined
inline constexpr uint8_t kGraphicAttribute = 149;     // part of a graphic sequence

struct ScreenRow {
  std::array<char, kScreenRowWidth> shownChars{};
  std::array<uint8_t, kScreenRowWidth> shownAttributes{};
  int16_t length = 0;  // columns in use
  std::array<char, kScreenRowWidth> newChars{};
  std::array<uint8_t, kScreenRowWidth> newAttributes{};
  uint8_t dirty = 0;
};

// The place of a menu form on the screen and the records of its entries.
struct MenuForm {
  int16_t leftColumn = 0;   // text placed by a cursor address starts here plus its column
  int16_t rightLimit = 80;  // the last column texts of the form may use
  int16_t rightColumn = 0;  // the right column of the form's area
  int16_t buttonRow = 0;    // key buttons go in the row above this one
  std::array<std::array<char, 10>, kKeyNameCount> keyNames{};  // keys 201..212, from the screen's table
  int16_t frameState = 0;   // 2 after the screen's contents were emptied
  std::array<std::unique_ptr<MenuEntry>, kMenuEntrySlots + 1> entries;  // slots 1..133
  int16_t entryCount = 0;
  uint8_t defaultFlag = 0;  // copied to new entries
  std::vector<std::unique_ptr<ChangeNode>> changeList;
  uint8_t changeFilter = 0;  // value changes are not recorded while set
  // The choice the form's user made and the state of the work it started.
  uint8_t displayed = 0;    // the form is on the screen
  uint8_t newForm = 0;      // the form asks for a fresh choice of its focus entry
  uint8_t complete = 0;     // the form's definition was read to its end
  uint8_t marked = 0;       // the form is to be shown again for a new choice
  int16_t choiceIndex = 0;  // the entry that has the focus
  int16_t choiceCode = 0;   // and its code
  int32_t choiceFlags = 0;  // bit 0: the focus was chosen on an entry
  int32_t formState = 0;    // see FormState
  int16_t actionEntry = 0;  // the entry whose action runs
  int16_t returnEntry = 0;
  int32_t okAction = 0;     // position of the form's own action, 0 = none
  int32_t okActionState = 0;
  int32_t okActionRan = 0;
  uint8_t autoAdvance = 0;  // move to the next field after a field is done
  int32_t reshow = 0;       // the state the form takes when it is shown again
  uint8_t redrawOnCancel = 0;  // CANCEL shows the kept values again
  uint8_t reshowOnReset = 0;   // RESET shows the form again from its start
  int32_t reinitAction = 0;    // position of the form's reinitialisation action, 0 = none
  std::vector<ChangeNode> pendingValues;  // stored when the form is cancelled or reset
  // Form levels: the short value every new form copies from the screen;
  // the redraw state (0 none; 1 and 2 ask for a redraw, 2 for a new form);
  // the OVERview and INItial state of its MTITle; whether closing it
  // releases the view's plot state.
  int16_t shortValue = 0;
  int16_t redrawState = 0;
  uint8_t overview = 0;
  uint8_t initialised = 0;
  uint8_t releasesPlotState = 0;
  int32_t assistTarget = 0;
};

// States of a form: done, an entry's action runs, the form's OK action
// runs, the form waits for a choice.
inline constexpr int32_t kFormDone = 0;
inline constexpr int32_t kFormActionRuns = 1;
inline constexpr int32_t kFormOkActionRuns = 3;
inline constexpr int32_t kFormWaiting = 5;

// A pull-down slot: a named command of the menus that PULldown and
// MPULLDOWN define and switch per form level. Slot 1 is the help (ASSIST)
// slot, there from the start. The command texts hold 259 characters.
inline constexpr size_t kPulldownSlotNameSize = 50;
inline constexpr size_t kPulldownSlotTextLimit = 259;
inline constexpr size_t kPulldownSelectionCodeLimit = 82;
// States of a slot at a form level: on, on again after ON, off.
inline constexpr int32_t kSlotOn = 0;
inline constexpr int32_t kSlotOnAgain = 1;
inline constexpr int32_t kSlotOff = 2;
struct PulldownSlot {
  std::array<char, kPulldownSlotNameSize> name{};  // blank-padded
  int32_t madeByMpulldown = 0;
  std::string executeText;
  std::string gosubText;
  std::vector<uint8_t> selectionCode;  // the compiled SELection condition; empty for none
  int32_t field = 0;        // 1 for slot 1
  int16_t nameLength = 0;   // 6 for slot 1
  std::array<int32_t, kFormLevels + 1> levelState{};  // levels 1..15
};

// The key maps MAP loads: eight lists of 60-character lines (blank-padded).
inline constexpr int kKeyMapLists = 8;
inline constexpr size_t kKeyMapLineWidth = 60;
using KeyMapLine = std::array<char, kKeyMapLineWidth>;

struct TextScreen {
  int32_t screenRows = 24;
  int32_t width = 80;
  int16_t lineCount = 1;
  int16_t rows = 23;
  std::array<std::unique_ptr<ScreenRow>, kScreenRowCount> rowBuffers;  // rows 1..46 at 0..45
  uint8_t seedMenuCursor = 0;
  int16_t pendingChoice = 0;
  uint8_t choiceMade = 0;
  std::array<std::array<char, 10>, kKeyNameCount> keyNames{};  // keys 201..212
  int16_t messageRow = 1;
  int16_t cursorRow = 0;
  int16_t cursorColumn = 0;
  std::array<char, 6> exitCode{' ', ' ', ' ', ' ', ' ', ' '};
  uint8_t screenReady = 1;
  uint8_t menuGraphicsCursor = 0;
  std::array<std::unique_ptr<MenuForm>, kFormLevels> forms;  // levels 1..15 at 0..14
  int16_t formLevel = 0;
  // Keeps the open form shown after the statement; cleared by every failed
  // statement but one that ends with "ZZEXIT".
  uint8_t keepFormFlag = 0;
  int32_t pendingGroupCommand = kNoCommand;
  uint8_t pendingGroupFlag = 1;
  int32_t entryCommand = kNoCommand;
  uint8_t entryGroup = 0;
  uint8_t entriesEnabled = 0;
  int16_t groupCount = 0;
  int32_t entryCell = 0;
  int32_t entryValueType = 0;
  // The pull-down slots 1..20 at 0..19 (records made on first use and kept;
  // the slots in use are counted in the global block) and the key maps.
  std::array<std::unique_ptr<PulldownSlot>, kPulldownSlots> assistRecords;
  std::array<std::vector<KeyMapLine>, kKeyMapLists> keyMaps;
  // Start values that the menu statements and the front end read.
  float menuStartValue1 = 2.0f;
  float menuStartValue2 = 6.0f;
  int16_t menuStartValue3 = 140;
  // The choice the front end reported and what it started.
  std::string inputBuffer;    // characters typed into the current prompt
  int32_t choiceKind = 0;     // 212 an entry not yet done, 108 one done before
  uint8_t choiceWasEntry = 0;
  uint8_t redrawRequested = 0;
  int32_t actionValue = 0;
  uint8_t debugForms = 0;     // prints the entry a resumed form starts from
  // Characters the user types are echoed to the text output (ECHo), and the
  // MPLOT switch of OPTion.
  uint8_t echoTyped = 1;
  uint8_t menuPlot = 0;
  // Free lists of the menu records (entries, radio-group members, changes).
  MenuRecordPools menuPools;
  // The variable list the menu statements keep (its items recycle through
  // menuPools).
  VariableItemList variableItems;
  // Form levels: the entry chosen when a form closed or was chosen from and
  // that entry's three position values (row, column, text length); the
  // short value new forms copy; the menu step values; the code of the last
  // block statement run (kNoCommand none); the shown flag new forms take;
  // a pending seed step (not 0); the terminate flag; the data text.
  int16_t chosenEntry = 0;
  std::array<int16_t, 3> chosenPositions{};
  int16_t formShortValue = 0;
  std::array<int16_t, 4> menuSteps{1, 40, 1, 0};
  int32_t lastBlockCode = kNoCommand;
  uint8_t shownDefault = 0;
  int16_t seedValue = 0;
  uint8_t terminate = 0;
  std::array<char, 80> dataText{};
};

// The engine's one text screen.
TextScreen& textScreen();

// Row r (1..46), or null when it has not been used.
const ScreenRow* screenRow(const TextScreen& s, int row);
// The form at formLevel, or null when none is open.
MenuForm* currentForm(const TextScreen& s);

// ---- cells ----
void putCell(TextScreen& s, int column, int row, uint8_t attribute, char c);
void fillCells(TextScreen& s, int column, int row, uint8_t attribute, char c, int count);
void setAttributes(TextScreen& s, int column, int row, uint8_t attribute, int count);
void clearRowFrom(TextScreen& s, int column, int row);
void extendRow(TextScreen& s, int length, int row);
// Stores a text with its control sequences: a leading cursor address places
// it (the form's left column plus the given column; cursorRow and
// cursorColumn record the place), a following 149 stores three graphic bytes,
// and the characters are cut at the form's right edge (column 80 at most
// when the form allows less and the row is at or below messageRow, never past
// 90). length becomes the characters left after the control sequences; end is
// the row and the column after the last character.
void putText(TextScreen& s, int column, int row, uint8_t attribute, std::span<const char> text, int16_t& length,
             ScreenCell& end);

// ---- drawing ----
void redrawScreen(TextScreen& s, TextOutput& out);
void blankScreenRows(TextScreen& s);
void markAllRowsDirty(TextScreen& s);
void clearTextScreen(TextScreen& s, TextOutput& out);
void repaintTextScreen(TextScreen& s, TextOutput& out);
void beginScreenText(TextScreen& s, TextOutput& out);
void beginFreeText(TextScreen& s, TextOutput& out, uint8_t firstChar);
void clearScreenContents(TextScreen& s, TextOutput& out);
void resetLineCountUnlessForm(TextScreen& s, TextOutput& out);

// ---- life cycle ----
void initTextScreen(TextScreen& s);
void resetTextScreen(TextScreen& s);
void enableMenuGraphicsCursor(TextScreen& s);
void freeAssistRecords(TextScreen& s);
// The form builder starts over: no group statement pending (its flag set),
// and no entry statement, entry group or group count.
void resetEntryCommand(TextScreen& s);
void resetGroupState(TextScreen& s);
// A new, cleared text screen.
std::unique_ptr<TextScreen> allocateTextScreen();
bool hasEngineWindow(const TextOutput& out);

}  // namespace engine
