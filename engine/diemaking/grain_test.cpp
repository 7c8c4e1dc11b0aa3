/*
 * Checks the item's tangent at both ends only against the grain axis, so a curve that leaves the
 * axis between them goes unnoticed.
 */
#include "engine/base/engine_status.h"
#include "engine/diemaking/grain_test.h"

#include <cmath>

#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/variables/variable_access.h"

namespace engine {

bool grainAngleTest(EngineContext* workspace, const Item* item, float angle) {
  if (!item) return false;
  float grain = 0.0f;
  if (!workspace ||
      getNumberVariable(&workspace->variables.store, engineStatus().statusCode, "GRAIN", grain) != 1)
    grain = 0.0f;
  const bool alongY = grain == 1.0f;
  const float limit = std::cos(angle);
  CurveForm form;
  itemToCurve(*item, form);
  // For an angle of 0.5236 (30 degrees) the limit is about 0.866; an end running at 45 degrees to
  // the grain has cosine 0.707 and gives true.
  for (float t : {0.0f, 1.0f}) {
    CurveFrame frame;
    evalCurveFrame(form, t, frame);
    const float cosine = std::fabs(alongY ? frame.tangent.y : frame.tangent.x);
    if (cosine < limit) return true;
  }
  return false;
}

}  // namespace engine
