// Runs arbitrary I-code on a fresh workspace, statement by statement as the
// dispatcher would: as a snippet in the compile buffers (first byte even) or
// as a compiled program in an "I-code " file whose code is the input (first
// byte odd; bit 1 marks the file as one of the legacy character set). Every
// run ends with a status or at END; an endless loop is ended by the
// interrupt, which the jump poll requests after a few thousand jumps.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_globals.h"
#include "engine/files/file_codes.h"
#include "engine/files/file_layer.h"
#include "engine/interpreter/icode_machine.h"
#include "testkit/icode_writer.h"
#include "testkit/memory_stream.h"

namespace {

constexpr int kStatements = 64;
constexpr int kJumpsBeforeInterrupt = 5000;
constexpr std::int32_t kProgramTable = 1038;
int jumps = 0;

void countJump() {
  if (++jumps >= kJumpsBeforeInterrupt) engine::workspaceGlobals().interruptRequested = 1;
}

void resetEngineState(engine::EngineGlobals& g) {
  g.statusCode.clear();
  g.pendingStatusCode.clear();
  engine::clearCommandState(g);
  g.interpreter = engine::InterpreterState{};
  g.commandCode = engine::kNoCommand;
  engine::workspaceGlobals().interruptRequested = 0;
  engine::EngineServices services = engine::engineServices();
  services.icode = engine::IcodeServices{};
  services.icode.pollInterrupt = countJump;
  engine::installEngineServices(services);
  jumps = 0;
}

// Runs statements until END, a failure or the statement limit.
void runStatements(engine::EngineGlobals& g, engine::FileLayer& fl, int fileCode, std::int32_t table,
                   std::int16_t slot, std::int32_t start) {
  std::int32_t position = start;
  for (int i = 0; i < kStatements; ++i) {
    engine::clearCommandState(g);
    engine::runIcode(g, fl, fileCode, table, position, slot);
    if (!g.statusCode.isBlank() || g.interpreter.currentOpcode == engine::kOpcodeEnded) break;
  }
}

void runSnippet(engine::EngineGlobals& g, engine::FileLayer& fl, const std::uint8_t* data, std::size_t size) {
  const std::size_t room = static_cast<std::size_t>(engine::kLastCompileSlot - engine::kFirstCompileSlot + 1) *
                           engine::kPageSize;
  for (int s = engine::kFirstCompileSlot; s <= engine::kLastCompileSlot; ++s) fl.buffers[s].fill(0);
  std::memcpy(fl.buffers[engine::kFirstCompileSlot].data(), data, std::min(size, room));
  runStatements(g, fl, 0, 0, engine::kFirstCompileSlot, engine::kSnippetStart);
}

// The input as the code of a program from page 2, its label table the last
// 60 bytes of the input.
void runProgram(engine::EngineGlobals& g, engine::FileLayer& fl, bool legacy, const std::uint8_t* data,
                std::size_t size) {
  testkit::IcodeWriter w;
  if (legacy) w.setKind(1003);
  const std::int32_t codeEnd = 2 * engine::kPageSize + static_cast<std::int32_t>(size);
  w.putBytes(2 * engine::kPageSize, std::vector<std::uint8_t>(data, data + size));
  const std::int32_t labels = codeEnd - static_cast<std::int32_t>(std::min<std::size_t>(size, 60));
  w.writeAddressTable(kProgramTable, {{1, 2 * engine::kPageSize, codeEnd}, {2, labels, codeEnd}});
  const std::vector<std::uint8_t> file = w.bytes();
  testkit::ReadOnlyPageStream stream(file.data(), file.size());
  const int code = engine::openStreamFileCode(fl, &stream, engine::kOpenRaw, engine::CFILEREAD);
  if (code == 0) return;
  engine::LevelRecord& level = g.interpreter.calls.levelRecords[0];
  level.fileCode = static_cast<std::uint8_t>(code);
  level.codeStart = kProgramTable;
  runStatements(g, fl, code, kProgramTable, 0, 0);
  engine::closeAllFileCodes(fl);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 16 * engine::kPageSize) return 0;
  engine::EngineGlobals& g = engine::engineGlobals();
  resetEngineState(g);
  engine::WorkspacePtr ws = engine::makeWorkspace(engine::engineServices());
  engine::CurrentContextScope scope{ws.get(), nullptr};
  auto fl = std::make_unique<engine::FileLayer>(g.statusCode);
  if (data[0] % 2 == 0) runSnippet(g, *fl, data + 1, size - 1);
  else runProgram(g, *fl, (data[0] & 2) != 0, data + 1, size - 1);
  resetEngineState(g);
  return 0;
}
