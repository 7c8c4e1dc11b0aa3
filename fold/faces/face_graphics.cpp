#include "fold/faces/face_graphics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/files/design_restore.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/tree_intersections.h"
#include "engine/sections/section_tree.h"
#include "fold/faces/design_section_walk.h"
#include "fold/model/face.h"

namespace fold {

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr float kTolerance = 0.005f;
constexpr int16_t kImageSectionClass = 992;
constexpr int16_t kBackgroundMarginMode = 10;
constexpr float kFollowDistance = 0.1f;
constexpr float kFlatArcSweep = 1.0f;

bool isPrintClass(int16_t c) { return c >= 1001 && c <= 1999; }

Point2D pointAt(const engine::SegmentGeom& g, float d) {
  if (g.radius < 0.0f || g.length <= 0.0f) {
    const float t = g.length > 0.0f ? d / g.length : 0.0f;
    return {g.start.x + (g.end.x - g.start.x) * t, g.start.y + (g.end.y - g.start.y) * t};
  }
  const float a0 = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
  const float a = a0 + (g.sweep >= 0.0f ? 1.0f : -1.0f) * d / g.radius;
  return {g.centre.x + g.radius * std::cos(a), g.centre.y + g.radius * std::sin(a)};
}

// The outline as points, arcs sampled, for the inside test.
std::vector<Point2D> outlinePolygon(const Item* outline) {
  std::vector<Point2D> points;
  for (const Item* item = outline; item; item = item->next) {
    const LineItem* l = engine::asLine(item);
    if (!l) continue;
    const int n = l->geometry.radius > 0.0f ? 16 : 1;
    for (int k = 0; k < n; ++k) points.push_back(pointAt(l->geometry, l->geometry.length * float(k) / float(n)));
  }
  return points;
}

bool inside(const std::vector<Point2D>& polygon, Point2D p) {
  bool in = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point2D a = polygon[i], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// A flat arc that follows the outline: it sweeps less than a radian and its
// ends and middle lie within 0.1 of the outline (radius/16,000 above 2,000).
bool followsOutline(const LineItem& arc, const Item* outline) {
  const engine::SegmentGeom& g = arc.geometry;
  if (g.radius <= 0.0f || std::fabs(g.sweep) >= kFlatArcSweep) return false;
  const float limit = g.radius > 2000.0f ? g.radius / 16000.0f : kFollowDistance;
  for (Point2D p : {g.start, g.end, pointAt(g, 0.5f * g.length)}) {
    if (engine::nearestPointOnList(outline, p, nullptr, nullptr, nullptr) > limit) return false;
  }
  return true;
}

// Cuts a copy of the line where it crosses the outline; the pieces lying
// inside the face go to its interior lines.
void clipToFace(const LineItem& line, Face* face, const std::vector<Point2D>& polygon) {
  engine::CurveHit hits[engine::kMaxPairHits];
  std::vector<float> cuts;
  for (const Item* edge = face->outline; edge; edge = edge->next) {
    const int n = engine::intersectPathItems(line, *edge, kTolerance, hits);
    for (int k = 0; k < n; ++k) {
      Point2D foot;
      float along = 0.0f, distance = 0.0f;
      engine::nearestPointOnPath(line, hits[k].point, foot, along, distance);
      if (along > kTolerance && along < line.geometry.length - kTolerance) cuts.push_back(along);
    }
  }
  std::sort(cuts.begin(), cuts.end(), std::greater<float>());
  Item* piece = engine::copyItem(&line);
  std::vector<Item*> pieces;
  float last = 1e30f;
  for (float d : cuts) {
    if (last - d <= kTolerance) continue;
    last = d;
    Item* tail = engine::cutPathItemAt(*piece, pointAt(static_cast<LineItem*>(piece)->geometry, d));
    tail->next = nullptr;
    pieces.push_back(tail);
  }
  pieces.push_back(piece);
  for (Item* p : pieces) {
    const LineItem* l = engine::asLine(p);
    const Point2D mid = pointAt(l->geometry, 0.5f * l->geometry.length);
    const bool keep = l->geometry.length > kTolerance && inside(polygon, mid) &&
                      engine::nearestPointOnList(face->outline, mid, nullptr, nullptr, nullptr) > kTolerance &&
                      !followsOutline(*l, face->outline);
    if (keep) {
      engine::appendItem(&face->innerItems, p);
    } else {
      Item* gone = p;
      engine::freeItem(&gone);
    }
  }
}

// The background number after "BG": 1 when no printable character follows,
// else the decimal number of the printable characters among the next eight.
int backgroundNumber(const std::array<char, engine::kSectionNameLength>& name) {
  std::string digits;
  for (size_t i = 2; i < name.size() && i < 10; ++i) {
    if (std::isprint(static_cast<unsigned char>(name[i])) && name[i] != ' ') digits += name[i];
  }
  return digits.empty() ? 1 : std::atoi(digits.c_str());
}

}  // namespace

bool isInteriorLineType(int16_t t) {
  return (t >= 1 && t <= 6) || t == 8 || t == 9 || t == 15 || t == 100 || t == 108 || t == 109 || t == 205 ||
         t == 206 || t == 223 || t == 224 || (t >= 251 && t <= 255) || t == 261;
}

bool collectFaceGraphics(engine::ItemTreeNode* section, Face* faces, int mode, int16_t* printClass,
                         int16_t* backPrintClass) {
  if (mode != kInteriorLines && mode != kInteriorPartLines) return false;
  if (printClass) *printClass = 0;
  if (backPrintClass) *backPrintClass = 0;
  std::vector<LineItem*> lines;
  int skipBelow = -1;  // depth of a section whose content is passed over
  walkDesignSection(section, [&](const engine::SectionEntry& entry, int depth) {
    if (skipBelow >= 0 && depth > skipBelow) return;
    skipBelow = -1;
    if (entry.section) {
      const engine::SectionRecord* record = entry.section->record;
      if (!record) return;
      const int16_t c = record->sectionClass;
      if (c == kImageSectionClass) skipBelow = depth;
      if (isPrintClass(c) && record->marginMode > 0) {
        skipBelow = depth;
        const bool background = record->name[0] == 'B' && record->name[1] == 'G';
        if (background && backgroundNumber(record->name) > 0 && record->marginMode == kBackgroundMarginMode &&
            mode == kInteriorLines && printClass)
          *printClass = c;
      }
      return;
    }
    const LineItem* line = engine::asLine(entry.item);
    if (!line || !isInteriorLineType(line->typeCode) || line->geometry.length <= kTolerance) return;
    if (mode == kInteriorLines && line->typeCode == 206) return;
    LineItem* copy = static_cast<LineItem*>(engine::copyItem(line));
    if (copy->typeCode == 100) copy->typeCode = 3;
    lines.push_back(copy);
  });
  for (Face* face = faces; face; face = face->nextFace) {
    if (face->faceMark != 0 || !face->outline) continue;
    const std::vector<Point2D> polygon = outlinePolygon(face->outline);
    for (const LineItem* line : lines) clipToFace(*line, face, polygon);
  }
  for (LineItem* line : lines) {
    Item* item = line;
    engine::freeItem(&item);
  }
  return true;
}

}  // namespace fold
