#pragma once
// Closed shapes drawn as one numbered group: ADDHOLE (a round hole or a slot
// with an optional countersink outline and centre crosses; group "RH",
// class 1000), ELLipse (an ellipse made of arcs; group "EL") and RECTangle
// (four sides with optional fillets numbered 1.00, 1.01 .. 4.00, 4.01, or
// the three other sides of a rectangle on an existing straight line; group
// "R").
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/dispatch/dispatcher.h"

namespace engine {

void addHole(const CommandCall& call);
void drawEllipse(const CommandCall& call);
void drawRectangle(const CommandCall& call);

// Appends to the list (at *tail) a horizontal line from centre - (h, 0) to
// centre + (h, 0) and a vertical one from centre - (0, h) to centre + (0, h)
// with the workspace's line attributes, the given line type and no bridges.
void addCentreCross(Point2D centre, float halfLength, int16_t lineType, Item*** tail);

// The number of arcs that draw an ellipse of half axes a and b within the
// tolerance: 0 for a larger half axis below 0.005, 1 for a circle.
int ellipseArcCount(float a, float b, float tolerance);

void addShapeCommandHandlers(CommandHandlers& table);

}  // namespace engine
