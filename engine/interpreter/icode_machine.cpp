// The main loop of the I-code machine: finding the page of each instruction,
// decoding its opcode and length, handing it to its group, and the statement
// skip after a failure.
#include "engine/interpreter/icode_machine.h"

#include <array>
#include <cstring>

#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/expressions/icode_ops.h"
#include "engine/expressions/opcode_tables.h"
#include "engine/files/big_endian.h"
#include "engine/files/icode_container.h"
#include "engine/files/page_cache.h"
#include "engine/interpreter/icode_run.h"
#include "engine/interpreter/system_values.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// The buffer of the page holding the position; null with the status when
// there is none. A program page is fetched again only when the page changed
// or its slot went to another page.
const uint8_t* pageOf(IcodeRun& r, int32_t page) {
  if (page < 1) {
    failRun(r, status::CICODE);
    return nullptr;
  }
  if (isSnippet(r)) {
    if (page > kLastCompileSlot - r.firstSlot + 1) {
      failRun(r, status::CICODE);
      return nullptr;
    }
    r.slot = static_cast<int16_t>(r.firstSlot + page - 1);
  } else {
    const PageSlot* s = r.slot > 0 ? &r.fl.cache.slots[static_cast<size_t>(r.slot)] : nullptr;
    if (page != r.page || !s || s->fileCode != r.fileCode || s->page != page) {
      fetchPage(r.fl, r.fileCode, page, r.slot);
      if (!takeFileStatus(r)) return nullptr;
    }
  }
  r.page = page;
  return slotBuffer(r.fl, r.slot);
}

// Decodes the instruction at the position: its code (extended codes joined),
// operands and length. -1 with the status when it cannot be decoded.
int decode(IcodeRun& r) {
  if (r.position < 0) return failRun(r, status::CICODE), -1;
  const int offset = r.position % kPageSize;
  const uint8_t* buf = pageOf(r, r.position / kPageSize);
  if (!buf) return -1;
  const int b = buf[offset];
  const int next = offset + 1 < kPageSize ? buf[offset + 1] : 0;
  r.length = icodeInstructionLength(b, next);
  if (r.length == 0 || offset + r.length > kPageSize) return failRun(r, status::CICODE), -1;
  if (b >= 221) {
    r.operands = buf + offset + 2;
    r.operandCount = 0;
    return (b - 220) * 256 + next;
  }
  r.operands = buf + offset + 1;
  r.operandCount = r.length - 1;
  return b;
}

bool pushConstant(IcodeRun& r, int code) {
  switch (code) {
    case 9: return pushNumberValue(r, 0.0f);
    case 10: return pushNumberValue(r, 1.0f);
    case 11: return pushNumberValue(r, 2.0f);
    case 12: return pushNumberValue(r, 1e11f);
    case 132: return pushNumberValue(r, static_cast<float>(r.operands[0]));
    case 143: return pushNumberValue(r, static_cast<float>(getBE16(r.operands)) / 100.0f);
    case 144: return pushNumberValue(r, static_cast<float>(getBE16(r.operands)));
    default: return pushNumberValue(r, getBE32Float(r.operands));  // 160
  }
}

void duplicateTopNumber(IcodeRun& r) {
  float x = 0.0f;
  if (popNumber(r, x) && pushNumberValue(r, x)) (void)pushNumberValue(r, x);
}

// Opcode 15: the stack grows by one entry, then the code is refused.
void corruptPush(IcodeRun& r) {
  ParsedCommand& p = r.g.parsed;
  if (p.numberCount < kNumberStackSize) p.numbers[static_cast<size_t>(++p.numberCount)] = 0.0f;
  failRun(r, status::CICODE);
}

void builtinFunction(IcodeRun& r, int code) {
  const int16_t function = icode::functionOfOpcode(code);
  if (function == icode::kNoCode) return (void)failRun(r, status::CICODE);
  if (!r.services.evalBuiltinFunction) return (void)failRun(r, status::UICSYS);
  r.services.evalBuiltinFunction(r.g, function);
}

void bindOption(IcodeRun& r, int code) {
  const int16_t option = icode::optionOfOpcode(code);
  if (option == icode::kNoCode) return (void)failRun(r, status::CICODE);
  recordOptionParameter(r.g, option);
}

// Opcodes 130 and 131: the number and text values of the running system;
// selectors 201..255 of 131 push a system-variable text constant. A value
// that sets a status is still pushed (0 or empty) and the status reported.
void systemValue(IcodeRun& r, int code) {
  const int selector = r.operands[0];
  if (code == 130) {
    float value = 0.0f;
    if (!sheetAndBlankValue(r.g, selector, value)) return (void)failRun(r, status::UICSYS);
    return (void)pushNumberValue(r, value);
  }
  if (selector <= 200) {
    std::string text;
    if (!systemInfoText(r.g, selector, text)) return (void)failRun(r, status::UICSYS);
    return (void)pushTextValue(r, text);
  }
  const SystemVariableLevels& s = r.g.interpreter.systemVariables;
  const int level = s.systemVariableLevel;
  const int base = level >= 0 && level <= kMaxSystemVariableLevels
                       ? s.systemVariableTextBase[static_cast<size_t>(level)]
                       : 0;
  const int k = selector + base;
  if (k < 1 || k > static_cast<int>(s.systemVariableTexts.size())) return (void)failRun(r, status::CICODE);
  (void)pushTextValue(r, s.systemVariableTexts[static_cast<size_t>(k - 1)]);
}

bool isCommandCode(int code) { return (code >= 100 && code <= 128) || (code >= 700 && code <= 1057); }

bool inRange(int code, int low, int high) { return code >= low && code <= high; }

// The group each one-byte code belongs to, looked up in one step.
enum class CodeGroup : uint8_t {
  kInvalid, kNothing, kEnd, kControl, kText, kVariable, kConstant, kDuplicate, kEmptyText, kCorrupt,
  kBuiltin, kOption, kCommand, kSystem
};

constexpr std::array<CodeGroup, 256> kCodeGroups = [] {
  std::array<CodeGroup, 256> groups{};
  const auto mark = [&](int low, int high, CodeGroup group) {
    for (int code = low; code <= high; ++code) groups[static_cast<size_t>(code)] = group;
  };
  mark(0, 0, CodeGroup::kNothing);
  mark(1, 1, CodeGroup::kEnd);
  for (const int code : {2, 6, 161}) mark(code, code, CodeGroup::kControl);
  mark(150, 153, CodeGroup::kControl);
  mark(3, 5, CodeGroup::kText);
  mark(168, 170, CodeGroup::kText);
  mark(172, 172, CodeGroup::kText);
  for (const int code : {7, 8, 171}) mark(code, code, CodeGroup::kVariable);
  mark(56, 59, CodeGroup::kVariable);
  mark(135, 142, CodeGroup::kVariable);
  mark(154, 159, CodeGroup::kVariable);
  mark(173, 179, CodeGroup::kVariable);
  mark(9, 12, CodeGroup::kConstant);
  for (const int code : {132, 143, 144, 160}) mark(code, code, CodeGroup::kConstant);
  mark(13, 13, CodeGroup::kDuplicate);
  mark(14, 14, CodeGroup::kEmptyText);
  mark(15, 15, CodeGroup::kCorrupt);
  mark(16, 52, CodeGroup::kBuiltin);
  mark(60, 94, CodeGroup::kOption);
  mark(100, 128, CodeGroup::kCommand);
  mark(130, 131, CodeGroup::kSystem);
  return groups;
}();

void runOneByteCode(IcodeRun& r, int code) {
  switch (kCodeGroups[static_cast<size_t>(code)]) {
    case CodeGroup::kNothing: return;
    case CodeGroup::kEnd: r.stop = true; return;
    case CodeGroup::kControl: return runControlInstruction(r, code);
    case CodeGroup::kText: return runTextInstruction(r, code);
    case CodeGroup::kVariable: return runVariableInstruction(r, code);
    case CodeGroup::kConstant: return (void)pushConstant(r, code);
    case CodeGroup::kDuplicate: return duplicateTopNumber(r);
    case CodeGroup::kEmptyText: return (void)pushTextValue(r, {});
    case CodeGroup::kCorrupt: return corruptPush(r);
    case CodeGroup::kBuiltin: return builtinFunction(r, code);
    case CodeGroup::kOption: return bindOption(r, code);
    case CodeGroup::kCommand: return runCommandInstruction(r, code);
    case CodeGroup::kSystem: return systemValue(r, code);
    case CodeGroup::kInvalid: break;
  }
  failRun(r, status::CICODE);
}

void runExtendedCode(IcodeRun& r, int code) {
  if (code == 256) {
    runTextInstruction(r, code);
  } else if (code == 257) {
    runControlInstruction(r, code);
  } else if (inRange(code, 259, 499) || inRange(code, 1300, 1355)) {
    builtinFunction(r, code);
  } else if (inRange(code, 500, 696) || inRange(code, 1100, 1163)) {
    bindOption(r, code);
  } else if (inRange(code, 700, 1057)) {
    runCommandInstruction(r, code);
  } else {
    failRun(r, status::CICODE);
  }
}

// Whether the statement skip stops after passing this code.
bool endsSkippedStatement(int code) {
  return isCommandCode(code) || code == 1 || code == 5 || code == 137 || code == 138 ||
         code == 141 || code == 142 || code == 157 || code == 158 || inRange(code, 150, 153);
}

// Walks from the position to the end of the statement without running
// anything: the position ends past the code that ended it, and commandCode
// names the command the statement runs (392 when none; as it was for an
// opcode 5). The status is left as it was; errors met are not reported.
void walkToNextCommand(IcodeRun& r) {
  const platform::StatusWord saved = r.g.statusCode;
  const CommandCode savedCommand = r.g.commandCode;
  clearStatus(r.g);
  r.g.commandCode = kNoCommand;
  while (true) {
    const int code = decode(r);
    if (code < 0) break;
    r.position += r.length;
    if (!endsSkippedStatement(code)) continue;
    if (isCommandCode(code)) {
      const int16_t command = icode::commandOfOpcode(code);
      r.g.commandCode = command == icode::kNoCode ? kNoCommand : command;
    }
    if (code == 5) r.g.commandCode = savedCommand;
    break;
  }
  r.g.statusCode = saved;
}

// Whether the run is a program file of the current execution level, whose
// statement skip the caller counts on.
bool runsLevelProgram(const IcodeRun& r) {
  if (r.fileCode <= 0 || r.tablePosition <= 0) return false;
  const CallLevels& c = r.g.interpreter.calls;
  if (c.executionLevel < 0 || c.executionLevel > kMaxExecutionLevel) return false;
  const LevelRecord& level = c.levelRecords[static_cast<size_t>(c.executionLevel)];
  return level.fileCode == r.fileCode && level.codeStart == r.tablePosition;
}

// Position 0: the start of the program's code (entry 1 of its address table).
bool startProgram(IcodeRun& r) {
  if (r.position != 0) return true;
  if (isSnippet(r)) {
    r.position = kSnippetStart;
    return true;
  }
  int32_t start = 0, end = 0;
  lookupAddressTable(r.fl, r.fileCode, r.tablePosition, 1, start, end);
  if (!takeFileStatus(r)) return false;
  r.position = start;
  return true;
}

}  // namespace

std::vector<uint8_t>*& compiledCodeCapture() {
  static std::vector<uint8_t>* capture = nullptr;
  return capture;
}

void programOfRun(const IcodeRun& r, int& fileCode, int32_t& tablePosition) {
  fileCode = r.fileCode;
  tablePosition = r.tablePosition;
  if (!isSnippet(r) && fileCode > 0) return;
  const CallLevels& c = r.g.interpreter.calls;
  fileCode = 0;
  tablePosition = 0;
  if (c.executionLevel < 0 || c.executionLevel > kMaxExecutionLevel) return;
  const LevelRecord& level = c.levelRecords[static_cast<size_t>(c.executionLevel)];
  fileCode = level.fileCode;
  tablePosition = level.codeStart;
}

EngineContext* runWorkspace(IcodeRun& r) {
  EngineContext* ws = currentWorkspace();
  if (!ws) failRun(r, status::UWSCUR);
  return ws;
}

void runIcode(EngineGlobals& g, FileLayer& fl, int fileCode, int32_t tablePosition,
              int32_t& position, int16_t slot) {
  const IcodeServices& services = runningServices(currentWorkspace()).icode;
  IcodeRun r{g, fl, fileCode, tablePosition, position, slot > 0 ? slot : int16_t{0}, services};
  int failedCode = -1;
  if (statusBlank(r) && startProgram(r)) {
    while (!r.stop && statusBlank(r)) {
      failedCode = decode(r);
      if (failedCode < 0) break;
      g.interpreter.currentOpcode = static_cast<int16_t>(failedCode);
      if (failedCode < 256) runOneByteCode(r, failedCode);
      else runExtendedCode(r, failedCode);
      r.position += r.length;
    }
  }
  if (statusBlank(r)) return;
  if (runsLevelProgram(r) && failedCode != 5) walkToNextCommand(r);
}

void peekNextCommand(EngineGlobals& g, FileLayer& fl, int32_t& position) {
  const CallLevels& c = g.interpreter.calls;
  int fileCode = 0;
  int32_t tablePosition = 0;
  if (c.executionLevel >= 0 && c.executionLevel <= kMaxExecutionLevel) {
    const LevelRecord& level = c.levelRecords[static_cast<size_t>(c.executionLevel)];
    fileCode = level.fileCode;
    tablePosition = level.codeStart;
  }
  IcodeRun r{g, fl, fileCode, tablePosition, position, int16_t{0}, runningServices(currentWorkspace()).icode};
  walkToNextCommand(r);
}

bool runConstantSnippet(EngineGlobals& g, FileLayer& fl, std::span<const uint8_t> code, int32_t& position) {
  if (code.size() < 2) return false;
  const int first = code[0];
  if (!inRange(first, 9, 12) && first != 132 && first != 143 && first != 144 && first != 160) return false;
  const int length = icodeInstructionLength(first, code[1]);
  if (code.size() <= static_cast<size_t>(length) || code[static_cast<size_t>(length)] != icode::kEnd) return false;
  IcodeRun r{g, fl, 0, 0, position, int16_t{kFirstCompileSlot}, runningServices(currentWorkspace()).icode};
  if (!statusBlank(r)) return true;  // nothing runs
  position = kSnippetStart;
  r.operands = code.data() + 1;
  r.operandCount = length - 1;
  r.length = length;
  g.interpreter.currentOpcode = static_cast<int16_t>(first);
  const bool pushed = pushConstant(r, first);
  position += length;
  if (!pushed) return true;
  g.interpreter.currentOpcode = static_cast<int16_t>(icode::kEnd);
  position += 1;  // past END
  return true;
}

void runIcode(int fileCode, int32_t tablePosition, int32_t& position, int16_t slot) {
  runIcode(engineGlobals(), engineFiles(), fileCode, tablePosition, position, slot);
}

}  // namespace engine
