#pragma once
// Four folds whose panels close into a tube, solved end-on as a planar
// quadrilateral: the panels are its sides, the fold angles its corners, so
// one known angle fixes the other three.
//
// The quadrilateral is taken round the group from the driving fold: side k
// is the width of the panel between fold k and fold k + 1 (the distance from
// the middle of fold k + 1 to the line of fold k; for the panel that closes
// the tube onto its joint, whose folds share no face, the width of the face
// beyond fold k). A fold of a mirrored pair stands in the quadrilateral
// with its doubled angle. A bending fold is held at 45 degrees when it would
// fold tighter, the others following; squaring (mode 1) starts from a right
// angle and averages across nearly matching opposite panels. A tube whose
// folds a mate ties to another design (or panel) is then closed onto its
// mate (fold/solver/paired_design_alignment), unless its first design has
// special closures; the folds get their own angles back afterwards, the
// solver applying the answers.
#include <array>
#include <cstdint>

namespace engine {
struct EngineContext;
}

namespace fold {

struct Fold;
struct GroupEntry;

// The four sides and the angle theta of corner 0 (between sides 3 and 0);
// corners 1 to 3 are written. False (nothing written) for a side without
// length: a zero-width panel has no shape.
bool solveFoldTriangle(const std::array<float, 4>& sides, float theta, std::array<float, 4>* corners);

// The angle a fold brings into the quadrilateral (doubled for a fold of a
// mirrored pair, kind 4), and back.
float cornerAngleOfFold(const Fold* fold, float angle);
float foldAngleOfCorner(const Fold* fold, float corner);

// The group of the entry from its driving slot (the highest target state,
// the first on a tie); out[i] is slot i's angle. 1 solved, 0 not (a panel
// without width, or a tube its mate could not close).
int32_t solvePairedFoldGroup(engine::EngineContext* workspace, int32_t mode, const GroupEntry& entry,
                             std::array<float, 16>* out);

}  // namespace fold
