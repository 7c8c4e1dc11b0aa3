#pragma once
// The scene's edge-pass mode: 0 while it is drawn for the picture, 1 while
// the face-identity picture of the visible-edge pass is drawn, 2 when that
// pass uses the alternative edge method (designs drawn through their face
// edge buffers).
#include <cstdint>

#include "fold/model/scene3d.h"

namespace render {

inline constexpr int kOrdinaryDrawing = 0;
inline constexpr int kIdentityEdgePass = 1;
inline constexpr int kAlternativeEdgePass = 2;

inline int edgePassMode(const fold::Scene3D& scene) {
  if (!scene.makingEdgesBitmap) return kOrdinaryDrawing;
  return scene.altEdges ? kAlternativeEdgePass : kIdentityEdgePass;
}

}  // namespace render
