#pragma once
// The I-code machine's tests: code is written with the compiler's own field
// writer, then run as a snippet from the compile buffers or as a compiled
// program in an "I-code " file held in memory. Every test starts from a
// cleared interpreter state, a fresh workspace and a fresh file layer bound to
// the engine's status word. The machine's services are those of the
// start-up record the workspace holds, emptied for the test (icode()) and put
// back afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_globals.h"
#include "engine/expressions/icode_writer.h"
#include "engine/files/file_codes.h"
#include "engine/files/file_layer.h"
#include "engine/interpreter/icode_machine.h"
#include "engine/variables/variable_access.h"
#include "testkit/icode_writer.h"
#include "testkit/memory_stream.h"
#include "testkit/scoped_services.h"

namespace engine::testing {

// The packed part of a one-part name as a parsed name holds it (negative
// unless written with "&").
inline int32_t packedPart(std::string_view text) {
  VariableName name;
  parseVariableName(engine::engineStatus().statusCode, text, 1, static_cast<int>(text.size()), name);
  return name.parts[0];
}

class MachineTest : public ::testing::Test {
 protected:
  MachineTest() {
    reset();
    services.services.icode = IcodeServices{};
    services.install();
  }
  ~MachineTest() override {
    reset();
    workspaceGlobals().interruptRequested = 0;
  }
  void reset() {
    g.statusCode.clear();
    g.pendingStatusCode.clear();
    clearCommandState(g);
    g.interpreter = InterpreterState{};
    g.commandCode = kNoCommand;
    resetIcodeCompiler(c);
  }

  // The machine's services the test's runs see: the changes are made in
  // place and installed for the workspace.
  template <typename Edit>
  void editIcode(Edit edit) {
    edit(services.services.icode);
    services.install();
  }

  // ---- writing code ----
  void op(int code) { ASSERT_TRUE(emitIcodeByte(c, code)); }
  void op8(int code, int value) { ASSERT_TRUE(emitCodeByte(c, code, static_cast<uint8_t>(value))); }
  void op16(int code, int value) { ASSERT_TRUE(emitCode16(c, code, value)); }
  void op32(int code, int32_t value) { ASSERT_TRUE(emitCode32(c, code, value)); }
  void number(float x) { ASSERT_TRUE(emitCodeFloat(c, 160, x)); }
  void text(std::string_view s, int code = 169) { ASSERT_TRUE(emitCodeText(c, code, s)); }
  void raw(std::vector<uint8_t> bytes) { ASSERT_TRUE(emitIcodeField(c, bytes)); }
  // A name of several packed parts (opcodes 171..179); relative sets the
  // leading "." flag.
  void name(int code, const std::vector<std::string>& parts, bool relative = false) {
    std::vector<uint8_t> field{static_cast<uint8_t>(code),
                               static_cast<uint8_t>(parts.size() * 4 + (relative ? 128 : 0))};
    for (const std::string& p : parts) {
      const uint32_t v = static_cast<uint32_t>(packedPart(p));
      for (int shift = 24; shift >= 0; shift -= 8) field.push_back(static_cast<uint8_t>(v >> shift));
    }
    raw(field);
  }
  // The position the next field is written at (snippet positions).
  int32_t here() const { return absolutePosition(c.writer); }

  // ---- running ----
  // Runs the code written so far as a snippet from the first compile buffer.
  int32_t runSnippet(int32_t start = kSnippetStart) {
    for (size_t i = 0; i < c.writer.pages.size(); ++i) fl->buffers[kFirstCompileSlot + i] = c.writer.pages[i];
    int32_t position = start;
    runIcode(g, *fl, 0, 0, position, kFirstCompileSlot);
    return position;
  }
  // Makes the code written so far a compiled program: code from page 2,
  // then the label table; the program runs at execution level 0.
  void loadProgram(const std::vector<std::pair<int16_t, int32_t>>& labels = {}) {
    testkit::IcodeWriter w;
    const int32_t codeEnd = here() + kPageSize;
    for (size_t i = 0; i < c.writer.pages.size(); ++i)
      w.putBytes(static_cast<int32_t>(2 * kPageSize + i * kPageSize), c.writer.pages[i]);
    int32_t labelPos = (codeEnd / kPageSize + 1) * kPageSize;
    const int32_t labelStart = labelPos;
    for (const auto& [label, position] : labels) {
      if (labelPos % kPageSize + 6 > kPageSize) labelPos = (labelPos / kPageSize + 1) * kPageSize;
      w.put16(labelPos, label);
      w.put32(labelPos + 2, position + kPageSize);
      labelPos += 6;
    }
    w.writeAddressTable(kProgramTable, {{1, 2 * kPageSize, codeEnd}, {2, labelStart, labelPos}});
    stream = std::make_unique<testkit::MemoryPageStream>(w.bytes());
    fileCode = openStreamFileCode(*fl, stream.get(), kOpenRaw, CFILEREAD);
    ASSERT_NE(fileCode, 0);
    LevelRecord& level = g.interpreter.calls.levelRecords[0];
    level.fileCode = static_cast<uint8_t>(fileCode);
    level.codeStart = kProgramTable;
  }
  // Runs the loaded program from a snippet position (0: its start).
  int32_t runProgram(int32_t from = 0) {
    int32_t position = from == 0 ? 0 : from + kPageSize;
    runIcode(g, *fl, fileCode, kProgramTable, position, 0);
    return position;
  }

  // ---- looking ----
  std::string status() const { return g.statusCode.isBlank() ? "" : g.statusCode.trimmed(); }
  int numberTop() const { return g.parsed.numberCount; }
  int textTop() const { return g.parsed.textCount; }
  float numberEntry(int k) const { return numberAt(g, k); }
  std::string textEntry(int k) const { return std::string(textAt(g, k)); }
  float variable(std::string_view dotted) {
    float x = -999.0f;
    EXPECT_EQ(getNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, dotted, x), 1)
        << dotted;
    return x;
  }
  std::string textVariable(std::string_view dotted) {
    std::string out;
    EXPECT_EQ(getStringVariableStd(&ws->variables.store, engine::engineStatus().statusCode, dotted, out), 1)
        << dotted;
    return out;
  }

  static constexpr int32_t kProgramTable = 1038;
  testkit::ScopedServices services;
  EngineGlobals& g = engineGlobals();
  IcodeCompiler& c = icodeCompiler();
  std::unique_ptr<FileLayer> fl = std::make_unique<FileLayer>(engineGlobals().statusCode);
  WorkspacePtr ws = makeWorkspace(engine::engineServices());
  CurrentContextScope scope{ws.get(), nullptr};
  std::unique_ptr<testkit::MemoryPageStream> stream;
  int fileCode = 0;
};

}  // namespace engine::testing
