// Expressions come from command lines, programs and menu files: any text must
// end with a checked tree or a status, never a crash or a hang. The first
// byte picks the kind the checker expects and how references are recorded;
// the rest is the command line. A checked tree is also described as the
// built-in function evaluator reads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/expressions/call_description.h"
#include "engine/expressions/signature_check.h"
#include "engine/session/engine_globals.h"

namespace {
constexpr engine::ExpressionKind kExpected[] = {341, 345, 348, 349, 350, 351, 352,
                                                353, 354, 355, 356, 357, 358};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  engine::EngineGlobals& g = engine::engineGlobals();
  g.statusCode.clear();
  g.errorColumn = engine::kNoErrorColumn;
  const engine::ExpressionKind expected = kExpected[(data[0] & 0x0F) % std::size(kExpected)];
  engine::ReferenceRecording& recording = g.references;
  recording.level = static_cast<std::int16_t>((data[0] >> 4) & 3);
  recording.itemReferences = (data[0] >> 6) & 1;
  engine::clearReferenceRecording(recording);
  engine::setCommandLine(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  engine::ExprCheckState state;
  state.pool = &engine::exprNodePool();
  engine::ExprNode* root = nullptr;
  const bool passed = engine::parseCheckedExpression(state, 1, g.lineLength, expected, root);
  if (passed != g.statusCode.isBlank()) std::abort();
  if (!passed && g.errorColumn == engine::kNoErrorColumn) std::abort();
  if (passed && root == nullptr) std::abort();
  if (recording.spanCount > engine::kReferenceSpanCapacity) std::abort();
  if (passed) {
    int code = 0;
    std::string text;
    std::vector<engine::ExprNode*> arguments;
    (void)engine::describeCallNode(engine::exprNodePool(), *root, code, text, arguments);
  }
  engine::releaseExprNodes(engine::exprNodePool());
  return 0;
}
