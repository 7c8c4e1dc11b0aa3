#include "engine/layers/board_record.h"

#include <cmath>
#include <cstdint>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

VariableWorkspace* storeOf(EngineContext* workspace) { return &workspace->variables.store; }

std::string boardPrefix(int part) { return part > 0 ? "DB" + std::to_string(part) + ".BOARD." : std::string(); }
std::string appearancePrefix(int part) { return part > 0 ? "DB" + std::to_string(part) + ".BRD." : "BRD."; }

bool readText(EngineContext* workspace, const std::string& name, std::string& out) {
  out.clear();
  if (getStringVariableStd(storeOf(workspace), name, out) == 1) return true;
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
  if (!readText(workspace, prefix + "BDD$", layer.description)) return false;
  readText(workspace, prefix + "BRD$", layer.code);
  layer.caliper = number(workspace, prefix, "CAL");
  layer.color = getPrefixedInteger(workspace, prefix, "COLOR");
  return true;
}

}  // namespace

int getPrefixedNumber(EngineContext* workspace, const std::string& prefix, const char* name, float& value) {
  value = 0.0f;
  if (getNumberVariable(storeOf(workspace), prefix + name, value) == 1) return 1;
  value = 0.0f;
  engineStatus().statusCode.clear();
  return 0;
}

int32_t getPrefixedInteger(EngineContext* workspace, const std::string& prefix, const char* name) {
  float value = 0.0f;
  if (!getPrefixedNumber(workspace, prefix, name, value)) return -1;
  const double whole = std::trunc(static_cast<double>(value) + 0.5);
  if (whole > 0xFFFFFF) return 0xFFFFFF;
  if (whole < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(whole);
}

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

void setDieSide(EngineContext* workspace, int part, bool positive) {
  if (!workspace || workspace->mode != 1) return;
  const std::string name = dieSideVariable(part);
  VariableWorkspace* store = storeOf(workspace);
  for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
    defineVariable(store, name.substr(0, dot + 1));
  defineVariable(store, name);
  setNumberVariable(store, name, positive ? 1.0f : -1.0f);
  engineStatus().statusCode.clear();
}

int boardSideCode(EngineContext* workspace, int part) {
  if (!workspace) return 1;
  float side = 0.0f;
  if (getPrefixedNumber(workspace, dieSideVariable(part), "", side)) return side >= 0.0f ? 1 : 0;
  float designSide = 0.0f;
  const bool reversed = getPrefixedNumber(workspace, "SIDE", "", designSide) == 1 && designSide < 0.0f;
  std::string flute;
  const bool emptyFlute = !readText(workspace, boardPrefix(part) + "FLU$", flute) || flute.empty();
  setDieSide(workspace, part, reversed == emptyFlute);
  getPrefixedNumber(workspace, dieSideVariable(part), "", side);
  return side >= 0.0f ? 1 : 0;
}

}  // namespace engine
