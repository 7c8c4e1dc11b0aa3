/*
 * Resolves a view point to the window and camera a 3D pick measures in, falling back to the view
 * itself.
 */
#include "ui/views/close_up_picks.h"

#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/gwnd.h"
#include "ui/views/zoom_wnd.h"

namespace views {

PickPlace pickPlaceOf(CCadView* view, CPoint point) {
  PickPlace place;
  place.window = view;
  place.point = point;
  if (view == nullptr) return place;
  CGWnd* window = view;
  POINT p{point.x, point.y};
  if (!view->IsScreenPointInView(&window, &p)) return place;
  auto* closeUp = dynamic_cast<CZoomWnd*>(window);
  if (closeUp == nullptr || !closeUp->Get3DCamera(&place.camera)) return place;
  // Reached only once the close-up has given a camera, so window, point and hasCamera change
  // together.
  place.window = closeUp;
  place.point = CPoint(p.x, p.y);
  place.hasCamera = true;
  return place;
}

}  // namespace views
