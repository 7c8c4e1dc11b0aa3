// The gable-top carton installed into the erection's styles, the closure
// services and the solvers' hooks.
#include "fold/closure_styles/milk_carton.h"
#include "fold/closures/closure_erection.h"
#include "fold/closures/closure_services.h"
#include "fold/model/closure_analysis.h"
#include "fold/placement/solver_closure_hooks.h"

namespace fold {

// Each table is fetched, changed in the carton's entries and installed again whole, so entries
// already set by others stay; starting from a fresh table would drop them.
void installMilkCartonStyle() {
  ClosureStyles styles = closureStyles();
  styles.erectMilkCarton = [](engine::EngineContext* workspace, SceneDesign* design, int32_t option) {
    return erectMilkCarton(workspace, design, nullptr, option);
  };
  installClosureStyles(styles);
  ClosureServices services = closureServices();
  services.updateMilkCartonGlue = &updateMilkCartonGlue;
  installClosureServices(services);
  SolverClosureHooks hooks = solverClosureHooks();
  // The wrapper supplies a null last argument that the hook's signature has no place for; it
  // captures nothing, so it depends on no object's lifetime.
  hooks.afterSolvePass = [](engine::EngineContext* workspace, SceneDesign* design, int32_t mode,
                            FoldSolveWork* work) {
    coupleMilkCartonVuvo(workspace, design, mode, work, nullptr);
  };
  hooks.closureFoldAngle = &onClosureFoldAngle;
  installSolverClosureHooks(hooks);
}

}  // namespace fold
