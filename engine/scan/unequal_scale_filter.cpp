/*
 * Takes a scan filter node and fills in its kind, the transform's larger and smaller stretch
 * factors and the arc tolerance.
 */
#include "engine/scan/unequal_scale_filter.h"

#include "engine/kernel/unequal_scale.h"

namespace engine {

ScanFilterNode* unequalScaleFilter(const Transform2D& transform) {
  ScanFilterNode* node = nullptr;
  newScanFilterNode(&node);
  node->kind = kUnequalScaleFilterKind;
  transformStretchFactors(transform, node->scaleLarger, node->scaleSmaller);
  node->arcTolerance = kUnequalScaleTolerance;
  return node;
}

}  // namespace engine
