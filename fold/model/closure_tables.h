#pragma once
// The tables through which the fold records and solvers reach the closure
// code built above them: the closure services (fold/model/closure_analysis.h),
// the closure styles (fold/closures/closure_erection.h), the recognisers
// (fold/closures/closure_search.h), the solvers' closure hooks
// (fold/placement/solver_closure_hooks.h) and the closure angle setter
// (fold/solver/selection_angles.h).
//
// Each table is one constant record of the fold library, defined with its
// operations (fold/operations), where the closure styles' entries are put
// together in one place. A design answers to the library's tables unless it
// holds tables of its own (SceneDesign::closureTables, null in the program);
// a table left null there is the library's one. Each table's header gives
// the lookup of a design's table (closureServicesOf, closureStylesOf,
// closureRecognisersOf, solverClosureHooksOf, closureAngleSetterOf); a null
// design answers to the library's tables.

namespace fold {

struct ClosureAngleSetter;
struct ClosureRecognisers;
struct ClosureServices;
struct ClosureStyles;
struct SolverClosureHooks;

struct ClosureTables {
  const ClosureServices* services = nullptr;
  const ClosureStyles* styles = nullptr;
  const ClosureRecognisers* recognisers = nullptr;
  const SolverClosureHooks* solver = nullptr;
  const ClosureAngleSetter* angles = nullptr;
};

}  // namespace fold
