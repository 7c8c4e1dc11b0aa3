/*
 * Compiles a fixed list of command lines and prints each one's result, status, error column,
 * command code and bytes. It asserts nothing, so the output has to be read by eye.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "engine/compiler/command_compiler.h"
#include "engine/parser/keywords.h"
#include "engine/session/engine_globals.h"
namespace engine {
TEST(Probe, Lines) {
  const char* lines[] = {"PRINT #ABC$", "TSIZE 5 FROM 1,2", "FROM 1,2 TO 3,4 TO 5,6", "TRA 5 BY 3,4 BY 1,2", "PRINT 'it''s'", "TSIZE 1`2", "RADIUS", "DIAMETER 5 AT 3,4", "TEXT 'a' POS 1,2", "SECTION A FILL", "EXIT", "SAVE FILE", "DICTIONARY"};
  for (const char* l : lines) {
    std::vector<uint8_t> out;
    engineGlobals().statusCode.clear();
    bool ok = compileCommandText(icodeCompiler(), l, out, 316);
    // Drops the zero fill at the end, so only bytes up to the last nonzero one are printed.
    size_t n = out.size(); while (n > 0 && out[n-1] == 0) --n;
    printf("%-24s %d %s col %d cmd %d:", l, ok, engineGlobals().statusCode.str().c_str(), engineGlobals().errorColumn, engineGlobals().commandCode);
    for (size_t i = 0; i < n; ++i) printf(" %d", out[i]);
    printf("\n");
  }
}
}
