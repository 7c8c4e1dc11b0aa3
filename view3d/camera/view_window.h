#pragma once
// The draw state of a 3D view window, as the scene drawing driver
// (render/drawing/scene_drawing.h) and the camera operations use it.
#include <cstdint>

#include "engine/base/transform2d.h"
#include "pal/win_types.h"

namespace engine {
struct Camera;
struct ItemTreeNode;
}  // namespace engine

namespace render {

struct WndData {
  pal::HWND window = nullptr;
  pal::HDC dc = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t qdrawedges = 0;
  engine::Camera* closeUpCamera = nullptr;  // a close-up window's own camera; null otherwise
  // A close-up window: the window point of its top-left corner in the view,
  // its zoom, the request to copy the view camera afresh, and the zoom and
  // size the close-up camera was last made for.
  std::int32_t closeUpX = 0;
  std::int32_t closeUpY = 0;
  float closeUpZoom = 1.0f;
  bool closeUpReset = false;
  float closeUpLastZoom = 0.0f;
  std::int32_t closeUpLastWidth = 0;
  std::int32_t closeUpLastHeight = 0;
  // The edges picture made for the window (owned; freeItemTree) and the
  // camera it was made for.
  engine::ItemTreeNode* edgesBitmap = nullptr;
  float edgesAzimuth = 0.0f;
  float edgesElevation = 0.0f;
  float edgesDistance = 0.0f;
  float edgesFieldOfView = 0.0f;
  std::int16_t edgesPerspective = 0;
  // The size in pixels of the picture the edges were found in.
  std::int32_t edgesWidth = 0;
  std::int32_t edgesHeight = 0;
  // The picture painted into a 3D view's window (pictureWindowState): drawn
  // off screen, it is the window's own draw all the same, with the view's
  // transparency and the marks of its selection.
  bool viewPicture = false;
  // The window's 2D transform from design units to device units, through
  // which the 2D overlays of a bitmap drag (ruler, flat measure) reach it.
  engine::Transform2D transform = engine::identityTransform();
};

}  // namespace render
