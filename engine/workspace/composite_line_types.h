#pragma once
// The pieces of a composite line type copied from a design: one repeat of
// the pattern drawn along x, its cuts, creases and gaps written into the
// type's definition.
#include <string_view>

namespace engine {

struct EngineContext;

// Definition n ("TYPES.TP<n>.") takes "WNAME$" = the design name and, from
// the design's lines, arcs and Beziers (the file read into a workspace of
// its own for the call): "MPERF" = the width of their box; the left edge of
// the right-most marker (an item of a line type other than 1, 2, 4, 8, 223
// and 224) lying inside the repeat as "LANDL"; and, left to right, each gap
// as "LEN<i>" with "TYP<i>" 0 and each piece as "LEN<i>" with its line type
// as "TYP<i>" (i from 1). An empty name writes nothing more; a design that
// cannot be read writes only the name.
void defineCompositeFromDesign(EngineContext* workspace, int n, std::string_view designName);

}  // namespace engine
