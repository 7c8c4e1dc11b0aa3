#pragma once
// The lines the command-line compiler has compiled, kept with their code. A
// line compiles to the same code whenever the compiler stands in its plain
// state: no program being compiled into a file (no local variable table, no
// dictionary texts), no variable-use collector, no literal capture, no
// reference recording, no #-names registered, and the same number settings
// (fraction separator, twentieths). In that state the code of a line, and
// what the compilation leaves in the parser record (word positions, command
// code, error column, status, the line as the compiler left it), depend only
// on the line, the kind it is compiled as and the parser record it starts
// from (with the letters a cleared status word still holds after its blank);
// a line compiled again (a loop of a program, a statement typed again) takes
// them from here instead of being compiled anew.
//
// Only compilations that succeed and leave nothing behind beyond the parser
// record are kept. The store holds at most 4096 lines and starts again empty
// when it is full. Used under the engine lock, as the compiler is.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/expressions/icode_writer.h"

namespace engine {

struct CompiledLine;

// One compilation of the line in the command-line buffer, from its look-up
// to its end.
class LineCompilation {
 public:
  // Looks the line up; when it was compiled before, the parser record is left
  // as that compilation left it and `code` is its code.
  LineCompilation(IcodeCompiler& c, int kind, bool computedAllowed);
  ~LineCompilation();
  LineCompilation(const LineCompilation&) = delete;
  LineCompilation& operator=(const LineCompilation&) = delete;

  // The code of the line compiled before (valid until the next compilation),
  // or null: the caller compiles it, between begin() and end().
  const std::vector<uint8_t>* found() const { return found_; }
  // Before the compilation: prepares what the store needs to see.
  void begin();
  // After the compilation: keeps its code when it may be kept (`done` tells
  // that it succeeded).
  void end(bool done, const std::vector<uint8_t>& code);

 private:
  IcodeCompiler& c_;
  bool plain_ = false;
  const std::vector<uint8_t>* found_ = nullptr;
  int16_t errorColumn_ = 0;
  int16_t length_ = 0;
  int32_t colonReplacements_ = 0;
  char after_ = 0;
  std::unique_ptr<CompiledLine> kept_;  // the entry being made
};

// The text found as the line last compiled as the kind, without a
// bracket, from the same parser record in the plain state: its code, with
// the parser record left as copying the text into the command line and
// compiling it leaves it (replaying what its compilation left writes the
// line itself). Null, with nothing changed, when it is not that line.
const std::vector<uint8_t>* recallCompiledText(IcodeCompiler& c, std::string_view text, int kind);

// Whether the compiler stands in the plain state in which the code of a text
// of the kind depends on the text alone (and on the number settings).
bool compilesPlainly(IcodeCompiler& c, int kind);

}  // namespace engine
