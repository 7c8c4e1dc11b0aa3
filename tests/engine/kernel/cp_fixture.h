#pragma once
// The small counter-plate design the CP tests and the shapely check share,
// with the settings that reach every CP step (nothing in the program writes
// the settings).
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/cp_settings.h"
#include "testkit/geometry_kit.h"

namespace engine::cp_fixture {

inline void fillSettings(CpSettings& cp) {
  cp.offset = 3.0f;
  cp.channelWidth = 1.5f;
  cp.bulgeLimit = 1.0f;
  cp.endSpacing = 1.0f;
  cp.clearance = 1.0f;
  cp.toolRadius = 0.8f;
  cp.scaleA = 1.0f;
  cp.scaleB = 1.0f;
  cp.creaseEndDistance = 3.0f;
  cp.spliceDistance = 1.0f;
  cp.endPathOffset = 0.3f;
  cp.endShift = 0.2f;
  cp.endWidth = 1.0f;
  cp.endLength = 1.0f;
  cp.slotAngle = 0.5f;
  cp.slotDepthScale = 2.0f;
  cp.slotLimit = 0.5f;
  cp.grainTolerance = 0.1f;
  cp.slotLengthLimit = 5.0f;
  cp.sampleStep = 2.0f;
  cp.channelEndFactor = 1.0f;
  cp.channelLengthFactor = 0.3f;
  cp.scaleC = 1.0f;
  cp.minimumOffset = 0.5f;
  cp.connectorLineType = kPeripheryToolType;
  cp.circleMargin = 0.2f;
}

// A rectangle 100 x 60 with a crease channel from its left side, a slot
// drawn as a line and its reverse along a second channel, and an insert
// piece drawn the same way away from the channels; the channel items go to
// the settings' scratch list.
inline Item* sampleDesign(CpSettings& cp) {
  Item* d = testkit::polygon({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
  appendItem(&d, testkit::line({65, 15}, {85, 15}, 2));
  appendItem(&d, testkit::line({85, 15}, {65, 15}, 2));
  appendItem(&d, testkit::line({40, 5}, {50, 5}, 5));
  appendItem(&d, testkit::line({50, 5}, {40, 5}, 5));
  cp.scratch = testkit::line({0, 30}, {50, 30}, 2);
  appendItem(&cp.scratch, testkit::line({60, 15}, {90, 15}, 2));
  return d;
}

}  // namespace engine::cp_fixture
