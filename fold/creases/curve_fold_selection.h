#pragma once
// Which bent folds of a face really shape it into a curved panel, before
// face finding turns the face into one: folds starting on a hole are only
// counted, bent folds on a straight run of bent folds become plain folds
// again, folds too near the face's outline or lined up with another fold
// are dropped, and two folds facing each other across the face cancel the
// curve.
#include <cstdint>

namespace engine {
struct Loop;
}

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// The room of a candidate array.
inline constexpr int kMostCurveFoldCandidates = 400;

// Fills the candidate array (room for kMostCurveFoldCandidates) with the
// face's bent folds that shape its curve and stores their number in *count.
// The hole loops (may be null) are the face's holes. Returns the number of
// the face's bent folds that start on a hole loop. Folds excluded from curve
// handling (straightOverride) are not looked at.
int selectCurveFolds(SceneDesign* design, Face* face, const engine::Loop* holes, Fold** candidates, int* count);
// Turns the candidates that lie on a nearly straight run of the candidates'
// crease items (a chain whose ends lie at least 0.8 x its length apart)
// back into straight folds, turned round where the face is their far face,
// and compacts the array to the candidates still bent.
void straightenFoldsOnLines(Face* face, Fold** candidates, int* count);

}  // namespace fold
