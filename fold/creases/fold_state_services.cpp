// The services the fold-state writers take from the closure code, and the
// closure variable.
#include "fold/creases/fold_state_services.h"

#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "fold/creases/fold_variable_readers.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "platform/status_word.h"

namespace fold {

// Both separators are put in front of what follows, depending on whether any text exists yet, so
// the text neither starts nor ends with one. Empty closures are skipped before the colon is added,
// and a null fold is written as 0.
std::string closureFoldsText(const std::vector<ClosureFolds>& closures) {
  std::string text;
  for (const ClosureFolds& closure : closures) {
    if (closure.empty()) continue;
    if (!text.empty()) text += ':';
    for (const Fold* fold : closure) {
      if (!text.empty()) text += ' ';
      text += std::to_string(fold ? fold->sourceNumber : 0);
    }
  }
  return text;
}

int32_t writeClosureVars(engine::EngineContext* sceneWorkspace, engine::EngineContext* target,
                         SceneDesign* design, int n, const FoldStateServices& closures) {
  platform::StatusWord status;
  if (!target || !design) return -1;
  engine::VariableWorkspace* store = &target->variables.store;
  const std::string name = makeFoldVarPrefix(n) + "CLOS$";
  std::string text;
  // Taken out of the parameter here because the vector declared below hides the name closures.
  const auto list = closures.listFourFlapClosures;
  if (list) {
    std::vector<ClosureFolds> closures;
    if (!list(sceneWorkspace, design, &closures)) return -1;
    text = closureFoldsText(closures);
    // A listing that succeeds but yields no text means there are no closures, so an old value is
    // removed.
    if (text.empty()) {
      (void)engine::deleteVariable(store, status, name);
      return 0;
    }
  } else {
    if (design->closureText.empty()) return -1;
    text = design->closureText;
  }
  return engine::setStringVariable(store, status, name, text) == 1 ? 1 : -1;
}

}  // namespace fold
