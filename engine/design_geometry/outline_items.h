#pragma once
// The cut and crease items of a design as one item tree, and the test
// whether a design has bend lines: the inputs of the outline with board
// allowances and of the closing lines of a part outline.
#include <cstdint>

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// An item tree of copies of the lines and Beziers of the workspace's
// top-level sections (numbers up to 251.00, class at most 2), walked through
// the section classes "0..98,903,911..": with creaseAndCut the line types 1
// and 19, without it 1 to 9, 13, 15, 16, 223, 224 and 251 to 256 (user line
// types 41..79 counted as their base type). part above 0 limits the walk to
// that part; otherwise, with currentPart and a current part, to it. Null
// when nothing qualifies.
ItemTreeNode* collectOutlineItems(EngineContext* workspace, bool creaseAndCut, bool currentPart, int part);

// True when the workspace's line-type table holds a V-notch (groove) entry,
// or a line or Bezier of line type 267..270 lies in the section classes
// "0..2,1000..".
bool workspaceHasBends(EngineContext* workspace);

}  // namespace engine
