/*
 * Turns a face's chains into pairs of mesh vertex indices, and its bend elements into records of
 * three vertices with a tangent and a width. Both jobs look their vertices up by position through
 * meshVertexAt, so the vertex table must be filled first and must hold the ends of the pieces
 * used, and for bend elements their middles too. Nothing is kept between calls.
 */
#include "fold/mesh/constraint_edges.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "fold/model/fold_check.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kSamePoint = engine::kPointTolerance;
constexpr float kShortPlain = 0.035f;
constexpr float kApart = 0.05f;
// Stands for no cut found. It is so large that the cut distance then drops out of the minimum
// taken in bendElementRecords.
constexpr float kNoCut = 1e10f;
constexpr int16_t kCut = 1;
constexpr int16_t kKeptCut = 261;
constexpr int16_t kPlain = 14;
constexpr int16_t kEdgeLine = 80;
constexpr int16_t kSlit = 105;

bool auxiliary(int16_t type) {
  switch (type) {
    case 1: case 14: case 80: case 99: case 101: case 102: case 105: case 206: return true;
    default: return false;
  }
}

bool marked(const Item* item) {
  const engine::LineItem* line = engine::asLine(item);
  return line && line->marker == 1;
}

void addEdge(const Item& item, int16_t type, const MeshVertexTable& table, std::vector<MeshEdge>* out) {
  out->push_back({meshVertexAt(table, engine::curveItemStart(item)), meshVertexAt(table, engine::curveItemEnd(item)),
                  type});
}

Point2D pointAlong(const Item& item, float t) {
  engine::CurveForm form;
  engine::itemToCurve(item, form);
  Point2D p;
  engine::evalCurvePoint(form, t, p);
  return p;
}

Point2D startTangent(const Item& item) {
  engine::CurveForm form;
  engine::itemToCurve(item, form);
  engine::CurveFrame frame;
  engine::evalCurveFrame(form, 0.0f, frame);
  return frame.tangent;
}

// The distance to the nearest cut of the neighbours lying apart from the
// element and ahead of its start.
float nearestCutAhead(const Item& element, const Item* neighbours) {
  const Point2D start = engine::curveItemStart(element);
  const Point2D tangent = startTangent(element);
  float best = kNoCut;
  for (const Item* n = neighbours; n; n = n->next) {
    if (n->typeCode != kCut && n->typeCode != kKeptCut) continue;
    Point2D nearest;
    float along = 0.0f, distance = 0.0f;
    engine::nearestPointOnItem(start, *n, &nearest, &along, &distance);
    if (distance <= kApart) continue;
    // The product with the start tangent is the distance ahead of the start, so cuts beside or
    // behind are passed over. With start (0, 0), tangent (1, 0) and nearest point (0.04, 2) it is
    // 0.04, and the cut does not count.
    if (engine::dotProduct(nearest - start, tangent) <= kApart) continue;
    best = std::min(best, distance);
  }
  return best;
}

}  // namespace

// Scans from the front and stops at the first match, so of two points within the tolerance the
// lower index wins. Without a match found stays -1, which indexCheck turns into the fault.
int32_t meshVertexAt(const MeshVertexTable& table, Point2D point) {
  int32_t found = -1;
  for (int32_t i = 0; i < table.count && found < 0; ++i)
    if (std::fabs(table.points[i].x - point.x) < kSamePoint && std::fabs(table.points[i].y - point.y) < kSamePoint)
      found = i;
  indexCheck(found, table.count, "meshedge");
  return found;
}

std::vector<MeshEdge> meshConstraintEdges(bool allChains, const engine::Chain* chains, const MeshVertexTable& table) {
  std::vector<MeshEdge> edges;
  for (const engine::Chain* chain = chains; chain; chain = chain->next) {
    const Item* first = chain->items;
    if (!first || (!allChains && chain->code <= 1)) continue;
    if (chain->code == 0 && (first->typeCode == kEdgeLine || first->typeCode == kCut)) {
      for (const Item* item = first; item; item = item->next) {
        // Gives up the rest of the chain, not just this piece. A plain piece 0.02 long before a
        // cut ends the chain here; one 0.04 long, or one that comes last, is added like the
        // others.
        if (item->typeCode == kPlain && item->next && item->next->typeCode != kPlain &&
            engine::itemLength(item) < kShortPlain)
          break;
        addEdge(*item, item->typeCode, table, &edges);
      }
      continue;
    }
    // The first piece decides for the whole chain. The filter below still looks at each piece's
    // own type, so a piece of type 1 is left out of a marked chain too.
    const bool asCuts = marked(first);
    for (const Item* item = first; item; item = item->next)
      if (!auxiliary(item->typeCode)) addEdge(*item, asCuts ? kCut : item->typeCode, table, &edges);
  }
  return edges;
}

void bendElementRecords(const Item* elements, const Item* neighbours, const MeshVertexTable& table, int32_t base,
                        int32_t first, std::vector<BendElementRecord>* records, std::vector<int32_t>* vertexElements) {
  int32_t number = first;
  const Item* before = nullptr;
  for (const Item* e = elements; e; before = e, e = e->next, ++number) {
    BendElementRecord r;
    r.start = meshVertexAt(table, engine::curveItemStart(*e));
    r.middle = meshVertexAt(table, pointAlong(*e, 0.5f));
    r.end = meshVertexAt(table, engine::curveItemEnd(*e));
    // The map is written only when it has an entry for each vertex of the table. A vertex shared
    // by two elements keeps the number of the later one.
    if (vertexElements && static_cast<int32_t>(vertexElements->size()) >= table.count)
      for (int32_t v : {r.start, r.middle, r.end}) (*vertexElements)[v] = base + number;
    r.lineType = e->typeCode;
    r.endPoint = engine::curveItemEnd(*e);
    r.tangent = startTangent(*e);
    const float length = engine::itemLength(e);
    r.width = length;
    if (e->typeCode == kSlit) {
      // At either end of the list the element's own start stands in for the missing neighbour.
      // With length 1, a cut 2 ahead and neighbours' starts 3 apart, the width is the least of
      // 3.8, 2.6 and 3, so 2.6.
      const Point2D previous = before ? engine::curveItemStart(*before) : engine::curveItemStart(*e);
      const Point2D next = e->next ? engine::curveItemStart(*e->next) : engine::curveItemStart(*e);
      r.width = std::min({3.8f * length, 1.3f * nearestCutAhead(*e, neighbours), engine::pointDistance(previous, next)});
    }
    if (static_cast<int32_t>(records->size()) <= number) records->resize(number + 1);
    (*records)[number] = r;
  }
}

}  // namespace fold
