#include "engine/builtins/anchor_references.h"

#include <cmath>
#include <string>

#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/workshop_rounding.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "engine/layouts/design_extents.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/number_format.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/walk_rules.h"

namespace engine {

namespace {

constexpr float kTolerance = kPointTolerance;
constexpr int kDesignSizeExtent = 13;

struct Reference {
  bool found = false;
  float cost = 1e11f;
  Point2D point;
  std::string text;
};

float gapFrom(float v, float low, float high) {
  if (v < low) return low - v;
  if (v > high) return v - high;
  return 0.0f;
}

std::string signedText(const std::string& text) {
  return !text.empty() && text[0] == '-' ? text : "+" + text;
}

}  // namespace

bool anchorReferenceText(const ItemFilter* viewFilter, int part, int mode, const BoundingBox* box,
                         Point2D point, bool sizeRelative, std::string* text, Point2D* outPoint) {
  (void)viewFilter;
  (void)mode;
  EngineContext* workspace = currentWorkspace();
  const float scale = workspace && workspace->unitFactor > 0.0f ? currentUnitScale() : 1.0f;
  const float x = point.x, y = point.y;
  float gx = 0.0f, gy = 0.0f;
  if (box && box->xmin < 1e10f) {
    gx = gapFrom(x, box->xmin, box->xmax);
    gy = gapFrom(y, box->ymin, box->ymax);
  }
  Reference bestX, bestY;
  if (workspace && workspace->root) {
    ItemFilter filter;
    initRangeFilter("0..98,1000..32767", nullptr, &filter);
    SectionCursor root;
    setSectionCursor(workspace, workspace->root, &root);
    ItemWalk* walk = nullptr;
    startItemWalk(root, nullptr, kTolerance, &filter, false, identityTransform(), true, &walk);
    if (walk && part > 0) setWalkPart(part, walk, false);
    while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
      if (item->kind != ItemKind::Line && item->kind != ItemKind::Bezier) {
        freeItem(&item);
        continue;
      }
      const LineItem* line = asLine(item);
      const bool straight = line && line->geometry.radius < 0.0f;
      float t = straight ? 0.0f : kPointTolerance;
      float u = straight ? 0.0f : 2.0f;
      const float length = line ? line->geometry.length : itemLength(item);
      if (length < 10.0f) {
        t += (10.0f - length) * 0.1f;
        u += (10.0f - length) * 0.1f;
      }
      std::string relative;
      walkPathText(walk, &relative);
      if (relative.find(":CT", 2) != std::string::npos) {
        t += 1000.0f;
        u += 1000.0f;
      }
      SectionCursor at;
      setSectionCursor(workspace, walkCurrentSection(walk), &at);
      std::string path;
      cursorPathText(at, &path);
      const std::string number = formattedNumber(item->number / 100.0, 'D', 0, 2);
      Point2D s, e, m;
      itemStartPoint(item, &s);
      lineEndPoint(item, &e);
      itemMidpoint(*item, m);
      const struct {
        const char* word;
        Point2D p;
        float penalty;
      } candidates[] = {{"START", s, t}, {"END", e, t}, {"MIDPT", m, u}};
      for (const auto& c : candidates) {
        const float ax = std::fabs(c.p.x - x), ay = std::fabs(c.p.y - y);
        const float costX = (gx + ax + c.penalty) * 3.0f + (gy + ay);
        const float costY = (gy + ay + c.penalty) * 3.0f + (gx + ax);
        const std::string ref = std::string(c.word) + "(" + path + "," + number + ")";
        if (costX < bestX.cost) bestX = {true, costX, c.p, ref};
        if (costY < bestY.cost) bestY = {true, costY, c.p, ref};
      }
      freeItem(&item);
    }
    if (walk) endItemWalk(&walk);
    resetItemFilter(&filter);
  }
  if (bestX.found && bestY.found) {
    *outPoint = bestX.point;
    const float dx = x - bestX.point.x, dy = y - bestY.point.y;
    if (bestX.text != bestY.text) {
      float size = 0.0f;
      if (sizeRelative && workspace) size = designExtentValue(workspace, kDesignSizeExtent, nullptr);
      const float d = scale * size > 0.0f ? size : 0.0f;
      *text = "(XORD(" + bestX.text + ")" + signedText(lengthExpressionText(dx, d, scale)) + ",YORD(" +
              bestY.text + ")" + signedText(lengthExpressionText(dy, d, scale)) + ")";
    } else if (std::fabs(dx) < kTolerance && std::fabs(dy) < kTolerance) {
      *text = bestX.text;
    } else {
      *text = "VECADD(" + bestX.text + ",(" + lengthExpressionText(dx, 0.0f, scale) + "," +
              lengthExpressionText(dy, 0.0f, scale) + "))";
    }
    return true;
  }
  *outPoint = {0.0f, 0.0f};
  *text = "(" + lengthExpressionText(x, 0.0f, scale) + "," + lengthExpressionText(y, 0.0f, scale) + ")";
  return false;
}

}  // namespace engine
