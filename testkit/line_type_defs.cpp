/*
 * Stores line-type definitions as named variables in the workspace's variable store. The setters
 * first see to the groups a name needs, then write the value, passing the engine's shared status
 * code to each engine call.
 */
#include "testkit/line_type_defs.h"

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/variables/variable_access.h"

namespace testkit {

namespace {
// Works from the outside in: the TYPES group, then "TYPES.TP3.", then "TYPES.TP3.NAME$". The
// results of the two definitions are not looked at here, so callers judge success by the write
// that follows.
std::string memberName(engine::EngineContext* workspace, int n, const std::string& member) {
  engine::ensureTypesGroup(workspace, engine::engineStatus().statusCode);
  const std::string group = "TYPES.TP" + std::to_string(n) + ".";
  engine::defineVariable(&workspace->variables.store, engine::engineStatus().statusCode, group);
  engine::defineVariable(&workspace->variables.store, engine::engineStatus().statusCode, group + member);
  return group + member;
}
}  // namespace

void setLineTypeCount(engine::EngineContext* workspace, int count) {
  engine::ensureTypesGroup(workspace, engine::engineStatus().statusCode);
  // Only the number changes here; the definitions it counts are written separately through the
  // member setters.
  engine::setNumberVariable(&workspace->variables.store, engine::engineStatus().statusCode, "TYPES.NTYPE",
                            float(count));
}

bool setLineTypeMember(engine::EngineContext* workspace, int n, const std::string& member, float value) {
  // memberName() runs while the arguments are evaluated, so the member has been defined before the
  // value is written.
  return engine::setNumberVariable(&workspace->variables.store, engine::engineStatus().statusCode,
                                   memberName(workspace, n, member), value) == 1;
}

bool setLineTypeText(engine::EngineContext* workspace, int n, const std::string& member,
                     const std::string& text) {
  return engine::setStringVariable(&workspace->variables.store, engine::engineStatus().statusCode,
                                   memberName(workspace, n, member), text) == 1;
}

}  // namespace testkit
