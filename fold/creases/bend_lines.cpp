/*
 * Turns the bends of a face into line items on a list the caller passes in. An edge-fold face gets
 * lines between the joints of its two parent folds' joined lines, any other face gets the segments
 * of the ribs in its curve data. Both ways add at the tail, so items already on the list stay in
 * front, and the returned count covers only the lines added. The rib path can also shorten the rib
 * counts kept in the face's curve data.
 */
#include "fold/creases/bend_lines.h"

#include <algorithm>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/loop_queries.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr int16_t kSubFoldRole = 4;
constexpr int16_t kEdgeFoldFace = 4;
constexpr float kOnOutline = engine::kPointTolerance;
constexpr float kInsideLength = 0.5f;
constexpr int kSamples = 64;
constexpr int kCopyRibs = 6;
constexpr int16_t kOnClass = 0;
constexpr int16_t kInsideClass = 1;

// A line of three pieces gives two joints and a line of one piece gives none, so a single-piece
// joined line yields no cross lines.
std::vector<Point2D> joints(const Item* line) {
  std::vector<Point2D> out;
  for (const Item* item = line; item && item->next; item = item->next) out.push_back(engine::curveItemEnd(*item));
  return out;
}

// The net direction from the start of the first piece to the end of the last, whatever the path
// between. The line must not be null.
Point2D runOf(const Item* line) {
  Point2D start, end;
  start = engine::curveItemStart(*line);
  end = start;
  for (const Item* item = line; item; item = item->next) end = engine::curveItemEnd(*item);
  return end - start;
}

bool inside(const Face* face, Point2D p) {
  const int16_t where = engine::classifyPointInList(p, face->outline, kOnOutline);
  return where == kOnClass || where == kInsideClass;
}

bool keepsCrossLine(const Face* face, Point2D a, Point2D b) {
  if (inside(face, engine::midPoint(a, b))) return true;
  const float length = engine::pointDistance(a, b);
  int in = 0;
  for (int k = 0; k < kSamples; ++k) {
    const float t = (k + 0.5f) / kSamples;
    if (inside(face, {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)})) ++in;
  }
  return length * float(in) / kSamples > kInsideLength;
}

void append(Item** out, Item* line, int* count) {
  while (*out) out = &(*out)->next;
  *out = line;
  ++*count;
}

bool listed(const Item* list, Point2D a, Point2D b) {
  for (const Item* item = list; item; item = item->next) {
    const Point2D s = engine::curveItemStart(*item), e = engine::curveItemEnd(*item);
    if ((engine::pointsCoincide(s, a) && engine::pointsCoincide(e, b)) ||
        (engine::pointsCoincide(s, b) && engine::pointsCoincide(e, a)))
      return true;
  }
  return false;
}

}  // namespace

int edgeFoldCrossLines(const SceneDesign* design, const Face* face, Item** out) {
  std::vector<Fold*> parents;
  for (Fold* f = design->folds; f && parents.size() < 2; f = f->nextFold) {
    if (f->groupRole != kSubFoldRole || (f->face1 != face && f->face2 != face)) continue;
    Fold* parent = getParentFold(design, f);
    // Several edge folds can share one parent, so each parent is taken once. The search stops at
    // two, and the order of the design's folds decides which comes first.
    if (parent && parent->joinedLine && std::find(parents.begin(), parents.end(), parent) == parents.end())
      parents.push_back(parent);
  }
  if (parents.size() < 2) return 0;
  std::vector<Point2D> first = joints(parents[0]->joinedLine);
  std::vector<Point2D> second = joints(parents[1]->joinedLine);
  // Joints are paired by index, so both lists must run the same way. If one line has joints at x =
  // 1, 2 and the other, running back, at x = 2, 1, the second list is reversed to 1, 2.
  if (engine::dotProduct(runOf(parents[0]->joinedLine), runOf(parents[1]->joinedLine)) < 0.0f)
    std::reverse(second.begin(), second.end());
  int count = 0;
  // Joints beyond the shorter list have no partner and give no line.
  for (size_t i = 0; i < std::min(first.size(), second.size()); ++i)
    if (keepsCrossLine(face, first[i], second[i])) append(out, engine::makeLine(first[i], second[i]), &count);
  return count;
}

int faceBendLines(const SceneDesign* design, Face* face, Item** out) {
  if (face->kind == kEdgeFoldFace) return edgeFoldCrossLines(design, face, out);
  if (!face->curveData) return 0;
  const bool copy = design->state[kStateCopyIndex] > 0;
  int count = 0;
  FaceCurveData& curve = *face->curveData;
  for (int32_t e = 0; e < std::min<int32_t>(curve.entryCount, kMaxCurveEntries); ++e) {
    CurveEntry& entry = curve.entries[e];
    if (!entry.ribs) continue;
    // The shorter count is written into the face's curve data and stays there. It also moves the
    // border: of 9 ribs the first 6 remain, and the sixth is now the last rib.
    if (copy && entry.ribCount > kCopyRibs) entry.ribCount = kCopyRibs;
    for (int32_t k = 0; k < entry.ribCount; ++k) {
      const engine::SegmentGeom& s = entry.ribs[k].segment;
      const bool border = k == 0 || k == entry.ribCount - 1;
      // The whole list is searched, including items it held before the call, so a border shared by
      // two entries appears once. Inner ribs are not compared. The test comes before the line is
      // made, so nothing has to be freed.
      if (border && listed(*out, s.start, s.end)) continue;
      engine::LineItem* line = engine::makeLine(s.start, s.end);
      if (border) line->marker = 1;
      append(out, line, &count);
    }
  }
  return count;
}

}  // namespace fold
