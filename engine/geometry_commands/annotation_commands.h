#pragma once
// The annotation commands that make one item each:
//   ARRow  [ITEm n] [TYPe t] [FROm p] TO q | BY dx,dy | AT a BYX d | BYY d | LENgth d
//          [SIZe s] [SWIDth w] [HEADTYPE h] [RADius r | THRough t]
//          an arrow from the current position (or FROm); its head size is
//          the text size of the drafting defaults
//   BEZier [ITEm n] [FROm p] TO q [CONTROL1 c1] [CONTROL2 c2] [TYPe t]
//          [SUBTYPE s] [POIntage n]
//          a cubic Bezier in the workspace's line type and pointage; without
//          control points a straight cubic
//   MASk   centre | corner1,corner2 | POSition c [AT a] [TYPe t] [LENgth l]
//          [WIDth w]   a rotated rectangle at the section's lowest free number
//   BLEND3 a,b,c   three lines or arcs joined into one smooth run
// Each leaves the current position at the new item's end (a mask leaves it
// alone) and stores nothing when it fails.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct CommandCall;
struct CommandHandlers;
struct EngineContext;

// Option numbers of the annotation commands.
inline constexpr int kOptionHeadType = 130;
inline constexpr int kOptionStrokeWidth = 250;
inline constexpr int kOptionPosition = 205;
inline constexpr int kOptionSize = 229;

void arrowCommand(const CommandCall& call);
void bezierCommand(const CommandCall& call);
void maskCommand(const CommandCall& call);
void blendThreeCommand(const CommandCall& call);

// The arrow options into the record (also for CHAnge of an arrow).
void readArrowParams(ArrowItem* arrow);
// Stores a new ARROW at the view's current item number; the current position
// follows the shaft's end.
bool storeArrowItem(ArrowItem* arrow);
// Stores a new BEZIER; the current position becomes its end, the direction
// that from the second control point to the end.
bool storeBezierItem(BezierItem* bezier);
// The Bezier options of CHAnge into an existing curve's record.
void readBezierChanges(EngineContext* workspace, BezierItem* bezier);
// The mask options into the record (without the unnamed corners under
// CHAnge); positioned: a centre was given.
void readMaskParams(MaskItem* mask, bool withUnnamed, bool* positioned);
// Stores a new MASK at the lowest free number of the view's section
// (0.01 upward); "WILNUM" when that was the view's own next number.
bool storeMaskItem(MaskItem* mask);

void addAnnotationCommandHandlers(CommandHandlers& table);

}  // namespace engine
