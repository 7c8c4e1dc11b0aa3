#pragma once
// Readers of objects kept as named sections with fixed sub-sections: the
// settings a rebuilding command (DETAIL, PANELUPD) starts from.
#include <cstdint>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// The first sub-section among "L", "L1" .. "L5" (in that order) and its
// index 0..5; null and index 0 when there is none.
ItemTreeNode* findLayerGroupSection(EngineContext* workspace, ItemTreeNode* section, int& index);

// A magnified detail: "C" the frame around the detailed area, "D" the
// enlarged view, "T" its text.
struct DetailSettings {
  int16_t flags[8] = {};
  int16_t enabled = 0;
  float scale = 0.0f;
  int16_t shape = 0;        // 1 round, 2 oval, 3 square, 4 rectangle
  int16_t frame = 0;        // 0: the frame is a fill outline (line type 14)
  int16_t viewOutline = 0;  // 0: the enlarged view has no outline (line type 99)
  int16_t textSwitch = 0;
  bool hasTextSection = false;
  BoundingBox area;
  Point2D centre;
  std::string text;
  float textSize = 0.0f;  // in document units
  float textAngle = 0.0f;
  int16_t font = 0;
};
void initDetailSettings(DetailSettings& settings);
// 1 when "C" and "D" exist (the settings read from them), else 0; the
// status is blank afterwards either way.
int readDetail(EngineContext* workspace, ItemTreeNode* detail, DetailSettings& settings);

}  // namespace engine
