// The compiler's start state after its reset at engine start.
#include "engine/files/compiler_reset.h"

#include <gtest/gtest.h>

#include "engine/expressions/icode_writer.h"
#include "engine/session/engine_globals.h"

namespace engine {
namespace {
namespace compiler_reset_test {

// Each part is first moved away from its start value, since otherwise the checks after the reset
// would pass without any reset.
TEST(CompilerReset, EmptiesPoolPagesSwitchesAndRecording) {
  ExprNodePool& pool = exprNodePool();
  (void)allocExprNode(pool);
  (void)allocExprNode(pool);
  // Releasing two nodes and then taking one again is meant to leave both the free list and the
  // chain in use.
  releaseExprNodes(pool);
  (void)allocExprNode(pool);
  IcodeCompiler& c = icodeCompiler();
  ASSERT_TRUE(emitIcodeByte(c, 9));
  c.check.lastIntegerSwitch = 1;
  c.check.colonReplacements = 3;
  ReferenceRecording& r = engineGlobals().references;
  r.level = 2;
  r.spanCount = 5;
  FileLayer files;
  files.icodeOut.page = 9;
  files.icodeOut.fileCode = 4;

  resetCompilerState(files);

  EXPECT_EQ(pool.freeList, nullptr);
  EXPECT_EQ(pool.chain, nullptr);
  EXPECT_EQ(c.writer.page, 1);
  EXPECT_EQ(c.writer.position, 0);
  EXPECT_EQ(c.check.lastIntegerSwitch, 0);
  EXPECT_EQ(c.check.colonReplacements, 0);
  // The check state is cleared but must still point to the pool.
  EXPECT_EQ(c.check.pool, &pool);
  EXPECT_EQ(r.level, 0);
  EXPECT_EQ(r.spanCount, 0);
  // The start value is -1 here, not 0.
  EXPECT_EQ(r.result, -1);
  EXPECT_EQ(files.icodeOut.page, 1);
  EXPECT_EQ(files.icodeOut.fileCode, 0);
}

}  // namespace compiler_reset_test
}  // namespace
}  // namespace engine
