#pragma once
// INTersect i1 i2 [KEEp k] [EXTend] [LASt] [LEFt | RIGht]: the end of the
// first item and the start of the second are moved to the point where the
// two (or their extensions) meet, so that the corner closes without a
// blend. Either may be a construction item, which only guides and never
// changes. KEEp says which ends move:
//   0 (no KEEp) end of 1, start of 2    1  start of 2 only   2  end of 1 only
//   3 end of 1, end of 2                4  start of 1, start of 2
// The point is the corner intersection in mode 2 x EXTend + LASt (4 with
// LEFt, 5 with RIGht; engine/design_geometry/intersection_constructions.h).
// Codes: "UIDINV" for KEEp outside 1-4, "UILDAT" for an item that is not a
// line, arc or construction item or a construction item KEEp would change,
// "UILCON" when the items do not meet, and the item readers' codes. Under
// the design rebuild's flag the meeting point falls back to the unbounded
// one or the nearest approach, marked as a problem point. A failure leaves
// the design as it was.
namespace engine {

struct CommandCall;
struct CommandHandlers;

void intersectCommand(const CommandCall& call);

void addIntersectCommandHandler(CommandHandlers& table);

}  // namespace engine
