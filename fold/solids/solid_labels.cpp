/*
 * Works on the linked list of labels a solid model carries: merges labels whose outlines overlap,
 * sorts them by height, decides where on the solid each one sits, and derives the closed outline
 * of a label's items. sortSolidLabels stores the heights that classifySolidLabels reads, and
 * classification looks at the previous label in the list, so it relies on the sorted order. It
 * also measures label widths against the rings of the lofted solid. Merging compares the outlines
 * from labelOutline, which fall back to the section's box when no boundary can be traced.
 */
#include "fold/solids/solid_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fold_outline.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/region_split.h"
#include "engine/kernel/tree_intersections.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/model/solid_sections.h"

namespace fold {
namespace {

constexpr float kLabelNear = engine::kPointTolerance;
// Arcs turning through more than this are split before the boundary walk.
constexpr float kLabelMaxArcSweep = 3.1365926f;

engine::BoundingBox labelBox(const SolidLabel& label) {
  return label.section ? label.section->box : engine::emptyBox();
}
float boxCentreY(const engine::BoundingBox& box) {
  return 0.5f * (box.ymin + box.ymax);
}
float boxCentreX(const engine::BoundingBox& box) {
  return 0.5f * (box.xmin + box.xmax);
}

bool boxesOverlapInHeight(const engine::BoundingBox& a, const engine::BoundingBox& b) {
  const float halfHeights = 0.5f * ((a.ymax - a.ymin) + (b.ymax - b.ymin));
  return halfHeights - 0.5f > std::fabs(boxCentreY(a) - boxCentreY(b));
}

// The span the two walkers reach round the ring from ring index k before
// they meet: they step out from the point at x0, the right walker while it
// is no further out than the left one.
float ringSpanFrom(const SolidModel& model, const SolidSection& section, int32_t k) {
  const int32_t c = section.pointCount;
  const engine::Point3D* ring = model.loftVertices + section.firstVertex;
  int32_t left = k, right = k;
  float leftAt = ring[k].x, rightAt = leftAt;
  float span = 0.0f;
  for (int32_t steps = 0; steps < c; ++steps) {
    // Read before the round's step, so the edge that closes the ring is left out: four edges of
    // length 1 give a span of 3. The left walker's distance runs negative, which makes the
    // difference the sum of both reaches.
    span = rightAt - leftAt;
    const int32_t nextRight = (right + 1) % c;
    // Adding c before the remainder keeps the index from going negative when the walker steps back
    // from point 0.
    const int32_t nextLeft = (left + c - 1) % c;
    const float rightTo = rightAt + engine::length(ring[nextRight] - ring[right]);
    const float leftTo = leftAt - engine::length(ring[nextLeft] - ring[left]);
    if (rightTo <= -leftTo) {
      right = nextRight;
      rightAt = rightTo;
    } else {
      left = nextLeft;
      leftAt = leftTo;
    }
    if (left == right) break;
  }
  return span;
}

void appendQuad(const engine::ImageItem& image, engine::Item** tail) {
  std::array<engine::Point2D, 4> p = image.corners;
  float area = 0.0f;
  // The sum is twice the signed area, of which just the sign is used: a clockwise quad is reversed
  // so that its four lines run counterclockwise.
  for (int i = 0; i < 4; ++i) area += p[i].x * p[(i + 1) % 4].y - p[(i + 1) % 4].x * p[i].y;
  if (area < 0.0f) std::reverse(p.begin(), p.end());
  for (int i = 0; i < 4; ++i) engine::appendItem(tail, engine::makeLine(p[i], p[(i + 1) % 4]));
}

// Gathers copies, so the label's own tree stays untouched. An image counts by its four corners
// unless it lies at some depth inside an image frame, where the frame's own lines give the
// outline; the flag is therefore handed down the recursion. External nodes are not entered.
void collectOutlineItems(const engine::ItemTreeNode* section, bool inImageFrame, engine::Item** list) {
  engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
    if (entry.item) {
      const engine::Item* item = entry.item;
      if (item->kind == engine::ItemKind::Line || item->kind == engine::ItemKind::Bezier) {
        engine::Item* copy = engine::copyItem(item);
        // The copy's link is cleared so that it joins the list as a single item.
        copy->next = nullptr;
        engine::appendItem(list, copy);
      } else if (const engine::ImageItem* image = engine::asImage(item); image && !inImageFrame) {
        appendQuad(*image, list);
      }
      return;
    }
    if (entry.section->kind == engine::kExternalNode) return;
    const bool frame = inImageFrame || (entry.section->record &&
                                        entry.section->record->sectionClass == engine::kClassImageFrame);
    collectOutlineItems(entry.section, frame, list);
  });
}

engine::ItemListPtr boxRectangle(const engine::BoundingBox& box) {
  engine::ItemListPtr list;
  const engine::Point2D p[4] = {
      {box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmax, box.ymax}, {box.xmin, box.ymax}};
  for (int i = 0; i < 4; ++i) engine::appendItem(list.head(), engine::makeLine(p[i], p[(i + 1) % 4]));
  engine::setListType(list.get(), engine::kFoldOutlineLineType);
  return list;
}

engine::BoundingBox listBox(const engine::Item* list) {
  engine::BoundingBox box;
  auto add = [&](engine::Point2D p) {
    box.xmin = std::fmin(box.xmin, p.x);
    box.xmax = std::fmax(box.xmax, p.x);
    box.ymin = std::fmin(box.ymin, p.y);
    box.ymax = std::fmax(box.ymax, p.y);
  };
  for (const engine::Item* i = list; i; i = i->next) {
    if (const engine::LineItem* line = engine::asLine(i)) {
      add(line->geometry.start);
      add(line->geometry.end);
      if (line->geometry.radius > 0.0f) {
        // The arc's extreme points lie on the circle: a sampled bound is
        // close enough for the fill test.
        const engine::Point2D c = line->geometry.centre;
        // Fifteen points between the ends are added at equal steps of the signed sweep. On a half
        // circle the step is 11.25 degrees, so an extreme point is missed by less than half a
        // percent of the radius.
        const float a0 = std::atan2(line->geometry.start.y - c.y, line->geometry.start.x - c.x);
        for (int k = 1; k < 16; ++k) {
          const float a = a0 + line->geometry.sweep * static_cast<float>(k) / 16.0f;
          add({c.x + line->geometry.radius * std::cos(a), c.y + line->geometry.radius * std::sin(a)});
        }
      }
    }
  }
  return box;
}

// Boxes that merely share an edge do not overlap, and a void box overlaps nothing.
bool boxesOverlapStrictly(const engine::BoundingBox& a, const engine::BoundingBox& b) {
  if (engine::boxIsVoid(a) || engine::boxIsVoid(b)) return false;
  return a.xmin < b.xmax && b.xmin < a.xmax && a.ymin < b.ymax && b.ymin < a.ymax;
}

void setRecordName(engine::SectionRecord* record, const char* name) {
  // The name is a fixed-width field padded with spaces: a longer name is cut and no terminating
  // zero is written.
  record->name.fill(' ');
  std::memcpy(record->name.data(), name, std::min(std::strlen(name), record->name.size()));
}

bool recordNameIsBlank(const engine::SectionRecord& record) {
  return std::all_of(record.name.begin(), record.name.end(), [](char c) { return c == ' ' || c == 0; });
}

// Gives the label's tree a section record named "A" when it has no named
// one; the node stays where it is, so the label keeps pointing at it.
void makeNamedSection(engine::ItemTreeNode* node) {
  if (!node->record)
    setRecordName(engine::makeSectionNode(node, node->firstNumber), "A");
  else if (recordNameIsBlank(*node->record))
    setRecordName(node->record, "A");
}

// Whether the section's last entry is a section named "MERG...": a holder
// of labels merged before.
bool holdsMergedLabels(engine::ItemTreeNode* section) {
  const int16_t last = engine::lastEntryNumber(section);
  if (last <= 0) return false;
  const engine::ItemTreeNode* entry = engine::findSectionNode(section, last);
  return entry && entry->record && std::memcmp(entry->record->name.data(), "MERG", 4) == 0;
}

// Files the label's section in the holder as "MERG" and the ordinal, at the
// step times the ordinal; the section keeps its class.
void fileMergedSection(const SolidLabel& label, int16_t step, engine::ItemTreeNode* holder) {
  engine::ItemTreeNode* node = label.section;
  // Makes sure the node has a record, since the renaming below writes through node->record.
  makeNamedSection(node);
  char name[16];
  std::snprintf(name, sizeof name, "MERG%d", label.ordinal);
  setRecordName(node->record, name);
  // The ordinal sets the entry's place in the holder: with step 100, label 3 becomes MERG3 at
  // entry 300. Labels filed in one holder therefore need different ordinals, and the product has
  // to fit in 16 bits.
  engine::renumberDetachedEntry(node, static_cast<int16_t>(step * label.ordinal));
  engine::insertItemNode(node, holder);
}

// Whether what the merged label's outline leaves inside the keeper's is
// anything.
bool outlinesOverlap(const engine::Item* merged, const engine::Item* keeper) {
  // The split works on the list it is given, so it gets a copy and the caller's outline stays
  // whole for further use.
  engine::ItemListPtr pieces = engine::copyItemListPtr(merged);
  engine::splitListByRegionSection(keeper, true, false, 0, false, kLabelNear, pieces.head());
  const bool any = pieces.get() != nullptr;
  pieces.reset();
  return any;
}

}  // namespace

// Merges one pair per round and then scans from the start, because the merged label has a new
// outline that may reach others. A round that merges takes one label off the list, so the loop
// ends, at the latest when a single label is left.
void mergeOverlappingLabels(engine::EngineContext* workspace, SolidModel* model) {
  if (!model) return;
  int labelCount = 0;
  for (const SolidLabel* l = model->labels; l; l = l->next) ++labelCount;
  const int16_t step = engine::chooseStepForRoom(100, 29900, labelCount);
  for (;;) {
    SolidLabel** keeperSlot = nullptr;
    SolidLabel** mergedSlot = nullptr;
    for (SolidLabel** a = &model->labels; *a && !keeperSlot; a = &(*a)->next) {
      for (SolidLabel** b = &(*a)->next; *b; b = &(*b)->next) {
        if (!(*a)->section || !(*b)->section) continue;
        // The cheap box test comes first; tracing two outlines for each pair would be costly.
        if (!boxesOverlapStrictly((*a)->section->box, (*b)->section->box)) continue;
        const engine::ItemListPtr outlineA = labelOutline(workspace, **a);
        const engine::ItemListPtr outlineB = labelOutline(workspace, **b);
        // The label with the smaller area is the one merged, and on equal areas the later one.
        // Areas are compared without sign.
        const bool bMerged = std::fabs(outlineArea(outlineB.get())) <= std::fabs(outlineArea(outlineA.get()));
        const bool overlap = bMerged ? outlinesOverlap(outlineB.get(), outlineA.get())
                                     : outlinesOverlap(outlineA.get(), outlineB.get());
        if (!overlap) continue;
        keeperSlot = bMerged ? a : b;
        mergedSlot = bMerged ? b : a;
        break;
      }
    }
    if (!keeperSlot) return;
    SolidLabel* keeper = *keeperSlot;
    SolidLabel* merged = *mergedSlot;
    SolidLabel* absorbed = merged;
    SolidLabel* stays = keeper;
    engine::ItemTreeNode* holder = nullptr;
    makeNamedSection(keeper->section);
    // A holder from an earlier merge is used again, so that labels collect in one place. If it
    // belongs to the smaller label, the roles turn round: that label stays in the list and the
    // larger one is filed into its holder. If neither has a holder, a new one named H takes the
    // keeper's section first.
    if (holdsMergedLabels(keeper->section)) {
      holder = keeper->section;
    } else {
      makeNamedSection(merged->section);
      if (holdsMergedLabels(merged->section)) {
        holder = merged->section;
        absorbed = keeper;
        stays = merged;
      } else {
        holder = engine::newItemNode();
        setRecordName(engine::makeSectionNode(holder, keeper->section->firstNumber), "H");
        fileMergedSection(*keeper, step, holder);
      }
    }
    fileMergedSection(*absorbed, step, holder);
    stays->section = holder;
    // A clip outline belonging to the section before the merge would not cover the labels now in
    // the holder.
    stays->clipOutline = nullptr;
    // The absorbed label leaves the list.
    for (SolidLabel** slot = &model->labels; *slot; slot = &(*slot)->next) {
      if (*slot == absorbed) {
        *slot = absorbed->next;
        break;
      }
    }
    // The section now hangs in the holder's tree, so the label lets go of it before it is freed.
    absorbed->section = nullptr;
    freeSolidLabel(&absorbed);
  }
}

bool labelsOverlapInHeight(const SolidLabel& a, const SolidLabel& b) {
  return boxesOverlapInHeight(labelBox(a), labelBox(b));
}

// Picks the triangle whose mean x is nearest 0 among those on the wanted side in y; on a tie the
// first one stays. Returns -1 when the solid has no loft, the section's triangle range is empty or
// no triangle qualifies.
int32_t findFrontTriangle(const SceneDesign& design, const SolidSection& section, bool front) {
  const SolidModel* model = design.solidModel;
  if (!model || !model->loftTriangles || !model->loftVertices || section.triangleCount <= 0) return -1;
  const int32_t first = section.firstTriangle;
  const int32_t last = std::min(first + section.triangleCount, model->loftTriangleCount);
  if (first < 0 || first >= last) return -1;
  auto mean = [&](int32_t t, float engine::Point3D::*axis) {
    const LoftTriangle& tri = model->loftTriangles[t];
    return (model->loftVertices[tri.vertices[0]].*axis + model->loftVertices[tri.vertices[1]].*axis +
            model->loftVertices[tri.vertices[2]].*axis) /
           3.0f;
  };
  float ymin = 0.0f, ymax = 0.0f;
  for (int32_t t = first; t < last; ++t) {
    const float y = mean(t, &engine::Point3D::y);
    if (t == first || y < ymin) ymin = y;
    if (t == first || y > ymax) ymax = y;
  }
  // The two sides overlap in the middle. With means from 0 to 10, the front takes those below 6.5
  // and the back those above 3.5.
  const float threshold = front ? 0.35f * ymin + 0.65f * ymax : 0.35f * ymax + 0.65f * ymin;
  int32_t best = -1;
  float bestX = 0.0f;
  for (int32_t t = first; t < last; ++t) {
    const float y = mean(t, &engine::Point3D::y);
    if (front ? !(y < threshold) : !(y > threshold)) continue;
    const float x = std::fabs(mean(t, &engine::Point3D::x));
    if (best < 0 || x < bestX) {
      best = t;
      bestX = x;
    }
  }
  return best;
}

// Compares the label's width with the reach round the rings of the sections it covers, each
// measured from a corner of its front triangle.
bool labelWrapsAround(const SceneDesign& design, const SolidLabel& label) {
  const SolidModel* model = design.solidModel;
  if (!model || !model->loftVertices || !label.section) return false;
  const engine::BoundingBox box = labelBox(label);
  bool any = false;
  float widest = 0.0f, narrowest = 0.0f;
  for (const SolidSection* s = model->sections; s; s = s->next) {
    // A section spans from its own height to the next one's, so it is passed over when it starts
    // above the label's top or ends below its bottom. This counts on the sections being listed by
    // rising height.
    if (s->height > box.ymax + kLabelNear) continue;
    if (s->next && s->next->height < box.ymin - kLabelNear) continue;
    const int32_t t = findFrontTriangle(design, *s, true);
    if (t < 0) continue;
    // Triangle corners index the whole loft, so the section's first vertex is taken off. A corner
    // that belongs to another ring falls outside the range and the section is skipped.
    const int32_t k = model->loftTriangles[t].vertices[1] - s->firstVertex;
    if (k < 0 || k >= s->pointCount) continue;
    const float span = ringSpanFrom(*model, *s, k);
    if (!any || span > widest) widest = span;
    if (!any || span < narrowest) narrowest = span;
    any = true;
  }
  // The limit is the mean of the widest and narrowest span: with spans of 300 and 200 a label 250
  // wide wraps around. With no measured section the answer is false.
  return any && box.xmax - box.xmin >= 0.5f * (widest + narrowest);
}

void sortSolidLabels(const engine::Transform2D& labelTransform, float base, float topHeight,
                     SolidLabel** labels) {
  std::vector<SolidLabel*> list;
  for (SolidLabel* l = *labels; l; l = l->next) list.push_back(l);
  int32_t ordinal = 0;
  // Ordinals follow the order the list came in, not the sorted one; the heights have to be set for
  // the whole list before the first comparison.
  for (SolidLabel* l : list) {
    l->ordinal = ++ordinal;
    l->height = boxCentreY(labelBox(*l)) + base;
  }
  auto isSide = [&](const SolidLabel* l) {
    return l->height >= kLabelNear && l->height <= topHeight - kLabelNear;
  };
  auto centreXAfter = [&](const SolidLabel* l) {
    const engine::BoundingBox box = labelBox(*l);
    engine::Point2D out;
    engine::transformPoint({boxCentreX(box), boxCentreY(box)}, labelTransform, out);
    return out.x;
  };
  // Neighbours are swapped by hand because this order is not transitive: a pair side by side goes
  // by x, other pairs by height, so std::sort's requirements are not met. Writing pass + 1 on the
  // left keeps an empty list from underflowing.
  for (size_t pass = 0; pass + 1 < list.size(); ++pass) {
    bool swapped = false;
    for (size_t i = 0; i + 1 < list.size() - pass; ++i) {
      SolidLabel* a = list[i];
      SolidLabel* b = list[i + 1];
      // Two side labels that share height are ordered by their transformed x centre. With centres
      // at heights 40 and 42 and x at 30 and 10, the one at 42 comes first.
      const bool beside = isSide(a) && isSide(b) && labelsOverlapInHeight(*a, *b);
      const bool after = beside ? centreXAfter(a) > centreXAfter(b) : a->height > b->height;
      if (after) {
        std::swap(list[i], list[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
  SolidLabel** slot = labels;
  for (SolidLabel* l : list) {
    *slot = l;
    slot = &l->next;
  }
  *slot = nullptr;
}

// Needs the heights and the order from sortSolidLabels. Placements from kLabelFullWrap up are left
// as they are, though such a label still serves as the previous one for its neighbour.
void classifySolidLabels(const SceneDesign& design, SolidModel* model, float topHeight) {
  if (!model) return;
  const SolidLabel* previous = nullptr;
  for (SolidLabel* l = model->labels; l; previous = l, l = l->next) {
    if (l->placement >= kLabelFullWrap) continue;
    const float a = l->height;
    if (a <= kLabelNear)
      l->placement = kLabelBottom;
    else if (a >= topHeight - kLabelNear)
      l->placement = kLabelTop;
    else if (previous && previous->placement > kLabelBottom && labelsOverlapInHeight(*previous, *l))
      l->placement = kLabelBack;
    else if (labelWrapsAround(design, *l))
      l->placement = kLabelWrapAround;
    else
      l->placement = kLabelFront;
  }
  // A second back label beside a back label has no side left to go.
  if (model->labels) {
    for (SolidLabel* l = model->labels->next; l; l = l->next) {
      // The first of a run of back labels is kept and its followers are deleted one by one until
      // the next label is something else.
      while (l->placement == kLabelBack && l->next && l->next->placement == kLabelBack) {
        SolidLabel* gone = l->next;
        l->next = gone->next;
        if (gone->section) {
          // Taken out of its parent first, so that the parent keeps no pointer to the freed tree.
          if (gone->section->parent) engine::unlinkItemNode(gone->section);
          engine::freeItemTree(&gone->section);
        }
        freeSolidLabel(&gone);
      }
    }
  }
  SolidLabel* first = model->labels;
  // A bottom label at the head moves to the end of the list. A single label stays put, as there is
  // no other to follow.
  if (first && first->placement == kLabelBottom && first->next) {
    model->labels = first->next;
    SolidLabel* last = model->labels;
    while (last->next) last = last->next;
    last->next = first;
    first->next = nullptr;
  }
}

// Signed area, positive for a counterclockwise outline: the shoelace sum over the chords plus, for
// an arc, the segment between chord and arc. Two half circles of radius 1 have chords adding 0 and
// segments of pi/2 each, giving pi. Items other than lines and arcs add nothing, so curves must be
// approximated beforehand.
float outlineArea(const engine::Item* outline) {
  float area = 0.0f;
  for (const engine::Item* i = outline; i; i = i->next) {
    const engine::LineItem* line = engine::asLine(i);
    if (!line) continue;
    const engine::SegmentGeom& g = line->geometry;
    area += 0.5f * (g.start.x * g.end.y - g.end.x * g.start.y);
    if (g.radius > 0.0f) area += 0.5f * g.radius * g.radius * (g.sweep - std::sin(g.sweep));
  }
  return area;
}

bool outlineIsRectangular(const engine::Item* outline) {
  const engine::BoundingBox box = listBox(outline);
  if (engine::boxIsVoid(box)) return false;
  const float boxArea = (box.xmax - box.xmin) * (box.ymax - box.ymin);
  // A box of 100 by 50 needs an outline area of at least 4750. A circle fills about 79 percent of
  // its box and fails; a box without area is not rectangular.
  return boxArea > 0.0f && std::fabs(outlineArea(outline)) >= 0.95f * boxArea;
}

engine::ItemListPtr labelOutline(engine::EngineContext* workspace, const SolidLabel& label) {
  if (!label.section) return nullptr;
  engine::Item* items = nullptr;
  collectOutlineItems(label.section, false, &items);
  engine::ItemListPtr outline;
  if (items) {
    // Curves become lines and arcs first, because the area and the boundary are worked out from
    // those.
    engine::approximateBeziers(workspace, &items);
    engine::splitWideArcs(kLabelMaxArcSweep, items);
    engine::ItemTreeNode* tree = nullptr;
    engine::buildItemTree(&items, 0, &tree);
    // The tree is intersected with itself, so items are cut where they cross and the boundary walk
    // can pass from one to the other there.
    engine::intersectItemTrees(tree, tree, kLabelNear);
    engine::ItemListPtr split;
    // The pieces are collected before the tree that holds them is released.
    engine::collectItemNodes(tree, split.head());
    engine::releaseItemTree(&tree);
    engine::setListType(split.get(), engine::kFoldOutlineLineType);
    outline = engine::traceOuterBoundary(split.get());
    // Turned counterclockwise, so that callers get one direction whichever way the walk went.
    if (outline && outlineArea(outline.get()) < 0.0f) engine::reverseItemChain(outline.head());
  }
  // Reached when the section holds no usable items or the walk finds no closed boundary.
  if (!outline) outline = boxRectangle(labelBox(label));
  return outline;
}

}  // namespace fold
