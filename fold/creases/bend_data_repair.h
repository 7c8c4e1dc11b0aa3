#pragma once
// Repairs of the bend records of bending folds and the choice of the bend
// ends a curve entry of a face uses: rib directions that are not unit
// vectors or that disagree with their neighbours are replaced, and bend ends
// that stray from the entry's outline are dropped, or the nearer of two is
// taken. Only main folds (group role below 2) are repaired; their members
// follow them.
namespace fold {

struct CurveEntry;
struct Fold;

// The 3D rib directions of the first point of the first bend end are both
// taken from its second point when either is not a unit vector (|length^2 -
// 1| above 0.01); those of the last point of the last end from the point
// before it.
void normaliseBendEnds(Fold* fold);
// The 2D rib directions at both ends of every bend end are taken from the
// neighbouring point when degenerate (length^2 below 0.1) or disagreeing
// (dot product below 0.9); a degenerate direction of any point then becomes
// the perpendicular of the bend end's chord pointing away from the other
// side's direction at the end's first point.
void repairBendVectors(Fold* fold);
// Clears endA with foldA when a point of its chord lies more than 0.5 from
// the entry's outline, endB with foldB likewise; a lone endB moves to endA.
void dropStrayBendEnds(CurveEntry* entry);
// For foldA and then foldB with exactly two bend ends: endA (endB) becomes
// the end whose chord points lie nearer the entry's outline in sum, the
// second on a tie.
void chooseBendEndSides(CurveEntry* entry);

}  // namespace fold
