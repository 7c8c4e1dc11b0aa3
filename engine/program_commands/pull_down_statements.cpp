/*
 * Builds and changes pull-down menus, the slots of the text screen, fast keys and key map lists.
 * MPULLDOWN can add a slot and begin a menu in the registry; the item, divider and submenu
 * statements then work on that registry, and ENDPULL refuses a current menu without items.
 * PDUPDATE selects a menu by name and sets its mode, and FASTKEY adds a key to a named one.
 * SELECTION conditions are compiled when the statement runs and stored as code. MAP stands apart:
 * it reads a file into one key map list.
 */
#include "engine/program_commands/pull_down_statements.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/command_params/parsed_command.h"
#include "engine/dispatch/evaluation.h"
#include "engine/dispatch/expression_texts.h"
#include "engine/interpreter/menu_forms.h"
#include "engine/report_commands/file_channels.h"
#include "engine/session/engine_globals.h"
#include "engine/session/pull_down_menus.h"
#include "platform/file_unit.h"
#include "platform/file_unit_io.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kPullOptExecute = 99;
constexpr int kPullOptGosub = 126;
constexpr int kPullOptLowercase = 160;
constexpr int kPullOptOff = 178;
constexpr int kPullOptOn = 182;
constexpr int kPullOptPulldown = 208;
constexpr int kPullOptSelection = 226;

// The statement's texts, each refused with "UITBUF" at 260 characters (a
// field holds 259 and its end).
struct SlotTexts {
  std::string execute;
  std::string gosub;
  std::vector<uint8_t> selection;
  bool hasSelection = false;
};

// An option that is not given counts as read, with an empty text; false comes only with UITBUF
// set, and then the text is empty too.
bool readCasedText(EngineGlobals& g, int option, std::string& out) {
  out.clear();
  if (!optionPresent(g, option)) return true;
  getTextParamCasedString(g, option, out);
  if (out.size() > kPulldownSlotTextLimit) {
    out.clear();
    g.statusCode.set(status::UITBUF);
    return false;
  }
  return true;
}

// Compiles the SELection condition once, with the statement's parameters
// and command line kept around the compilation (and the evaluation, when
// asked); value is the condition's value then.
bool compileSelection(EngineGlobals& g, std::vector<uint8_t>& code, bool evaluate, bool& value) {
  code.clear();
  value = true;
  std::string text;
  getTextParamAsString(g, kPullOptSelection, text);
  // The option's value is the condition as written; a condition in quotes
  // (one with blanks) is the text between them.
  if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"') && text.back() == text.front())
    text = text.substr(1, text.size() - 2);
  auto saved = std::make_unique<EvalSnapshot>();
  initEvalSnapshot(*saved);
  saveEvalState(*saved);
  bool ok = compileLogicalText(text, code);
  if (ok && code.size() > kPulldownSelectionCodeLimit) {
    g.statusCode.set(status::UITBUF);
    ok = false;
  }
  if (ok && evaluate) {
    value = evalLogicalCode(code);
    ok = g.statusCode.isBlank();
  }
  // The status is taken out before the restore and put back after it, so that an error from
  // compiling or evaluating is not lost with the temporary state.
  const platform::StatusWord status = g.statusCode;
  restoreEvalState(*saved);
  g.statusCode = status;
  if (!ok) code.clear();
  return ok;
}

// The condition is compiled but not evaluated, so a slot stores its code and no value; readItem
// evaluates it as well.
bool readSlotTexts(EngineGlobals& g, SlotTexts& t) {
  if (!readCasedText(g, kPullOptExecute, t.execute) || !readCasedText(g, kPullOptGosub, t.gosub)) return false;
  t.hasSelection = optionPresent(g, kPullOptSelection);
  bool value = true;
  return !t.hasSelection || compileSelection(g, t.selection, false, value);
}

// A name cut to 50 characters (the 50th becomes '~' when it was longer)
// and blank-padded.
std::array<char, kPulldownSlotNameSize> slotName(std::string_view name) {
  std::array<char, kPulldownSlotNameSize> out;
  out.fill(' ');
  std::copy_n(name.begin(), std::min(name.size(), out.size()), out.begin());
  // Names of more than 50 characters that agree in the first 49 become the same padded name and so
  // mean the same slot.
  if (name.size() > out.size()) out.back() = '~';
  return out;
}

std::string blankPadded(std::string_view name) {
  const auto n = slotName(name.substr(0, kPullDownNameLimit));
  return std::string(n.begin(), n.end());
}

bool insideMenuTitleBlock(const EngineGlobals& g) {
  const ControlStack& k = g.interpreter.control;
  if (k.controlLevelCount <= 0) return false;
  const int32_t kind = k.controlLevels[static_cast<size_t>(k.controlLevelCount)].kind;
  return kind == kMenuDefinitionBlock || kind == kMenuShownBlock;
}

// n counts from 1 while the array counts from 0. The record is made on first use and stays with
// the screen, so a later slot may get a used one, which addSlot resets.
PulldownSlot* slotRecord(TextScreen& s, int n) {
  auto& record = s.assistRecords[static_cast<size_t>(n - 1)];
  if (!record) record = std::make_unique<PulldownSlot>();
  return record.get();
}

void addSlot(EngineGlobals& g, TextScreen& s, const std::array<char, kPulldownSlotNameSize>& name, int16_t nameLength,
             const SlotTexts& t, bool mpulldown, int level, bool off) {
  const int n = g.pulldownSlotCount + 1;
  PulldownSlot& slot = *slotRecord(s, n);
  slot = PulldownSlot{};
  slot.name = name;
  slot.nameLength = nameLength;
  slot.executeText = t.execute;
  slot.gosubText = t.gosub;
  slot.madeByMpulldown = mpulldown ? 1 : 0;
  slot.selectionCode = t.selection;
  slot.levelState[static_cast<size_t>(level)] = off ? kSlotOff : kSlotOn;
  // A slot made at level 3 gets levels 1 and 2 off, and level 3 on or off as asked; for level 1
  // the loop does nothing.
  for (int l = 1; l < level; ++l) slot.levelState[static_cast<size_t>(l)] = kSlotOff;
  g.pulldownSlotCount = static_cast<int16_t>(n);
  g.interpreter.calls.levelRecords[static_cast<size_t>(g.interpreter.calls.executionLevel)].pulldownSlotCount =
      g.pulldownSlotCount;
}

// OFF switches every slot off at the level. ON reaches only slots that are not off one level
// below: at level 2, a slot on at level 1 and off at level 2 becomes kSlotOnAgain, one off at
// level 1 stays as it is, and one already on is left alone. At level 1 there is no lower level to
// look at, so ON changes nothing.
void switchAllSlots(EngineGlobals& g, TextScreen& s, int level, bool on) {
  for (int n = 1; n <= g.pulldownSlotCount; ++n) {
    PulldownSlot* slot = s.assistRecords[static_cast<size_t>(n - 1)].get();
    if (slot == nullptr) continue;
    int32_t& state = slot->levelState[static_cast<size_t>(level)];
    if (!on) {
      state = kSlotOff;
    } else if (level > 1 && slot->levelState[static_cast<size_t>(level - 1)] != kSlotOff && state != kSlotOn) {
      state = kSlotOnAgain;
    }
  }
}

// The item a PD statement adds, its texts read and its condition evaluated.
bool readItem(EngineGlobals& g, std::string& label, SlotTexts& t, bool& enabled) {
  // compileSelection takes any status present after evaluating as a failure, so an older one must
  // be gone first.
  g.statusCode.clear();
  getTextParamAsString(g, kLeadingArgument, label);
  if (!optionPresent(g, kLeadingArgument) || label.empty()) {
    g.statusCode.set(status::NOSFRM);
    return false;
  }
  label = blankPadded(label);
  if (!optionPresent(g, kPullOptExecute)) {
    g.statusCode.set(status::UIDMIS);
    return false;
  }
  if (!readCasedText(g, kPullOptExecute, t.execute) || !readCasedText(g, kPullOptGosub, t.gosub)) return false;
  enabled = true;
  t.hasSelection = optionPresent(g, kPullOptSelection);
  return !t.hasSelection || compileSelection(g, t.selection, true, enabled);
}

}  // namespace

// A known name only has its state at the level changed; an unknown one can become a new slot if
// EXECUTE is given and is otherwise passed over. Inside a menu title block the slot belongs to the
// current form level, elsewhere to the next one: with formLevel 2 that is level 2 or 3.
void pulldownCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  TextScreen& s = textScreen();
  const bool mpulldown = call.command == commandCodeOf("MPULLDOWN");
  const bool inTitle = insideMenuTitleBlock(g);
  const int level = inTitle ? s.formLevel : s.formLevel + 1;
  const bool on = optionPresent(g, kPullOptOn);
  const bool off = optionPresent(g, kPullOptOff);
  if (level < 1 || level > kFormLevels) return g.statusCode.set(status::AEXLEV);
  std::string name;
  if (optionPresent(g, kLeadingArgument)) getTextParamAsString(g, kLeadingArgument, name);
  if (name.empty()) {
    if (optionPresent(g, kPullOptExecute) || optionPresent(g, kPullOptGosub) || (!on && !off))
      return g.statusCode.set(status::UIKCON);
    switchAllSlots(g, s, level, !off);
    return;
  }
  const auto padded = slotName(name);
  for (int n = 1; n <= g.pulldownSlotCount; ++n) {
    PulldownSlot* slot = s.assistRecords[static_cast<size_t>(n - 1)].get();
    if (slot == nullptr || slot->name != padded) continue;
    // Neither ON nor OFF means on; EXECUTE, GOSUB and SELECTION are not read for a slot that
    // exists.
    slot->levelState[static_cast<size_t>(level)] = off ? kSlotOff : kSlotOn;
    return;
  }
  if (!optionPresent(g, kPullOptExecute)) return;
  if (!inTitle && !on && !off) return g.statusCode.set(status::ABFORM);
  if (inTitle && (on || off)) return g.statusCode.set(status::UIKCON);
  if (g.pulldownSlotCount >= kPulldownSlots) return g.statusCode.set(status::UITLIM);
  SlotTexts texts;
  if (!readSlotTexts(g, texts)) return;
  // Comes after the slot limit and the texts have been checked, so a statement refused by them
  // does not leave a begun menu without its slot.
  if (mpulldown && beginPullDown(pullDownMenus(), name.substr(0, kPullDownNameLimit)) == nullptr)
    return g.statusCode.set(status::UITLIM);
  addSlot(g, s, padded, static_cast<int16_t>(std::min(name.size(), kPulldownSlotNameSize)), texts, mpulldown, level,
          off);
}

// The item's texts are checked before the current menu, so a missing label is reported as such
// even when there is no current menu. A cascade also begins a pull-down named by its label.
void pdItemCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  PullDownRegistry& r = pullDownMenus();
  std::string label;
  SlotTexts t;
  bool enabled = true;
  if (!readItem(g, label, t, enabled)) return;
  int32_t kind = kPullDownButton;
  if (call.command == commandCodeOf("PDSUBMENU")) kind = kPullDownSubmenuEntry;
  if (call.command == commandCodeOf("PDCASCADE")) kind = kPullDownCascade;
  if (r.current == nullptr) return g.statusCode.set(status::PDNORD);
  if (r.current->itemCount >= kMaxPullDownItems) return g.statusCode.set(status::UITLIM);
  if (kind == kPullDownCascade && beginPullDown(r, label) == nullptr) return g.statusCode.set(status::UITLIM);
  PullDownItemTexts item;
  item.text = label;
  item.kind = kind;
  item.commandText = t.execute;
  item.subroutineText = t.gosub;
  const std::string code(t.selection.begin(), t.selection.end());
  item.selectionText = code;
  item.selectionLength = static_cast<int32_t>(code.size());
  item.ticked = enabled ? 1 : 0;
  item.subMenuName = label;
  if (!addPullDownItem(r, item)) g.statusCode.set(status::UITLIM);
}

void pdDividerCommand(const CommandCall&) { setDividerAfter(pullDownMenus(), 1); }

void pdBeginCommand(const CommandCall&) { enterSubMenu(pullDownMenus()); }

void endPullCommand(const CommandCall&) {
  PullDownRegistry& r = pullDownMenus();
  if (r.current == nullptr || r.current->itemCount == 0 || !setPullDownMode(r, 1))
    engineGlobals().statusCode.set(status::PDNORD);
}

void pdUpdateCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  PullDownRegistry& r = pullDownMenus();
  std::string name;
  if (optionPresent(g, kLeadingArgument)) getTextParamAsString(g, kLeadingArgument, name);
  if (name.empty() || !selectPullDown(r, blankPadded(name))) return g.statusCode.set(status::NOSFRM);
  (void)setPullDownMode(r, optionPresent(g, kPullOptSelection) ? 3 : 2);
}

// Success is recorded in added alone, so each refusal ends in setting NOSFRM, even one for which a
// text or condition has already set a status. The key must be exactly one character, and PULLDOWN
// and EXECUTE must be given.
void fastKeyCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  g.statusCode.clear();
  bool added = false;
  std::string key;
  std::string menu;
  PullDownFastKey k;
  if (optionPresent(g, kLeadingArgument)) getTextParamAsString(g, kLeadingArgument, key);
  if (key.size() == 1 && optionPresent(g, kPullOptPulldown) && optionPresent(g, kPullOptExecute)) {
    getTextParamAsString(g, kPullOptPulldown, menu);
    SlotTexts t;
    if (readCasedText(g, kPullOptExecute, t.execute) && readCasedText(g, kPullOptGosub, t.gosub)) {
      bool value = true;
      if (!optionPresent(g, kPullOptSelection) || compileSelection(g, k.selectionCode, false, value)) {
        k.key = static_cast<char>(key[0] >= 'a' && key[0] <= 'z' ? key[0] - 'a' + 'A' : key[0]);
        k.commandText = t.execute;
        k.subroutineText = t.gosub;
        added = addFastKey(pullDownMenus(), blankPadded(menu), k);
      }
    }
  }
  if (!added) g.statusCode.set(status::NOSFRM);
}

// For n from 0 up the result lies in 0 to 7: the units digit, held to 3, chooses a pair, and a
// number below 10 takes its odd member. So 2 gives 5, 12 gives 4 and 7 gives 7.
int keyMapListIndex(int n) {
  const int pair = std::min(n % 10, 3);
  return pair * 2 + (n < 10 ? 1 : 0);
}

// Each field is a length character followed by that many characters, the length being its code
// less 32: '#' is 35, so three follow and the next length stands at position 4. A blank where a
// length is expected ends the line. The characters inside the fields are not looked at.
bool keyMapLineValid(std::string_view line) {
  line = line.substr(0, kKeyMapLineWidth);
  size_t at = 0;  // 0-based length position
  while (at < kKeyMapLineWidth) {
    const unsigned char c = at < line.size() ? static_cast<unsigned char>(line[at]) : ' ';
    if (c == ' ') return true;
    if (c < 33 || c > 127) return false;
    const size_t end = at + 1 + (c - 32u);  // one past the field's last character
    if (end > kKeyMapLineWidth) return false;
    at = end;
  }
  return true;
}

void mapCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  std::string name;
  getTextParamAsString(g, kLeadingArgument, name);
  int16_t n = 0;
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  // Without a number n stays 0, which chooses list 1; a bad number is refused before the file is
  // opened.
  if (slot.numberCount > 0 && !numberToCount(g, slot.firstNumber, n)) return;
  const int list = keyMapListIndex(n);
  platform::FileUnit* unit = openNamedFileUnit(g, name, true, false);
  if (unit == nullptr) return;
  std::vector<KeyMapLine> lines;
  bool continuation = false;  // the rest of a line longer than the reader takes
  while (g.statusCode.isBlank()) {
    platform::LineField field;
    int16_t length = 0;
    platform::readFileUnitLine(*unit, field, length);
    if (unit->atEnd) break;
    // OVRFLW is not an error here: the first part of the line is used, and the parts that the next
    // reads deliver are skipped until a read ends without it.
    const bool longLine = unit->status == status::OVRFLW;
    if (!longLine && !unit->status.isBlank()) {
      g.statusCode = unit->status;
      break;
    }
    if (!continuation) {
      KeyMapLine line;
      line.fill(' ');
      std::copy_n(field.data(), std::min<size_t>(static_cast<size_t>(std::max<int16_t>(length, 0)), kKeyMapLineWidth),
                  line.begin());
      if (!keyMapLineValid(std::string_view(line.data(), line.size()))) g.statusCode.set(status::UIFMAP);
      lines.push_back(line);
    }
    continuation = longLine;
  }
  platform::StatusWord closing;
  platform::closeFileUnit(*unit, closing);
  platform::deleteFileUnit(unit);
  if (g.statusCode.isBlank() && !closing.isBlank()) g.statusCode = closing;
  // The old list is replaced only when reading, checking and closing have all succeeded; a file
  // without lines leaves the list empty.
  if (g.statusCode.isBlank()) textScreen().keyMaps[static_cast<size_t>(list)] = std::move(lines);
}

void addPullDownCommandHandlers(CommandHandlers& table) {
  struct Entry {
    const char* command;
    CommandHandler handler;
  };
  static constexpr Entry kEntries[] = {
      {"MPULLDOWN", &pulldownCommand}, {"PDBUTTON", &pdItemCommand}, {"PDDIVIDER", &pdDividerCommand},
      {"PDBEGIN", &pdBeginCommand},    {"ENDPULL", &endPullCommand}, {"PDUPDATE", &pdUpdateCommand},
      {"FASTKEY", &fastKeyCommand},    {"MAP", &mapCommand},
  };
  for (const Entry& e : kEntries) table.set(handlerSlot(commandCodeOf(e.command)), e.handler);
}

}  // namespace engine
