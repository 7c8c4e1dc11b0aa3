#pragma once
// Five folds meeting at one vertex (the corner closures of vertex groups of
// kinds 10, 12, 13 and 14): from two known fold angles the other three, by
// spherical trigonometry on the sphere round the vertex, the sign branch
// chosen by nearness to the group's last solution and by the closure test
// (fold/solver/vertex_solvers), with the special rules of the closures of
// kinds 12, 13 and 14.
//
// The output holds one angle per position: position k stands for slot
// (start + k) mod 5 of the group entry. The solvers write only the output
// (and, for the closures' rules, the states of the entry's targets and the
// fold-placement state of one fold); they own nothing.
#include <cstdint>

#include "fold/placement/solver_closure_hooks.h"

namespace fold {

struct GroupEntry;

// Known folds at positions 0 and 1 (neighbours); 1 solved, 0 no solution.
int32_t solveFiveFoldVertex(GroupEntry* entry, int32_t start, SolveOutput* out);
// Known folds at positions 0 and 2; 1 solved, 0 no solution.
int32_t solveFiveFoldVertexSplit(GroupEntry* entry, int32_t start, SolveOutput* out);

}  // namespace fold
