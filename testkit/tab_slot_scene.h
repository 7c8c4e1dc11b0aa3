#pragma once
// A 3D scene of two flat boards with slots that interlock, for the
// tab-into-slot tool.
#include <cstdint>
#include <vector>

namespace testkit {

// Two one-face designs 0.5 thick lying flat with identity frames, as a 3D
// workspace file ("UNI$" "M", "FOLD.NBASES" 2): design 1 a board x 0 to
// 60, y 0 to 40 with a slot 0.5 wide cut 20 deep into its bottom edge
// (x 29.75 to 30.25, y 0 to 20); design 2 a board x 100 to 160, y 0 to 40
// with a slot 0.5 wide cut 20 deep into its top edge (x 129.75 to 130.25,
// y 20 to 40). Each face in "UNFOLDED:D<n>:FACE1:OUTSIDE".
std::vector<std::uint8_t> writeInterlockingSlotScene();

}  // namespace testkit
