#include "engine/base/engine_status.h"
#include "engine/files/stored_commands.h"

#include <algorithm>
#include <array>

#include "engine/compiler/command_compiler.h"
#include "engine/context/workspace.h"
#include "engine/expressions/icode_writer.h"
#include "engine/files/icode_container.h"
#include "engine/files/section_bytes.h"
#include "engine/parser/keywords.h"
#include "engine/parser/statement.h"
#include "engine/session/engine_globals.h"
#include "engine/session/messages.h"
#include "engine/standard_designs/design_rebuild.h"
#include "engine/undo/import_brackets.h"
#include "engine/undo/merge_edits.h"
#include "engine/standard_designs/text_menu_conversion.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "platform/file_unit.h"
#include "platform/file_unit_io.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr CommandCode kEndImportCommand = 107;  // ENDIMP
constexpr std::int32_t kStoredCommandTextKind = 20;

// The statement fields of the engine's command line, put back when the
// stored lines have been checked.
class SavedCommandLine {
 public:
  explicit SavedCommandLine(EngineGlobals& g)
      : g_(g), line_(g.commandLine), length_(g.lineLength), wordStart_(g.wordStart), wordEnd_(g.wordEnd),
        wordLength_(g.wordLength), argumentStart_(g.argumentStart), parsePosition_(g.parsePosition),
        errorColumn_(g.errorColumn), commandCode_(g.commandCode) {}
  ~SavedCommandLine() {
    g_.commandLine = line_;
    g_.lineLength = length_;
    g_.wordStart = wordStart_;
    g_.wordEnd = wordEnd_;
    g_.wordLength = wordLength_;
    g_.argumentStart = argumentStart_;
    g_.parsePosition = parsePosition_;
    g_.errorColumn = errorColumn_;
    g_.commandCode = commandCode_;
  }
  SavedCommandLine(const SavedCommandLine&) = delete;
  SavedCommandLine& operator=(const SavedCommandLine&) = delete;

 private:
  EngineGlobals& g_;
  std::array<char, kCommandLineSize + 1> line_;
  int16_t length_, wordStart_, wordEnd_, wordLength_, argumentStart_, parsePosition_, errorColumn_;
  CommandCode commandCode_;
};

// Parses a line in the command-line buffer as a command is compiled: its
// command word, then its arguments; the I-code made is dropped. The parse's
// status stays in the engine's word.
// A form the compiler of this edition cannot judge ("UICSYS") leaves the
// line as its command word found it, so that no stored line is lost to it.
bool parseStoredLine(EngineGlobals& g, std::string_view text) {
  g.statusCode.clear();
  std::vector<uint8_t> code;
  if (compileCommandText(icodeCompiler(), text, code, kCommandLineKind) && g.statusCode.isBlank()) return true;
  if (g.statusCode != status::UICSYS) return false;
  g.statusCode.clear();
  setCommandLine(text);
  scanCommandWord(g);
  lookupCommandWord(g, g.statusCode);
  return g.statusCode.isBlank();
}

// "<message of the status> - \"<line>\"".
void writeFailure(EngineGlobals& g, std::string_view line, std::string& message) {
  std::string text;
  getMessageTextForVariable(g, g.statusCode, text);
  message = text + " - \"" + std::string(line) + "\"";
}

// The next byte of a section that ends at end; false past it or on a page error.
bool takeSectionByte(FileLayer& fl, std::int32_t end, std::uint8_t& byte) {
  if (fl.workspace.position >= end) return false;
  return takeRunByte(fl, byte);
}

// A counted text of a section, cut to kMaxStoredLine characters (the rest
// skipped); false when the section ends inside it.
bool takeSectionText(FileLayer& fl, std::int32_t end, int length, std::string& text) {
  text.clear();
  for (int i = 0; i < length; ++i) {
    std::uint8_t byte = 0;
    if (!takeSectionByte(fl, end, byte)) return false;
    if (i < kMaxStoredLine) text.push_back(static_cast<char>(byte));
  }
  return true;
}

bool takeSectionLength(FileLayer& fl, std::int32_t end, int& length) {
  std::uint8_t high = 0, low = 0;
  if (!takeSectionByte(fl, end, high) || !takeSectionByte(fl, end, low)) return false;
  length = high * 256 + low;
  return true;
}

// The section of an entry of the main design's address table, stored in the
// file; a missing entry is an empty section. False on another error.
bool placeOnMainSection(FileLayer& fl, WorkspaceFile& file, int entry) {
  SectionSpan& span = file.sections[static_cast<size_t>(entry)];
  span = SectionSpan{};
  const std::int32_t table = designTablePosition(fl, file, nullptr);
  if (table == 0) return false;
  lookupAddressTable(fl, file.fileCode, table, entry, span.start, span.end);
  if (fl.status == status::ATABLE) {
    fl.status.clear();
    span = SectionSpan{};
  }
  return fl.status.isBlank();
}

// Files the line in its undo group by the kind it was stored with.
void recordStoredCommand(EngineContext* workspace, std::uint8_t kind, std::string text, CommandCode code) {
  std::int32_t& groups = workspace->storedCommandGroups;
  if (kind == 1 || kind == 3 || ((kind == 2 || kind == 4) && groups == 0)) ++groups;
  // The lines are also the design's undo history: groups by their kind.
  openGroupForStoredCommand(workspace, kind);
  newStoredUndoRecord(workspace, text, static_cast<uint32_t>(code));
  workspace->storedCommands.push_back({std::move(text), code, kind, groups});
}

// An ENDIMP line holding " DN" after its first character loses its last
// three characters.
void trimEndImport(CommandCode code, std::string& text) {
  if (code == kEndImportCommand) stripDoneMark(text);
}

}  // namespace

bool recoverCommandLine(EngineGlobals& g, std::string& line) {
  while (g.statusCode == status::UIKNAM || g.statusCode == status::UIDSUR) {
    if (g.errorColumn == kNoErrorColumn) return false;
    const size_t size = line.size();
    // The end of the word at the error position less two (columns count from 1).
    size_t at = static_cast<size_t>(std::max(0, g.errorColumn - 3));
    if (at >= size) return false;
    while (at < size && line[at] != ' ') ++at;
    // Skip whole words, a quoted text counting as one, up to an option keyword.
    size_t next = at;
    size_t cut = at;
    while (true) {
      while (next < size && line[next] == ' ') ++next;
      if (next >= size) break;
      size_t end = next;
      if (line[next] == '"' || line[next] == '\'') {
        const char quote = line[next];
        end = line.find(quote, next + 1);
        end = end == std::string::npos ? size : end + 1;
      } else {
        while (end < size && line[end] != ' ') ++end;
      }
      if (lookupOptionText(line.substr(next, end - next).c_str()) != kNoOption) break;
      next = end;
      cut = end;
    }
    if (cut == at) return false;  // nothing to skip
    line.erase(at, cut - at);
    g.statusCode.clear();
    parseStoredLine(g, line);
  }
  return g.statusCode.isBlank();
}

int readStoredCommands(EngineContext* workspace, FileLayer& fl, WorkspaceFile& file, std::string& message,
                       const CodePageConverter& converter) {
  message.clear();
  workspace->storedCommands.clear();
  workspace->storedCommandGroups = 0;
  clearUndoHistory(workspace);
  if (!placeOnMainSection(fl, file, kEntryCommands)) return kNoStoredCommands;
  const SectionSpan span = file.sections[kEntryCommands];
  if (span.empty()) {
    // A design stored without command lines still holds a design; one with
    // forty fonts or more has its font table compacted to the fonts in use.
    workspace->load.hasDesign = 1;
    if (isVariableDefined(&workspace->variables.store, engineStatus().statusCode, "TYPES.F40.TCODE")) {
      RebuildState state;
      remapFontTable(workspace, &state, true);
    }
    return kNoStoredCommands;
  }
  if (!seekCursor(fl, span.start)) return kNoStoredCommands;

  EngineGlobals& g = engineGlobals();
  SavedCommandLine saved(g);
  int result = kStoredCommandsRead;
  std::uint8_t kind = 0;
  int length = 0;
  std::string stored;
  while (takeSectionByte(fl, span.end, kind) && kind != 0) {
    if (!takeSectionLength(fl, span.end, length) || !takeSectionText(fl, span.end, length, stored)) break;
    std::string text;
    convertText(converter, text, stored, kStoredCommandTextKind, fl.workspace.position, 0);
    if (!parseStoredLine(g, text)) {
      const bool first = result == kStoredCommandsRead;
      if (first) writeFailure(g, text, message);
      const bool mended = recoverCommandLine(g, text);
      g.statusCode.clear();
      if (first) result = mended ? kStoredCommandMended : kStoredCommandDropped;
      if (!mended) continue;
    }
    trimEndImport(g.commandCode, text);
    recordStoredCommand(workspace, kind, std::move(text), g.commandCode);
  }
  g.statusCode.clear();
  // Groups read back are not counted as steps of this session.
  workspace->undo.undoCount = 0;
  workspace->undo.groupOpen = 0;
  workspace->undo.recording = 0;
  // Runs of small edits the user interface left become single steps.
  mergeRepeatedEdits(workspace);
  // An older design's text-parameter menu becomes texts read from a file.
  if (result == kStoredCommandsRead && convertTextParameterMenu(workspace)) return kStoredMenuConverted;
  return result;
}

bool checkCommandLine(std::string_view text) {
  EngineGlobals& g = engineGlobals();
  SavedCommandLine saved(g);
  return parseStoredLine(g, text);
}

uint32_t commandCodeOfLine(std::string_view text) {
  EngineGlobals& g = engineGlobals();
  SavedCommandLine saved(g);
  const platform::StatusWord before = g.statusCode;
  setCommandLine(text);
  scanCommandWord(g);
  lookupCommandWord(g, g.statusCode);
  const auto code = static_cast<uint32_t>(g.commandCode);
  g.statusCode = before;
  return code;
}

bool isStoredCommentLine(std::string_view line) {
  for (char c : line) {
    if (static_cast<unsigned char>(c) <= ' ') continue;
    return c == '!';
  }
  return false;
}

void splitCompanionLine(std::string_view line, std::vector<std::string>& out) {
  if (isStoredCommentLine(line)) {
    out.emplace_back(line);
    return;
  }
  char quote = 0;
  std::string piece;
  for (char c : line) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      out.push_back(std::move(piece));
      piece.clear();
      continue;
    }
    piece.push_back(c);
  }
  out.push_back(std::move(piece));
}

namespace {

// Takes one stored text line over when it is a comment or parses (or fails
// only for square brackets); otherwise writes the message and answers false.
bool takeTextLine(EngineContext* workspace, EngineGlobals& g, const std::string& line, std::string& message) {
  if (!isStoredCommentLine(line) && !parseStoredLine(g, line) && g.statusCode != status::UITUSE) {
    writeFailure(g, line, message);
    g.statusCode.clear();
    return false;
  }
  g.statusCode.clear();
  workspace->storedTextLines.push_back(line);
  return true;
}

int readTextSection(EngineContext* workspace, FileLayer& fl, const SectionSpan& span, std::string& message) {
  if (!seekCursor(fl, span.start)) return kNoTextFile;
  EngineGlobals& g = engineGlobals();
  SavedCommandLine saved(g);
  int length = 0;
  std::string line;
  while (takeSectionLength(fl, span.end, length) && takeSectionText(fl, span.end, length, line))
    if (!takeTextLine(workspace, g, line, message)) return kTextSectionLineFailed;
  return kTextFileFromSection;
}

// The next logical line of the companion file: lines ending with "&" go on
// in the next line. False at the end of the file or on a read error.
bool nextCompanionLine(platform::FileUnit& unit, std::string& line) {
  line.clear();
  std::array<char, kMaxStoredLine + 1> buffer{};
  bool any = false;
  for (;;) {
    const std::int32_t n = platform::readFileUnitLineMax(unit, kMaxStoredLine, buffer);
    // The rest of an overlong line is dropped.
    while (unit.status == status::OVRFLW) {
      std::array<char, kMaxStoredLine + 1> rest{};
      platform::readFileUnitLineMax(unit, kMaxStoredLine, rest);
    }
    if (!unit.status.isBlank()) return any;
    any = true;
    std::string_view piece(buffer.data(), static_cast<size_t>(n));
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    const bool continues = !piece.empty() && piece.back() == '&';
    if (continues) piece.remove_suffix(1);
    line.append(piece.substr(0, kMaxStoredLine - std::min(line.size(), static_cast<size_t>(kMaxStoredLine))));
    if (!continues) return true;
  }
}

int readCompanionFile(EngineContext* workspace, platform::FileUnit& unit, std::string& message) {
  EngineGlobals& g = engineGlobals();
  SavedCommandLine saved(g);
  std::string line;
  std::vector<std::string> commands;
  while (nextCompanionLine(unit, line)) {
    commands.clear();
    splitCompanionLine(line, commands);
    for (const std::string& command : commands)
      if (!takeTextLine(workspace, g, command, message)) return kCompanionLineFailed;
  }
  return kTextFileFromCompanion;
}

}  // namespace

int readWorkspaceTextFile(EngineContext* workspace, FileLayer& fl, WorkspaceFile& file, const std::string& name,
                          std::string& message) {
  message.clear();
  if (!placeOnMainSection(fl, file, kEntryTextFile)) return kNoTextFile;
  const SectionSpan span = file.sections[kEntryTextFile];
  if (!span.empty()) {
    workspace->storedTextLines.clear();
    return readTextSection(workspace, fl, span, message);
  }
  if (hasNativeExtension(name)) return kNoTextFile;
  platform::ScopedFileUnit companion;
  platform::StatusWord status;
  if (!companion.open(name + ".$", false, status)) return kNoTextFile;
  workspace->storedTextLines.clear();
  return readCompanionFile(workspace, *companion, message);
}

}  // namespace engine
