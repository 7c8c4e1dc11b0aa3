#include "fold/hardware/placement_grid.h"

#include "fold/hardware/hardware_analysis.h"
#include "fold/scene/scene3d.h"

namespace fold {

bool gridCellPosition(engine::EngineContext* workspace, int cell, engine::Point2D* point) {
  Scene3D* scene = sceneOf(workspace);
  const HardwareAnalysis* analysis = scene ? scene->hardwareAnalysis : nullptr;
  if (!analysis) return false;
  const HardwareGridLayout& g = analysis->layout;
  if (g.columns < 1 || g.rows < 1 || cell < 0) return false;
  const int column = cell % g.columns;
  const int row = cell / g.columns;
  const float x0 = g.alignX == 2 ? g.area.xmax - g.offsetX - static_cast<float>(g.columns - 1) * g.pitchX -
                                       g.hardwareBox.xmax
                                 : g.area.xmin + g.offsetX - g.hardwareBox.xmin;
  const float y0 =
      g.alignY <= 0 ? static_cast<float>(g.rows - 1) * g.pitchY + g.offsetY + g.area.ymin - g.hardwareBox.ymin
                    : g.area.ymax - g.offsetY - g.hardwareBox.ymax;
  *point = {x0 + static_cast<float>(column) * g.pitchX, y0 - static_cast<float>(row) * g.pitchY};
  return true;
}

}  // namespace fold
