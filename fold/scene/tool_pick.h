#pragma once
// What a 3D tool picked in the scene: the design and face under the
// cursor, the kind of thing picked on it (a face, a line, a corner, as the
// tool counts them), the picked point in the face's own flat coordinates
// and in the scene. The tools keep their own pick records; the records
// refer to the scene's designs and faces and own nothing.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace fold {

struct Face;
struct SceneDesign;

struct ToolPick {
  SceneDesign* design = nullptr;  // ref
  Face* face = nullptr;           // ref; null when nothing was picked
  int32_t kind = 0;
  engine::Point2D facePoint;     // on the face, flat design coordinates
  engine::Point3D scenePoint;    // in the scene
};

}  // namespace fold
