#pragma once
// Where a pick of a 3D tool measures a point of its view: in the pixels of
// the 3D close-up window over the point when that close-up has a camera of
// its own, else in the view's.
#include "engine/context/camera.h"
#include "pal/qt_wnd/afx.h"

class CCadView;
class CGWnd;

namespace views {

struct PickPlace {
  CGWnd* window = nullptr;  // the view, or the close-up
  CPoint point{0, 0};       // in that window's pixels
  bool hasCamera = false;
  engine::Camera camera;  // the close-up's, while hasCamera
};

// The place of a point given in the view's client pixels.
PickPlace pickPlaceOf(CCadView* view, CPoint point);

inline const engine::Camera* cameraOf(const PickPlace& place) {
  return place.hasCamera ? &place.camera : nullptr;
}

}  // namespace views
