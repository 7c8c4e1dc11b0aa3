#pragma once
// The dimension commands, one handler for all five:
//   DIStance ends [AT a]     a DISTANCE between two ends: lines, points or
//                            the current position (the end of the last line)
//   ANGle leg [leg] [HORizontal p | VERtical p]   an ANGLE between two legs
//   ANGLEOFFD ref VARiable v HORizontal p | VERtical p
//                            an ANGLE (v >= 0) or the DISTANCE from the point
//                            to the line's end (v < 0)
//   RADius arc [AT a | EXTend p] [CENter], DIAmeter the same
// with SIZe, UNITTYPE, POSTYPE, RDSUFFIX, DIMROUND, ITEMREF, ITEm, KEEp (a
// kept temporary dimension in the section "TEMPDIMS") and CP (the current
// position stays). The value is measured at the measure scale (that of the
// detail ITEMREF names, else the workspace's) in the dimension's unit and
// laid out as a new dimension.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct CommandCall;
struct CommandHandlers;
struct EngineContext;

// One end of a DISTANCE or ANGLE as the command line gives it.
struct DimensionEnd {
  bool isLine = false;
  bool construction = false;
  Point2D second;     // the outer end of its extension line
  Point2D reference;  // on the dimension line
  Point2D direction;  // unit; a line's normal
};

void dimensionCommand(const CommandCall& call);

// Reads end 1 or 2 of the current command; false with the status set.
bool readDimensionEnd(int end, DimensionEnd* out);
// Stores the laid-out record (the caller's item is gone either way).
bool storeDimensionItem(DimensionItem* dim);

void addDimensionCommandHandlers(CommandHandlers& table);

}  // namespace engine
