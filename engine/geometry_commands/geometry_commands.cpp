#include "engine/geometry_commands/geometry_commands.h"

#include "engine/dispatch/dispatcher.h"
#include "engine/geometry_commands/dimension_defaults.h"
#include "engine/geometry_commands/implied_drawing.h"

namespace engine {
namespace {

void impliedDrawingHandler(const CommandCall&) { runImpliedDrawing(); }

}  // namespace

void installGeometryCommandHandlers() {
  installCommandHandler(handlerSlot(kImpliedDrawCommand), &impliedDrawingHandler);
  installCommandHandler(handlerSlot(commandCodeOf("BDEfault")), &dimensionDefaultsCommand);
}

}  // namespace engine
