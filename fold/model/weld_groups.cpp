#include "fold/model/weld_groups.h"

#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"

namespace fold {

void freeWeldGroups(SceneDesign* design) {
  if (!design) return;
  // Every group owns its members, the hinge pairs after the vertex groups as
  // much as those: all of them go.
  for (int32_t i = 0; design->weldGroups && i < design->weldGroupCount; ++i)
    freeBuffer(&design->weldGroups[i].members);
  freeBuffer(&design->weldGroups);
  design->weldGroupCount = 0;
  design->vertexWeldCount = 0;
  design->weldState = 0;
}

}  // namespace fold
