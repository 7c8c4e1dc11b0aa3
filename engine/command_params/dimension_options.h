#pragma once
// The current command's options that lay a dimension out (POSition, EXTend,
// AT, SIZe, FORmat, TOLerance and the others), read and converted for the
// dimension layout, and the installation of that reader.
#include "engine/dimensions/dimension_layout.h"

namespace engine {

struct EngineContext;

// Reads the options given to the current command: points and lengths times
// the workspace's unit factor, angles in radians. False with the getter's
// status ("UILSIZ", "UIDVAL", "UIDINT", "UITBUF") when one is out of range.
bool readDimensionOptions(EngineContext* workspace, DimensionLayoutOptions& out);

}  // namespace engine
