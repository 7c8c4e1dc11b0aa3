#pragma once
// The compiler's side of the I-code: the page writer that fields of code are
// reserved in, and the state one compilation keeps besides the global block
// (separator marks, program variable tables, dictionary mode, the variable-use
// collector and the expression check state).
//
// Pages are 1024 bytes. A field (a code and its operands) never crosses a page
// end: when it does not fit, the rest of the page is zero-filled and the field
// starts at offset 0 of the next page. In memory at most 64 pages exist
// ("EXPLNG" beyond); with a page sink each full page is handed to it and the
// writer goes on in a fresh page. The compiler state is process-wide and used
// under the engine lock only.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/expressions/icode_ops.h"
#include "engine/expressions/signature_check.h"
#include "engine/parser/parser_state.h"

namespace engine {

using IcodePage = std::array<uint8_t, icode::kPageBytes>;

struct IcodeWriter {
  std::vector<IcodePage> pages;  // in memory: page n is pages[n - 1]; with a sink: one page
  int32_t page = 1;              // current page, from 1
  int32_t position = 0;          // next free byte of the page, 0..1024
  int32_t lastField = 0;         // offset of the field reserved last
  // A full page goes here in file mode (page number, bytes); false stops the
  // writing with the status the sink left.
  std::function<bool(int32_t, const IcodePage&)> pageSink;
  // In file mode: fetches a page written before (page number, out bytes);
  // false with the status the source left.
  std::function<bool(int32_t, IcodePage&)> pageSource;
};

// Page times 1024 plus the write position.
inline int32_t absolutePosition(const IcodeWriter& w) {
  return w.page * icode::kPageBytes + w.position;
}

// The collector of variables referenced while compiling.
struct VariableUseCollector {
  bool active = false;
  int mode = 0;                          // 1: positions of `wanted`; else every distinct name
  VariableName wanted;
  std::vector<int> positions;
  std::vector<VariableName> names;
  size_t capacity = 0;    // the distinct names kept at most (0: no limit)
  bool overflow = false;  // a name found no room
};

struct IcodeCompiler {
  IcodeWriter writer;
  // One mark per column 1..4096 and one past the end: a set mark ends one part
  // of an argument value.
  std::array<uint8_t, kCommandLineSize + 2> marks{};
  // Program variable tables while a program is compiled into a file: one
  // packed name part per entry, entry n at [n - 1].
  bool localTableActive = false;
  std::vector<int32_t> localNames;
  std::vector<int32_t> addedNames;
  // Text literals with a letter and no control character are written as
  // translatable (code 170) while this is on.
  bool dictionaryMode = false;
  // The program file being compiled (empty for a command line): the name its
  // new phrases are entered under in the translation dictionary.
  std::string sourceName;
  VariableUseCollector uses;
  ExprCheckState check;
  int parseDepth = 0;  // nested expression parses inside one emission
};

// The engine's one compiler state (its check state uses the engine's node pool).
IcodeCompiler& icodeCompiler();
// Empties the pages and starts again at page 1, offset 0; tables, marks and
// switches are cleared too (the page sink and source and the source name stay).
void resetIcodeCompiler(IcodeCompiler& c);

// Reserves a whole field and writes it; false with "EXPLNG" beyond the pages.
[[nodiscard]] bool emitIcodeField(IcodeCompiler& c, std::span<const uint8_t> field);
// One code in one or two bytes.
bool emitIcodeByte(IcodeCompiler& c, int code);
// A code followed by big-endian operands.
bool emitCodeByte(IcodeCompiler& c, int code, uint8_t value);
bool emitCode16(IcodeCompiler& c, int code, int32_t value);
bool emitCode32(IcodeCompiler& c, int code, int32_t value);
// A float below 1e-10 in magnitude is written as four zero bytes.
bool emitCodeFloat(IcodeCompiler& c, int code, float value);
// A code, a length byte and the bytes (at most 255).
bool emitCodeText(IcodeCompiler& c, int code, std::string_view bytes);

// Moves the write position back to an earlier absolute position of the pages
// still held (code written after it is dropped and cleared).
void rewindIcode(IcodeCompiler& c, int32_t position);

// The bytes written since the absolute position `from` (in memory mode).
std::vector<uint8_t> icodeBytesSince(const IcodeCompiler& c, int32_t from);

// Sets the separator marks of columns start..end as the line compiler does:
// on every comma and on the last blank of every gap between words, at
// parenthesis depth 0 and outside quoted texts; and one mark past `end`.
void markSeparators(IcodeCompiler& c, int start, int end);

}  // namespace engine
