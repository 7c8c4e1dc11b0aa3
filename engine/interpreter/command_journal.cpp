// The journal of typed commands.
#include "engine/interpreter/command_journal.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/file_unit.h"
#include "platform/file_unit_io.h"

namespace engine {
namespace {

constexpr size_t kJournalWidth = 80;
constexpr size_t kCutFrom = 55;  // characters 55..78 (from 1) are cut candidates
constexpr size_t kCutTo = 78;

// Where the pending text is cut: the number of characters of the piece.
size_t cutPosition(std::string_view text) {
  for (const char mark : {';', ' ', ','}) {
    for (size_t k = kCutTo; k >= kCutFrom; --k) {
      if (text[k - 1] == mark) return k;
    }
  }
  return kCutTo;
}

void writeChars(platform::FileUnit& unit, std::string_view text) {
  platform::writeFileUnitChars(unit, text.data(), static_cast<int64_t>(text.size()));
}

}  // namespace

void noteTypedStatement(EngineGlobals& g) {
  CommandJournal& j = g.interpreter.journal;
  if (j.journalUnit == nullptr || g.interpreter.calls.executionLevel != 0) return;
  j.journalLine.assign(&g.commandLine[1], static_cast<size_t>(std::max<int16_t>(g.lineLength, 0)));
}

void journalTypedLine(EngineGlobals& g, bool moreFollow) {
  CommandJournal& j = g.interpreter.journal;
  const CommandCode command = g.commandCode;
  const bool kept = command >= 0 && command <= kNoCommand && j.journaledCommands.test(static_cast<size_t>(command));
  if (j.journalUnit == nullptr || j.journalLine.empty() || !kept) {
    j.journalLine.clear();
    return;
  }
  platform::FileUnit& unit = *j.journalUnit;
  std::string& text = j.journalLine;
  while (text.size() >= kJournalWidth) {
    const size_t piece = cutPosition(text);
    writeChars(unit, std::string_view(text).substr(0, piece));
    writeChars(unit, "&");
    platform::endFileUnitLine(unit);
    text.erase(0, piece);
  }
  writeChars(unit, text);
  if (moreFollow) {
    writeChars(unit, ";");
  } else {
    platform::endFileUnitLine(unit);
  }
  text.clear();
}

bool moreTypedStatements(const EngineGlobals& g) {
  // rawPosition (from 1) is the separator that ended the statement.
  if (g.rawPosition < 1 || g.rawPosition >= g.rawLength) return false;
  const std::string_view rest(g.rawLine.data() + g.rawPosition,
                              static_cast<size_t>(g.rawLength - g.rawPosition));
  return rest.find_first_not_of(' ') != std::string_view::npos;
}

void journalAnswerLine(EngineGlobals& g, std::string_view answer) {
  CommandJournal& j = g.interpreter.journal;
  if (j.journalUnit == nullptr) return;
  platform::FileUnit& unit = *j.journalUnit;
  if (!j.journalLine.empty()) {
    writeChars(unit, j.journalLine);
    platform::endFileUnitLine(unit);
    j.journalLine.clear();
  }
  writeChars(unit, answer);
  platform::endFileUnitLine(unit);
}

}  // namespace engine
