#pragma once
// The drafting defaults of a workspace (engine/context/workspace.h,
// TextDefaults) and the engine-wide default number formats, with the
// commands that set and list them:
// - BDEfault: the text look of dimensions and labels (font, size, rotation,
//   slant, justification, number format, measure scale); with no change it
//   lists them. DIMension runs it first and lists nothing; the dispatcher
//   puts the settings back afterwards, so a DIMension's own options apply to
//   it alone.
// - CDEfault: the line type, width and length of construction items.
// - FORmat: the default number format of the current unit system (inch when
//   the unit scale is above 10, else metric).
#include <cstdint>

#include "engine/base/item.h"
#include "engine/dispatch/dispatcher.h"

namespace engine {

void setDimensionDefaults(const CommandCall& call);
void setConstructionDefaults(const CommandCall& call);
void setNumberFormat(const CommandCall& call);
// The text of a format in listings ("3/  (big fractions)", "(None)" ...),
// then the end of the line.
void writeNumberFormat(char letter, int16_t decimals);
// A new text record from the current workspace's defaults (1, 6, 2.5, 0, 0
// without one) at the view's current point.
void applyTextDefaults(TextItem* text);

}  // namespace engine
