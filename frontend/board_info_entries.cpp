/*
 * Fills the board record of the information dialog from the variables of a design or of the
 * current part of a canvas. The design record is made first; then the name prefixes are chosen,
 * and a small reader fetches texts, numbers and colours, turning missing ones into fixed defaults.
 * Everything is collected in a local record that replaces the caller's at the end, after the
 * caller's paper ids have been carried over. The document information takes a shorter way, through
 * the common entry call.
 */
#include "frontend/board_info_entries.h"

#include <cmath>
#include <string_view>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/layers/parts_table.h"
#include "engine/variables/variable_access.h"
#include "frontend/design_record.h"
#include "frontend/entry_forms.h"

namespace engine {

namespace {

// Cuts a UTF-8 text to at most `characters` characters, never inside one.
void cutToCharacters(std::string& text, int characters) {
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Bytes of the form 10xxxxxx continue a character and are not counted, so a cut can only fall
    // on the first byte of one.
    if ((c & 0xC0) == 0x80) continue;
    // Reached at the first byte beyond the limit. With a limit of 2, "aéb" is cut at byte 3, which
    // keeps "a" and both bytes of "é".
    if (count == characters) {
      text.resize(i);
      return;
    }
    ++count;
  }
}

// Keeps a bare pointer into the workspace's variables, so a reader must not outlive the workspace.
class BoardReader {
 public:
  BoardReader(EngineContext* workspace) : store_(&workspace->variables.store) {}

  std::string text(const std::string& name, int capacity) {
    std::string value;
    if (!getStringVariableStd(store_, engine::engineStatus().statusCode, name, value)) return {};
    // Only blanks are trimmed, not tabs. A text of blanks alone reads as empty, just like a
    // missing one; past this check a last non-blank surely exists.
    const size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    value = value.substr(first, value.find_last_not_of(' ') - first + 1);
    // One less than the capacity, which counts the terminator: a capacity of 7 leaves 6
    // characters.
    cutToCharacters(value, capacity - 1);
    return value;
  }
  float number(const std::string& name, bool* found = nullptr) {
    float value = 0.0f;
    const int ok = getNumberVariable(store_, engine::engineStatus().statusCode, name, value);
    // The flag lets a caller tell a stored 0 from a missing variable, since both return 0.
    if (found) *found = ok != 0;
    return ok ? value : 0.0f;
  }
  int32_t whole(const std::string& name, bool* found = nullptr) {
    // Rounds to the nearest whole number, halves away from zero, because the store hands out
    // floats: 2.5 gives 3, where a plain cast would give 2.
    return static_cast<int32_t>(std::lround(number(name, found)));
  }
  int32_t colour(const std::string& name) {
    bool found = false;
    const int32_t value = whole(name, &found);
    // Zero can be a stored colour, so a missing one needs a value of its own.
    return found ? value : -1;
  }

 private:
  VariableWorkspace* store_;
};

}  // namespace

int engineReadBoardInfo(EngineContext* workspace, BoardInfoRecord& record) {
  if (workspace == nullptr) return 1;
  int current = 0;
  // The current part counts only when the workspace has parts and one of them is current;
  // otherwise the design's own names are read.
  const bool part = readPartCount(workspace, current) > 0 && current > 0;
  // The record's variables are made first: a design without a database
  // record then reads as an empty board with its key and status.
  if (defineDesignRecord(workspace, false, part) != 0 && part) (void)defineDesignRecord(workspace, false, false);
  CurrentContextScope scope(workspace, nullptr);
  BoardReader read(workspace);
  // The record prefix names the database record of the board; the board's
  // own fields carry it only for a part.
  const std::string recordPrefix = part ? "DB" + std::to_string(current) + "." : "DBREC.";
  const std::string ownPrefix = part ? recordPrefix : std::string();
  // For a design these become "DBREC.BOARD.", "BOARD." and "BRD."; for part 2 they are
  // "DB2.BOARD.", "DB2.BOARD." and "DB2.BRD.". Ids must therefore be read through the first and
  // the other fields through the second, though the two agree for a part.
  const std::string board = recordPrefix + "BOARD.";
  const std::string fields = ownPrefix + "BOARD.";
  const std::string papers = ownPrefix + "BRD.";

  BoardInfoRecord r;
  // Paper ids that the record does not hold keep the caller's.
  for (size_t i = 0; i < r.liners.size(); ++i) r.liners[i].id = record.liners[i].id;
  for (size_t i = 0; i < r.mediums.size(); ++i) r.mediums[i].id = record.mediums[i].id;
  bool keyFound = false;
  bool statusFound = false;
  // A missing key or status does not stop the reading; the two flags only decide the answer at the
  // end.
  r.keyId = read.whole(board + "KEYID", &keyFound);
  r.status = read.whole(board + "STATUS", &statusFound);
  r.code = read.text(fields + "BRD$", kBoardCodeCapacity);
  r.description = read.text(fields + "BDD$", kBoardDescriptionCapacity);
  r.flute = read.text(fields + "FLU$", kBoardFluteCapacity);
  r.testCode = read.text(fields + "TST$", kBoardTestCodeCapacity);
  r.calliper = read.number(fields + "CAL");
  r.testValue = read.number(fields + "TEST");
  r.insideLoss = read.number(fields + "IL");
  r.outsideGain = read.number(fields + "OG");
  r.calliperRounding = read.number(fields + "CRRV");
  r.weightPerArea = read.number(fields + "WGHARA");
  r.costPerArea = read.number(fields + "CSTARA");

  static constexpr const char* kLiners[6] = {"LIN1.", "LIN2.", "LIN3.", "LIN3B.", "LIN4.", "LIN5."};
  // Runs parallel to the prefixes above, and both follow the order of the record's liners: index 3
  // pairs "LIN3B." with "L3BID". A change to one table must be made in the other.
  static constexpr const char* kLinerIds[6] = {"L1ID", "L2ID", "L3AID", "L3BID", "L4ID", "L5ID"};
  for (size_t i = 0; i < r.liners.size(); ++i) {
    BoardLinerRecord& liner = r.liners[i];
    const std::string prefix = papers + kLiners[i];
    bool found = false;
    const int32_t id = read.whole(board + kLinerIds[i], &found);
    // Assigned only when found, since the read gives 0 for a missing id and would wipe the one
    // carried over from the caller.
    if (found) liner.id = id;
    liner.code = read.text(prefix + "BRD$", kBoardCodeCapacity);
    liner.description = read.text(prefix + "BDD$", kBoardDescriptionCapacity);
    liner.calliper = read.number(prefix + "CAL");
    liner.colour = read.colour(prefix + "COLOR");
  }
  for (size_t i = 0; i < r.mediums.size(); ++i) {
    BoardMediumRecord& medium = r.mediums[i];
    // Names count from 1 and the array from 0: index 0 reads the id "M1ID" and the fields under
    // "MED1.".
    const std::string n = std::to_string(i + 1);
    const std::string prefix = papers + "MED" + n + ".";
    bool found = false;
    const int32_t id = read.whole(board + "M" + n + "ID", &found);
    if (found) medium.id = id;
    medium.code = read.text(prefix + "BRD$", kBoardCodeCapacity);
    medium.description = read.text(prefix + "BDD$", kBoardDescriptionCapacity);
    medium.calliper = read.number(prefix + "CAL");
    medium.colour = read.colour(prefix + "COLOR");
    medium.flute = read.text(prefix + "FLU$", kBoardFluteCapacity);
    medium.fluteHeight = read.number(prefix + "FLUH");
    medium.flutePitch = read.number(prefix + "FLUP");
  }
  r.transparency = read.number(papers + "TRANSP");
  r.outsideColour = read.colour(papers + "OCOL");
  r.outsideSpecular = read.colour(papers + "OSPEC");
  r.outsideAmbient = read.colour(papers + "OAMB");
  r.insideColour = read.colour(papers + "ICOL");
  r.insideSpecular = read.colour(papers + "ISPEC");
  r.insideAmbient = read.colour(papers + "IAMB");
  r.outsideImage = read.text(papers + "OIMG$", kBoardImagePathCapacity);
  r.outsideImageHeight = read.number(papers + "OIMH");
  r.outsideFlutes = read.whole(papers + "ONP");
  r.insideImage = read.text(papers + "IIMG$", kBoardImagePathCapacity);
  r.insideImageHeight = read.number(papers + "IIMH");
  r.insideFlutes = read.whole(papers + "INP");
  r.edgeImage = read.text(papers + "EIMG$", kBoardImagePathCapacity);
  r.edgeFlutes = read.whole(papers + "ENP");
  r.edgeOption = read.whole(papers + "WOPT");
  r.additionalWeight = read.number(papers + "ADWHT");
  r.additionalCost = read.number(papers + "ADCST");
  // The caller's record is replaced only here, because its paper ids were still needed above. It
  // is replaced even when the answer is 1.
  record = std::move(r);
  return keyFound && statusFound ? 0 : 1;
}

int engineFillDocumentInfo(EngineContext* workspace, DocumentInfoRecord* record) {
  if (!workspace) return 1;
  // Runs with the workspace current and no view; the answer of the fill is passed on as it is.
  return callEntry(kContext, workspace, nullptr, [&] { return fillDocumentInfo(workspace, record); });
}

bool BoardInfoHasPapers(const BoardInfoRecord& record) {
  // Mediums and the other liners are not looked at: a board that names only its second liner
  // counts as having no papers.
  return !record.flute.empty() || !record.liners[0].code.empty();
}

}  // namespace engine
