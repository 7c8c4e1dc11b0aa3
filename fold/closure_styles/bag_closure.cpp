// Recognising a gusseted paper bag in the flat design's folds.
#include "fold/closure_styles/bag_closure.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/loop_queries.h"
#include "engine/sections/boxes.h"
#include "fold/closure_styles/bag_bottom_mates.h"
#include "fold/closure_styles/closure_group_services.h"
#include "fold/mates/mate_queries.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"

namespace fold {
namespace {

// The tolerances are in the design's own units. kSameWidth serves three tests: how far two panel
// widths may differ, how far a gusset diagonal's spans may stray from its panel's width, and how
// far a bottom diagonal's end may lie from its fold's corner.
constexpr float kLineTolerance = engine::kPointTolerance;
constexpr float kPanelSpanAbove = 3.0f;
constexpr float kSameWidth = 6.1f;
// The starting value for a maximum. When no diagonal raises it, the probing height stays far below
// the design, no vertical fold crosses it, and the panel count comes out as 0.
constexpr float kNoGussetHeight = -1e10f;
constexpr float kGlueTolerance = 0.05f;
constexpr float kEndTolerance = 0.5f;
constexpr float kTopTolerance = 0.1f;
// These limits apply to the vertical lines before short ones are sifted out; findBagClosure later
// asks for exactly 6 or 7 that pass as panel lines.
constexpr int32_t kMinPanelLines = 6;
constexpr int32_t kMaxPanelLines = 18;
constexpr int kBagStateWord = 20;

bool isVertical(const Fold* f) {
  return std::fabs(f->start.x - f->end.x) < kLineTolerance;
}
bool isHorizontal(const Fold* f) {
  return std::fabs(f->start.y - f->end.y) < kLineTolerance;
}

// The box of a fold's two end points, so that later tests need not care in which direction the
// fold was drawn.
struct Extent {
  float xmin, xmax, ymin, ymax;
};

Extent foldExtent(const Fold* f) {
  return {std::min(f->start.x, f->end.x), std::max(f->start.x, f->end.x), std::min(f->start.y, f->end.y),
          std::max(f->start.y, f->end.y)};
}

// A missing face or one without an outline measures 0, so panel comparisons can run over absent
// panels and simply rank them last.
float faceWidth(const Face* face) {
  const engine::BoundingBox b = bagFaceBox(face);
  return face && face->outline ? b.xmax - b.xmin : 0.0f;
}

float faceHeight(const Face* face) {
  const engine::BoundingBox b = bagFaceBox(face);
  return face && face->outline ? b.ymax - b.ymin : 0.0f;
}

// The y of a point inside the face (its box centre when none is found).
float interiorY(const Face* face) {
  if (!face || !face->outline) return 0.0f;
  engine::Point2D p;
  if (engine::interiorPointOfList(face->outline, &p)) return p.y;
  const engine::BoundingBox b = bagFaceBox(face);
  return (b.ymin + b.ymax) / 2.0f;
}

// The fold's face whose interior point lies lower.
Face* lowerFace(const Fold* f) {
  if (!f) return nullptr;
  // A fold with a face on one side gives that face, whatever its height; on equal heights face1
  // wins.
  if (!f->face1 || !f->face2) return f->face1 ? f->face1 : f->face2;
  return interiorY(f->face2) < interiorY(f->face1) ? f->face2 : f->face1;
}

// The face is not checked to belong to the fold: when it is neither of the two, face1 is returned.
Face* otherFace(const Fold* f, const Face* face) {
  if (!f) return nullptr;
  return f->face1 == face ? f->face2 : f->face1;
}

// The face two folds share; null when either is missing or none.
Face* commonFace(const Fold* a, const Fold* b) {
  if (!a || !b) return nullptr;
  for (Face* f : {a->face1, a->face2})
    if (f && (f == b->face1 || f == b->face2)) return f;
  return nullptr;
}

bool isDiagonal45(const Fold* f) {
  const Extent e = foldExtent(f);
  const float dx = e.xmax - e.xmin, dy = e.ymax - e.ymin;
  // Both spans must exceed 1.5 and differ by less than a tenth of the width. A fold 60 wide and 57
  // high passes (3 is under 6), while 60 by 50 does not (10 is over 6).
  return dx > 1.5f && dy > 1.5f && std::fabs(dx - dy) < 0.1f * dx;
}

// Files the folding order into vertical and horizontal lines; false when a
// line would take an eleventh fold.
bool fileFoldLines(const SceneDesign* design, FoldLineEntry* vertical, int32_t* vCount,
                   FoldLineEntry* horizontal, int32_t* hCount) {
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) {
    // The vertical test comes first, so a fold shorter than the tolerance in both directions
    // counts as vertical. Slanted folds are skipped.
    const bool v = isVertical(f);
    if (!v && !isHorizontal(f)) continue;
    FoldLineEntry* lines = v ? vertical : horizontal;
    int32_t* count = v ? vCount : hCount;
    const int32_t room = v ? kBagVerticalLines : kBagHorizontalLines;
    const float at = v ? f->start.x : f->start.y;
    const float b = v ? f->start.y : f->start.x;
    const float c = v ? f->end.y : f->end.x;
    bool overflow = false;
    addFoldToFoldLine(f, at, b, c, room, lines, count, &overflow);
    // The overflow flag alone does not tell which limit was hit. If a line at this coordinate is
    // in the table, that line was full and the filing fails; if there is none, the table had no
    // room for a new line and the walk goes on.
    if (!overflow) continue;
    // A full table drops the fold; a full line ends the walk.
    for (int32_t k = 0; k < *count; ++k)
      if (std::fabs(lines[k].coordinate - at) <= kLineTolerance) return false;
  }
  return true;
}

// Copies the coordinate, range and folds; the panel fold and the faces left and right of it are
// filled in later by collectBagPanels.
BagFoldLine toBagLine(const FoldLineEntry& e) {
  BagFoldLine line;
  line.coordinate = e.coordinate;
  line.low = e.low;
  line.high = e.high;
  line.count = e.count;
  for (int32_t k = 0; k < e.count && k < kBagLineFolds; ++k) line.folds[static_cast<size_t>(k)] = e.folds[k];
  return line;
}

// The panels of the panel lines: panel k is left of line k, the last one
// right of the last line.
struct Panels {
  const BagFoldLine* lines = nullptr;
  int32_t count = 0;
  [[nodiscard]] Face* panel(int32_t k) const {
    if (k < 0 || k > count || count == 0) return nullptr;
    return k < count ? lines[k].left : lines[count - 1].right;
  }
  // Fold k is the right edge of panel k, so the panel's left edge is fold k - 1.
  [[nodiscard]] Fold* fold(int32_t k) const { return k >= 0 && k < count ? lines[k].panelFold : nullptr; }
};

// The fold across the face's box at height y, and its lower face.
Fold* acrossFace(const SceneDesign* design, const Face* face, float y, Face** lower) {
  // The fold must run the full width of the face's box, since both its ends are matched against
  // the box's sides. A missing fold also leaves the lower face null.
  const engine::BoundingBox b = bagFaceBox(face);
  Fold* f = face ? findFoldBetweenPoints(design, b.xmin, y, b.xmax, y) : nullptr;
  if (lower) *lower = lowerFace(f);
  return f;
}

// The fold between two faces; null when either is missing.
Fold* foldBetween(const SceneDesign* design, const Face* a, const Face* b) {
  return a && b ? findFoldOrderEntry(design, a, b) : nullptr;
}

}  // namespace

engine::BoundingBox bagFaceBox(const Face* face) {
  engine::BoundingBox box;
  // A missing outline leaves the box at its default values, so callers for whom that matters check
  // the outline themselves.
  if (face && face->outline) engine::itemListBox(face->outline, &box);
  return box;
}

Fold* findFoldBetweenPoints(const SceneDesign* design, float x1, float y1, float x2, float y2) {
  auto near = [](engine::Point2D p, float x, float y) {
    return std::fabs(p.x - x) < kEndTolerance && std::fabs(p.y - y) < kEndTolerance;
  };
  // The ends may match in either direction, each coordinate within kEndTolerance. The first match
  // in the folding order is returned.
  for (Fold* f = design ? design->foldOrder : nullptr; f; f = f->nextInOrder)
    if ((near(f->start, x1, y1) && near(f->end, x2, y2)) || (near(f->start, x2, y2) && near(f->end, x1, y1)))
      return f;
  return nullptr;
}

// The line is taken as horizontal, its coordinate being the height. The fold must reach from side
// to side of the face's box; if several do, the last one on the line is returned.
Fold* findLineFoldUnderFace(const BagFoldLine& line, const Face* face) {
  if (!face || !face->outline) return nullptr;
  const engine::BoundingBox b = bagFaceBox(face);
  auto near = [](engine::Point2D p, float x, float y) {
    return std::fabs(p.x - x) < kEndTolerance && std::fabs(p.y - y) < kEndTolerance;
  };
  const float y = line.coordinate;
  Fold* found = nullptr;
  for (int32_t k = 0; k < std::min(line.count, kBagLineFolds); ++k) {
    Fold* f = line.folds[static_cast<size_t>(k)];
    if (!f) continue;
    if ((near(f->start, b.xmin, y) && near(f->end, b.xmax, y)) ||
        (near(f->start, b.xmax, y) && near(f->end, b.xmin, y)))
      found = f;
  }
  return found;
}

// Looks for the vertical fold that carries on downwards from the given one, walking the design's
// fold list and not the folding order.
Fold* findFoldBelow(const SceneDesign* design, const Fold* fold) {
  if (!design || !fold) return nullptr;
  const Extent g = foldExtent(fold);
  Fold* best = nullptr;
  float bestTop = 0.0f;
  for (Fold* f = design->folds; f; f = f->nextFold) {
    if (f == fold || !isVertical(f)) continue;
    const Extent e = foldExtent(f);
    if (std::fabs(e.xmin - g.xmin) > 1.0f || std::fabs(e.xmax - g.xmax) > 1.0f) continue;
    // For a fold whose lower end is at 50, a candidate may reach up to 51 at most and must start
    // below 48. This drops folds beside the given one and stubs that hardly go below it.
    if (e.ymax > g.ymin + 1.0f || e.ymin >= g.ymin - 2.0f) continue;
    // The candidate with the highest top is the one nearest beneath the fold.
    if (!best || e.ymax > bestTop) {
      best = f;
      bestTop = e.ymax;
    }
  }
  return best;
}

Fold* findBottomDiagonal(const SceneDesign* design, const Fold* fold, float distance, bool rightEnd) {
  if (!design || !fold) return nullptr;
  const Extent g = foldExtent(fold);
  // The search is anchored at the lower left or lower right end of the fold.
  const engine::Point2D corner{rightEnd ? g.xmax : g.xmin, g.ymin};
  auto within = [&](engine::Point2D p) { return engine::hypotLength(p - corner) < distance; };
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) {
    if (f == fold) continue;
    const Extent e = foldExtent(f);
    // The diagonal must hang below the fold and stay within its left and right ends, so diagonals
    // of neighbouring panels are passed over.
    if (e.ymax > g.ymin + kLineTolerance) continue;
    if (e.xmin < g.xmin - kLineTolerance || e.xmax > g.xmax + kLineTolerance) continue;
    const float w = e.xmax - e.xmin, h = e.ymax - e.ymin;
    // The difference allowed here is a fixed 0.25, tighter than the proportional one in
    // isDiagonal45: 40 by 40.2 passes, 40 by 40.3 does not.
    if (w <= 1.5f || std::fabs(w - h) >= 0.25f) continue;
    if (within(f->start) || within(f->end)) return f;
  }
  return nullptr;
}

int32_t collectBagPanels(const SceneDesign* design, BagFoldLine* horizontal, BagFoldLine* vertical,
                         int32_t* horizontalCount, int32_t* bottomLine) {
  *horizontalCount = 0;
  *bottomLine = -1;
  // Every early return gives 0 panels, though the horizontal count may already be set by then;
  // callers must go by the returned count.
  if (!design) return 0;
  FoldLineEntry v[kBagVerticalLines];
  FoldLineEntry h[kBagHorizontalLines];
  int32_t vCount = 0, hCount = 0;
  if (!fileFoldLines(design, v, &vCount, h, &hCount)) return 0;
  if (vCount < kMinPanelLines || vCount > kMaxPanelLines || hCount < 1) return 0;
  for (int32_t k = 0; k < hCount; ++k) horizontal[k] = toBagLine(h[k]);
  *horizontalCount = hCount;

  // The first and last vertical lines are taken as the design's left and right limits, so this
  // relies on the table being in ascending order, as does the numbering of the panels.
  const float x0 = v[0].coordinate, x1 = v[vCount - 1].coordinate;
  const float quarter = (x1 - x0) / 4.0f;
  // The first horizontal line that nearly crosses the whole design is the bottom. With vertical
  // lines from 0 to 400 it must begin left of 100 and end right of 300.
  for (int32_t k = 0; k < hCount && *bottomLine < 0; ++k)
    if (horizontal[k].low < x0 + quarter && horizontal[k].high > x1 - quarter) *bottomLine = k;
  if (*bottomLine < 0) return 0;
  const float yb = horizontal[*bottomLine].coordinate;

  float gussetHeight = kNoGussetHeight;
  // Finds the top of the highest 45 degree diagonal that touches or crosses the bottom line. Just
  // above that height the gusset pattern is over and the plain panels can be told apart.
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) {
    if (!isDiagonal45(f)) continue;
    const Extent e = foldExtent(f);
    if (e.ymin <= yb + kLineTolerance && e.ymax > yb - kLineTolerance)
      gussetHeight = std::max(gussetHeight, e.ymax);
  }
  const float span = gussetHeight + kPanelSpanAbove;

  int32_t panels = 0;
  for (int32_t k = 0; k < vCount; ++k) {
    BagFoldLine line = toBagLine(v[k]);
    // A line counts as a panel line when one of its folds crosses the probing height. With gussets
    // up to 60 the height is 63: a fold from 60 to 300 crosses it, one from 0 to 60 does not, and
    // a line holding just the latter is left out.
    for (int32_t j = 0; j < line.count; ++j) {
      Fold* f = line.folds[static_cast<size_t>(j)];
      const Extent e = foldExtent(f);
      if (e.ymin < span && e.ymax > span) line.panelFold = f;
    }
    if (!line.panelFold) continue;
    Face* a = line.panelFold->face1;
    Face* b = line.panelFold->face2;
    // A fold's two faces come in no fixed order, so the box further left decides which is the left
    // panel.
    if (bagFaceBox(b).xmin < bagFaceBox(a).xmin) std::swap(a, b);
    line.left = a;
    line.right = b;
    vertical[panels++] = line;
  }
  return panels;
}

void findTopFolds(SceneDesign* design, const BagFoldLine* horizontal, int32_t count, float t) {
  BagClosureData* bag = design ? design->bagClosure : nullptr;
  if (!bag) return;
  bag->topFoldCount = 0;
  bag->topfold = {};
  // Takes the horizontal line at the top of the gusset triangles and then the next one up, which
  // must be where mvfold[1] ends. With lines at 0, 60 and 300 and t at 60, the line at 300 is
  // accepted if mvfold[1] reaches 300. On any mismatch the bag keeps no top folds.
  int32_t at = -1;
  for (int32_t k = 0; k < count; ++k)
    if (std::fabs(horizontal[k].coordinate - t) < kTopTolerance) at = k;
  if (at < 0 || at + 1 >= count || !bag->mvfold[1]) return;
  const BagFoldLine& top = horizontal[at + 1];
  const float mvTop = foldExtent(bag->mvfold[1]).ymax;
  if (std::fabs(top.coordinate - mvTop) >= kTopTolerance) return;
  if (top.count < 6 || top.count > kBagTopFolds) return;
  // A slanted fold rising from the top line means that the pattern goes on above it, and then the
  // line is not recorded.
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) {
    const Extent e = foldExtent(f);
    const bool endAt = std::fabs(f->start.y - top.coordinate) < kTopTolerance ||
                       std::fabs(f->end.y - top.coordinate) < kTopTolerance;
    if (endAt && std::fabs(e.ymin - top.coordinate) < kTopTolerance && e.xmax - e.xmin > 1.0f &&
        e.ymax - e.ymin > 1.0f)
      return;
  }
  for (int32_t k = 0; k < top.count; ++k)
    bag->topfold[static_cast<size_t>(k)] = top.folds[static_cast<size_t>(k)];
  bag->topFoldCount = top.count;
}

int32_t bagFoldRole(const SceneDesign* design, const Fold* fold, bool onlyWhenMated) {
  const BagClosureData* bag = design ? design->bagClosure : nullptr;
  if (!bag || !fold) return 0;
  if (onlyWhenMated && !bag->qMated) return 0;
  auto in = [fold](const std::array<Fold*, 4>& slots) {
    return std::find(slots.begin(), slots.end(), fold) != slots.end();
  };
  // The first three roles are tried in turn, and a length-bottom fold overrides them with 4. Empty
  // slots cannot match, as a null fold has already been turned away.
  int32_t role = 0;
  if (in(bag->wbfold))
    role = 1;
  else if (in(bag->dgfold))
    role = 2;
  else if (in(bag->mvfold))
    role = 3;
  if (fold == bag->lbfold || fold == bag->lbfold2 || fold == bag->lbfold3) role = 4;
  return role;
}

void findBagClosure(engine::EngineContext* workspace, SceneDesign* design) {
  // A design that has a bag record is left as it is, so calling this again does not replace the
  // record.
  if (!design || design->bagClosure) return;
  BagFoldLine horizontal[kBagHorizontalLines];
  BagFoldLine vertical[kBagVerticalLines];
  int32_t hCount = 0, bottom = -1;
  const int32_t count = collectBagPanels(design, horizontal, vertical, &hCount, &bottom);
  // Six or seven lines make seven or eight panels: two length panels, two gussets of two halves
  // each and a glue flap, with one more when a length panel is split over both ends.
  if (count != 6 && count != 7) return;
  const Panels p{vertical, count};

  // The main length panel: the widest inner panel.
  int32_t n = -1, l = -1;
  // The scan keeps the widest panel in n and the runner-up in l. The outermost panels are left
  // out, as they have a fold on one side only. Of equal widths the first stays in n: for panels 1
  // to 5 of widths 100, 30, 30, 100, 30, n is 1 and l is 4.
  for (int32_t k = 1; k <= count - 1; ++k) {
    const float w = faceWidth(p.panel(k));
    if (n < 0 || w > faceWidth(p.panel(n))) {
      l = n;
      n = k;
    } else if (l < 0 || w > faceWidth(p.panel(l))) {
      l = k;
    }
  }
  if (n < 0) return;
  // When the two widths are within 1 of each other, the shorter panel becomes the main one. If the
  // heights agree too, the runner-up is preferred when n lies next to an outer panel, so with 6
  // lines a tie of panels 1 and 4 makes 4 the main panel.
  if (l >= 0 && faceWidth(p.panel(n)) - faceWidth(p.panel(l)) <= 1.0f) {
    if (std::fabs(faceHeight(p.panel(n)) - faceHeight(p.panel(l))) > 1.0f) {
      if (faceHeight(p.panel(l)) < faceHeight(p.panel(n))) n = l;
    } else if (n < 2 || n >= count - 1) {
      n = l;
    }
  }
  // Two half-gusset panels lie between the length panels, so the opposite one is three panels
  // away: 4 pairs with 1, and 2 with 5.
  const int32_t s = n < 3 ? n + 3 : n - 3;
  const bool thirdConsidered = n >= 3 && n + 3 <= count;

  Face* lengthface = p.panel(n);
  Face* lengthface2 = p.panel(s);
  Face* lengthface3 = nullptr;
  int32_t q = -1;
  int32_t gluePanel = -1, glueLine = -1;
  bool split = false;
  if (thirdConsidered) {
    // The opposite length panel may be cut in two, one part at each end of the design. For a main
    // panel of 100, parts of 60 and 40 pass: both are under 90, neither is less than 0.3 of the
    // other, and their sum is over 95.
    const float sw = faceWidth(p.panel(n)), w2 = faceWidth(p.panel(n - 3)), w3 = faceWidth(p.panel(n + 3));
    split = w2 < 0.9f * sw && w3 < 0.9f * sw && w2 > 0.3f * w3 && w3 > 0.3f * w2 && w2 + w3 > 0.95f * sw;
  }
  if (split) {
    // lengthface2 is the right-hand part and lengthface3 the left-hand one; later steps rely on
    // lengthface3 being null when the panel is whole.
    lengthface2 = p.panel(n + 3);
    lengthface3 = p.panel(n - 3);
    q = n - 3;
    if (n == 4 || n == 5) gluePanel = glueLine = n - 4;
  } else {
    if (count == 7 && !thirdConsidered) return;
    if (std::fabs(faceWidth(lengthface) - faceWidth(lengthface2)) >= kSameWidth) return;
  }

  // u and d are the left halves of the two gussets beside the main panel, wrapping round the end
  // of the design where needed. For n = 4 they are panels 2, 3 and 5, 6; for n = 1, panels 5, 6
  // and 2, 3.
  const int32_t u = n < 2 ? n + 4 : n - 2;
  const int32_t d = n < 5 ? n + 1 : (n == 5 ? 0 : n - 5);
  if (u + 1 > count || d + 1 > count) return;
  const std::array<Face*, 4> widthface{p.panel(u), p.panel(u + 1), p.panel(d), p.panel(d + 1)};
  if (n == 1) {
    gluePanel = glueLine = 0;
  } else if (n >= 6) {
    gluePanel = glueLine = n - 6;
  } else if (gluePanel < 0) {
    if (std::max(u, d) + 1 >= count) {
      gluePanel = glueLine = 0;
    } else {
      gluePanel = count;
      glueLine = count - 1;
    }
  }
  Face* glueface = p.panel(gluePanel);
  Fold* gluefold = p.fold(glueLine);
  // The panel chosen as flap can turn out to be part of the bag. A split bag with 6 lines and n =
  // 3 picks panel 6, which is lengthface2; such a bag is recorded without a glue flap.
  if (glueface == lengthface || glueface == lengthface2 || glueface == lengthface3) {
    glueface = nullptr;
    gluefold = nullptr;
  }

  const float w0 = faceWidth(widthface[0]);
  // All four half-gussets must exist and be about as wide as the first, otherwise the design is
  // not taken for this kind of bag.
  for (Face* w : widthface)
    if (!w || std::fabs(faceWidth(w) - w0) >= kSameWidth) return;

  // The glue flap's folds.
  const float x = bagFaceBox(widthface[1]).ymin;
  const float h = x - kGlueTolerance;
  Fold *gluefold2 = nullptr, *gluefold3 = nullptr, *gluefoldtop = nullptr, *diaggluefold = nullptr,
       *gluebfold = nullptr, *gluecfold = nullptr;
  if (gluefold) {
    const engine::BoundingBox gb = bagFaceBox(glueface);
    const Extent ge = foldExtent(gluefold);
    for (Fold* f = design->foldOrder; f; f = f->nextInOrder) {
      const Extent e = foldExtent(f);
      // Vertical folds in line with the glue fold are told apart by their tops: above the glue
      // fold's top, above the gusset panel's lower edge, or lower still.
      if (e.xmax - e.xmin < kGlueTolerance) {
        if (f == gluefold || std::fabs(e.xmin - ge.xmin) >= kGlueTolerance) continue;
        if (e.ymax > ge.ymax)
          gluefoldtop = f;
        else if (e.ymax > h)
          gluefold2 = f;
        else
          gluefold3 = f;
      } else if (glueface && std::fabs(e.xmin - gb.xmin) < kGlueTolerance &&
                 std::fabs(e.xmax - gb.xmax) < kGlueTolerance) {
        // Folds as wide as the flap are the diagonal if they rise, otherwise the cross fold or the
        // bottom fold, depending on their height.
        if (e.ymax - e.ymin >= kGlueTolerance) {
          diaggluefold = f;
        } else {
          const float y = e.ymin;
          if (y > h && y < ge.ymax - kGlueTolerance)
            gluecfold = f;
          else if (y < ge.ymin + kGlueTolerance)
            gluebfold = f;
        }
      }
    }
  }
  // The upper flap triangle lies between the diagonal and gluefold2; if either is missing, the
  // cross fold is tried in place of the diagonal.
  Face* glueutriface =
      diaggluefold && gluefold2 ? commonFace(diaggluefold, gluefold2) : commonFace(gluecfold, gluefold2);
  Face* gluetriface = commonFace(diaggluefold, gluebfold);

  // The gusset diagonals.
  std::array<Fold*, 4> dgfold{};
  // One pass finds both diagonals of a gusset, starting from its left half. For a half from 100 to
  // 150, a diagonal with its middle at 125 belongs to it and one at 175 to the right half. Either
  // one missing ends the recognition.
  for (size_t i = 0; i < 4; i += 2) {
    const engine::BoundingBox wb = bagFaceBox(widthface[i]);
    const float w = wb.xmax - wb.xmin;
    Fold *first = nullptr, *second = nullptr;
    for (Fold* f = design->foldOrder; f; f = f->nextInOrder) {
      const Extent e = foldExtent(f);
      if (std::fabs(e.xmax - e.xmin - w) >= kSameWidth || std::fabs(e.ymax - e.ymin - w) >= kSameWidth)
        continue;
      if (!(e.ymin < x + kLineTolerance && e.ymax > x - kLineTolerance)) continue;
      if (e.xmax < wb.xmin - kLineTolerance || e.xmin > wb.xmax + kLineTolerance) continue;
      if (f->middle.x < wb.xmax)
        first = f;
      else
        second = f;
    }
    if (!first || !second) return;
    dgfold[i] = first;
    dgfold[i + 1] = second;
  }
  std::array<Face*, 4> triface{}, utriface{};
  for (size_t i = 0; i < 4; ++i) {
    triface[i] = lowerFace(dgfold[i]);
    Face* upper = otherFace(dgfold[i], triface[i]);
    // The face above the diagonal counts as the upper triangle when its box starts at most 1
    // higher than the lower triangle's; otherwise the slot stays null.
    if (upper && bagFaceBox(upper).ymin <= bagFaceBox(triface[i]).ymin + 1.0f) utriface[i] = upper;
  }

  // The bottom folds.
  const float t = bagFaceBox(triface[0]).ymax;
  Face *ovface1 = nullptr, *ovface2 = nullptr;
  // The folds at the top of the gusset triangles may be absent, unlike the bottom folds below,
  // without which there is no bag.
  Fold* ovfold1 = acrossFace(design, lengthface, t, &ovface1);
  Fold* ovfold2 = acrossFace(design, lengthface2, t, &ovface2);
  std::array<Fold*, 4> wovfold{}, wbfold{};
  for (size_t i = 0; i < 4; ++i) wovfold[i] = acrossFace(design, widthface[i], t, nullptr);
  const BagFoldLine& line = horizontal[bottom];
  Fold* lbfold = findLineFoldUnderFace(line, lengthface);
  Fold* lbfold2 = findLineFoldUnderFace(line, lengthface2);
  Fold* lbfold3 = lengthface3 ? findLineFoldUnderFace(line, lengthface3) : nullptr;
  for (size_t i = 0; i < 4; ++i) wbfold[i] = findLineFoldUnderFace(line, widthface[i]);
  if (!lbfold || !lbfold2 || (lengthface3 && !lbfold3)) return;
  for (Fold* f : wbfold)
    if (!f) return;

  // The record is made after the last test that can fail, so a rejected design is left without a
  // half-filled one.
  auto* bag = newBlock<BagClosureData>();
  bag->kind = kBagClosureKind;
  bag->lengthface = lengthface;
  bag->lengthface2 = lengthface2;
  bag->lengthface3 = lengthface3;
  bag->ovface1 = ovface1;
  bag->ovface2 = ovface2;
  bag->lbfold = lbfold;
  bag->lbfold2 = lbfold2;
  bag->lbfold3 = lbfold3;
  bag->lengthbotface = lowerFace(lbfold);
  bag->lengthbotface2 = lowerFace(lbfold2);
  bag->lengthbotface3 = lowerFace(lbfold3);
  bag->ovfold1 = ovfold1;
  bag->ovfold2 = ovfold2;
  bag->glueface = glueface;
  bag->glueutriface = glueutriface;
  bag->gluetriface = gluetriface;
  bag->gluefold = gluefold;
  bag->gluefold2 = gluefold2;
  bag->gluefold3 = gluefold3;
  bag->diaggluefold = diaggluefold;
  bag->gluebfold = gluebfold;
  bag->gluecfold = gluecfold;
  bag->gluefoldtop = gluefoldtop;
  bag->dgfold = dgfold;
  bag->triface = triface;
  bag->utriface = utriface;
  bag->widthface = widthface;
  bag->wovfold = wovfold;
  bag->wbfold = wbfold;
  for (size_t i = 0; i < 4; ++i) bag->widthbottomface[i] = lowerFace(wbfold[i]);
  bag->bdgfold[0] = findBottomDiagonal(design, lbfold, kSameWidth, false);
  bag->bdgfold[1] = findBottomDiagonal(design, lbfold, kSameWidth, true);
  bag->bdgfold[2] = findBottomDiagonal(design, lbfold2, kSameWidth, false);
  // In a split bag the back's right end belongs to the left-hand part, hence lbfold3.
  // lengthBottoms follows the same order, so that otherFace gets the face on the near side of each
  // diagonal.
  bag->bdgfold[3] = findBottomDiagonal(design, lbfold3 ? lbfold3 : lbfold2, kSameWidth, true);
  const std::array<Face*, 4> lengthBottoms{bag->lengthbotface, bag->lengthbotface, bag->lengthbotface2,
                                           lbfold3 ? bag->lengthbotface3 : bag->lengthbotface2};
  for (size_t i = 0; i < 4; ++i) bag->lbtriface[i] = otherFace(bag->bdgfold[i], lengthBottoms[i]);
  // Slots 0 and 1 are the left and right edges of the main panel, 2 and 3 those of panel s. Panel
  // 0 has no line to its left, so the glue fold takes that place.
  bag->mvfold[0] = p.fold(n == 0 ? count - 1 : n - 1);
  bag->mvfold[1] = p.fold(n);
  bag->mvfold[2] = s == 0 ? gluefold : p.fold(s - 1);
  bag->mvfold[3] = p.fold(q >= 0 ? q : s);
  bag->mmidfold = {p.fold(u), p.fold(d)};
  bag->lmidfold = {foldBetween(design, triface[0], triface[1]), foldBetween(design, triface[2], triface[3])};
  bag->bmidfold = {foldBetween(design, bag->widthbottomface[0], bag->widthbottomface[1]),
                   foldBetween(design, bag->widthbottomface[2], bag->widthbottomface[3])};
  // Slots 1 and 2 continue mvfold[0] and mvfold[1] downwards. Where no upper triangle was found,
  // the continuation is searched for by position instead.
  bag->mvbfold[1] = foldBetween(design, ovface1, utriface[1]);
  if (!bag->mvbfold[1]) bag->mvbfold[1] = findFoldBelow(design, bag->mvfold[0]);
  bag->mvbfold[2] = foldBetween(design, ovface1, utriface[2]);
  if (!bag->mvbfold[2]) bag->mvbfold[2] = findFoldBelow(design, bag->mvfold[1]);
  Face* backStrip = ovface2 ? ovface2 : (lengthface3 ? lengthface3 : lengthface2);
  bag->mvbfold[0] = foldBetween(design, backStrip, utriface[0]);
  bag->mvbfold[3] = foldBetween(design, backStrip, utriface[3]);
  // Pairs each gusset half with the bottom diagonal next to it: half 0 meets the back's right end
  // (3), half 1 the front's left end (0), and so on round the bag.
  const std::array<size_t, 4> triOf{3, 0, 1, 2};
  for (size_t i = 0; i < 4; ++i)
    bag->bvfold[i] = foldBetween(design, bag->lbtriface[triOf[i]], bag->widthbottomface[i]);
  // This fallback starts from mvbfold[1], so it has to come after that slot is settled.
  if (!bag->bvfold[1]) bag->bvfold[1] = findFoldBelow(design, bag->mvbfold[1]);
  const engine::BoundingBox ub = bagFaceBox(utriface[1]);
  bag->bagWidth = utriface[1] && utriface[1]->outline ? ub.xmax - ub.xmin : 0.0f;

  // The glue kind.
  if (gluefold) {
    bag->qGlueToWidth = 1;
    int32_t c = -1;
    for (int32_t k = 3; k >= 0 && c < 0; --k)
      if (bag->mvfold[static_cast<size_t>(k)] == gluefold) c = k;
    if (c >= 0) {
      bag->qMainG = 1;
      if (bag->mvfold[1] == gluefold)
        bag->glueKind = 1;
      else if (bag->mvfold[0] == gluefold)
        bag->glueKind = 2;
      // For a glue fold on an edge of panel s, the flag is 1 when the fold is the left edge and
      // not right of mvfold[1], or the right edge and right of it; in the other two cases it is 0.
      if (bag->glueKind == 0 && bag->mvfold[1])
        bag->qGlueToWidth = (c == 2) != (gluefold->middle.x > bag->mvfold[1]->middle.x) ? 1 : 0;
    }
  }

  // The record has to be attached before findTopFolds, which reaches it through the design and
  // does nothing without one.
  design->bagClosure = bag;
  findTopFolds(design, horizontal, hCount, t);
  design->state[kBagStateWord] = 1;
  splitBagFold(design, bag->mvbfold[1]);
  splitBagFold(design, bag->mvbfold[2]);
  splitBagFold(design, bag->mvfold[0]);
  splitBagFold(design, bag->mvfold[1]);
  if (bag->glueKind > 0) splitBagFold(design, bag->diaggluefold);
  // A bottom whose mates are all there and made is closed already.
  matePaperBagBottom(workspace, nullptr, design, -1);
}

}  // namespace fold
