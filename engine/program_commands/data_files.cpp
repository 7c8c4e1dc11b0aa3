/*
 * Turns two kinds of exchange file into numbered group variables, and builds "\DATA" lines from
 * variables in the other direction. Both readers run the same course: the group is emptied, the
 * file opened and its first lines checked, then each record or part becomes a member F<i>. and the
 * count follows as N1UPS. In the data file the line counter doubles as the unscrambling key, so
 * lines must be read in order and counted without gaps. Failures travel in the engine status, and
 * the open functions close the file themselves when they fail.
 */
#include "engine/program_commands/data_files.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/base/date_stamps.h"
#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/drivers/scrambled_lines.h"
#include "engine/program_commands/member_names.h"
#include "engine/variables/group_members.h"
#include "engine/variables/variable_table.h"
#include "engine/workspace/workspace_release.h"
#include "pal/c_locale.h"
#include "platform/file_unit_io.h"
#include "platform/status_codes.h"
#include "platform/strings.h"

namespace engine {

namespace {

constexpr std::string_view kDataTag = "TREVAN";
constexpr std::size_t kFileNameLimit = 260;

platform::StatusWord& status() { return engineStatus().statusCode; }
bool statusBlank() { return status().isBlank(); }

VariableWorkspace* variablesOf(EngineContext* workspace) {
  return workspace != nullptr ? &workspace->variables.store : nullptr;
}

// substr clamps the length, so a text shorter than the prefix simply compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Without a CR or LF the search gives npos, min turns that into the size, and the erase removes
// nothing.
std::string cutAtLineEnd(std::string text) {
  text.erase(std::min(text.find_first_of("\r\n"), text.size()));
  return text;
}

// Whether the unit has nothing more to give: its end, or a failure that is
// not a line going on.
bool unitEnded(const platform::FileUnit& unit) {
  return unit.atEnd != 0 ||
         (unit.errorState != platform::kUnitOk && unit.errorState != platform::kUnitLineTooLong);
}

// One piece of at most 132 characters; false at the end of the file.
bool readPiece(platform::FileUnit& unit, std::string& piece) {
  platform::LineField field{};
  std::int16_t length = 0;
  platform::readFileUnitLine(unit, field, length);
  piece.assign(field.data(), static_cast<std::size_t>(std::clamp<int>(length, 0, platform::kUnitLineLength)));
  return length > 0 || !unitEnded(unit);
}

// The close reports into a status word of its own, so an error already in the engine status
// survives the clean-up. The unit is destroyed even if it was never opened.
void closeReader(DataFileReader& reader) {
  platform::StatusWord closing;
  if (reader.unit.open) platform::closeFileUnit(reader.unit, closing);
  platform::destroyFileUnit(reader.unit);
}

// Names and opens the reader's unit; false with the engine status set.
bool openReader(std::string_view fileName, DataFileReader& reader) {
  platform::initFileUnit(reader.unit);
  platform::StatusWord opened;
  if (platform::setFileUnitName(fileName, reader.unit, opened) == 0 && opened.isBlank())
    platform::openFileUnit(true, false, false, false, reader.unit, opened);
  if (opened.isBlank()) return true;
  status() = opened;
  closeReader(reader);
  return false;
}

// Deletes the group and makes it again, empty.
bool renewGroup(VariableWorkspace* ws, const VariableName& group) {
  removeVariablePath(ws, engineStatus().statusCode, group);
  if (!statusBlank()) return false;
  createVariablePath(ws, engineStatus().statusCode, group);
  return statusBlank();
}

// The text up to the first separator that follows its first character that is
// none; separators before that stay part of it.
std::string leadingName(std::string_view text, std::string_view separators) {
  std::size_t start = text.find_first_not_of(separators);
  if (start == std::string_view::npos) return std::string(text);
  // With blank as separator "  BOX 12" starts at 2, finds the next separator at 5 and gives "
  // BOX", leading blanks included.
  return std::string(text.substr(0, std::min(text.find_first_of(separators, start), text.size())));
}

// G.F<i>. made for record or part i; false with the status set.
bool makeRecordGroup(VariableWorkspace* ws, const VariableName& group, int index, VariableName& record) {
  if (!memberName(group, numberedField("F", index, "."), record)) return false;
  createVariablePath(ws, engineStatus().statusCode, record);
  return statusBlank();
}

// One field of the "\DATA" lines: its output name, variable, alternative
// variable and kind.
struct DataField {
  std::string_view field;
  std::string_view variable;
  std::string_view alternative;
  bool number;
};

// The order here is the order in which the lines are delivered. The entry with the empty field
// name ends the walk in nextDataFileLine, so new fields go before it. The alternative is tried
// only when the first variable has no value, and an empty alternative counts as not found.
constexpr DataField kDataFields[] = {
    {"UNITS", "UNI$", "", false},
    {"DATESAVED", "DAT$", "", false},
    {"DESIGNER", "DSN$", "", false},
    {"DESC", "VDES$", "ITM$", false},
    {"FILENAME", "FILN$", "", false},
    {"L", "L", "A", true},
    {"W", "W", "B", true},
    {"D", "D", "H", true},
    {"GRAIN", "GRAIN", "", true},
    {"PO", "PO$", "", false},
    {"DATEREQ", "DTRQ$", "", false},
    {"SALESPERSON", "SLS$", "", false},
    {"BRDDES", "BDD$", "", false},
    {"BRDCAL", "CAL", "", true},
    {"BRDOG", "OG", "", true},
    {"BRDTYP", "BRDTYP", "", true},
    {"BRDWGH", "WGHARA", "", true},
    {"BRDCST", "CSTARA", "", true},
    {"CUSNAME", "CUS$", "CUSN$", false},
    {"CUSADD1", "CUSS1$", "ADR1$", false},
    {"CUSADD2", "CUSS2$", "ADR2$", false},
    {"CUSCITY", "CUSS3$", "ADR3$", false},
    {"CUSSTAT", "CUSST$", "", false},
    {"CUSCNTY", "CUSCN$", "", false},
    {"CUSZIPC", "CUSZP$", "", false},
    {"CUSPHONE", "CUSNE$", "", false},
    {"CUSCONTACT", "CUSTT$", "", false},
    {"SYSTYPE", "ZSYS$", "", false},
    {"HRBLNKX", "HRBLNX", "", true},
    {"HRBLNKY", "HRBLNY", "", true},
    {"HRSTY", "HRSTD$", "", false},
    {"HRJNT", "HRJTD$", "", false},
    {"HRDES", "HRDES$", "", false},
    {"HRBRD", "HRBDD$", "", false},
    {"HRBRD1", "HRM1D$", "", false},
    {"HRBRD2", "HRM2D$", "", false},
    {"HRBRD3", "HRM3D$", "", false},
    {"HRBRD4", "HRM4D$", "", false},
    {"HRBRD5", "HRM5D$", "", false},
    {"HRBRD6", "HRM6D$", "", false},
    {"", "", "", false},
};

// Where nextDataFileLine stands.
struct DataLineWalk {
  std::string* buffer = nullptr;
  std::size_t field = 0;
};
// One walk for the whole engine: starting another with a new buffer abandons the one in progress.
// The buffer belongs to the caller and must outlive the walk.
DataLineWalk g_dataLines;

// A variable that cannot be read is no error here: the status is cleared either way and the result
// alone tells whether a value was found. Without that, the first missing field would leave its
// error behind for the next lookup.
bool readNumberField(VariableWorkspace* ws, std::string_view name, float& value) {
  if (name.empty()) return false;
  getMemberNumber(ws, engineStatus().statusCode, nullptr, name, value);
  const bool found = statusBlank();
  clearStatus(engineStatus());
  return found;
}

bool readTextField(VariableWorkspace* ws, std::string_view name, std::string& text) {
  if (name.empty()) return false;
  getMemberStringStd(ws, engineStatus().statusCode, nullptr, name, text);
  const bool found = statusBlank();
  clearStatus(engineStatus());
  return found;
}

// The field's line, or false when it has no value.
bool dataFieldLine(const DataField& field, std::string& line) {
  EngineContext* workspace = currentWorkspace();
  VariableWorkspace* ws = variablesOf(workspace);
  if (field.number) {
    float value = 0;
    if (!readNumberField(ws, field.variable, value) && !readNumberField(ws, field.alternative, value)) return false;
    // The %f format takes its decimal sign from the locale in force, so the scope has to stand
    // before the number is formatted. A length of 12.5 gives "\DATA L = 12.500000".
    const pal::CLocaleScope numbers;
    // Wide enough for any finite float: at most 39 digits before the point and 6 after it, plus a
    // sign and a prefix of fewer than 20 characters.
    char text[128];
    std::snprintf(text, sizeof text, "\\DATA %.*s = %f", static_cast<int>(field.field.size()), field.field.data(),
                  static_cast<double>(value));
    line = text;
    return true;
  }
  std::string text;
  if (!readTextField(ws, field.variable, text) && !readTextField(ws, field.alternative, text)) {
    if (field.field == "DATESAVED") {
      char date[16];
      text = formatShortDate(date);
    } else if (field.field == "FILENAME" && workspace != nullptr && workspaceFileName(workspace, text)) {
      // The name ends at its first blank, so "BOX 7" is given as "BOX"; npos from a name without
      // blanks loses to the other two limits.
      text = text.substr(0, std::min({text.find(' '), kFileNameLimit, text.size()}));
    } else {
      return false;
    }
  }
  line = "\\DATA " + std::string(field.field) + " = " + text;
  return true;
}

}  // namespace

// ---- the text data file ----

void openDataFile(std::string_view fileName, DataFileReader& reader) {
  if (!openReader(fileName, reader)) return;
  reader.lineCounter = 1;
  std::string header;
  readPiece(reader.unit, header);
  std::string rest;  // the rest of a long header line
  // Drains a header longer than one piece; otherwise its tail would be taken for the units line.
  while (reader.unit.errorState == platform::kUnitLineTooLong && readPiece(reader.unit, rest)) {
  }
  // Must be settled before the next readDataLine, because the units line is already scrambled in a
  // tagged file.
  reader.tagged = startsWith(header, kDataTag) ? 1 : 0;
  std::string units;
  const bool found = readDataLine(reader, units);
  // The first character exists whenever a line was found, since readDataLine never returns an
  // empty one.
  if (found && units[0] == 'M') {
    reader.unitFactor = 1.0f;
  } else if (found && units[0] == 'N') {
    reader.unitFactor = 25.4f;
  } else {
    status().set(status::DDNOUN);
    closeReader(reader);
  }
}

bool readDataLine(DataFileReader& reader, std::string& line) {
  for (;;) {
    std::string text;
    if (!readPiece(reader.unit, text)) return false;
    std::string piece;
    while (reader.unit.errorState == platform::kUnitLineTooLong && readPiece(reader.unit, piece)) {
      // The inner min keeps the room left from going below zero. After 31 full pieces the text
      // holds 4,092 characters, so the next piece adds 3 and later ones nothing; they are still
      // read so that the next call begins at a new line.
      text += piece.substr(0, std::min(piece.size(), kDataLineBuffer - 1 - std::min(text.size(), kDataLineBuffer - 1)));
    }
    text = cutAtLineEnd(std::move(text));
    // Empty lines are counted too, before they are skipped: the number is the key, and leaving one
    // out would garble every later line of a tagged file.
    ++reader.lineCounter;
    if (reader.tagged) {
      text = descrambleLine(text, reader.lineCounter);
      if (text.size() > kDataLineBuffer - 1) text.resize(kDataLineBuffer - 1);
    }
    if (!text.empty()) {
      line = std::move(text);
      return true;
    }
  }
}

// Writes the name first and the column count last, stopping at the first failure, so NC appears
// only after all the column texts were stored. The caller learns of a failure from the engine
// status.
void storeDataRecord(EngineContext* workspace, const VariableName& group, std::string_view recordLine, int record,
                     const std::vector<std::string>& columns) {
  VariableWorkspace* ws = variablesOf(workspace);
  VariableName entry;
  if (!makeRecordGroup(ws, group, record, entry)) return;
  if (!writeMemberText(ws, entry, "NAM$", leadingName(recordLine, " \t\r\n"))) return;
  for (std::size_t j = 0; j < columns.size(); ++j)
    if (!writeMemberText(ws, entry, numberedField("C", static_cast<int>(j + 1), "$"), columns[j])) return;
  (void)writeMemberNumber(ws, entry, "NC", static_cast<float>(columns.size()));
}

void readDataFile(EngineContext* workspace, std::string_view fileName, const VariableName& group) {
  VariableWorkspace* ws = variablesOf(workspace);
  if (ws == nullptr) return (void)status().set(status::UWSCUR);
  // The group is emptied before the file is opened, so a file that cannot be opened leaves it
  // empty rather than with its former contents.
  if (!renewGroup(ws, group)) return;
  DataFileReader reader;
  openDataFile(fileName, reader);
  if (!statusBlank()) return;
  std::vector<std::string> columns;
  int records = 0;
  bool afterStar = false;
  std::string line;
  while (readDataLine(reader, line)) {
    if (line[0] == '\\' && !startsWith(line, "\\DATA ")) {
      std::string column = line.substr(0, kColumnLineLength);
      if (columns.size() < kMaxColumnLines) columns.push_back(std::move(column));
      else columns.back() = std::move(column);
    }
    // Column lines collected so far belong to the record that follows the star. The lines "\A",
    // "\B", "*", "BOX 12" give F1. with NAM$ "BOX", C1$ "\A", C2$ "\B" and NC 2; the list is then
    // cleared for the next record.
    if (afterStar) {
      const std::string record = platform::codePageToUtf8(line.c_str(), platform::kCodePageAnsi);
      storeDataRecord(workspace, group, record, ++records, columns);
      columns.clear();
      if (!statusBlank()) return closeReader(reader);
    }
    // Set after the test above, so that it speaks for the next line. As empty lines never arrive
    // here, the record is the next non-empty line after the star.
    afterStar = line[0] == '*';
  }
  closeReader(reader);
  // Reached only when every record was stored; an earlier failure leaves the group without a
  // count.
  if (!writeMemberNumber(ws, group, "N1UPS", static_cast<float>(records))) return;
  (void)writeMemberNumber(ws, group, "TREVAN", reader.tagged ? 1.0f : 0.0f);
}

void scanDataFile(EngineContext* workspace, std::string_view fileName, const VariableName& group) {
  readDataFile(workspace, fileName, group);
}

// Steps through kDataFields, skipping fields without a line, and stays on the field it delivered
// until the next call. The pointer returned is into the caller's string, so the next call
// overwrites the text.
const char* nextDataFileLine(std::string* buffer) {
  clearStatus(engineStatus());
  if (buffer != nullptr) {
    g_dataLines.buffer = buffer;
    g_dataLines.field = 0;
  } else if (g_dataLines.buffer != nullptr) {
    // Moves past the field delivered last; without this step the same line would come again.
    ++g_dataLines.field;
  }
  if (g_dataLines.buffer == nullptr) return nullptr;
  for (; !kDataFields[g_dataLines.field].field.empty(); ++g_dataLines.field) {
    if (dataFieldLine(kDataFields[g_dataLines.field], *g_dataLines.buffer)) {
      clearStatus(engineStatus());
      return g_dataLines.buffer->c_str();
    }
  }
  // The walk is over: a later call without a buffer answers null and never
  // reaches a buffer its caller has since let go.
  g_dataLines.buffer = nullptr;
  clearStatus(engineStatus());
  return nullptr;
}

// ---- the die-layout exchange file ----

void openCf2File(std::string_view fileName, DataFileReader& reader) {
  if (!openReader(fileName, reader)) return;
  reader.version = 0;
  std::string line;
  bool framed = false;
  while (readPiece(reader.unit, line)) {
    if (startsWith(cutAtLineEnd(line), "$BOF")) {
      framed = true;
      break;
    }
  }
  if (!framed) {
    status().set(status::UIFEOF);
    return closeReader(reader);
  }
  while (readPiece(reader.unit, line)) {
    line = cutAtLineEnd(std::move(line));
    if (line.size() >= 2 && (line[0] == 'V' || line[0] == 'v') && (line[1] == '1' || line[1] == '2')) {
      // The digit's character becomes its value, so "V2" gives 2.
      reader.version = line[1] - '0';
      break;
    }
    if (startsWith(line, "END")) break;
  }
}

void storeCf2Part(EngineContext* workspace, const VariableName& group, std::string_view partName, int part) {
  VariableWorkspace* ws = variablesOf(workspace);
  VariableName entry;
  if (!makeRecordGroup(ws, group, part, entry)) return;
  // Blank is not a separator here, unlike in storeDataRecord, so a part called "SIDE PANEL" keeps
  // its full name.
  if (!writeMemberText(ws, entry, "NAM$", leadingName(partName, "\t\r\n"))) return;
  (void)writeMemberNumber(ws, entry, "NC", 0.0f);
}

void readDataFileParts(EngineContext* workspace, std::string_view fileName, const VariableName& group,
                       bool layout) {
  VariableWorkspace* ws = variablesOf(workspace);
  if (ws == nullptr) return (void)status().set(status::UWSCUR);
  if (!renewGroup(ws, group)) return;
  DataFileReader reader;
  openCf2File(fileName, reader);
  if (!statusBlank()) return;
  int parts = 0;
  bool inMain = false;
  std::set<std::string> taken;
  std::string line;
  while (readPiece(reader.unit, line)) {
    line = cutAtLineEnd(std::move(line));
    std::string name;
    if (!layout) {
      // A line of exactly four characters is "SUB," without a name and makes no record.
      if (!startsWith(line, "SUB,") || line.size() == 4) continue;
      name = line.substr(4);
    } else if (!inMain) {
      // The "MAIN" line only switches the listing on; "C," lines before it are passed over.
      inMain = startsWith(line, "MAIN");
      continue;
    } else if (startsWith(line, "END")) {
      break;
    } else if (startsWith(line, "C,")) {
      // The name runs to the second comma or, without one, to the end of the line: "C,SIDE,10,20"
      // has that comma at 6 and gives the 4 characters "SIDE".
      name = line.substr(2, line.find(',', 2) == std::string::npos ? std::string::npos : line.find(',', 2) - 2);
    } else {
      continue;
    }
    name = platform::codePageToUtf8(name.c_str(), platform::kCodePageAnsi);
    // Repeats are dropped before the number is raised, so F1., F2. and so on run without gaps.
    // Sub-parts are not checked, and equal names there each get a record.
    if (layout && !taken.insert(name).second) continue;
    storeCf2Part(workspace, group, name, ++parts);
    if (!statusBlank()) return closeReader(reader);
  }
  closeReader(reader);
  (void)writeMemberNumber(ws, group, "N1UPS", static_cast<float>(parts));
}

void scanCf2Parts(EngineContext* workspace, std::string_view fileName, const VariableName& group, bool layout) {
  readDataFileParts(workspace, fileName, group, layout);
}

}  // namespace engine
