#pragma once
// The marker a 3D tool shows on a face where it will cut, punch or place
// something: the fields the drawers read. The 3D tools make and own these
// records; the renderer only reads them.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace fold {
struct Face;
struct SceneDesign;
}  // namespace fold

namespace render {

struct ToolMarker {
  fold::SceneDesign* design = nullptr;
  fold::Face* face = nullptr;
  fold::Face* secondFace = nullptr;  // used instead of the face by kind 7
  std::int16_t anchorOverrides = 0;  // above 1: the 3D anchor replaces the mapped one
  std::int32_t kind = 0;
  float width = 0.0f;
  float length = 0.0f;
  float depth = 0.0f;
  engine::Point2D anchor;     // on the face, in its flat coordinates
  engine::Point2D direction;  // on the face
  engine::Point3D anchor3D;
  engine::Point3D direction3D;  // used by kind 3
};

}  // namespace render
