// The compiler's reset at engine start.
#include "engine/files/compiler_reset.h"

#include "engine/expressions/icode_writer.h"
#include "engine/files/page_cache.h"
#include "engine/session/engine_globals.h"
#include "engine/session/phrase_dictionary.h"

namespace engine {

void resetCompilerState(FileLayer& files) {
  // The pool's nodes are owned here; emptying the lists frees them rather
  // than dropping them.
  freeExprNodePool(exprNodePool());
  resetRecordCursor(files);
  IcodeCompiler& c = icodeCompiler();
  resetIcodeCompiler(c);
  c.check = ExprCheckState{};
  c.check.pool = &exprNodePool();
  ReferenceRecording& r = engineGlobals().references;
  r.level = 0;
  r.itemReferences = 0;
  clearReferenceRecording(r);
  resetDictionaries();
}

}  // namespace engine
