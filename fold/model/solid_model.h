#pragma once
// The solid model record: a design of the 3D scene given as triangle meshes
// instead of a folded model (an imported solid, a hardware part, a solid
// built from a design). A design refers to its model through solidModel or
// overrideModel (scene_design.h); the scene keeps its models in one list
// through nextModel and owns them.
//
// This edition keeps the model's identity only: its stored words, its kind
// and its flag, and the links. The meshes, parts, materials and texts are
// added with the solid-model builder and the renderer that make and draw
// them.
#include <array>
#include <cstdint>

namespace fold {

// Model kinds 23 to 25 are hardware parts.
inline constexpr int32_t kFirstHardwareModelKind = 23;

struct SolidModel {
  std::array<int16_t, 2> words{};  // kept with the model in workspace files
  int32_t kind = 0;
  uint8_t modelFlag = 0;  // compared when a model is looked up by kind
  SolidModel* sourceModel = nullptr;
  SolidModel* nextModel = nullptr;  // the next model of the scene
};

}  // namespace fold
