#pragma once
// Face outlines of a torn-apart design's pieces made to follow the tear
// chains that run along them, and the corner closing of outline rings.
//
// routeOutlineAlongTearChains: runs of outline items lying on one
// perforation are merged into one item; then each long cut or perforation
// item of the outline that a tear chain runs along is replaced by the
// chain's cut items (clipped to the item, the gaps between them bridged),
// so that the piece's edge shows the torn perforation. A chain counts as
// used once an outline item longer than 0.3 of its first item took it.
#include "fold/creases/face_lines.h"

namespace engine {
struct Chain;
struct Item;
}  // namespace engine

namespace fold {

struct SceneDesign;

// Closes the joints of the ring (a closed item list) that do not meet:
// items meeting within their extents (0.2 of the gap) are cut back to the
// meeting point; gaps below 1 are closed by moving both ends together; a
// wider gap between items that turn into it is closed at their crossing,
// else bridged by a line (type 105 between cuts, else the line type of the
// design's fold line within 0.1 of its middle, else 1). Continuing items
// are then merged.
void closeRingCorners(const SceneDesign* design, engine::Item** ring);

// Lets the outline follow the tear chains (see above). The chains' flag
// marks a chain used while the call runs and is cleared at its end; bridges
// of line type 102 become cuts and the ring's corners are closed. Returns 1
// when an outline item was replaced, else 0.
int routeOutlineAlongTearChains(const SceneDesign* design, engine::Chain* chains, engine::Item** outline);

}  // namespace fold
