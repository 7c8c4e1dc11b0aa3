// HANDLEPART of the canvas family of the built-in functions: handle k of a
// part's box (the cached box while it is fresh, else measured; a layout
// part's EDGE box), numbered like a telephone keypad with y growing upward,
// as a point in user units.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/part_handles.h"
#include "engine/layers/parts_table.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

void partHandleValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  const int handle = roundedWhole(numberSlot(g));
  const int part = roundedWhole(numberSlot(g, 1));
  g.parsed.numberCount = static_cast<int16_t>(g.parsed.numberCount - 2);
  EngineContext* workspace = currentWorkspace();
  if (workspace == nullptr) return (void)g.statusCode.set(status::UWSCUR);
  int current = 0;
  const int count = readPartCount(workspace, current);
  if (part < 1 || part > kMaxPartNumber || part > count || handle < 1 || handle > 9)
    return (void)g.statusCode.set(status::UIDVAL);
  BoundingBox box;
  const PartEntry& entry = workspace->parts[static_cast<size_t>(part)];
  if (getPartType(workspace, part) == kPartTypeLayout)
    (void)getPartEdgeBox(workspace, part, &box);
  else if (entry.boxStale == 0)
    box = entry.box;
  else
    (void)getPartBox(workspace, nullptr, layerCount(workspace), part, &box);
  (void)pushPoint(g, boxHandlePoint(box, handle), builtinUnitScale());
}

}  // namespace

void addCanvasFunctions(BuiltinFunctions& table) {
  table.set(builtinCodeOf("HANDLEPART"), partHandleValue);
}

}  // namespace engine
