#pragma once
// Construction items (kind CON): infinite auxiliary lines and full circles
// laid out before real geometry is drawn. CONstruct stores one, EXTEND
// shows the same definition in the view without storing it (with no option
// it draws the view's previews), CONANGle divides the angle between two
// lines, CONDIVide divides a line, arc or the segment between two points,
// and CONTOUCH makes the circle touching three lines.
//
// A construction line is a point and a unit direction (form 0); a circle a
// centre and the vector from it to the circle's start (form 1
// counterclockwise, 2 clockwise). The line type defaults to the
// workspace's construction type (CDEfault).
#include <vector>

#include "engine/base/item.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/geometry/tangent_solvers.h"

namespace engine {

void constructCommand(const CommandCall& call);
void angleDivisionCommand(const CommandCall& call);
void lengthDivisionCommand(const CommandCall& call);
void touchCircleCommand(const CommandCall& call);

// The direct definition of the command line (FROm, TO, BY, CENter,
// RADius/DIAmeter, AT, FCN, the unnamed values, OFFset/OFFSET2); the flag
// tells whether it came from an item reference.
void readConstructionDefinition(ConstructionRecord* out, bool* fromItemReference);
// The circle of the definition: from point f, chord or direction v = TO -
// f, centre, radius, angle, with which of them were given.
struct CircleDefinition {
  Point2D from;
  Point2D chord;
  Point2D centre;
  float radius = 0.0f;
  float angle = 0.0f;
  bool centreGiven = false;
  bool radiusGiven = false;
  bool angleGiven = false;
  bool toGiven = false;
};
void solveConstructionCircle(const CircleDefinition& definition, ConstructionRecord* out);
// A new CON item of the record and type at the view's next number.
void storeConstructionItem(const ConstructionRecord& record, int16_t type);

// THRough of CONstruct and EXTGEOM: the solution code first, the
// element-kind number last (a digit of 2 or more a point, else an item),
// the elements between.
[[nodiscard]] bool readThroughElements(int* code, std::vector<ConstructionElement>* elements);
// The geometry of item number entry k (text entry t, 0 for the view's
// section): a line, an arc or, when allowed, a construction item.
[[nodiscard]] bool itemSegmentParam(int numberEntry, int textEntry, SegmentGeom* out, bool allowConstruction);

// CHAnge of a construction item: TYPe; for a circle CENter (moves it) and
// RADius or DIAmeter (the radius vector rescaled; one shorter than 0.005
// becomes (0, -radius)). A centre or radius for a line: "UILCIR".
void readConstructionChanges(ConItem* con);

void addConstructionCommandHandlers(CommandHandlers& table);

}  // namespace engine
