#pragma once
// Small queries on a workspace's design for the front end, the built-in
// functions and the die-making commands: the typical rule width of the
// knife lines, the counter-plate type the design asks for, and the place in
// the layout section "L1" where a workspace shows another one.
#include <cstdint>

namespace engine {

struct EngineContext;
struct SectionCursor;

// The pointages that carry the most knife-line length in the workspace's
// current section (classes "0..2,100..", generic types "2,8,223..224"):
// along the grain, across it (grainAngleTest within grainAngleSetting,
// radians; 0 stands for 15 degrees), and the next largest sum of either
// table. The result is the width of the across pointage with acrossMode set
// (of the along one when no rule runs across), else of the along one (of the
// across one when none runs along): points times 0.014 inch, in the
// workspace's units; pointage 255 is 1.5 points. 0 without a design.
struct RulePointages {
  int along = 0;
  int across = 0;
  int second = 0;
};
float dominantRuleWidth(EngineContext* workspace, float grainAngleSetting, bool acrossMode, RulePointages* out);

// The number variable "CNTP.TYPE" truncated to a whole number; 0 when it
// does not exist (or there is no workspace).
int32_t counterPlateType(EngineContext* workspace);

// The cursor becomes the workspace's root with one path element: the first
// node of the root's section "L1", in increasing item number from 0 to
// 300.00, that is an external section of the shown workspace; none found
// (or no "L1"): an empty path element. The cursor is emptied when the
// workspace holds no design.
void cursorToViewOfWorkspace(EngineContext* workspace, const EngineContext* shown, SectionCursor* cursor);

}  // namespace engine
