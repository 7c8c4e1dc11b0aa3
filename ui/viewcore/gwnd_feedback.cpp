// Feedback drawing of engine items straight onto a window: highlights,
// rubber bands, marks, texts and regions drawn with the device context's
// own calls rather than through the engine's plot. Lines and short arcs go
// through one shared point buffer so that a long outline costs one
// poly-draw call per 4000 vertices; long arcs use the device's arc, and
// arcs too large for it are cut to the window first.
#include "ui/viewcore/gwnd_feedback.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/base/vectors.h"
#include "engine/context/view.h"
#include "frontend/feedback_entries.h"
#include "engine/geometry/item_list.h"
#include "platform/strings.h"
#include "ui/app/ui_slacks.h"
#include "ui/controls/window_fonts.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/gwnd.h"
#include "ui/viewcore/temp_items.h"

namespace feedback {

namespace {

// A screen rectangle that every window touches.
constexpr RECT kEveryScreenPoint{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};

}  // namespace

namespace {

// Two parallel arrays: entry i of types says how point i is reached, as a move-to or a line-to.
// The first count entries are valid.
struct PolyBuffer {
  std::array<POINT, kPolyBufferSize> points{};
  std::array<BYTE, kPolyBufferSize> types{};
  int count = 0;
};

// One buffer serves all windows and pens, so vertices left in it would be drawn by a later flush
// with whatever pen is selected then. DrawItemList therefore flushes before it returns.
PolyBuffer& polyBuffer() {
  static PolyBuffer buffer;
  return buffer;
}

bool samePoint(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

// There is no bounds check here. The two callers flush once count reaches kPolyBufferFlushAt, so
// that threshold must not exceed kPolyBufferSize.
void append(POINT point, BYTE type) {
  PolyBuffer& b = polyBuffer();
  b.points[b.count] = point;
  b.types[b.count] = type;
  ++b.count;
}

// A pixel coordinate as an int, kept far inside the int range so that huge
// values cannot overflow the conversion.
LONG toPixel(double value) {
  constexpr double kLimit = 1.0e9;
  return static_cast<LONG>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace

// Empties the buffer into one PolyDraw call. The count goes back to zero even when there is no
// device context or too little to draw, so old vertices cannot leak into the next figure.
void PolyBufferFlush(pal::Dc* dc) {
  PolyBuffer& b = polyBuffer();
  // A move-to at the end has no line after it and would draw nothing.
  if (b.count > 0 && b.types[b.count - 1] == pal::PT_MOVETO) --b.count;
  if (b.count >= 2 && dc) dc->PolyDraw(b.points.data(), b.types.data(), b.count);
  b.count = 0;
}

int PolyBufferCount() { return polyBuffer().count; }

// Starts a new run unless the pen already stands at the point. If a line ended at (10, 10) and the
// next begins there, no move-to is stored and the two stay one polyline.
void PolyBufferMoveTo(pal::Dc* dc, POINT point) {
  PolyBuffer& b = polyBuffer();
  if (b.count >= kPolyBufferFlushAt) {
    PolyBufferFlush(dc);
  } else if (b.count > 0) {
    // Two move-tos in a row: the later one replaces the earlier, so skipped or empty figures use
    // up no entries.
    if (b.types[b.count - 1] == pal::PT_MOVETO) {
      b.points[b.count - 1] = point;
      return;
    }
    if (samePoint(b.points[b.count - 1], point)) return;
  }
  append(point, pal::PT_MOVETO);
}

// Adds a vertex to the current run. When the buffer is full, it is flushed and the run is reopened
// with a move-to at its last vertex, so the outline shows no gap at the split.
void PolyBufferLineTo(pal::Dc* dc, POINT point) {
  PolyBuffer& b = polyBuffer();
  if (b.count >= kPolyBufferFlushAt) {
    // The pen stands at the last vertex, also when that is a move-to the
    // flush drops: the run goes on from there.
    const POINT from = b.points[b.count - 1];
    PolyBufferFlush(dc);
    append(from, pal::PT_MOVETO);
    append(point, pal::PT_LINETO);
    return;
  }
  // Short segments often round to the same pixel; a line to the pen's own position is dropped.
  if (b.count > 0 && samePoint(b.points[b.count - 1], point)) return;
  append(point, pal::PT_LINETO);
}

// Finds two border points of the infinite line through (px, py). The angle is measured in pixel
// coordinates with y downwards. With right 100, bottom 50, the point (50, 25) and 45 degrees, t is
// 1, g is 25 and o is 75, which gives (25, 0) and (75, 50).
void ClipLineToWindow(double angle, double px, double py, int bottom, int right, POINT& first, POINT& second) {
  constexpr double kTurn = 2.0 * std::numbers::pi;
  double a = std::fmod(angle, kTurn);
  if (a < 0.0) a += kTurn;
  // The comparison is also made one turn away on both sides, so that an angle just below a full
  // turn still counts as 0.
  const auto near = [a](double target) { return std::fabs(a - target) < 1e-5 || std::fabs(a - target - kTurn) < 1e-5 || std::fabs(a - target + kTurn) < 1e-5; };
  // Vertical and horizontal lines are handled apart: the tangent grows without bound for the
  // first, and the divisions by t below would fail for the second.
  if (near(std::numbers::pi / 2) || near(3 * std::numbers::pi / 2)) {
    const LONG x = toPixel(std::trunc(px + 0.5));
    first = {x, 0};
    second = {x, bottom};
    return;
  }
  if (near(0.0) || near(std::numbers::pi)) {
    const LONG y = toPixel(std::trunc(py + 0.5));
    first = {0, y};
    second = {right, y};
    return;
  }
  const double x0 = std::round(px), y0 = std::round(py);
  const double t = std::tan(a);
  const double g = x0 - y0 / t;              // crossing with y = 0
  const double h = y0 - t * x0;              // crossing with x = 0
  const double o = x0 + (bottom - y0) / t;   // crossing with y = bottom
  const double k = (right - x0) * t + y0;    // crossing with x = right
  // Remembers that the bottom crossing is taken, so that the second point is not the same one
  // again.
  bool firstOnBottom = false;
  if (g >= 0 && g <= right) {
    first = {toPixel(g), 0};
  } else if (h > 0 && h <= bottom) {
    first = {0, toPixel(h)};
  } else {
    first = {toPixel(o), bottom};
    firstOnBottom = true;
  }
  if (o >= 0 && o <= right && !firstOnBottom) {
    second = {toPixel(o), bottom};
  } else if (k > 0 && k <= bottom && first.x != right) {
    second = {right, toPixel(k)};
  } else if (g >= 0 && g <= right && first.y != 0) {
    second = {toPixel(g), 0};
  } else {
    second = {0, toPixel(h)};
  }
}

// Collects the points where the circle crosses the sides of the rectangle, ordered by screen
// angle, and answers their number. The answer is 0 when the circle misses the rectangle, but also
// when it lies wholly inside or encloses it without touching a side.
int ClipCircleToRect(double cx, double cy, double radius, const RECT& rect, POINT (&points)[8]) {
  // Quick way out when the circle's bounding box does not touch the rectangle.
  if (cx + radius < rect.left || cx - radius > rect.right || cy + radius < rect.top || cy - radius > rect.bottom)
    return 0;
  struct Cut {
    POINT point;
    double angle;
  };
  Cut cuts[8];
  int count = 0;
  const auto add = [&](double x, double y) {
    const POINT p{toPixel(std::round(x)), toPixel(std::round(y))};
    for (int i = 0; i < count; ++i)
      if (samePoint(cuts[i].point, p)) return;  // a corner is met by two sides
    // Four sides with two crossings each give at most the 8 entries the array holds. The y
    // difference is turned round so that angles grow counter-clockwise on the screen.
    if (count < 8) cuts[count++] = {p, std::atan2(cy - y, x - cx)};
  };
  // Half chord at a distance d from the centre, as (r - d)(r + d) so that
  // huge radii keep their precision.
  const auto halfChord = [radius](double d) {
    // With radius 5 and distance 3 this is 2 * 8 = 16, a half chord of 4. A negative product means
    // the side lies beyond the circle, reported as -1.
    const double q = (radius - d) * (radius + d);
    return q >= 0.0 ? std::sqrt(q) : -1.0;
  };
  const auto horizontal = [&](double y) {
    const double w = halfChord(std::fabs(y - cy));
    if (w < 0.0) return;
    for (double x : {cx - w, cx + w})
      if (x >= rect.left && x <= rect.right) add(x, y);
  };
  const auto vertical = [&](double x) {
    const double w = halfChord(std::fabs(x - cx));
    if (w < 0.0) return;
    for (double y : {cy - w, cy + w})
      if (y >= rect.top && y <= rect.bottom) add(x, y);
  };
  horizontal(rect.bottom);
  vertical(rect.right);
  horizontal(rect.top);
  vertical(rect.left);
  std::sort(cuts, cuts + count, [](const Cut& a, const Cut& b) { return a.angle < b.angle; });
  for (int i = 0; i < count; ++i) points[i] = cuts[i].point;
  return count;
}

}  // namespace feedback

namespace {

using feedback::PolyBufferFlush;
using feedback::PolyBufferLineTo;
using feedback::PolyBufferMoveTo;

// A COLORREF holds blue in its high byte and red in its low one, so 0xFF0000 is blue and 0x008080
// is equal red and green.
constexpr COLORREF kMagenta = 0xFF00FF;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kGreen = 0x00A000;
constexpr COLORREF kOlive = 0x008080;
constexpr COLORREF kBitmapTextColour = 0xFF80FF;
constexpr COLORREF kBlack = 0x000000;
constexpr int kMarkRadius = 6;
// Lines and Bezier curves with this type code are skipped by DrawItemList unless the caller passes
// includeStyle99.
constexpr int16_t kHiddenStyle = 99;
// Arcs with more segments than this use the device's arc; arcs whose pixel
// radius reaches kHugeRadius are cut to the window instead.
constexpr int kMaxPolylineSegments = 19;
constexpr double kHugeRadius = 4097.0;
constexpr double kDegreesPerRadian = 57.29578;
constexpr double kTurn = 2.0 * std::numbers::pi;

// A 1-pixel solid pen of the colour with R2_COPYPEN, the previous pen and
// raster operation put back when the scope ends.
class PenScope {
 public:
  PenScope(pal::Dc* dc, COLORREF colour) : dc_(dc), pen_(pal::CreatePen(pal::PS_SOLID, 1, colour)) {
    // Without a context or a pen nothing is selected, and the destructor then restores nothing.
    // Callers ask ok() before they draw.
    if (!dc_ || !pen_) return;
    previousPen_ = dc_->SelectObject(pen_);
    previousRop_ = dc_->SetROP2(pal::R2_COPYPEN);
  }
  ~PenScope() {
    if (!dc_ || !pen_) return;
    if (previousPen_) dc_->SelectObject(previousPen_);
    dc_->SetROP2(previousRop_);
  }
  PenScope(const PenScope&) = delete;
  PenScope& operator=(const PenScope&) = delete;
  // Buffered lines take the pen selected at the flush, not the one at the time they were added, so
  // a flush has to fall inside the scope.
  bool ok() const { return dc_ && pen_; }

 private:
  pal::Dc* dc_;
  pal::HPEN pen_;
  pal::HGDIOBJ previousPen_;
  int previousRop_ = pal::R2_COPYPEN;
};

// The window pixel of a design point (CCoord::ToPoint), kept far inside
// the int range: a point of a huge arc may lie millions of windows away.
POINT pixelOf(CGWnd& window, engine::Point2D p) {
  constexpr float kLimit = 1.0e9f;
  CCoord pixel = window.DesignToDevice(CCoord(p.x, p.y));
  // Clamping lets a NaN through, because its comparisons are all false, so NaN is replaced by 0
  // first.
  pixel.x = std::isnan(pixel.x) ? 0.0f : std::clamp(pixel.x, -kLimit, kLimit);
  pixel.y = std::isnan(pixel.y) ? 0.0f : std::clamp(pixel.y, -kLimit, kLimit);
  POINT point{};
  pixel.ToPoint(point);
  return point;
}

// The circle of a mark about a pixel.
void drawMark(pal::Dc* dc, POINT p) {
  // The start and end points of the arc are the same pixel, for which Arc draws the complete
  // circle.
  dc->Arc(p.x - kMarkRadius, p.y - kMarkRadius, p.x + kMarkRadius, p.y + kMarkRadius, p.x - kMarkRadius, p.y,
          p.x - kMarkRadius, p.y);
}

// Draws a list one item at a time: the item is unlinked for the call.
template <class Draw>
void withSingleItem(engine::Item* item, Draw draw) {
  // DrawItemList follows the next pointers, so without the cut it would draw the rest of the list
  // as well. The link must be put back, or the items behind this one would be lost to the list's
  // owner.
  engine::Item* next = item->next;
  item->next = nullptr;
  draw(item);
  item->next = next;
}

// Calls drawRun for every run of items for which isRun is false between the
// items for which it is true, and drawOther for each of those; the list is
// unlinked at the run ends for the calls and linked again afterwards.
template <class IsOther, class DrawRun, class DrawOther>
void walkRuns(engine::Item* items, IsOther isOther, DrawRun drawRun, DrawOther drawOther) {
  // For the list line, line, text, line the calls are drawRun with two lines, drawOther with the
  // text, then drawRun with the last line.
  engine::Item* item = items;
  while (item) {
    if (isOther(item)) {
      // The item goes to drawOther still linked to its followers, so drawOther must look at this
      // one item and not walk on.
      engine::Item* next = item->next;
      drawOther(item);
      item = next;
      continue;
    }
    engine::Item* last = item;
    while (last->next && !isOther(last->next)) last = last->next;
    engine::Item* after = last->next;
    last->next = nullptr;
    drawRun(item);
    // Linking again before moving on leaves the list whole, so that its owner can still walk and
    // free it.
    last->next = after;
    item = after;
  }
}

}  // namespace

// ---- the item drawer ----

namespace {

// Centre, start and end of an arc in unrounded pixels. The angles are computed from these, since
// rounding would shift them.
struct ArcPixels {
  double cx, cy, sx, sy, ex, ey;
};

// The screen angle (y upwards) of a pixel point about the centre.
double screenAngle(double cx, double cy, double x, double y) { return std::atan2(cy - y, x - cx); }

// The end angle brought within one turn of the start in the sweep's direction.
double normalisedEnd(double start, double end, double sweep) {
  // For a start of 3.0, an end of -3.0 and a positive sweep, the end becomes about 3.283, so the
  // arc spans 0.283 and not -6.
  if (sweep > 0.0 && start > end) end += kTurn;
  if (sweep < 0.0 && start < end) end -= kTurn;
  return end;
}

// Answers true when the figure is left open (the next item starts anew).
bool drawHugeArc(CGWnd& window, pal::Dc* dc, const ArcPixels& a, double radius, double sweep, bool first) {
  // Draws an arc whose radius is too large for the device's arc as straight chords between its
  // crossings with the window border. The client rectangle comes from the CAD view if there is
  // one, else from the device area.
  RECT client{0, 0, 0, 0};
  if (CCadView* view = window.GetCadView()) {
    view->GetClientRect(&client);
  } else {
    client.right = window.GetDrawState()->width;
    client.bottom = window.GetDrawState()->height;
  }
  const auto inside = [&client](double x, double y) {
    return x >= client.left && x <= client.right && y >= client.top && y <= client.bottom;
  };
  const POINT s{static_cast<LONG>(std::clamp(a.sx, -1e9, 1e9)), static_cast<LONG>(std::clamp(a.sy, -1e9, 1e9))};
  const POINT e{static_cast<LONG>(std::clamp(a.ex, -1e9, 1e9)), static_cast<LONG>(std::clamp(a.ey, -1e9, 1e9))};
  // With both ends in the window and less than half a turn, one chord stands for the arc. The pen
  // ends at the arc's end, so a connected outline can go on from there.
  if (inside(a.sx, a.sy) && inside(a.ex, a.ey) && std::fabs(sweep) < std::numbers::pi) {
    if (first) PolyBufferMoveTo(dc, s);
    PolyBufferLineTo(dc, e);
    return false;
  }
  POINT cuts[8];
  const int count = feedback::ClipCircleToRect(a.cx, a.cy, radius, client, cuts);
  if (count == 0) return false;
  // Positions along the arc from its start, in the sweep's direction.
  const double start = screenAngle(a.cx, a.cy, a.sx, a.sy);
  double span = std::fabs(normalisedEnd(start, screenAngle(a.cx, a.cy, a.ex, a.ey), sweep) - start);
  // The two ends of a full circle have the same angle, which would make the span 0, so the sweep
  // decides here.
  if (std::fabs(sweep) >= kTurn - kSweepSlack) span = kTurn;  // a full turn
  const double direction = sweep < 0.0 ? -1.0 : 1.0;
  // The result lies between 0 and one turn. With a start angle of 1.0 and a positive sweep, a cut
  // at 0.5 gives -0.5 and so about 5.78, which falls outside a short arc's span and is dropped.
  const auto along = [&](const POINT& p) {
    double d = direction * (screenAngle(a.cx, a.cy, p.x, p.y) - start);
    d = std::fmod(d, kTurn);
    return d < 0.0 ? d + kTurn : d;
  };
  struct Stop {
    POINT point;
    double at;
  };
  // Room for the start, up to 8 cuts and the end.
  std::array<Stop, 10> stops{};
  int n = 0;
  stops[n++] = {s, 0.0};
  for (int i = 0; i < count; ++i)
    if (const double d = along(cuts[i]); d > 0.0 && d < span) stops[n++] = {cuts[i], d};
  stops[n++] = {e, span};
  // The start and the end keep their places; the cuts between them are put in the order in which
  // the arc meets them.
  std::sort(stops.begin() + 1, stops.begin() + n - 1, [](const Stop& x, const Stop& y) { return x.at < y.at; });
  // A chord is drawn where the arc between its stops runs inside the window.
  for (int i = 0; i + 1 < n; ++i) {
    // Between neighbouring stops the arc does not cross the border, so its middle point tells
    // whether the whole piece is visible.
    const double mid = start + direction * (stops[i].at + stops[i + 1].at) / 2.0;
    const double mx = a.cx + radius * std::cos(mid), my = a.cy - radius * std::sin(mid);
    if (!inside(mx, my)) continue;
    PolyBufferMoveTo(dc, stops[i].point);
    PolyBufferLineTo(dc, stops[i + 1].point);
  }
  // The chords may have gaps and need not reach the arc's end, so the next item must begin with
  // its own move-to.
  return true;
}

// Answers true when the figure is left open (the next item starts anew).
bool drawArc(CGWnd& window, pal::Dc* dc, const engine::SegmentGeom& g, bool first) {
  // Chooses between three ways by size on the screen: a polyline through the shared buffer, the
  // device's arc, or chords cut to the window.
  ArcPixels a{};
  window.DesignToDeviceD(g.centre.x, g.centre.y, a.cx, a.cy);
  window.DesignToDeviceD(g.start.x, g.start.y, a.sx, a.sy);
  window.DesignToDeviceD(g.end.x, g.end.y, a.ex, a.ey);
  const POINT s = pixelOf(window, g.start);
  const POINT e = pixelOf(window, g.end);
  const double sweep = g.sweep;
  const double r = std::fabs(window.DesignLengthToDeviceD(g.radius));
  const double k = std::min(std::trunc(r + 0.5), 1.0e12);
  // The two forms meet at 10, where 10 * 0.4 + 6 is again 10, so the segment count does not jump
  // there.
  const double o = k > 10.0 ? k * 0.4 + 6.0 : k;
  // A small arc that shrinks to one pixel is dropped. From half a turn on, equal ends can mean a
  // full circle, which must still be drawn.
  if (std::fabs(sweep) < std::numbers::pi && feedback::samePoint(s, e)) return false;
  // A quarter turn with a pixel radius of 100 has o = 46 and gives 6 segments, a polyline. A full
  // circle of that radius gives 24, more than the limit, and goes to the device's arc.
  const double n = std::max(1.0, std::trunc(std::sqrt(o + 2.0) * std::fabs(sweep) * 0.55 + 0.25));
  if (n <= kMaxPolylineSegments) {
    if (first) PolyBufferMoveTo(dc, s);
    // The points are computed in design coordinates and then converted, so a rotated or mirrored
    // view needs no special case.
    const double a0 = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
    const int segments = static_cast<int>(n);
    for (int i = 1; i < segments; ++i) {
      const double angle = a0 + sweep * i / segments;
      const engine::Point2D p{static_cast<float>(g.centre.x + g.radius * std::cos(angle)),
                              static_cast<float>(g.centre.y + g.radius * std::sin(angle))};
      PolyBufferLineTo(dc, pixelOf(window, p));
    }
    // The last vertex is the arc's own end and not a computed point, so the next item joins it
    // without a rounding gap.
    PolyBufferLineTo(dc, e);
    return false;
  }
  if (k >= kHugeRadius) return drawHugeArc(window, dc, a, r, sweep, first);
  // The calls below draw directly, so the buffered lines go out first to keep the drawing order.
  PolyBufferFlush(dc);
  const double start = screenAngle(a.cx, a.cy, a.sx, a.sy);
  const double end = normalisedEnd(start, screenAngle(a.cx, a.cy, a.ex, a.ey), sweep);
  // For a full circle the two angles coincide and their difference is about 0; the item's own
  // sweep is used instead.
  const double sweepRadians = std::fabs(end - start) >= kSweepSlack ? end - start : sweep;
  const POINT c = pixelOf(window, g.centre);
  // AngleArc first draws a line from the current position to the arc's start, so the position has
  // to be moved there beforehand.
  dc->MoveToEx(s.x, s.y, nullptr);
  dc->AngleArc(c.x, c.y, static_cast<DWORD>(r), static_cast<float>(start * kDegreesPerRadian),
               static_cast<float>(sweepRadians * kDegreesPerRadian));
  // Leaves a pending move-to at the arc's end. A following item that begins elsewhere simply
  // replaces it.
  PolyBufferMoveTo(dc, e);
  return true;
}

void drawArrow(CGWnd& window, pal::Dc* dc, const engine::ArrowItem& arrow, bool& first) {
  const POINT s = pixelOf(window, arrow.start);
  const POINT e = pixelOf(window, arrow.end);
  engine::Point2D centre;
  float radius = 0.0f;
  // An arrow with almost no sweep, or one for which the engine finds no arc, is drawn as a
  // straight line.
  if (std::fabs(arrow.sweep) < static_cast<float>(kSweepSlack) || !engine::engineArrowArc(&arrow, centre, radius)) {
    if (first) PolyBufferMoveTo(dc, s);
    PolyBufferLineTo(dc, e);
    return;
  }
  const POINT c = pixelOf(window, centre);
  // The cap keeps the box in range: a centre coordinate of at most 1.0e9 plus this radius stays
  // near 2.0e9, below the 32-bit limit of 2147483647.
  const auto t = static_cast<LONG>(std::lround(std::min(std::fabs(window.DesignLengthToDeviceD(radius)), 1.0e9)));
  // Arc runs counter-clockwise, so for the other direction the start and end points change places.
  if (arrow.sweep > 0.0f)
    dc->Arc(c.x - t, c.y - t, c.x + t + 1, c.y + t + 1, s.x, s.y, e.x, e.y);
  else
    dc->Arc(c.x - t, c.y - t, c.x + t + 1, c.y + t + 1, e.x, e.y, s.x, s.y);
}

// Draws a circle about the point, with the vector's length as radius, when form is not 0;
// otherwise the endless line through the point along the vector, cut to the window.
void drawConstruction(CGWnd& window, pal::Dc* dc, const engine::ConItem& con) {
  // The waiting lines belong to the caller's pen and must be drawn before the olive pen is
  // selected.
  PolyBufferFlush(dc);
  PenScope pen(dc, kOlive);
  if (con.form != 0) {
    const POINT c = pixelOf(window, con.point);
    const double length = engine::hypotLength(con.vector);
    const auto t = static_cast<LONG>(std::lround(std::min(std::fabs(window.DesignLengthToDeviceD(length)), 1.0e9)));
    dc->Arc(c.x - t, c.y - t, c.x + t, c.y + t, c.x + t, c.y, c.x + t, c.y);
    return;
  }
  double px = 0, py = 0, ox = 0, oy = 0, vx = 0, vy = 0;
  window.DesignToDeviceD(con.point.x, con.point.y, px, py);
  // The vector is converted as if it were a point, so the converted origin is subtracted below to
  // take the view's shift out of the direction.
  window.DesignToDeviceD(0.0, 0.0, ox, oy);
  window.DesignToDeviceD(con.vector.x, con.vector.y, vx, vy);
  RECT client{0, 0, window.GetDrawState()->width, window.GetDrawState()->height};
  if (CCadView* view = window.GetCadView()) view->GetClientRect(&client);
  POINT a{}, b{};
  feedback::ClipLineToWindow(std::atan2(vy - oy, vx - ox), px, py, client.bottom, client.right, a, b);
  dc->MoveToEx(a.x, a.y, nullptr);
  dc->LineTo(b.x, b.y);
}

void drawBezier(CGWnd& window, pal::Dc* dc, const engine::BezierItem& curve, bool& first) {
  const float m11 = std::fabs(window.GetDrawState()->m11);
  // The first argument shrinks as the view zooms in: an m11 of 2 gives 0.07. A zero scale passes 0
  // instead of dividing by it.
  const int n = engine::engineBezierSegments(m11 > 0.0f ? 0.14f / m11 : 0.0f, &curve);
  const POINT s = pixelOf(window, curve.start);
  if (n > kMaxPolylineSegments) {
    // PolyBezierTo starts at the context's current position, so the buffered vertices must be
    // drawn before it.
    PolyBufferFlush(dc);
    if (first) dc->MoveToEx(s.x, s.y, nullptr);
    const POINT controls[3] = {pixelOf(window, curve.control1), pixelOf(window, curve.control2),
                               pixelOf(window, curve.end)};
    dc->PolyBezierTo(controls, 3);
    return;
  }
  if (first) PolyBufferMoveTo(dc, s);
  for (int i = 1; i <= n; ++i)
    PolyBufferLineTo(dc, pixelOf(window, i == n ? curve.end : engine::engineBezierPoint(&curve, float(i) / float(n))));
}

}  // namespace

namespace {

// A text part drawn as a bitmap XORed into the window, so that drawing it
// twice removes it.
void drawBitmapText(CGWnd& window, pal::Dc* dc, const engine::Item* item) {
  // The box comes in plot units with y upwards. It is cut to the window, converted to pixels, and
  // the text is drawn into a memory bitmap of just that size.
  const engine::DeviceArea& area = *window.GetDrawState();
  engine::TextPartBox box;
  if (!engine::engineTextPartBox(area, item, box)) return;
  constexpr double unit = engine::kPlotUnitsPerPixel;
  const double x1 = std::max<double>(box.x1, 0.0), x2 = std::min<double>(box.x2, area.width * unit);
  const double y1 = std::max<double>(box.y1, 0.0), y2 = std::min<double>(box.y2, area.height * unit);
  if (x2 <= x1 || y2 <= y1) return;
  const int left = static_cast<int>(x1 / unit), right = static_cast<int>(x2 / unit);
  // Pixel y runs downwards, so the upper edge comes from y2 and the lower one from y1.
  const int top = static_cast<int>(area.height - y2 / unit), bottom = static_cast<int>(area.height - y1 / unit);
  const int width = right - left, height = bottom - top;
  if (width <= 0 || height <= 0) return;
  std::unique_ptr<pal::Dc> memory = dc->CreateCompatibleDc(width, height);
  if (!memory) return;
  const double h = box.height;
  const double c = std::cos(box.angle), s = std::sin(box.angle);
  // The angle goes to the font in tenths of a degree: a quarter turn is 900.
  pal::HFONT font = CreateFontLikeWindow(window.GetView(), static_cast<int>(h / unit + 0.5),
                                        static_cast<int>(std::lround(box.angle * kDegreesPerRadian * 10.0)));
  pal::HGDIOBJ previousFont = memory->SelectObject(font);
  pal::HBRUSH black = pal::CreateSolidBrush(kBlack);
  // XOR with black changes nothing, so the window around the letters stays as it is.
  memory->FillRect(RECT{0, 0, width, height}, black);
  memory->SetTextColor(kBitmapTextColour);
  memory->SetBkMode(pal::TRANSPARENT);
  memory->SetTextAlign(pal::TA_LEFT);
  // Shifts the anchor by 0.4 of the height along the text and 0.38 across it, turned with the
  // text. At angle 0 and height 10 that is 4 to the right and 3.8 up.
  const double tx = box.anchor.x + c * h * 0.4 - s * h * 0.38;
  const double ty = box.anchor.y + s * h * 0.4 + c * h * 0.38;
  // Subtracting left and top moves from window pixels to the bitmap's own origin.
  const int px = static_cast<int>(tx / unit + 0.5) - left;
  const int py = static_cast<int>(area.height - ty / unit + 0.5) - top;
  const std::u16string text = platform::utf8StringToWide(box.text);
  memory->TextOutW(px, py, text.c_str(), static_cast<int>(text.size()));
  dc->BitBlt(left, top, width, height, *memory, 0, 0, pal::SRCINVERT);
  if (previousFont) memory->SelectObject(previousFont);
  dc->GdiFlush();
}

bool isTextPart(const engine::Item* item) { return item->kind == engine::ItemKind::Text; }

}  // namespace

// Draws with the pen the caller has selected. While first is set, an item begins with its own
// move-to; with connected set, later items go on from the previous end, which DrawRegion needs to
// get closed outlines to fill.
void CGWnd::DrawItemList(CDC* dc, engine::Item* items, int connected, int includeStyle99, int explode) {
  if (!dc) return;
  engine::EngineContext* workspace = GetWorkspace();
  engine::EngineView* view = GetPlotContext();
  bool first = true;
  for (engine::Item* item = items; item; item = item->next) {
    bool keepFirst = false;  // set by a drawing that leaves the figure open
    switch (item->kind) {
      case engine::ItemKind::Line: {
        // Skipping with continue leaves first untouched, so a hidden line does not alter how the
        // next item begins.
        if (item->typeCode == kHiddenStyle && !includeStyle99) continue;
        const auto& line = *engine::asLine(item);
        if (explode) {
          engine::Item* pieces = nullptr;
          // The pieces are drawn with explode off, so they are not taken apart again. The list
          // belongs to this function and is freed whatever the engine answered.
          if (engine::engineExplodeLine(item, &pieces)) DrawItemList(dc, pieces, connected, includeStyle99, 0);
          engine::freeItemList(&pieces);
        } else if (line.geometry.radius < 0.0f) {
          if (first) PolyBufferMoveTo(dc, pixelOf(*this, line.geometry.start));
          PolyBufferLineTo(dc, pixelOf(*this, line.geometry.end));
        } else if (drawArc(*this, dc, line.geometry, first)) {
          // An open figure forces a move-to for the next item even in a connected list.
          first = true;
          keepFirst = true;
        }
        break;
      }
      case engine::ItemKind::Text:
      case engine::ItemKind::Distance:
      case engine::ItemKind::Angle:
      case engine::ItemKind::Radius:
      case engine::ItemKind::Diameter: {
        engine::Item* parts = nullptr;
        // Text parts go from DrawTextItems to the bitmap drawing, not back here, so a text does
        // not lead to endless recursion.
        if (engine::engineItemToParts(workspace, view, item, &parts, 1)) DrawTextItems(dc, parts);
        engine::freeItemList(&parts);
        break;
      }
      case engine::ItemKind::Arrow:
        drawArrow(*this, dc, *engine::asArrow(item), first);
        break;
      case engine::ItemKind::Con:
        drawConstruction(*this, dc, *engine::asCon(item));
        break;
      case engine::ItemKind::Bezier:
        if (item->typeCode == kHiddenStyle && !includeStyle99) continue;
        drawBezier(*this, dc, *engine::asBezier(item), first);
        break;
      case engine::ItemKind::Image:
      case engine::ItemKind::FileWin: {
        engine::Item* outline = nullptr;
        const bool made = item->kind == engine::ItemKind::Image
                              ? engine::engineImageToItems(workspace, view, item, &outline, 1)
                              : engine::engineFileWindowToItems(workspace, view, item, &outline, 1);
        if (made) DrawItemList(dc, outline, 0, 1, 0);
        engine::freeItemList(&outline);
        break;
      }
      default:
        continue;  // END, SECTION and MASK draw nothing
    }
    if (!keepFirst) first = !connected;
  }
  // Must come before the return: callers restore the pen or end a path right afterwards.
  PolyBufferFlush(dc);
}

void CGWnd::DrawItems(CDC* dc, engine::Item* items, int explode) {
  PenScope pen(dc, kMagenta);
  if (pen.ok()) DrawItemList(dc, items, 0, 1, explode);
}

void CGWnd::DrawItemsInColour(CDC* dc, engine::Item* items, COLORREF colour) {
  PenScope pen(dc, colour);
  if (pen.ok()) DrawItemList(dc, items, 0, 1, 0);
}

// The items come first, then a circle at the start of the startList items and at the end of the
// endList items. Items for which the engine has no end points get no mark, and null lists are
// simply empty.
void CGWnd::DrawItemsAndPointMarks(CDC* dc, engine::Item* items, engine::Item* startList, engine::Item* endList) {
  PenScope pen(dc, kMagenta);
  if (!pen.ok()) return;
  DrawItemList(dc, items, 0, 1, 0);
  engine::Point2D start, end;
  for (const engine::Item* item = startList; item; item = item->next)
    if (engine::engineItemEndPoints(item, start, end)) drawMark(dc, pixelOf(*this, start));
  for (const engine::Item* item = endList; item; item = item->next)
    if (engine::engineItemEndPoints(item, start, end)) drawMark(dc, pixelOf(*this, end));
}

void CGWnd::DrawItemsWithEndMarks(CDC* dc, engine::Item* items) {
  PenScope pen(dc, kMagenta);
  if (!pen.ok()) return;
  for (engine::Item* item = items; item; item = item->next) {
    if (item->kind != engine::ItemKind::Line && item->kind != engine::ItemKind::Bezier) continue;
    // Drawn one at a time, so that the skipped kinds between the lines and curves stay out of the
    // picture.
    withSingleItem(item, [&](engine::Item* single) { DrawItemList(dc, single, 0, 1, 0); });
    engine::Point2D start, end;
    engine::engineItemEndPoints(item, start, end);
    drawMark(dc, pixelOf(*this, start));
    drawMark(dc, pixelOf(*this, end));
  }
}

void CGWnd::DrawPointMarks(CDC* dc, const std::vector<std::unique_ptr<CCoord>>& points) {
  PenScope pen(dc, kMagenta);
  if (!pen.ok()) return;
  for (const auto& point : points) {
    if (!point) continue;
    drawMark(dc, pixelOf(*this, {point->x, point->y}));
  }
}

void CGWnd::DrawPointGroups(CDC* dc, const PointGroup* groups) {
  for (const PointGroup* group = groups; group; group = group->next) {
    // The group's key is its colour, so the pen is made anew per group.
    PenScope pen(dc, static_cast<COLORREF>(group->key));
    if (!pen.ok()) return;
    for (const auto& point : group->points) {
      if (!point) continue;
      drawMark(dc, pixelOf(*this, {point->x, point->y}));
    }
  }
}

void CGWnd::DrawColouredLists(CDC* dc, const ColouredItemList* lists) {
  for (const ColouredItemList* entry = lists; entry; entry = entry->next) {
    if (!entry->items) continue;
    PenScope pen(dc, static_cast<COLORREF>(entry->key));
    if (!pen.ok()) return;  // no pen: the remaining entries are not drawn
    DrawItemList(dc, entry->items, 0, 1, 0);
  }
}

void CGWnd::DrawOutlinedLists(CDC* dc, const ColouredItemList* lists) {
  for (const ColouredItemList* entry = lists; entry; entry = entry->next) {
    PenScope pen(dc, static_cast<COLORREF>(entry->key));
    if (!pen.ok()) return;
    engine::Item* outline = nullptr;
    // Two pixels are converted to a design length, so the outline keeps the same distance on the
    // screen at any zoom.
    engine::engineOutlineItems(DeviceLengthToDesign(2.0f), entry->items, &outline);
    DrawItemList(dc, outline, 0, 1, 0);
    engine::freeItemList(&outline);
  }
}

void CGWnd::DrawTexts(CDC* dc, const std::vector<std::unique_ptr<TempText>>& texts) {
  if (!dc) return;
  for (const auto& text : texts) {
    if (!text) continue;
    // Colour, raster operation, background mode and font are set per text and put back in reverse
    // order, so nothing carries over to the next text or to the caller.
    const COLORREF previousColour = dc->SetTextColor(text->colour);
    const int previousRop = dc->SetROP2(pal::R2_MERGEPEN);
    const int previousMode = dc->SetBkMode(pal::TRANSPARENT);
    pal::HGDIOBJ previousFont = dc->SelectObject(CreateFontLikeWindow(GetView()));
    const POINT p = pixelOf(*this, {text->position.x, text->position.y});
    const std::u16string wide = platform::utf8StringToWide(text->text);
    dc->TextOutW(p.x, p.y, wide.c_str(), static_cast<int>(wide.size()));
    if (previousFont) dc->SelectObject(previousFont);
    dc->SetBkMode(previousMode);
    dc->SetROP2(previousRop);
    dc->SetTextColor(previousColour);
  }
}

void CGWnd::DrawRegion(CDC* dc) {
  CCadView* view = GetCadView();
  if (!dc || !view) return;
  engine::Item* items = view->GetItems(13, 0);
  if (!items) return;
  // The kind of the first item decides for the whole list: a line or curve is drawn as a plain
  // blue outline, anything else is filled.
  if (items->kind == engine::ItemKind::Line || items->kind == engine::ItemKind::Bezier) {
    DrawItemsInColour(dc, items, kBlue);
    return;
  }
  const COLORREF fill = items->kind == engine::ItemKind::Section ? regionFillColour_ : kBlue;
  pal::HBRUSH brush = pal::CreateSolidBrush(fill);
  if (!brush) return;
  pal::HGDIOBJ previousBrush = dc->SelectObject(brush);
  const int previousMode = dc->SetPolyFillMode(pal::WINDING);
  // The runs are cut out of a copy: the view's own list stays as it is.
  engine::Item* copy = engine::copyItemList(items);
  // Until EndPath the drawing calls add to the path instead of showing on the window. The flush at
  // the end of DrawItemList brings the buffered vertices in before the path is closed.
  dc->BeginPath();
  walkRuns(
      copy, [](const engine::Item* item) { return item->kind == engine::ItemKind::Section; },
      [&](engine::Item* run) { DrawItemList(dc, run, 1, 1, 0); },
      [&](engine::Item* section) {
        // A section with type code 10 fills what has gathered so far and opens a new path. Other
        // sections just end the run, so outlines on both sides of them are filled together and can
        // leave holes or join under the winding rule.
        if (section->typeCode != 10) return;
        dc->EndPath();
        dc->FillPath();
        dc->BeginPath();
      });
  // No section follows the last group, so it is filled here.
  dc->EndPath();
  dc->FillPath();
  engine::freeItemList(&copy);
  dc->SetPolyFillMode(previousMode);
  if (previousBrush) dc->SelectObject(previousBrush);
}

void CGWnd::DrawTextItems(CDC* dc, engine::Item* items) {
  if (!dc) return;
  walkRuns(
      items, isTextPart, [&](engine::Item* run) { DrawItemList(dc, run, 0, 1, 0); },
      [&](engine::Item* text) { drawBitmapText(*this, dc, text); });
}

// The order of the calls is the stacking order: later groups cover earlier ones, and the region
// comes last.
void CGWnd::DrawTemporaryItems(CDC* dc) {
  CCadView* view = GetCadView();
  if (!dc || !view) return;
  MItemMgr& keeper = *view;
  if (ColouredItemList* outlined = keeper.GetColouredLists(15)) DrawOutlinedLists(dc, outlined);
  if (ColouredItemList* coloured = keeper.GetColouredLists2(14)) DrawColouredLists(dc, coloured);
  if (engine::Item* ends = keeper.GetItems(1, 0)) DrawItemsWithEndMarks(dc, ends);
  engine::Item* kind0 = keeper.GetItems(0, 0);
  if (kind0) DrawItems(dc, kind0, 0);
  engine::Item* starts = keeper.GetItems(6, 0);
  engine::Item* endsOf = keeper.GetItems(7, 0);
  // Also runs for point marks alone, since a null item list draws nothing.
  if (kind0 || starts || endsOf) DrawItemsAndPointMarks(dc, kind0, starts, endsOf);
  for (int kind : {9, 12, 2})
    if (engine::Item* items = keeper.GetItems(kind, 0)) DrawItems(dc, items, 0);
  if (engine::Item* items = keeper.GetItems(10, 0)) DrawItemsInColour(dc, items, kGreen);
  if (engine::Item* items = keeper.GetItems(8, 0)) DrawItemsInColour(dc, items, keeper.GetHighlightColour());
  if (auto* points = keeper.GetPoints(0)) DrawPointMarks(dc, *points);
  if (PointGroup* groups = keeper.GetPointGroups(1)) DrawPointGroups(dc, groups);
  if (auto* texts = keeper.GetTexts()) DrawTexts(dc, *texts);
  DrawRegion(dc);
  // The floating result dialogs over the view, when the output object asks.
  const engine::EngineView* output = GetPlotContext();
  if (output && output->redrawResultDialogs) view->RedrawResultDialogs(feedback::kEveryScreenPoint);
}
