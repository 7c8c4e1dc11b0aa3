#include "engine/geometry_commands/dimension_defaults.h"

#include "engine/command_params/command_filter.h"
#include "engine/command_params/dimension_options.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/workspace.h"
#include "platform/status_codes.h"

namespace engine {

void dimensionDefaultsCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (workspace == nullptr) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  const float unitScale = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  TextDefaults settings = workspace->textDefaults;
  const int size = optionKeywordNumber("SIZe");
  if (optionPresent(g, size)) {
    if (!getLengthParam(g, size, unitScale, settings.size)) return;
    if (settings.size <= 0.0f) {
      g.statusCode.set(status::UIDVAL);
      return;
    }
  }
  const int angle = optionKeywordNumber("ANGle");
  if (optionPresent(g, angle) && !getAngleParam(g, angle, 1.0f, settings.rotation)) return;
  if (optionPresent(g, kOptionFormat) && !readDimensionFormat(&settings.formatLetter, &settings.numberFormat)) return;
  // SCAle: the measure scale new dimensions measure at.
  const int scale = optionKeywordNumber("SCAle");
  if (optionPresent(g, scale)) {
    const ParameterSlot& slot = parameterSlot(g, scale);
    if (slot.numberCount > 0) settings.dimensionFactor = numberAt(g, slot.firstNumber);
  }
  workspace->textDefaults = settings;
}

}  // namespace engine
