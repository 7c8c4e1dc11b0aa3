#include "frontend/design_measure_entries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/base/engine_status.h"
#include "engine/base/engine_lock.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/polygons.h"
#include "engine/geometry/transform.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"
#include "frontend/layer_table_entries.h"

namespace engine {

namespace {

constexpr float kLoopTolerance = 0.254f;

bool listHas(const std::vector<std::pair<int, int>>& list, int value) {
  return std::any_of(list.begin(), list.end(), [&](const auto& r) { return value >= r.first && value <= r.second; });
}

bool isCurve(const Item& item) { return item.kind == ItemKind::Line || item.kind == ItemKind::Bezier; }

// Runs visit on every item of the root section and its nested sections.
template <typename Visit>
void forEachItem(EngineContext* workspace, Visit visit) {
  if (workspace->root == nullptr) return;
  SectionCursor cursor;
  setSectionCursor(workspace, workspace->root, &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kPointTolerance, nullptr, false, identityTransform(), false, &walk);
  while (walk != nullptr) {
    Item* item = nextWalkItem(&walk);
    if (item == nullptr) break;
    const bool made = item->kind == ItemKind::Section || item->kind == ItemKind::End;
    if (!made) visit(*item);
    if (made) freeItem(&item);
  }
  if (walk != nullptr) endItemWalk(&walk);
}

struct Scope {
  Scope(EngineContext* workspace, EngineView* view) : lock(engineLock()), context(workspace, view) {}
  EngineLockGuard lock;
  CurrentContextScope context;
};

float distanceSquared(const Point2D& a, const Point2D& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// A loop piece: a straight line or an arc, walkable in either direction.
struct Piece {
  SegmentGeom g;
  bool bridged = false;
  bool used = false;
};

// Twice the signed area the piece adds to a loop walked from `from` (its
// start, or its end when reversed); arcs add their circular segment.
double pieceArea2(const Piece& p, bool reversed) {
  const Point2D& a = reversed ? p.g.end : p.g.start;
  const Point2D& b = reversed ? p.g.start : p.g.end;
  double area2 = double(a.x) * b.y - double(b.x) * a.y;
  if (p.g.radius > 0.0f) {
    const double sweep = reversed ? -p.g.sweep : p.g.sweep;
    const double r = p.g.radius;
    area2 += r * r * (sweep - std::sin(sweep));
  }
  return area2;
}

struct Loop {
  std::vector<Point2D> outline;  // the joints, for the inside test
  double area = 0.0;             // unsigned
  bool bridged = false;          // a piece of it carries bridges
  bool hole = false;             // inside another loop
};

bool pointInLoop(const Point2D& p, const Loop& loop) {
  return pointInPolygon(loop.outline, p);
}

std::vector<Loop> findLoops(std::vector<Piece>& pieces) {
  std::vector<Loop> loops;
  const float tol2 = kLoopTolerance * kLoopTolerance;
  for (Piece& first : pieces) {
    if (first.used) continue;
    first.used = true;
    std::vector<std::pair<Piece*, bool>> chain{{&first, false}};
    Point2D at = first.g.end;
    bool closed = distanceSquared(at, first.g.start) <= tol2 && first.g.radius > 0.0f;
    while (!closed) {
      Piece* next = nullptr;
      bool reversed = false;
      for (Piece& p : pieces) {
        if (p.used) continue;
        if (distanceSquared(p.g.start, at) <= tol2) {
          next = &p;
          break;
        }
        if (distanceSquared(p.g.end, at) <= tol2) {
          next = &p;
          reversed = true;
          break;
        }
      }
      if (next == nullptr) break;
      next->used = true;
      chain.push_back({next, reversed});
      at = reversed ? next->g.start : next->g.end;
      closed = distanceSquared(at, first.g.start) <= tol2;
    }
    if (!closed) continue;
    Loop loop;
    double area2 = 0.0;
    for (const auto& [piece, reversed] : chain) {
      area2 += pieceArea2(*piece, reversed);
      loop.bridged = loop.bridged || piece->bridged;
      loop.outline.push_back(reversed ? piece->g.end : piece->g.start);
      if (piece->g.radius > 0.0f) {
        // The arc's middle keeps round loops from reading as a point.
        const float sweep = reversed ? -piece->g.sweep : piece->g.sweep;
        const Point2D& from = reversed ? piece->g.end : piece->g.start;
        const float a0 = std::atan2(from.y - piece->g.centre.y, from.x - piece->g.centre.x);
        for (int k = 1; k < 8; ++k) {
          const float a = a0 + sweep * float(k) / 8.0f;
          loop.outline.push_back({piece->g.centre.x + piece->g.radius * std::cos(a),
                                  piece->g.centre.y + piece->g.radius * std::sin(a)});
        }
      }
    }
    loop.area = std::fabs(area2) / 2.0;
    if (loop.area > 0.0) loops.push_back(std::move(loop));
  }
  return loops;
}

}  // namespace

std::vector<std::pair<int, int>> parseLineTypeList(const std::string& text) {
  std::vector<std::pair<int, int>> list;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string piece = text.substr(start, comma - start);
    const size_t dots = piece.find("..");
    char* end = nullptr;
    const long low = std::strtol(piece.c_str(), &end, 10);
    if (end != piece.c_str()) {
      long high = low;
      if (dots != std::string::npos) {
        const char* rest = piece.c_str() + dots + 2;
        char* restEnd = nullptr;
        high = std::strtol(rest, &restEnd, 10);
        if (restEnd == rest) high = low;
      }
      list.push_back({int(low), int(high)});
    }
    start = comma + 1;
  }
  return list;
}

float engineLineTypeLength(EngineContext* workspace, EngineView* view, const std::string& lineTypes) {
  if (workspace == nullptr) return 0.0f;
  const auto list = parseLineTypeList(lineTypes);
  Scope scope(workspace, view);
  double total = 0.0;
  forEachItem(workspace, [&](const Item& item) {
    if (isCurve(item) && listHas(list, item.typeCode)) total += itemLength(&item);
  });
  return float(total);
}

void engineLineTypeBox(EngineContext* workspace, EngineView* view, const std::string& lineTypes,
                       BoundingBox& box) {
  box = BoundingBox{0.0f, 0.0f, 0.0f, 0.0f};
  if (workspace == nullptr) return;
  const auto list = parseLineTypeList(lineTypes);
  Scope scope(workspace, view);
  BoundingBox all = emptyBox();
  forEachItem(workspace, [&](const Item& item) {
    if (!isCurve(item) || !listHas(list, item.typeCode)) return;
    BoundingBox one;
    itemBox(&item, &one);
    if (boxIsVoid(one)) return;
    all.xmin = std::min(all.xmin, one.xmin);
    all.xmax = std::max(all.xmax, one.xmax);
    all.ymin = std::min(all.ymin, one.ymin);
    all.ymax = std::max(all.ymax, one.ymax);
  });
  if (!boxIsVoid(all)) box = all;
}

int engineItemTypeCount(EngineContext* workspace) {
  if (workspace == nullptr) return 0;
  std::vector<ItemTypeEntry> list;
  return std::max(0, engineListItemTypes(workspace, &list));
}

namespace {

// The loops of the design's cutting lines with their holes marked; false
// when the design holds more pieces than the limit (0: no limit).
bool measureLoops(EngineContext* workspace, EngineView* view, size_t limit, std::vector<Loop>& loops) {
  std::vector<Piece> pieces;
  {
    Scope scope(workspace, view);
    forEachItem(workspace, [&](const Item& item) {
      if (item.kind != ItemKind::Line) return;
      const int type = item.typeCode;
      if (type == 2 || type == 223 || type == 224) return;
      const auto& line = static_cast<const LineItem&>(item);
      if (line.geometry.length <= 0.0f) return;
      pieces.push_back({line.geometry, line.bridges != nullptr});
    });
  }
  if (limit > 0 && pieces.size() > limit) return false;
  loops = findLoops(pieces);
  for (size_t i = 0; i < loops.size(); ++i) {
    for (size_t j = 0; j < loops.size() && !loops[i].hole; ++j) {
      loops[i].hole = j != i && loops[j].area > loops[i].area && pointInLoop(loops[i].outline.front(), loops[j]);
    }
  }
  return true;
}

}  // namespace

void engineDesignLoopAreas(EngineContext* workspace, EngineView* view, int /*part*/, float& grossArea,
                           float& netArea) {
  grossArea = 0.0f;
  netArea = 0.0f;
  std::vector<Loop> loops;
  if (workspace == nullptr || !measureLoops(workspace, view, 0, loops)) return;
  double gross = 0.0;
  double holes = 0.0;
  for (const Loop& loop : loops) (loop.hole ? holes : gross) += loop.area;
  grossArea = float(gross);
  netArea = float(gross - holes);
}

bool engineBridgedHoleAreas(EngineContext* workspace, EngineView* view, int itemLimit, float& areaLessUnbridged,
                            float& bridgedArea) {
  areaLessUnbridged = 0.0f;
  bridgedArea = 0.0f;
  std::vector<Loop> loops;
  if (workspace == nullptr) return false;
  if (!measureLoops(workspace, view, size_t(std::max(0, itemLimit)), loops)) return false;
  double gross = 0.0;
  double unbridged = 0.0;
  double bridged = 0.0;
  for (const Loop& loop : loops) {
    if (!loop.hole) gross += loop.area;
    else (loop.bridged ? bridged : unbridged) += loop.area;
  }
  // Square document units.
  const double unit = workspace->unitFactor > 0.0f ? double(workspace->unitFactor) : 1.0;
  areaLessUnbridged = float((gross - unbridged) / (unit * unit));
  bridgedArea = float(bridged / (unit * unit));
  return true;
}

float engineSelectionLength(EngineContext* workspace, const Item* selection) {
  if (workspace == nullptr) return 0.0f;
  Scope scope(workspace, nullptr);
  double total = 0.0;
  for (const Item* item = selection; item != nullptr; item = item->next) {
    if (isCurve(*item)) total += itemLength(item);
  }
  return float(total);
}

std::vector<LineTypeLegendRow> engineBuildLineTypeLegend(EngineContext* workspace, EngineView* view,
                                                         bool generalTypes) {
  std::vector<LineTypeLegendRow> rows;
  if (workspace == nullptr) return rows;
  Scope scope(workspace, view);
  VariableWorkspace* store = &workspace->variables.store;
  std::map<int, double> lengths;
  forEachItem(workspace, [&](const Item& item) {
    if (!isCurve(item) || item.typeCode == 207) return;
    const float length = itemLength(&item);
    if (length <= 0.0f) return;
    int type = item.typeCode;
    if (generalTypes && type >= 41 && type <= 79) {
      float general = 0.0f;
      if (getNumberVariable(store, engine::engineStatus().statusCode,
                            "TYPES.TP" + std::to_string(type) + ".GENTP", general) &&
          general > 0.0f) {
        type = int(std::lround(general));
      }
    }
    lengths[type] += length;
  });
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  for (const auto& [type, length] : lengths) {
    LineTypeLegendRow row;
    row.lineType = type;
    if (!getStringVariableStd(store, engine::engineStatus().statusCode,
                              "TYPES.TP" + std::to_string(type) + ".NAME$", row.name) ||
        row.name.empty()) {
      row.name = "type " + std::to_string(type);
    }
    row.length = float(length) / unit;
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace engine
