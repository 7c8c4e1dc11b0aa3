#pragma once
// Front-end entries for the dimension format a view prints dimensions in:
// the view's override record with its switch, and the engine-wide switch
// that keeps rounded dimensions consistent.
#include <cstdint>

#include "engine/context/display_switches.h"

namespace engine {

struct EngineView;

// Stores the switch and the record into the view; nothing without a view.
void engineSetDimensionFormatOverride(EngineView* view, int32_t on, const DimFormatOverride& record);
// Copies the view's record out and answers its switch (0 without a view,
// the record then untouched).
int32_t engineGetDimensionFormatOverride(const EngineView* view, DimFormatOverride* record);

void engineSetConsistentDimensions(int16_t on);
int16_t engineGetConsistentDimensions();

}  // namespace engine
