// Five-fold vertices solved from two known folds, printed for
// five_fold_check.py, one record a line:
//   case  split  start  known1  known2  result  (direction) * 5  (angle) * 5
// directions are the five fold lines' directions from the vertex (degrees,
// counter-clockwise, by slot), angles the solved fold angles by slot (pi
// flat); known1 and known2 are the slots given (start and start + 1, or
// start + 2 for the split solver). result is the solver's answer (1 solved).
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/solver/five_fold_solvers.h"
#include "fold/solver/fold_solve_work.h"

namespace {

using fold::FoldTarget;

struct Vertex {
  explicit Vertex(const std::array<double, 5>& directions) {
    group.kind = 10;
    group.foldCount = 5;
    for (size_t k = 0; k < 5; ++k) {
      const double a = directions[k] * M_PI / 180.0;
      folds[k].start = {0, 0};
      folds[k].end = {float(50 * std::cos(a)), float(50 * std::sin(a))};
      folds[k].angle = 3.1415927f;
      group.folds[k] = &folds[k];
      targets[k] = FoldTarget{&folds[k], nullptr, nullptr, fold::kTargetFree, 3.1415927f};
      entry.slots[k] = &targets[k];
    }
    entry.group = &group;
  }
  std::array<fold::Fold, 5> folds;
  fold::FoldGroup group;
  std::array<FoldTarget, 5> targets{};
  fold::GroupEntry entry{};
};

}  // namespace

int main() {
  const std::array<std::array<double, 5>, 4> vertices{{
      {0, 60, 140, 220, 290},
      {0, 72, 144, 216, 288},
      {10, 85, 150, 230, 300},
      {0, 50, 130, 200, 280},
  }};
  const std::array<std::array<float, 2>, 3> knowns{{{2.5f, 2.6f}, {2.2f, 2.9f}, {2.8f, 2.4f}}};
  for (const auto& directions : vertices)
    for (int split = 0; split < 2; ++split)
      for (int start = 0; start < 5; ++start)
        for (const auto& known : knowns) {
          Vertex v(directions);
          const size_t a = size_t(start), b = size_t((start + (split ? 2 : 1)) % 5);
          for (const auto& [slot, angle] : {std::pair{a, known[0]}, std::pair{b, known[1]}}) {
            v.targets[slot].state = fold::kTargetRequested;
            v.targets[slot].angle = angle;
          }
          fold::SolveOutput out{};
          const int result = split ? fold::solveFiveFoldVertexSplit(&v.entry, start, &out)
                                   : fold::solveFiveFoldVertex(&v.entry, start, &out);
          std::array<float, 5> angles{};
          for (size_t k = 0; k < 5; ++k) angles[(size_t(start) + k) % 5] = out[k];
          std::printf("case %d %d %zu %zu %d", split, start, a, b, result);
          for (double d : directions) std::printf(" %.9g", d);
          for (float x : angles) std::printf(" %.9g", double(x));
          std::printf(" %.9g %.9g\n", double(known[0]), double(known[1]));
        }
  return 0;
}
