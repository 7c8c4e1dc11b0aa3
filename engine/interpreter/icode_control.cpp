// Jumps, labels, TRY blocks, RECover codes and the control levels they open.
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/context/current_context.h"
#include "engine/context/workspace_globals.h"
#include "engine/files/big_endian.h"
#include "engine/files/icode_container.h"
#include "engine/files/interpreter_reset.h"
#include "engine/files/page_cache.h"
#include "engine/interpreter/icode_machine.h"
#include "engine/interpreter/icode_run.h"
#include "engine/interpreter/menu_forms.h"
#include "engine/session/menu_focus.h"
#include "engine/session/text_output.h"
#include "engine/session/text_screen.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

inline constexpr int kLabelRecordSize = 6;
inline constexpr float kHighestLabel = 32767.1f;
// The end of a block that runs until it is closed by its own statement.
inline constexpr int32_t kOpenEnd = kWholeProgramEnd;

const LevelRecord& currentLevel(const EngineGlobals& g) {
  const CallLevels& c = g.interpreter.calls;
  const int level = c.executionLevel >= 0 && c.executionLevel <= kMaxExecutionLevel ? c.executionLevel : 0;
  return c.levelRecords[static_cast<size_t>(level)];
}

// position + offset, refused with "CICODE" outside the positions that exist.
bool offsetPosition(IcodeRun& r, int32_t offset, int32_t& out) {
  const int64_t target = static_cast<int64_t>(r.position) + offset;
  if (target < kPageSize || target > INT32_MAX - 2 * kPageSize) return failRun(r, status::CICODE);
  out = static_cast<int32_t>(target);
  return true;
}

// Asks the front end for the user's interrupt, then refuses the jump with
// "ZZSTOP" when one was requested.
bool jumpAllowed(IcodeRun& r) {
  if (r.services.pollInterrupt) r.services.pollInterrupt();
  if (workspaceGlobals().interruptRequested) return failRun(r, status::ZZSTOP);
  return true;
}

void jumpTo(IcodeRun& r, int32_t target) {
  r.position = target;
  r.length = 0;
}

void openTryBlock(IcodeRun& r, int32_t offset) {
  ControlStack& c = r.g.interpreter.control;
  EngineContext* ws = currentWorkspace();
  if (c.controlLevelCount >= kMaxControlLevels) {
    if (ws) ws->rebuilding = 0;
    failRun(r, status::ACTLEV);
    return;
  }
  int32_t end = 0;
  if (!offsetPosition(r, offset, end)) return;
  ControlLevel& level = c.controlLevels[static_cast<size_t>(++c.controlLevelCount)];
  level = ControlLevel{};
  level.kind = kControlTry;
  level.start = r.position;
  level.end = end;
  level.savedErrorCodeCount = c.errorCodeCount;
  level.savedLabelCount = c.labelCount;
  level.savedRebuildFlag = ws ? ws->rebuilding : 0;
  if (ws) ws->rebuilding = 0;
}

void jumpInstruction(IcodeRun& r, int code) {
  if (!jumpAllowed(r)) return;
  const int32_t offset = getBE32(r.operands);
  if (code == 152) return openTryBlock(r, offset);
  if (code == 151) {
    float x = 0.0f;
    if (!popNumber(r, x) || x != 0.0f) return;
  }
  int32_t target = 0;
  if (!offsetPosition(r, offset, target)) return;
  jumpTo(r, target);
  if (code == 153) unwindControlLevels(r.g, r.position);
}

void computedJump(IcodeRun& r) {
  float x = 0.0f;
  if (!popNumber(r, x)) return;
  int fileCode = 0;
  int32_t table = 0;
  programOfRun(r, fileCode, table);
  int32_t target = r.position;
  if (jumpToComputedLabel(r.g, r.fl, x, fileCode, table, target)) jumpTo(r, target);
  unwindControlLevels(r.g, r.position);
}

void registerErrorCode(IcodeRun& r) {
  ControlStack& c = r.g.interpreter.control;
  if (c.errorCodeCount >= kMaxErrorCodes) return (void)failRun(r, status::AERLEV);
  std::memcpy(c.errorCodes[static_cast<size_t>(++c.errorCodeCount)].data(), r.operands, 6);
}

bool innermostIsMenuOrRead(const EngineGlobals& g) {
  const ControlStack& c = g.interpreter.control;
  if (c.controlLevelCount <= currentLevel(g).controlBase) return false;
  const int32_t kind = c.controlLevels[static_cast<size_t>(c.controlLevelCount)].kind;
  return kind == kControlMenu || kind == kMenuShownBlock || kind == kMenuFinishedBlock || kind == kReadBlock;
}

bool innermostIsMenu(const EngineGlobals& g) {
  const ControlStack& c = g.interpreter.control;
  return c.controlLevelCount > currentLevel(g).controlBase &&
         c.controlLevels[static_cast<size_t>(c.controlLevelCount)].kind == kControlMenu;
}

// Opcode 6: a menu definition opens a control level that runs until its
// ENDMENu, and the next form level; the menu statements build the form.
void beginMenuBlock(IcodeRun& r) {
  r.g.commandCode = kControlMenu;
  ControlStack& c = r.g.interpreter.control;
  if (innermostIsMenu(r.g)) {
    r.stop = true;
    return (void)failRun(r, status::AENDME);
  }
  if (c.controlLevelCount >= kMaxControlLevels) return (void)failRun(r, status::ACTLEV);
  ControlLevel& level = c.controlLevels[static_cast<size_t>(++c.controlLevelCount)];
  level = ControlLevel{};
  level.kind = kControlMenu;
  level.start = r.position + r.length;
  level.end = kOpenEnd;
  level.savedErrorCodeCount = c.errorCodeCount;
  level.savedLabelCount = c.labelCount;
  if (statusBlank(r)) (void)pushMenuForm(r.g);
}

// Opcode 2: ENDMENu stops for the dispatcher, which has the front end wait
// for the user's choice. A menu being defined becomes a finished menu that
// keeps where its ENDMENu was; a REAd block runs the command it put aside;
// a menu shown again is defined anew when its form must be redrawn, and a
// form waiting for a choice takes the one pending. A failure leaves the
// block.
void endMenuBlock(IcodeRun& r) {
  r.g.commandCode = kEndMenuCommand;
  r.stop = true;
  if (!innermostIsMenuOrRead(r.g)) return;
  ControlLevel& top = r.g.interpreter.control.controlLevels[static_cast<size_t>(r.g.interpreter.control.controlLevelCount)];
  TextScreen& screen = textScreen();
  MenuForm* form = currentForm(screen);
  if (top.kind == kControlMenu) {
    top.kind = kEndMenuCommand;
    top.end = r.position;
  } else if (top.kind == kReadBlock) {
    uint8_t stop = 0;
    (void)runMenuReadChoice(r.g, stop);
  } else {
    top.kind = form != nullptr && form->redrawState != 0 ? kControlMenu : kEndMenuCommand;
    if (form != nullptr && form->formState == kFormWaiting) applyPendingChoice(screen, *form);
  }
  if (!statusBlank(r)) abandonMenuBlock(r.g);
}

void closeControlLevel(EngineGlobals& g, const ControlLevel& level) {
  g.interpreter.control.errorCodeCount = level.savedErrorCodeCount;
  if (level.kind != kControlTry) return;
  if (EngineContext* ws = currentWorkspace()) ws->rebuilding = level.savedRebuildFlag > 0 ? 1 : 0;
}

}  // namespace

int32_t findLabel(FileLayer& fl, int label, int fileCode, int32_t tablePosition) {
  if (fileCode <= 0 || !fl.status.isBlank()) return 0;
  int32_t pos = 0, end = 0;
  lookupAddressTable(fl, fileCode, tablePosition, 2, pos, end);
  while (fl.status.isBlank() && pos + kLabelRecordSize <= end) {
    if (pos % kPageSize + kLabelRecordSize > kPageSize) {
      pos = (pos / kPageSize + 1) * kPageSize;
      continue;
    }
    int16_t slot = 0;
    fetchPage(fl, fileCode, pos / kPageSize, slot);
    if (!fl.status.isBlank()) break;
    const uint8_t* record = slotBuffer(fl, slot) + pos % kPageSize;
    if (getBE16(record) == label) return getBE32(record + 2);
    pos += kLabelRecordSize;
  }
  fl.status.text[0] = ' ';  // a table that cannot be read holds no label
  return 0;
}

bool labelOfJumpValue(float x, int& label) {
  // Taken as an unsigned whole number, anything below 0 is beyond the limit;
  // the comparisons come before any conversion, so that no value overflows.
  if (!(x > -1.0f) || !(std::trunc(x) <= kHighestLabel)) return false;
  label = static_cast<int>(x + 0.5f);
  return true;
}

bool jumpToComputedLabel(EngineGlobals& g, FileLayer& fl, float x, int fileCode,
                         int32_t tablePosition, int32_t& position) {
  int label = 0;
  if (!labelOfJumpValue(x, label)) {
    g.statusCode.set(status::UIDVAL);
    return false;
  }
  const int32_t found = findLabel(fl, label, fileCode, tablePosition);
  if (found <= 0) {
    g.statusCode.set(status::ULBMIS);
    return false;
  }
  position = found;
  return true;
}

void unwindControlLevels(EngineGlobals& g, int32_t position) {
  ControlStack& c = g.interpreter.control;
  const int16_t base = currentLevel(g).controlBase;
  if (c.controlLevelCount < base) {
    writeLine(g.output, "Internal error CTRLEV");
    return;
  }
  while (c.controlLevelCount > base) {
    const ControlLevel& top = c.controlLevels[static_cast<size_t>(c.controlLevelCount)];
    if (top.start < position && position < top.end) break;
    closeControlLevel(g, top);
    --c.controlLevelCount;
  }
}

void runControlInstruction(IcodeRun& r, int code) {
  switch (code) {
    case 2: return endMenuBlock(r);
    case 6: return beginMenuBlock(r);
    case 161: return registerErrorCode(r);
    case 257: return computedJump(r);
    default: return jumpInstruction(r, code);  // 150..153
  }
}

}  // namespace engine
