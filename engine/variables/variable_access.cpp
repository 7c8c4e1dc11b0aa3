/*
 * Reads, writes, creates and deletes workspace variables named by dotted text, by a parsed
 * VariableName or by a span of the parser's command line. The text and span forms parse the name
 * and hand over to the parsed-name functions, which reach the cell through findCell or
 * cellForWrite. Ordinary reads ask the store's built-in resolvers first, while writes go straight
 * to the cell. The status word carries failures between the layers, and a step generally runs only
 * while it is blank. Forms built on withDottedName turn it into an answer and clear it; the span
 * forms leave it set.
 */
#include "engine/variables/variable_access.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "platform/status_word.h"
#include "engine/parser/parser_state.h"
#include "engine/variables/option_keyword.h"
#include "engine/variables/variable_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// The store's resolvers; null without a store or a table.
BuiltinNumberResolver numberResolverOf(const VariableWorkspace* ws) {
  return ws && ws->resolvers ? ws->resolvers->number : nullptr;
}
BuiltinTextResolver textResolverOf(const VariableWorkspace* ws) {
  return ws && ws->resolvers ? ws->resolvers->text : nullptr;
}

// Parses the dotted text with the undefined-variable message of the store's
// records muted, runs the work when the name is sound, and answers whether
// the status stayed blank; the status is cleared either way.
template <typename Work>
bool withDottedName(VariableWorkspace* ws, platform::StatusWord& status, std::string_view text, Work work) {
  const VariableRecords records = recordsOf(ws);
  VariableGlobals& g = *records.variables;
  // A plain flag, not a counter: it is set to 0 afterwards whatever it was before, so a
  // dotted-name call made inside work ends the muting for the rest of work.
  g.messageMuting = 1;
  VariableName name;
  // Positions count from 1 and include the last one, so the whole text is 1..size and an empty
  // text is 1..0.
  parseVariableName(*records.parser, status, text, 1, static_cast<int>(text.size()), name);
  if (status.isBlank()) work(name);
  g.messageMuting = 0;
  // Taken before the clear, since the status is the one record of a failure in the parse or in
  // work.
  const bool ok = status.isBlank();
  status.clear();
  return ok;
}

// Refuses a name whose kind differs from the value asked for.
bool requireKind(platform::StatusWord& status, const VariableName& name, int32_t kind) {
  // Asking for a number by the name of a text sets UIVTYP; a dotted-name caller then sees it as
  // the answer 0.
  if (name.kind == kind) return true;
  status.set(status::UIVTYP);
  return false;
}

// The cell of the name found as in mode 0, or null (status as left by the look-up).
VariableCell* findCell(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name) {
  // The short cut serves absolute one-part names alone. A relative name depends on the current
  // record and a longer one on its groups, so both take the full look-up. A remembered cell of 0
  // means none and falls through to it as well.
  if (name.count == 1 && !name.relative && ws && status.isBlank()) {
    // A name found before is read from its remembered cell.
    if (const int32_t cell = rememberedOnePartCell(ws, name.parts[0], 0)) return cellAt(variableStoreOf(*ws), cell);
  }
  VariableTableBlock* block = nullptr;
  int position = 0;
  int32_t cell = 0;
  lookupVariableCell(ws, status, name, 0, block, position, cell);
  // Both a set status and a cell of 0 count as not found, so callers need to test the pointer
  // alone.
  if (!status.isBlank() || !cell || !ws) return nullptr;
  return cellAt(variableStoreOf(*ws), cell);
}

// Finds or creates the cell a write goes to; null when the write cannot be made.
VariableCell* cellForWrite(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                           int createMode) {
  // Same short cut as in findCell, but the remembered cell is asked for with the caller's create
  // mode, so that it matches the cell the full look-up would use.
  if (name.count == 1 && !name.relative && ws && status.isBlank()) {
    if (const int32_t cell = rememberedOnePartCell(ws, name.parts[0], createMode)) {
      return cellAt(variableStoreOf(*ws), cell);
    }
  }
  VariableTableBlock* block = nullptr;
  int position = 0;
  int32_t cell = 0;
  lookupVariableCell(ws, status, name, createMode, block, position, cell);
  // A blank status with no cell means that the name may be created. createVariablePath hands back
  // no cell, so the look-up runs again to get it; a failed creation leaves its status for the
  // caller.
  if (status.isBlank() && !cell) {
    createVariablePath(ws, status, name);
    if (status.isBlank()) lookupVariableCell(ws, status, name, createMode, block, position, cell);
  }
  if (!status.isBlank() || !cell || !ws) return nullptr;
  return cellAt(variableStoreOf(*ws), cell);
}

// Unlike the number resolver, the text resolver yields another name and not a value. The name
// given is used unless the resolver answers 1, and the rewrite goes to a separate variable so that
// a refusal can't disturb it.
void resolveTextName(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                     VariableName& used) {
  used = name;
  if (const BuiltinTextResolver resolve = textResolverOf(ws)) {
    VariableName rewritten;
    if (resolve(ws, status, name, rewritten) == 1) used = rewritten;
  }
}

void setErrorAtSpanEnd(ParserState& parser, int last) {
  parser.errorColumn = static_cast<int16_t>(last);
}

}  // namespace

// --- dotted-name operations ---------------------------------------------------

int getNumberVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view text,
                      float& value) {
  // Cleared first, so each failure gives 0 with the answer 0; only the answer tells an undefined
  // variable from a stored 0.
  value = 0.0f;
  if (!ws) return 0;
  return withDottedName(ws, status, text,
                        [&](const VariableName& name) {
                          if (requireKind(status, name, kNumberVariable))
                            getNumberVariablePath(ws, status, name, value);
                        })
             ? 1
             : 0;
}

float getScaledVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name) {
  float value = 0.0f;
  // Also covers a null workspace, which must not reach the scale look-up below.
  if (!getNumberVariable(ws, status, name, value)) return 0.0f;
  return value * workspaceUnitScale(*ws);
}

float getScaledVariableDefault(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name,
                               float fallback) {
  float value = 0.0f;
  // The fallback is returned as given, not scaled: with a scale of 10 a stored 2 gives 20, but a
  // fallback of 2 stays 2.
  if (!getNumberVariable(ws, status, name, value)) return fallback;
  return value * workspaceUnitScale(*ws);
}

int getStringVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view text, char* out,
                      int capacity) {
  // Without room for the terminator nothing is written, and the status isn't touched.
  if (!out || capacity <= 0) return 0;
  int16_t length = 0;
  const bool ok = withDottedName(ws, status, text, [&](const VariableName& name) {
    if (requireKind(status, name, kTextVariable))
      getStringVariablePath(ws, status, name, out, capacity - 1, length);
  });
  // On failure the caller gets an empty string rather than old buffer contents.
  if (!ok) length = 0;
  out[length] = '\0';
  return ok ? 1 : 0;
}

// Returns the text at its full length, where getStringVariable cuts it to the buffer; a failure
// leaves out empty.
int getStringVariableStd(VariableWorkspace* ws, platform::StatusWord& status, std::string_view text,
                         std::string& out) {
  out.clear();
  const bool ok = withDottedName(ws, status, text, [&](const VariableName& name) {
    if (requireKind(status, name, kTextVariable)) getStringVariablePathStd(ws, status, name, out);
  });
  if (!ok) out.clear();
  return ok ? 1 : 0;
}

int setNumberVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view text,
                      float value) {
  // A text name stores an empty text and the number is dropped.
  if (!text.empty() && text.back() == '$') return setStringVariable(ws, status, text, std::string_view());
  // A group holds no number; the call ends before the status is read or cleared.
  if (!text.empty() && text.back() == '.') return 0;
  return withDottedName(ws, status, text,
                        [&](const VariableName& name) { setNumberVariablePath(ws, status, name, 1, value); })
             ? 1
             : 0;
}

int setIntVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name, int value) {
  // The value is held as a float, so whole numbers beyond 16777216 may lose their last digits.
  return setNumberVariable(ws, status, name, static_cast<float>(value));
}

int setStringVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view text,
                      std::string_view value) {
  // Groups are refused here, while a number name passes this line and fails the kind check below.
  if (!text.empty() && text.back() == '.') return 0;
  return withDottedName(ws, status, text,
                        [&](const VariableName& name) {
                          if (requireKind(status, name, kTextVariable))
                            setStringVariablePath(ws, status, name, 1, value.data(),
                                                  static_cast<int>(value.size()));
                        })
             ? 1
             : 0;
}

// Answers 1 for a new variable, 2 for one that already exists and 0 for a failure. It does without
// withDottedName because it has to see the UIVDEF code before the status is cleared. On 0 the
// status stays set, so a caller that goes on must clear it.
int defineVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view text) {
  const VariableRecords records = recordsOf(ws);
  VariableGlobals& g = *records.variables;
  g.messageMuting = 1;
  VariableName name;
  parseVariableName(*records.parser, status, text, 1, static_cast<int>(text.size()), name);
  if (status.isBlank()) createVariablePath(ws, status, name);
  g.messageMuting = 0;
  if (status.isBlank()) return 1;
  if (status == status::UIVDEF) {
    status.clear();
    return 2;
  }
  return 0;
}

// The answer 0 covers both a bad name and a variable that could not be removed; the status is
// blank in either case.
int deleteVariable(VariableWorkspace* ws, platform::StatusWord& status, std::string_view text) {
  return withDottedName(ws, status, text,
                        [&](const VariableName& name) { removeVariablePath(ws, status, name); })
             ? 1
             : 0;
}

// Finds out by trying to create the variable: the answer 2 means that it was there before, and
// otherwise the trial variable is deleted again. The tables change for a moment, so don't call
// this while walking one. An earlier status is lost.
bool isVariableDefined(VariableWorkspace* ws, platform::StatusWord& status, std::string_view name) {
  status.clear();
  const int answer = defineVariable(ws, status, name);
  status.clear();
  if (answer != 2) deleteVariable(ws, status, name);
  return answer == 2;
}

const VariableCell* lookupVariableByText(VariableWorkspace* ws, platform::StatusWord& status,
                                         ParserState& parser, std::string_view text) {
  // Replaces the parser's command line with the text and doesn't put the old one back.
  setCommandLine(parser, text);
  VariableName name;
  splitVariableName(parser, status, 1, static_cast<int>(std::min<size_t>(text.size(), kCommandLineSize)),
                    name);
  // Looks in the tables alone, without the built-in resolvers. The cell returned belongs to the
  // store, and null means a bad name or an undefined variable, with the status cleared.
  const VariableCell* cell = status.isBlank() ? findCell(ws, status, name) : nullptr;
  if (!cell) status.clear();
  return cell;
}

// --- parsed-name operations ---------------------------------------------------

void getNumberVariablePath(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                           float& value) {
  value = 0.0f;
  if (!ws) return;
  if (const BuiltinNumberResolver resolve = numberResolverOf(ws)) {
    int found = 0;
    float resolved = 0.0f;
    // An answer of 1 settles the read. The value comes from the resolver, or the name is reported
    // as undefined; the tables aren't searched as a second choice. With another answer the
    // ordinary cell is read.
    if (resolve(ws, status, name, found, resolved) == 1) {
      if (found)
        value = resolved;
      else
        reportUndefinedWholeName(ws, status, name);
      return;
    }
  }
  if (const VariableCell* cell = findCell(ws, status, name)) value = cell->number;
}

// Asks the resolver as a read would and drops the value. True means that the resolver handles the
// name, even if it finds no value for it.
bool numberReadRedirected(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name) {
  const BuiltinNumberResolver resolve = numberResolverOf(ws);
  if (!resolve) return false;
  int found = 0;
  float resolved = 0.0f;
  return resolve(ws, status, name, found, resolved) == 1;
}

// Answers for text names what numberReadRedirected answers for numbers; the rewritten name is
// dropped.
bool textReadRedirected(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name) {
  VariableName rewritten;
  const BuiltinTextResolver resolve = textResolverOf(ws);
  return resolve != nullptr && resolve(ws, status, name, rewritten) == 1;
}

void getNumberVariableDirect(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                             float& value) {
  value = 0.0f;
  if (ws) {
    if (const VariableCell* cell = findCell(ws, status, name)) value = cell->number;
  }
  // An undefined variable leaves 0 and a blank status, so the caller can't tell it from a stored
  // 0.
  status.clear();
}

void getStringVariablePath(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                           char* out, int capacity, int16_t& length) {
  length = 0;
  if (!ws) {
    // A missing workspace is an error for text reads, while number reads just give 0.
    status.set(status::UWSCUR);
    return;
  }
  VariableName used;
  resolveTextName(ws, status, name, used);
  if (const VariableCell* cell = findCell(ws, status, used)) {
    // A negative capacity counts as 0, as it would become a huge size when converted. No
    // terminator is written; the length alone marks the end.
    const size_t n = std::min(cell->text.size(), static_cast<size_t>(std::max(capacity, 0)));
    std::memcpy(out, cell->text.data(), n);
    length = static_cast<int16_t>(n);
  }
}

void getStringVariablePathStd(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                              std::string& out) {
  out.clear();
  if (!ws) {
    status.set(status::UWSCUR);
    return;
  }
  // Same steps as the buffer form, but the whole text is copied, however long.
  VariableName used;
  resolveTextName(ws, status, name, used);
  if (const VariableCell* cell = findCell(ws, status, used)) out = cell->text;
}

void getStringVariableInto(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                           char* out, int capacity, int start, int& end) {
  std::array<char, kVariableTextBuffer> buffer;
  int16_t length = 0;
  getStringVariablePath(ws, status, name, buffer.data(), kVariableTextBuffer, length);
  // Stands for nothing copied, and holds if the text is empty or the read fails.
  end = start - 1;
  for (int i = 0; i < length; ++i) {
    // Positions count from 1. "ABC" at start 5 fills out[4] to out[6] and end becomes 7; with a
    // capacity of 6 the copy stops after "AB" and end is 6. A start below 1 copies nothing.
    const int p = start + i;
    if (p < 1 || p > capacity) break;
    out[p - 1] = buffer[static_cast<size_t>(i)];
    end = p;
  }
}

void setNumberVariablePath(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                           int createMode, float value) {
  // Without a cell nothing is stored, and the status tells the caller why. The kind isn't checked
  // here, so callers check it or pick the setter by the name.
  if (VariableCell* cell = cellForWrite(ws, status, name, createMode)) cell->number = value;
}

void setStringVariablePath(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                           int createMode, const char* text, int length) {
  if (VariableCell* cell = cellForWrite(ws, status, name, createMode)) {
    // A null text or a length of 0 empties the variable instead of failing. The cap of 32767 keeps
    // the length within the 16 bits that the readers return.
    if (length > 0 && text)
      cell->text.assign(text, static_cast<size_t>(std::min(length, 32767)));
    else
      cell->text = std::string();
  }
}

void setStringVariablePart(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                           int createMode, const char* text, int first, int last) {
  // The range counts from 1 and includes both ends: 3..5 gives three characters from text + 2. A
  // reversed range gives length 0 and stores an empty text.
  const int length = std::clamp(last - first + 1, 0, kVariableTextBuffer);
  setStringVariablePath(ws, status, name, createMode, length > 0 ? text + (first - 1) : nullptr, length);
}

void findVariableTable(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                       VariableTable*& table) {
  // Clears the pointer first, which is the one difference from findVariableEntry: that one leaves
  // table as it was when the name isn't found.
  table = nullptr;
  findVariableEntry(ws, status, name, table);
}

void findVariableEntry(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                       VariableTable*& table) {
  // The table lives inside the cell, so the pointer belongs to the store and must not outlive the
  // variable.
  if (VariableCell* cell = findCell(ws, status, name)) table = &cell->members;
}

void appendNamePart(VariableWorkspace* ws, platform::StatusWord& status, ParserState& parser,
                    const VariableName& name, std::string_view field, VariableName& out) {
  std::string packed;
  // Looks at the first seven characters and drops blanks among them, so "AB CD" becomes "ABCD".
  for (char c : field.substr(0, 7))
    if (c != ' ') packed += c;
  // The packing reads from the command line, so the caller's line is replaced here and not
  // restored.
  setCommandLine(parser, packed);
  out = name;
  // A name has at most six parts. On this return, and when the packing fails, out is a plain copy
  // of name and the status stays set.
  if (name.count >= 6) {
    status.set(status::UIVLNG);
    return;
  }
  int32_t part = 0;
  packNamePart(parser, status, 1, static_cast<int>(packed.size()), part);
  if (!status.isBlank()) return;
  // count is the index of the next free part: with two parts the new one goes to parts[2] and
  // count becomes 3. The kind follows the new last part.
  out.parts[static_cast<size_t>(out.count)] = part;
  ++out.count;
  out.kind = variableKindOfPart(part);
  out.relative = 0;
  // The name may exist already, and out is valid either way, so the outcome of the creation is
  // dropped.
  createVariablePath(ws, status, out);
  status.clear();
}

// --- command-line operations --------------------------------------------------

void getNumberVariableAt(VariableWorkspace* ws, platform::StatusWord& status, ParserState& parser, int first,
                         int last, float& value) {
  value = 0.0f;
  VariableName name;
  splitVariableName(parser, status, first, last, name);
  // Only a bad name or a wrong kind moves the error column; a variable that turns out to be
  // undefined sets the status without it.
  if (!status.isBlank() || !requireKind(status, name, kNumberVariable)) {
    setErrorAtSpanEnd(parser, last);
    return;
  }
  getNumberVariablePath(ws, status, name, value);
}

void getStringVariableAt(VariableWorkspace* ws, platform::StatusWord& status, ParserState& parser, int first,
                         int last, char* out, int capacity, int16_t& length) {
  length = 0;
  VariableName name;
  splitVariableName(parser, status, first, last, name);
  // Same order as for numbers: the name has to split cleanly before its kind means anything. On an
  // error length stays 0 and out isn't touched.
  if (!status.isBlank() || !requireKind(status, name, kTextVariable)) {
    setErrorAtSpanEnd(parser, last);
    return;
  }
  getStringVariablePath(ws, status, name, out, capacity, length);
}

void setVariableAt(VariableWorkspace* ws, platform::StatusWord& status, ParserState& parser, int first,
                   int last, int createMode, float value) {
  // Tested before the name is split, because an option keyword would otherwise pass as an ordinary
  // one-part name. A dotted name can't match, since the test accepts letters alone.
  if (isOptionKeyword(parser, first, last)) {
    status.set(status::UIVRES);
    setErrorAtSpanEnd(parser, last);
    return;
  }
  VariableName name;
  splitVariableName(parser, status, first, last, name);
  if (!status.isBlank() || !requireKind(status, name, kNumberVariable)) {
    setErrorAtSpanEnd(parser, last);
    return;
  }
  setNumberVariablePath(ws, status, name, createMode, value);
}

void setStringVariableAt(VariableWorkspace* ws, platform::StatusWord& status, ParserState& parser, int first,
                         int last, int createMode, const char* text, int length) {
  // No keyword test is needed here, since the "$" of a text name isn't a letter and could not
  // match.
  VariableName name;
  splitVariableName(parser, status, first, last, name);
  if (!status.isBlank() || !requireKind(status, name, kTextVariable)) {
    setErrorAtSpanEnd(parser, last);
    return;
  }
  setStringVariablePath(ws, status, name, createMode, text, length);
}

// --- special accessors --------------------------------------------------------

void getFixedNameNumber(VariableWorkspace* ws, platform::StatusWord& status, ParserState& parser,
                        std::string_view name, float& value) {
  // The name may come from a fixed-width field: it is cut to seven characters and its trailing
  // blanks go, as they aren't part of the name.
  name = name.substr(0, 7);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  // Borrows the parser's command line for the name. The restore at the end must run on every path,
  // so no return may be added between the two calls.
  setCommandLineText(parser, name);
  getNumberVariableAt(ws, status, parser, 1, static_cast<int>(name.size()), value);
  if (!status.isBlank()) {
    value = 0.0f;
    // The code is "PV" with up to four characters of the name, padded with blanks to six: WIDTH
    // gives "PVWIDT" and AB gives "PVAB  ". It replaces the status the read has set.
    char code[7] = "PV    ";
    for (size_t i = 0; i < 4 && i < name.size(); ++i) code[2 + i] = name[i];
    status.set(code);
    // Overrides the column set by the read, which counted within the borrowed line and not the
    // caller's.
    parser.errorColumn = 132;
  }
  restoreCommandLineText(parser);
}

void defineCommandVariables(VariableWorkspace* ws, platform::StatusWord& status, const VariableGlobals& g) {
  for (const VariableName& name : g.commandVariables) {
    // Takes only absolute names of a single part whose packed value isn't positive; the others are
    // passed over.
    if (name.count != 1 || name.relative || name.parts[0] > 0) continue;
    createVariablePath(ws, status, name);
    // A name that exists already or can't be created doesn't stop the rest.
    status.clear();
  }
}

namespace {

// Shared frame of the default assignments: found is called with the cell of
// a record field held by a later current record; missing when the name is undefined.
template <typename Found, typename Missing>
void assignDefault(VariableWorkspace* ws, platform::StatusWord& status, const VariableGlobals& g,
                   const VariableName& name, Found found, Missing missing) {
  VariableCell* cell = findCell(ws, status, name);
  if (!cell) {
    // Being undefined is expected here; with the status left set, the write of the fallback would
    // fail.
    status.clear();
    missing();
    return;
  }
  // A variable that exists keeps its value in every other case: the name is absolute, or fewer
  // than two records are current.
  if (name.relative && g.frames[static_cast<size_t>(g.currentFrame)].recordCount >= 2) found(*cell);
}

}  // namespace

void assignDefaultNumber(VariableWorkspace* ws, platform::StatusWord& status, VariableGlobals& g,
                         const VariableName& name, float fallback) {
  assignDefault(
      ws, status, g, name,
      [&](const VariableCell& cell) {
        // Copied out first, because the write may create a new cell and must not depend on the old
        // one.
        const float value = cell.number;
        // Must be found before the write, so that it names the record that supplied the value.
        const int record = g.assignmentTrace ? findRecordIndex(ws, status, g, name) : 0;
        setNumberVariablePath(ws, status, name, 1, value);
        if (g.assignmentTrace) traceAssignment(g, ws, name, record);
      },
      [&] {
        setNumberVariablePath(ws, status, name, 1, fallback);
        // The trace gets 2 for a fallback; findRecordIndex adds 10 to its records, so the two
        // can't be confused.
        if (g.assignmentTrace) traceAssignment(g, ws, name, 2);
      });
}

void assignDefaultString(VariableWorkspace* ws, platform::StatusWord& status, const VariableGlobals& g,
                         const VariableName& name, const char* text, int length) {
  assignDefault(
      ws, status, g, name,
      [&](const VariableCell& cell) {
        // A copy is needed here too, since the write may assign to a cell while the old text is
        // still its source.
        const std::string value = cell.text.substr(0, kVariableTextBuffer);
        setStringVariablePath(ws, status, name, 1, value.data(), static_cast<int>(value.size()));
      },
      [&] { setStringVariablePath(ws, status, name, 1, text, length); });
}

// Finds the first record that makes the name visible by shortening the frame's record count to 1,
// 2 and so on and repeating the look-up. With four records and a first hit at the third, the
// answer is 13; without a hit it is 14, the last record. The status is left as the last look-up
// set it.
int findRecordIndex(VariableWorkspace* ws, platform::StatusWord& status, VariableGlobals& g,
                    const VariableName& name) {
  ProgramFrame& frame = g.frames[static_cast<size_t>(g.currentFrame)];
  const int16_t saved = frame.recordCount;
  int k = 1;
  for (; k <= saved; ++k) {
    status.clear();
    frame.recordCount = static_cast<int16_t>(k);
    if (findCell(ws, status, name)) break;
  }
  // Every look-up depends on this count, so it has to be put back before returning.
  frame.recordCount = saved;
  return std::min<int>(k, saved) + 10;
}

int dbRecordPrefix(VariableWorkspace* ws, const char* group, char* out, int capacity) {
  if (!group || !out || capacity <= 0) return 0;
  const size_t groupLength = std::strlen(group);
  const int part = ws ? workspaceCurrentPart(*ws) : 0;
  // Refused before out is touched, whereas a name too long for the buffer leaves it filled with
  // zeros.
  if (groupLength > 31 || part > 250) return 0;
  std::memset(out, 0, static_cast<size_t>(capacity));
  char prefix[16];
  // Part 3 with "WIDTH" gives "DB3.WIDTH"; without a current part it is "DBREC.WIDTH".
  if (part > 0)
    std::snprintf(prefix, sizeof prefix, "DB%d.", part);
  else
    std::snprintf(prefix, sizeof prefix, "DBREC.");
  const std::string full = std::string(prefix) + group;
  // A name may fill the buffer exactly and then has no terminator, so readers must limit
  // themselves to the capacity.
  if (full.size() > static_cast<size_t>(capacity)) return 0;
  std::memcpy(out, full.data(), full.size());
  return 1;
}

namespace {

bool dbRecordName(VariableWorkspace* ws, const char* member, std::string& name) {
  char buffer[kDbRecordNameSize];
  if (!member || !dbRecordPrefix(ws, member, buffer, kDbRecordNameSize)) return false;
  // strnlen stops at the buffer's end, which covers a name that fills it completely.
  name.assign(buffer, strnlen(buffer, kDbRecordNameSize));
  return true;
}

}  // namespace

int defineDbRecordVariable(VariableWorkspace* ws, platform::StatusWord& status, const char* member) {
  std::string name;
  // Answers as defineVariable does, 2 for an existing variable included; a name that can't be
  // built gives 0 without touching the status.
  return dbRecordName(ws, member, name) ? defineVariable(ws, status, name) : 0;
}

bool isDbRecordVariableDefined(VariableWorkspace* ws, platform::StatusWord& status, const char* member) {
  std::string name;
  return dbRecordName(ws, member, name) && isVariableDefined(ws, status, name);
}

int setDbRecordString(VariableWorkspace* ws, platform::StatusWord& status, const char* member,
                      std::string_view text) {
  std::string name;
  // back() is valid because a built name holds at least its prefix. A name ending in "." is a
  // group and takes no text.
  if (!dbRecordName(ws, member, name) || name.back() == '.') return 0;
  return setStringVariable(ws, status, name, text);
}

void setPartGrain(VariableWorkspace* ws, platform::StatusWord& status, int part, int grain) {
  char name[32];
  // Part 2 gives "STDR.P2.GRAIN"; a part below 1 means the workspace's own GRAIN.
  if (part < 1)
    std::snprintf(name, sizeof name, "GRAIN");
  else
    std::snprintf(name, sizeof name, "STDR.P%d.GRAIN", part);
  // The answer is dropped, so the caller isn't told when the grain could not be stored.
  setNumberVariable(ws, status, name, static_cast<float>(grain));
  status.clear();
}

void setCurrentPartGrain(VariableWorkspace* ws, platform::StatusWord& status, int grain) {
  // Without a workspace the part is taken as 0, so the current part is never asked of a null
  // pointer.
  setPartGrain(ws, status, ws ? workspaceCurrentPart(*ws) : 0, grain);
}

}  // namespace engine
