/*
 * Reads and writes a board as named variables in the workspace's store, grouped by part number,
 * with the design itself as part 0. Readers give defaults for missing variables and clear the
 * status code, so an absent option is not left behind as an error. Writers create the enclosing
 * groups first and delete a variable to say "none", which the integer reader turns back into -1.
 * setPartBoard must look at the stored board before overwriting it, because dropping line types,
 * redrawing and deriving the die side depend on what changes. copyPartBoardToDesign carries a
 * canvas part's variables over to a design's own names.
 */
#include "engine/layers/board_record.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_copy.h"

namespace engine {

namespace {

// The floor getPartBoardScaled puts under the caliper after scaling; getBoardAllowancesScaled does
// not apply it.
constexpr float kLeastScaledCaliper = 0.1f;

VariableWorkspace* storeOf(EngineContext* workspace) { return &workspace->variables.store; }

// Part 3 keeps its caliper in DB3.BOARD.CAL, the design in plain CAL; appearance values sit in
// DB3.BRD. and BRD. in the same way. A negative part yields the design's names, so functions that
// must refuse one test for it themselves.
std::string boardPrefix(int part) { return part > 0 ? "DB" + std::to_string(part) + ".BOARD." : std::string(); }
std::string appearancePrefix(int part) { return part > 0 ? "DB" + std::to_string(part) + ".BRD." : "BRD."; }

// A result other than 1 leaves out empty and the status code cleared, so callers may ignore the
// answer for optional texts.
bool readText(EngineContext* workspace, const std::string& name, std::string& out) {
  out.clear();
  if (getStringVariableStd(storeOf(workspace), engineStatus().statusCode, name, out) == 1) return true;
  out.clear();
  engineStatus().statusCode.clear();
  return false;
}

float number(EngineContext* workspace, const std::string& prefix, const char* name) {
  float value = 0.0f;
  getPrefixedNumber(workspace, prefix, name, value);
  return value;
}

// A liner or medium: false when its description does not exist.
bool readLayer(EngineContext* workspace, const std::string& prefix, BoardLayer& layer) {
  // The description alone decides whether a layer exists. A missing code, caliper or colour still
  // leaves a valid layer, with empty text, 0 or -1 in its place.
  if (!readText(workspace, prefix + "BDD$", layer.description)) return false;
  readText(workspace, prefix + "BRD$", layer.code);
  layer.caliper = number(workspace, prefix, "CAL");
  layer.color = getPrefixedInteger(workspace, prefix, "COLOR");
  return true;
}

}  // namespace

int getPrefixedNumber(EngineContext* workspace, const std::string& prefix, const char* name, float& value) {
  value = 0.0f;
  if (getNumberVariable(storeOf(workspace), engineStatus().statusCode, prefix + name, value) == 1) return 1;
  value = 0.0f;
  engineStatus().statusCode.clear();
  return 0;
}

int32_t getPrefixedInteger(EngineContext* workspace, const std::string& prefix, const char* name) {
  float value = 0.0f;
  if (!getPrefixedNumber(workspace, prefix, name, value)) return -1;
  // Adds a half and cuts towards zero, so 12.5 gives 13. A stored -1 would come out as 0, which is
  // why "none" is kept as a missing variable and not as a negative number.
  const double whole = std::trunc(static_cast<double>(value) + 0.5);
  // Both limits keep the value inside int32_t before the cast, since converting an out-of-range
  // double is undefined.
  if (whole > 0xFFFFFF) return 0xFFFFFF;
  if (whole < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(whole);
}

// A light read of the three allowances, leaving the rest of the record at its defaults. The answer
// tells whether a caliper is stored; a missing loss or gain just reads as 0.
int getBoardAllowances(EngineContext* workspace, int part, BoardRecord* board) {
  if (!board) return 0;
  *board = BoardRecord{};
  if (!workspace) return 0;
  const std::string b = boardPrefix(part);
  const bool hasCaliper = getPrefixedNumber(workspace, b, "CAL", board->caliper) == 1;
  board->insideLoss = number(workspace, b, "IL");
  board->outsideGain = number(workspace, b, "OG");
  return hasCaliper ? 1 : 0;
}

// Works in two stages. The basic values and colours are read whatever is missing, so a caller gets
// them even with an answer of 0; images, settings and layers follow once code, description and
// caliper have all been found.
int getPartBoard(EngineContext* workspace, int part, BoardRecord* board) {
  if (!board) return 0;
  *board = BoardRecord{};
  if (!workspace || part < 0) return 0;
  const std::string b = boardPrefix(part);
  const std::string a = appearancePrefix(part);
  const bool hasCode = readText(workspace, b + "BRD$", board->code);
  const bool hasDescription = readText(workspace, b + "BDD$", board->description);
  const bool hasCaliper = getPrefixedNumber(workspace, b, "CAL", board->caliper) == 1;
  board->insideLoss = number(workspace, b, "IL");
  board->outsideGain = number(workspace, b, "OG");
  readText(workspace, b + "FLU$", board->flute);
  readText(workspace, b + "TST$", board->testCode);
  board->testValue = number(workspace, b, "TEST");
  board->roundingValue = number(workspace, b, "CRRV");
  board->basisWeight = number(workspace, b, "WGHARA");
  board->basisCost = number(workspace, b, "CSTARA");
  float key = 0.0f;
  // The design's board prefix is empty, so its key is looked up under DBREC.BOARD., where
  // setPartBoard writes it for part 0.
  if (getPrefixedNumber(workspace, part > 0 ? b : std::string("DBREC.BOARD."), "KEYID", key))
    board->keyId = static_cast<int32_t>(std::trunc(key));
  const bool complete = hasCode && hasDescription && hasCaliper;

  board->adCost = number(workspace, a, "ADCST");
  board->adWeight = number(workspace, a, "ADWHT");
  board->insideColor = getPrefixedInteger(workspace, a, "ICOL");
  board->outsideColor = getPrefixedInteger(workspace, a, "OCOL");
  board->insideAmbient = getPrefixedInteger(workspace, a, "IAMB");
  board->outsideAmbient = getPrefixedInteger(workspace, a, "OAMB");
  board->insideSpecular = getPrefixedInteger(workspace, a, "ISPEC");
  board->outsideSpecular = getPrefixedInteger(workspace, a, "OSPEC");
  if (!complete) return 0;

  board->transparency = number(workspace, a, "TRANSP");
  readText(workspace, a + "EIMG$", board->edgeImage);
  readText(workspace, a + "IIMG$", board->insideImage);
  readText(workspace, a + "OIMG$", board->outsideImage);
  board->insideImageHeight = number(workspace, a, "IIMH");
  board->outsideImageHeight = number(workspace, a, "OIMH");
  board->edgeNp = static_cast<int16_t>(getPrefixedInteger(workspace, a, "ENP"));
  board->insideNp = static_cast<int16_t>(getPrefixedInteger(workspace, a, "INP"));
  board->outsideNp = static_cast<int16_t>(getPrefixedInteger(workspace, a, "ONP"));
  // Read as an unsigned 16-bit value: a missing option (-1) and anything
  // above 2 become 0.
  const auto wopt = static_cast<uint16_t>(getPrefixedInteger(workspace, a, "WOPT"));
  board->wopt = wopt > 2 ? 0 : static_cast<int16_t>(wopt);

  // Layers are numbered without gaps: the first missing one ends the loop, so LIN1, LIN2 and LIN4
  // give a count of 2.
  for (int k = 1; k <= 5; ++k) {
    if (!readLayer(workspace, a + "LIN" + std::to_string(k) + ".", board->liners[size_t(k - 1)])) break;
    board->linerCount = static_cast<int16_t>(k);
  }
  for (int k = 1; k <= 4; ++k) {
    const std::string prefix = a + "MED" + std::to_string(k) + ".";
    if (!readLayer(workspace, prefix, board->mediums[size_t(k - 1)])) break;
    BoardFlute& flute = board->mediumFlutes[size_t(k - 1)];
    readText(workspace, prefix + "FLU$", flute.flute);
    flute.fluteHeight = number(workspace, prefix, "FLUH");
    flute.flutePitch = number(workspace, prefix, "FLUP");
    board->mediumCount = static_cast<int16_t>(k);
  }
  if (readLayer(workspace, a + "LIN3B.", board->liner3B)) board->hasLiner3B = 1;
  return 1;
}

std::string dieSideVariable(int part) { return part > 0 ? boardPrefix(part) + "DSIDE" : std::string("DSIDE"); }

// Stores 1 or -1 and does nothing unless the workspace's mode is 1. Callers therefore cannot count
// on the variable existing afterwards.
void setDieSide(EngineContext* workspace, int part, bool positive) {
  if (!workspace || workspace->mode != 1) return;
  const std::string name = dieSideVariable(part);
  VariableWorkspace* store = storeOf(workspace);
  for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
    defineVariable(store, engineStatus().statusCode, name.substr(0, dot + 1));
  defineVariable(store, engineStatus().statusCode, name);
  setNumberVariable(store, engineStatus().statusCode, name, positive ? 1.0f : -1.0f);
  engineStatus().statusCode.clear();
}

// Answers 1 for a side of 0 or more, otherwise 0. When no side is stored, this read also writes:
// it derives one and saves it through setDieSide. Where the mode forbids saving, the second read
// gives 0 and the answer is 1.
int boardSideCode(EngineContext* workspace, int part) {
  if (!workspace) return 1;
  float side = 0.0f;
  if (getPrefixedNumber(workspace, dieSideVariable(part), "", side)) return side >= 0.0f ? 1 : 0;
  float designSide = 0.0f;
  const bool reversed = getPrefixedNumber(workspace, "SIDE", "", designSide) == 1 && designSide < 0.0f;
  std::string flute;
  const bool emptyFlute = !readText(workspace, boardPrefix(part) + "FLU$", flute) || flute.empty();
  // The side is positive when exactly one of two things holds: the board has a flute, or the
  // design's SIDE is negative. A fluted board with SIDE = 1 gets 1, an unfluted one gets -1, and a
  // negative SIDE swaps the two.
  setDieSide(workspace, part, reversed == emptyFlute);
  getPrefixedNumber(workspace, dieSideVariable(part), "", side);
  return side >= 0.0f ? 1 : 0;
}

// Scales the caliper, inside loss and outside gain alone; layer calipers and flute measures stay
// in workspace units.
int getPartBoardScaled(EngineContext* workspace, int part, BoardRecord* board) {
  const int complete = getPartBoard(workspace, part, board);
  if (!workspace || !board) return complete;
  const float scale = workspaceUnitScale(*storeOf(workspace));
  board->caliper *= scale;
  board->insideLoss *= scale;
  board->outsideGain *= scale;
  // The caliper is raised before the loss is capped against it. Scaled values of 0.04 and 0.2 end
  // as 0.1 and 0.1; in the other order the loss would be cut to 0.04.
  if (board->caliper < kLeastScaledCaliper) board->caliper = kLeastScaledCaliper;
  if (board->insideLoss > board->caliper) board->insideLoss = board->caliper;
  return complete;
}

int getBoardAllowancesScaled(EngineContext* workspace, int part, BoardRecord* board) {
  const int found = getBoardAllowances(workspace, part, board);
  if (!workspace || !board) return found;
  const float scale = workspaceUnitScale(*storeOf(workspace));
  board->caliper *= scale;
  board->insideLoss *= scale;
  board->outsideGain *= scale;
  return found;
}

namespace {

// Defines each enclosing group from the outside in: DB3.BOARD.CAL gives DB3. and then DB3.BOARD.
// before the variable itself. A name without a dot defines nothing.
void defineGroups(EngineContext* workspace, const std::string& name) {
  for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
    defineVariable(storeOf(workspace), engineStatus().statusCode, name.substr(0, dot + 1));
}

// Defines the variable before setting it, so a first write and an overwrite take the same road.
// The status code is cleared at the end, so a failed write is not reported to the caller.
void writeNumber(EngineContext* workspace, const std::string& name, float value) {
  defineGroups(workspace, name);
  defineVariable(storeOf(workspace), engineStatus().statusCode, name);
  setNumberVariable(storeOf(workspace), engineStatus().statusCode, name, value);
  engineStatus().statusCode.clear();
}

void writeText(EngineContext* workspace, const std::string& name, const std::string& text) {
  defineGroups(workspace, name);
  defineVariable(storeOf(workspace), engineStatus().statusCode, name);
  setStringVariable(storeOf(workspace), engineStatus().statusCode, name, text);
  engineStatus().statusCode.clear();
}

void removeVariable(EngineContext* workspace, const std::string& name) {
  deleteVariable(storeOf(workspace), engineStatus().statusCode, name);
  engineStatus().statusCode.clear();
}

// A number that stands for "none" when negative: deleted then.
void writeUnlessNegative(EngineContext* workspace, const std::string& name, float value) {
  if (value < 0.0f) removeVariable(workspace, name);
  else writeNumber(workspace, name, value);
}

// Cost per weight: an inch workspace gives its cost and weight per square
// foot and per square inch in pounds.
float costPerWeight(const BoardRecord& board, bool metric) {
  float cost = board.basisCost;
  float weight = board.basisWeight;
  if (!metric) {
    cost *= 10.76391f;
    weight *= 4882.4277f;
  }
  // In a metric workspace a cost of 0.5 and a weight of 200 give 2500. A weight of practically
  // zero gives 0 instead of a division by it.
  float value = weight > 0.00001f ? cost / weight * 1000.0f * 1000.0f : 0.0f;
  if (!metric) value /= 1.1023114f;
  return value;
}

// The counterpart of readLayer. The description is written even when empty, because its existence
// is what makes the layer count on the next read.
void writeLayer(EngineContext* workspace, const std::string& prefix, const BoardLayer& layer) {
  writeText(workspace, prefix + "BDD$", layer.description);
  writeText(workspace, prefix + "BRD$", layer.code);
  writeNumber(workspace, prefix + "CAL", layer.caliper);
  writeUnlessNegative(workspace, prefix + "COLOR", static_cast<float>(layer.color));
}

}  // namespace

void setPrefixedNumberOrDelete(EngineContext* workspace, const std::string& prefix, const char* name, float value) {
  writeUnlessNegative(workspace, prefix + name, value);
}

void setPrefixedNumber(EngineContext* workspace, const std::string& prefix, const char* name, float value) {
  writeNumber(workspace, prefix + name, value);
}

void setPrefixedText(EngineContext* workspace, const std::string& prefix, const char* name, const std::string& text) {
  writeText(workspace, prefix + name, text);
}

namespace {

constexpr float kAllowanceChange = kPointTolerance;

// The loaded line types hold measures derived from the board's allowances:
// they are dropped when the caliper, inside loss or outside gain moves, and
// built again from the variables on their next use.
void noteAllowanceChange(EngineContext* workspace, int part, const BoardRecord& board) {
  BoardRecord stored;
  // Has to run before the new values are written; afterwards the stored and the new allowances
  // would agree and no change would be seen.
  getBoardAllowances(workspace, part, &stored);
  engineStatus().statusCode.clear();
  if (std::fabs(stored.caliper - board.caliper) > kAllowanceChange ||
      std::fabs(stored.insideLoss - board.insideLoss) > kAllowanceChange ||
      std::fabs(stored.outsideGain - board.outsideGain) > kAllowanceChange)
    freeTypeTables(workspace);
}

// After a caliper change that moved lines: the line types and fonts are
// built again and the view is drawn whole.
void redrawForCaliperChange(EngineContext* workspace, EngineView* view) {
  freeTypeTables(workspace);
  resetDirtyRegions(view);
}

}  // namespace

// Writes the whole record, so a caller that wants to change one field must read the board first
// and pass the rest back. The steps before the first write look at the old state; the die side and
// the redraw at the end act on what they found.
void setPartBoard(EngineContext* workspace, EngineView* view, int part, const BoardRecord& board) {
  if (!workspace || part < 0) return;
  // A unit scale of 1, within the tolerance, means metric; costPerWeight converts in the other
  // case.
  const bool metric = workspaceUnitScale(*storeOf(workspace)) - 1.0f <= kPointTolerance;
  noteAllowanceChange(workspace, part, board);
  // Called while the old caliper is still stored, and skipped without a view, in which case no
  // redraw follows either.
  const bool changed = view && addCaliperRedrawAreas(workspace, view, part, board);
  const std::string b = boardPrefix(part);
  const std::string a = appearancePrefix(part);
  std::string oldFlute;
  // Kept for the die side test below, since the flute variable is overwritten before that.
  readText(workspace, b + "FLU$", oldFlute);
  if (part == 0) {
    defineGroups(workspace, a);
  } else {
    defineGroups(workspace, b);
    writeNumber(workspace, b + "KEYID", static_cast<float>(board.keyId));
  }
  writeText(workspace, b + "BRD$", board.code);
  // The code is stored under two names, and both have to stay in step; getPartBoard reads back
  // BRD$.
  writeText(workspace, b + "GRD$", board.code);
  writeText(workspace, b + "BDD$", board.description);
  writeNumber(workspace, b + "CAL", board.caliper);
  writeNumber(workspace, b + "IL", board.insideLoss);
  writeNumber(workspace, b + "OG", board.outsideGain);
  writeText(workspace, b + "FLU$", board.flute);
  writeText(workspace, b + "TST$", board.testCode);
  writeNumber(workspace, b + "TEST", board.testValue);
  writeNumber(workspace, b + "CRRV", board.roundingValue);
  writeNumber(workspace, b + "WGHARA", board.basisWeight);
  writeNumber(workspace, b + "CSTARA", board.basisCost);
  writeNumber(workspace, b + "CSTWGH", costPerWeight(board, metric));
  if (part == 0) {
    writeNumber(workspace, "DBREC.BOARD.KEYID", static_cast<float>(board.keyId));
  } else {
    defineGroups(workspace, a);
    // The bound protects the parts array; a part number above kMaxParts still gets its variables.
    if (part <= kMaxParts) workspace->parts[size_t(part)].outlineStale = 1;
  }
  float side = 0.0f;
  const bool hadDieSide = getPrefixedNumber(workspace, dieSideVariable(part), "", side) == 1;

  writeNumber(workspace, a + "ADCST", board.adCost);
  writeNumber(workspace, a + "ADWHT", board.adWeight);
  const std::pair<const char*, int32_t> colours[] = {{"ICOL", board.insideColor},     {"OCOL", board.outsideColor},
                                                     {"IAMB", board.insideAmbient},   {"OAMB", board.outsideAmbient},
                                                     {"ISPEC", board.insideSpecular}, {"OSPEC", board.outsideSpecular}};
  // A colour of -1 deletes its variable, so it reads back as -1; writing the number would turn it
  // into 0.
  for (const auto& [name, value] : colours) writeUnlessNegative(workspace, a + name, static_cast<float>(value));
  writeText(workspace, a + "EIMG$", board.edgeImage);
  writeText(workspace, a + "IIMG$", board.insideImage);
  writeText(workspace, a + "OIMG$", board.outsideImage);
  writeNumber(workspace, a + "IIMH", board.insideImageHeight);
  const std::pair<const char*, float> settings[] = {
      {"OIMH", board.outsideImageHeight}, {"ENP", board.edgeNp}, {"INP", board.insideNp},
      {"ONP", board.outsideNp},           {"WOPT", board.wopt},  {"TRANSP", board.transparency}};
  for (const auto& [name, value] : settings) writeUnlessNegative(workspace, a + name, value);

  for (int k = 1; k <= 5; ++k) {
    const std::string prefix = a + "LIN" + std::to_string(k) + ".";
    // Leftover layers must go: after a board with five liners, one with two would otherwise read
    // back with the old third to fifth.
    if (k > board.linerCount) removeVariable(workspace, prefix);
    else writeLayer(workspace, prefix, board.liners[size_t(k - 1)]);
  }
  for (int k = 1; k <= 4; ++k) {
    const std::string prefix = a + "MED" + std::to_string(k) + ".";
    if (k > board.mediumCount) {
      removeVariable(workspace, prefix);
      continue;
    }
    writeLayer(workspace, prefix, board.mediums[size_t(k - 1)]);
    const BoardFlute& flute = board.mediumFlutes[size_t(k - 1)];
    writeText(workspace, prefix + "FLU$", flute.flute);
    writeNumber(workspace, prefix + "FLUH", flute.fluteHeight);
    writeNumber(workspace, prefix + "FLUP", flute.flutePitch);
  }
  if (board.hasLiner3B) writeLayer(workspace, a + "LIN3B.", board.liner3B);
  else removeVariable(workspace, a + "LIN3B.");

  // The side is derived again when none was stored or when the board gains or loses its flute.
  // Swapping one flute for another keeps the stored side, even one that differs from the derived
  // value.
  if (!hadDieSide || oldFlute.empty() != board.flute.empty()) {
    float designSide = 0.0f;
    const bool reversed = getPrefixedNumber(workspace, "SIDE", "", designSide) == 1 && designSide < 0.0f;
    setDieSide(workspace, part, reversed == board.flute.empty());
  }
  // Runs after all writes so that the line types are rebuilt from the new values. Tables loaded
  // again since noteAllowanceChange dropped them could still hold the old measures.
  if (changed) redrawForCaliperChange(workspace, view);
}

namespace {

// The variables copied one by one to the design's top-level names. DSIDE is not among them, so
// these lists leave the design's die side alone.
constexpr const char* kBoardNumbers[] = {"CAL", "TEST", "IL", "OG", "CRRV", "WGHARA", "CSTARA", "CSTWGH"};
constexpr const char* kBoardTexts[] = {"BDD$", "BRD$", "GRD$", "FLU$", "TST$"};

// from's group copied whole into to under the new name, when it exists.
void copyGroupInto(EngineContext* from, EngineContext* to, const std::string& source, const std::string& target) {
  // A source group that does not exist leaves the target as it was, not emptied.
  if (!isVariableDefined(storeOf(from), engineStatus().statusCode, source)) {
    engineStatus().statusCode.clear();
    return;
  }
  defineGroups(to, target);
  // The old target is deleted first so that members the source lacks do not survive among the
  // copied ones.
  deleteVariable(storeOf(to), engineStatus().statusCode, target);
  engineStatus().statusCode.clear();
  copyVariableFrom(storeOf(from), storeOf(to), engineStatus().statusCode, source, target);
}

}  // namespace

// Needs two different workspaces and a real part; part 0 is refused because the design's names are
// the target here. The board ends up in the design twice: as record groups under DBREC. and as the
// plain names that getPartBoard reads for part 0.
void copyPartBoardToDesign(EngineContext* canvas, EngineContext* design, int part) {
  if (!canvas || !design || canvas == design || part < 1) return;
  const std::string record = "DB" + std::to_string(part) + ".";
  for (const char* group : kDbRecordGroups) copyGroupInto(canvas, design, record + group, std::string("DBREC.") + group);
  // The canvas's own record groups, where it has them, come last.
  defineVariable(storeOf(design), engineStatus().statusCode, "DBREC.");
  copyDbRecordNames(storeOf(canvas), storeOf(design), engineStatus().statusCode, 0, 1);
  const std::string board = record + "BOARD.";
  // Values the canvas part lacks are written as 0, and texts as empty, so nothing of the design's
  // previous board remains under these names.
  for (const char* name : kBoardNumbers) writeNumber(design, name, number(canvas, board, name));
  for (const char* name : kBoardTexts) {
    std::string text;
    readText(canvas, board + name, text);
    writeText(design, name, text);
  }
  copyGroupInto(canvas, design, record + "BRD.", "BRD.");
  engineStatus().statusCode.clear();
}

}  // namespace engine
