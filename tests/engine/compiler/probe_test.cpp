#include <gtest/gtest.h>
#include <cstdio>
#include "engine/compiler/command_compiler.h"
#include "engine/parser/keywords.h"
#include "engine/session/engine_globals.h"
namespace engine {
TEST(Probe, Lines) {
  const char* lines[] = {"TSIZE 5", "TRA 5 BY X 10", "TRA 5 BY 3,4", "TRA 5 BY 3,4 BY 1", "RADIUS 5", "RADIUS 5 TO 3,4",
   "ZOOM 1,2 3,4", "SET A=1", "SET B$='x'", "TSIZE", "LISt", "FROM 1,2 TO 3,4", "JOURNAL OFF", "UNITS MM", "ITEM LAST",
   "PRINT 'a", "TSIZE (1", "TSIZE 1)", "OPTION FOLLOW ON", "TRA 5 PROCESS FILL", "IF A", "DIC YES", "TEXT 'abc' AT 1,2", "CUT 1 2 3"};
  for (const char* l : lines) {
    std::vector<uint8_t> out;
    engineGlobals().statusCode.clear();
    bool ok = compileCommandText(icodeCompiler(), l, out, 316);
    size_t n = out.size(); while (n > 0 && out[n-1] == 0) --n;
    printf("%-24s %d %s col %d cmd %d:", l, ok, engineGlobals().statusCode.str().c_str(), engineGlobals().errorColumn, engineGlobals().commandCode);
    for (size_t i = 0; i < n; ++i) printf(" %d", out[i]);
    printf("\n");
  }
}
}
