/*
 * Draws the marks by which selected or highlighted items can be taken, and filled markers turned
 * along a direction. drawSelectionGrips goes over the current view's draw queue and then its grip
 * list, working for each entry on a placed copy that it frees afterwards. drawItemGrips chooses
 * the points by item kind, and the grips end in drawGrip, which maps a plot point to a pixel. Item
 * geometry arrives already placed; the placement travels along only because clip outlines are read
 * from the section tree, where they are still unplaced.
 */
#include "engine/design_plot/selection_grips.h"

#include <cmath>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_anchors.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/item_output.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/screen_output.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "platform/status_word.h"

namespace engine {

namespace {

// The tangent corner lies radius / cos(sweep / 2) from the centre: 1.41 radii for a quarter turn,
// about 6.4 at this limit, and running off to infinity at a half turn.
constexpr float kTangentCornerSweep = 2.8274335f;  // 0.9 of a half turn
constexpr int32_t kGripLinePen = 6;
constexpr int16_t kClipOutlineClass = 991;
constexpr int16_t kFirstGroupClass = 900;
constexpr int16_t kLastGroupClass = 1999;

// A section of class 991 (a clip outline) directly in the cursor's section.
ItemTreeNode* clipOutlineSection(const SectionCursor& cursor) {
  ItemTreeNode* found = nullptr;
  if (!cursor.section) return nullptr;
  forEachEntry(cursor.section, [&](const SectionEntry& entry) {
    // An entry may hold no section and a section no record, so both are tested before the class is
    // read.
    if (entry.section && entry.section->record && entry.section->record->sectionClass == kClipOutlineClass) {
      found = entry.section;
      return false;
    }
    return true;
  });
  return found;
}

// The nine grips on a box (a lower left, b upper left, c lower right, d
// upper right).
void boxGrips(CScreenPlot& surface, const Item& item, const BoundingBox& box) {
  drawBoxGrips(surface, item, Point2D{box.xmin, box.ymin}, Point2D{box.xmin, box.ymax}, Point2D{box.xmax, box.ymin},
               Point2D{box.xmax, box.ymax});
}

// The corners go in as lower left, upper left, lower right, upper right, not round the frame.
// Being points and not a box, they keep the grips on the sides of a turned frame.
void frameGrips(CScreenPlot& surface, const Item& item, const FrameCorners& f) {
  drawBoxGrips(surface, item, f.bottomLeft, f.topLeft, f.bottomRight, f.topRight);
}

// The box of a clip outline of the cursor's section through the placement;
// false when there is none.
bool clipOutlineBox(const SectionCursor& cursor, const Transform2D& placement, BoundingBox* out) {
  ItemTreeNode* clip = clipOutlineSection(cursor);
  if (!clip) return false;
  // The section tree keeps the outline's box unplaced, so it goes through the placement here;
  // without a clip outline, out stays as it was.
  transformBox(placement, clip->box, out);
  return true;
}

// The cursor of an entry's section: its path resolved from the workspace
// root, the root itself without a path.
SectionCursor entryCursor(EngineContext* workspace, const QueuedViewItem& entry) {
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  const std::string path = stringToStd(entry.path);
  if (path.empty()) return root;
  SectionCursor at;
  platform::StatusWord status;
  resolveSectionPathTo(path.c_str(), static_cast<int>(path.size()), root, &at, &status);
  // A path that fails to resolve, or that leads to no section, falls back to the root cursor.
  return status.isBlank() && at.section ? at : root;
}

// A copy of the entry's item (or its own line) through the placement.
Item* placedCopy(const QueuedViewItem& entry, const Transform2D& placement) {
  // A non-empty secondText means the entry carries its own line, and its item is then not looked
  // at. drawSelectionGrips makes the same test and relies on getting a LineItem back.
  if (!entry.secondText.empty()) {
    LineItem* line = newItemOf<LineItem>();
    line->geometry = entry.line;
    line->pen = static_cast<int16_t>(entry.pen);
    transformItem(placement, line);
    return line;
  }
  if (!entry.item) return nullptr;
  Item* copy = copyItem(entry.item.get());
  copy->next = nullptr;
  if (auto* section = asSection(copy)) {
    // Of a section only the box is brought through the placement, because drawSectionGrips draws
    // on that box.
    BoundingBox placed;
    transformBox(placement, section->box, &placed);
    section->box = placed;
  } else {
    transformItem(placement, copy);
  }
  return copy;
}

}  // namespace

void drawGrip(CScreenPlot& surface, Point2D point, int32_t kind) {
  const EngineView* view = currentView();
  if (!view) return;
  const pal::POINT p = mapPlotPoint(view, point);
  if (p.x > view->displayWidth || p.y > view->displayHeight) return;
  // Colour and dash are set for each grip, since a caller such as drawLineGrips leaves another
  // colour slot selected.
  surface.SetColourSlot(0);
  surface.SetDashPattern(0);
  surface.DrawPointMark(p.x, p.y, kind);
}

void drawBoxGrips(CScreenPlot& surface, const Item& item, Point2D a, Point2D b, Point2D c, Point2D d) {
  const bool group = item.kind == ItemKind::Section && item.typeCode >= kFirstGroupClass &&
                     item.typeCode <= kLastGroupClass;
  const int32_t kind = group ? kGripGroupBox : kGripBox;
  const auto middle = [](Point2D p, Point2D q) { return midPoint(p, q); };
  // The centre is halfway between these two middles, so it is the mean of all four corners and
  // holds for turned frames too. With a (0,0), b (0,10), c (20,0) and d (20,10) the middles are
  // (10,10) and (10,0), the centre (10,5).
  const Point2D top = middle(b, d);
  const Point2D bottom = middle(a, c);
  const Point2D points[9] = {b, top, d, middle(a, b), middle(top, bottom), middle(c, d), a, bottom, c};
  for (const Point2D& p : points) drawGrip(surface, p, kind);
}

void drawLineGrips(CScreenPlot& surface, const LineItem& item, bool withGrips) {
  EngineView* view = currentView();
  if (!view || !view->plot) return;
  const SegmentGeom& g = item.geometry;
  // The segment is widened to its whole construction line or circle and then cut to the view box,
  // so the guide shows beyond the item's own ends.
  ConItem construction;
  segmentToConstruction(g, &construction);
  LineItem whole;
  whole.geometry = constructionSegment(construction, view->plot->viewBox);
  Item* pieces = nullptr;
  clipItemToBox(whole, view->plot->viewBox, &pieces);
  surface.SetColourSlot(withGrips ? 3 : 12);
  for (Item* piece = pieces; piece; piece = piece->next)
    if (const LineItem* line = asLine(piece)) drawSegmentOnSurface(surface, view, line->geometry, withGrips ? 33 : 123);
  freeItemList(&pieces);
  if (!withGrips) return;
  drawGrip(surface, g.start, kGripStart);
  drawGrip(surface, g.end, kGripEnd);
  Point2D middle;
  // Half the length is measured along the segment, so the middle grip of an arc sits on the curve
  // and not on its chord.
  pointAtDistanceOnSegment(g, g.length * 0.5f, middle);
  drawGrip(surface, middle, kGripMiddle);
  if (g.radius <= 0.0f) return;
  drawGrip(surface, g.centre, kGripCentre);
  // All four quadrants are marked, as kinds 10 to 13, without testing whether the arc reaches
  // them.
  for (int k = 0; k < 4; ++k) drawGrip(surface, arcQuadrantPoint(g, k), kGripQuadrant + k);
  if (std::fabs(g.sweep) < kTangentCornerSweep) {
    Point2D corner;
    arcTangentCorner(g, corner);
    drawGrip(surface, corner, kGripTangentCorner);
    drawLineBetween(view, view->plot, kGripLinePen, corner, g.start);
    drawLineBetween(view, view->plot, kGripLinePen, corner, g.end);
  }
}

void drawBezierGrips(CScreenPlot& surface, const BezierItem& item) {
  EngineView* view = currentView();
  if (!view || !view->plot) return;
  drawGrip(surface, item.start, kGripStart);
  drawGrip(surface, item.control1, kGripControl1);
  drawGrip(surface, item.control2, kGripControl2);
  drawGrip(surface, item.end, kGripEnd);
  // Parameter 0.5 is not half the length: the point is (start + 3 control1 + 3 control2 + end) /
  // 8, so x values 0, 10, 10, 10 give 8.75.
  drawGrip(surface, bezierPoint({item.start, item.control1, item.control2, item.end}, 0.5), kGripMiddle);
  drawLineBetween(view, view->plot, kGripLinePen, item.start, item.control1);
  drawLineBetween(view, view->plot, kGripLinePen, item.control2, item.end);
}

void drawImageGrips(CScreenPlot& surface, const ImageItem& image, const SectionCursor& cursor,
                    const Transform2D& placement) {
  BoundingBox clip;
  // A clip outline in the cursor's section replaces the image's own frame, so the image never gets
  // both sets of grips.
  if (clipOutlineBox(cursor, placement, &clip)) {
    boxGrips(surface, image, clip);
    return;
  }
  FrameCorners frame;
  if (itemFrameCorners(image, &frame)) frameGrips(surface, image, frame);
}

void drawSectionGrips(CScreenPlot& surface, const SectionItem& section, const SectionCursor& cursor,
                      const Transform2D& placement) {
  BoundingBox clip;
  if (clipOutlineBox(cursor, placement, &clip)) {
    boxGrips(surface, section, clip);
    return;
  }
  // This box must already be placed, as placedCopy leaves it; applying the placement here would
  // move it twice.
  boxGrips(surface, section, section.box);
}

void drawItemGrips(CScreenPlot& surface, const Item& item, const SectionCursor& cursor, const Transform2D& placement) {
  FrameCorners frame;
  switch (item.kind) {
    case ItemKind::Line:
      drawLineGrips(surface, static_cast<const LineItem&>(item), true);
      break;
    case ItemKind::Section:
      drawSectionGrips(surface, static_cast<const SectionItem&>(item), cursor, placement);
      break;
    case ItemKind::Arrow: {
      const auto& arrow = static_cast<const ArrowItem&>(item);
      drawGrip(surface, arrow.start, kGripStart);
      drawGrip(surface, arrow.end, kGripEnd);
      drawGrip(surface, midPoint(arrow.start, arrow.end), kGripMiddle);
      break;
    }
    case ItemKind::Text:
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter:
    case ItemKind::FileWin:
      if (itemFrameCorners(item, &frame)) frameGrips(surface, item, frame);
      break;
    case ItemKind::Bezier:
      drawBezierGrips(surface, static_cast<const BezierItem&>(item));
      break;
    case ItemKind::Image:
      drawImageGrips(surface, static_cast<const ImageItem&>(item), cursor, placement);
      break;
    default:  // END, CON and MASK have no grips
      break;
  }
}

void drawSelectionGrips(ScreenPlotRef surface, const Transform2D& placement) {
  ScreenPlotRef held = std::move(surface);
  EngineView* view = currentView();
  if (!view || !view->plot || !view->plot->surface) return;
  CScreenPlot& target = *view->plot->surface;
  // The answer is false when the workspace or its root is missing, which also drops the grip list
  // pass; an entry without a copy is merely passed over.
  const auto drawEntries = [&](const std::deque<QueuedViewItem>& entries, bool highlights) {
    for (const QueuedViewItem& entry : entries) {
      if (highlights && entry.expiry < 0) continue;
      EngineContext* workspace = currentWorkspace();
      if (!workspace || !workspace->root) return false;
      Item* copy = placedCopy(entry, placement);
      if (!copy) continue;
      if (highlights && !entry.secondText.empty()) {
        drawLineGrips(target, *asLine(copy), false);
      } else {
        drawItemGrips(target, *copy, entryCursor(workspace, entry), placement);
      }
      freeItem(&copy);
    }
    return true;
  };
  if (drawEntries(view->drawQueue, true)) drawEntries(view->gripList, false);
  // This runs even when a pass broke off, so segments already collected still reach the surface.
  flushSegmentBuffer(view, view->plot);
  target.Flush();
}

void drawRotatedMarker(CScreenPlot& surface, const EngineView* view, Point2D centre, Point2D direction,
                       pal::COLORREF colour, const std::array<Point2D, 4>& offsets) {
  const float s = static_cast<float>(kScreenPixelMm);
  std::array<Point2D, 4> p;
  for (size_t k = 0; k < 4; ++k) {
    // The offset is turned by the direction, read as (cos, sin), and scaled from pixels to plot
    // units. With direction (0,1), offset (2,0) lands at y + 2s and offset (0,1) at x - s; a
    // direction that is not of unit length would also resize the marker.
    const Point2D o = offsets[k];
    p[k] = Point2D{centre.x + o.x * direction.x * s - o.y * direction.y * s,
                   centre.y + o.x * direction.y * s + o.y * direction.x * s};
  }
  const auto sides = [&](int32_t pen) {
    for (size_t k = 0; k < 4; ++k) drawSegmentOnSurface(surface, view, straightSegment(p[(k + 3) % 4], p[k]), pen);
  };
  // The pen colour stays while the fill is drawn.
  PlotGlobals& g = plotGlobals();
  // The earlier lock value is put back at the end, so a caller that had already locked the pen
  // colour finds it still locked.
  const uint8_t locked = g.penColourLocked;
  surface.BeginFill();
  surface.SetPenColour(colour);
  g.penColourLocked = 1;
  sides(1);
  surface.EndFill();
  surface.SetGeometricPen(0, 0, 0);
  sides(10);
  surface.ResetLineStyle();
  g.penColourLocked = locked;
}

}  // namespace engine
