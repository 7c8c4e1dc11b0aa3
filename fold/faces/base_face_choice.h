#pragma once
// The base faces of the designs a load brought into the scene, chosen when
// no saved base frame settles them: a design of several faces rests on the
// face with the largest section box (unless another of its faces carries
// arrows or construction items, which mark a layout the user arranged); a
// design of one face lying along a much larger design (a patch or a window
// film on a carton) is given none, so that it follows the design under it.
// When some design of the load restored its saved base frame, every design
// that restored none loses its base face instead.
//
// Designs are linked through nextDesign; nothing is freed.

namespace fold {

struct SceneDesign;

// With frameCount above 0 every design of the list whose baseFrameState is
// 0 loses its base face; otherwise the base faces are chosen from the
// geometry as above. A design of one face is cleared when at least 90
// percent of its outline's length + 0.005, or more than half of it, lies
// within 0.005 of the face outlines of another design whose section box
// overlaps its own and is more than three times as large. Returns the list.
SceneDesign* chooseBaseFaces(int frameCount, SceneDesign* designs);

}  // namespace fold
