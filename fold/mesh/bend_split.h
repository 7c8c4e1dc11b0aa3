#pragma once
// A face drawn with its bends: the outline split into the flat area and a
// bend strip along every fold edge, and the bend width rule the strips use.
//
// Each outline edge whose line type folds (or is a bend, 206) gets a strip
// on the face's side of the edge, as wide as bendWidth gives for its line
// type. A strip's inner side runs parallel to its edge. At a corner between
// two fold edges the inner sides meet on their crossing; where a cut runs on
// in line with the fold edge or turns away from the strip (a corner pointing
// into the face) the strip ends square at the corner; otherwise
// the inner side runs on to where it meets the outline, taking in the
// corners of short cut edges on the way (an arc's pieces, a small bevel),
// and that cut edge is split there. The flat area is what is left. Flat
// area and strips together cover the face exactly.
//
// The tessellation gets the outline points (with the split points of cut
// edges, in outline order) followed by the strip corners inside the face,
// the triangles of the flat area and of the strips, the bend lines (one per
// strip, along its fold edge) and the primitives as for a face without
// bends: top and bottom triangles and, thick, the edge quads of the outline.
//
// A fold edge whose strip cannot be laid (it would reach another fold edge
// or another strip, or its corner is too sharp) is drawn flat, and a face
// too narrow for its strips is drawn flat as a whole.
//
// Interim: strips lie in the face's plane: they are split out and carried
// as bend lines, not yet rolled round the fold's profile; holes and inside
// lines are not fitted into the pieces.
//
// Counts that do not fit the tessellation's 16-bit fields raise the fold
// fault ("bendsplitn" for points, "bendsplitk" for triangles, "bendsplitl"
// for primitives).
#include <cstdint>
#include <vector>

#include "engine/base/point2d.h"
#include "fold/board/board_look.h"

namespace fold {

struct Face;
struct FaceTessellation;
struct SceneDesign;

// The bend width allowed on a board of the caliper: 3 % of it, within
// 0.08 .. 0.36.
float bendWidthCap(float caliper);

// The design's state word set once one of its faces was split with its
// bends: the display points its faces share are made again after the
// next placement of its faces.
inline constexpr int kStateBendPointsStale = 3;

// Fills the new tessellation from the face's outline points (one per drawn
// piece, with the line type of the piece that starts there), and marks the
// design: its outline mode becomes 1 and its bend-points state word 1.
void splitOutlineIntoBendStrips(SceneDesign* design, const Face* face, FaceTessellation* t,
                                const std::vector<engine::Point2D>& points,
                                const std::vector<int16_t>& lineTypes, bool thick, bool allEdges);

}  // namespace fold
