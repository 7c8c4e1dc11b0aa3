#include "fold/faces/face_graphics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/dimensions/annotation_explode.h"
#include "engine/dimensions/text_fit.h"
#include "engine/files/design_restore.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/polygons.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/text_outlines.h"
#include "engine/kernel/tree_intersections.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/faces/face_print_sections.h"
#include "fold/model/face.h"
#include "fold/outlines/design_section_walk.h"

namespace fold {

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr int16_t kImageSectionClass = 992;
constexpr int16_t kBackgroundMarginMode = 10;
// The built-in font's characters are open centre lines, not closed outlines:
// filled like margin areas they would merge into blobs, so they are kept as
// plain strokes.
constexpr int16_t kStrokedTextMarginMode = 0;
constexpr float kFollowDistance = 0.1f;
constexpr float kFlatArcSweep = 1.0f;
constexpr int16_t kBackSideClass = 17;
constexpr int16_t kPlainPrintClass = 1000;
constexpr int16_t kKeptOutLineType = 98;
constexpr int16_t kPrintLineType = 14;
constexpr int16_t kFirstOwnLineType = 20;

bool isPrintClass(int16_t c) {
  return c >= 1001 && c <= 1999;
}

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
    for (int k = 0; k < n; ++k)
      points.push_back(pointAt(l->geometry, l->geometry.length * float(k) / float(n)));
  }
  return points;
}

bool inside(const std::vector<Point2D>& polygon, Point2D p) {
  return engine::pointInPolygon(polygon, p);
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

// Cuts a copy of the line where it crosses the outline. Interior lines keep
// the pieces lying inside the face, off its outline, that do not follow it;
// printed lines keep every piece inside or on the outline. The pieces kept
// are appended to *kept.
void clipToFace(const LineItem& line, Face* face, const std::vector<Point2D>& polygon, bool printed,
                Item** kept) {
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
    pieces.push_back(engine::cutPathItemAt(*piece, pointAt(static_cast<LineItem*>(piece)->geometry, d)).release());
  }
  pieces.push_back(piece);
  for (Item* p : pieces) {
    const LineItem* l = engine::asLine(p);
    const Point2D mid = pointAt(l->geometry, 0.5f * l->geometry.length);
    const float off = engine::nearestPointOnList(face->outline, mid, nullptr, nullptr, nullptr);
    const bool keep = printed ? l->geometry.length > kTolerance && (off <= kTolerance || inside(polygon, mid))
                              : l->geometry.length > kTolerance && inside(polygon, mid) && off > kTolerance &&
                                    !followsOutline(*l, face->outline);
    if (keep) {
      engine::appendItem(kept, p);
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

bool isBackground(const engine::SectionRecord& record) {
  return record.name[0] == 'B' && record.name[1] == 'G' && backgroundNumber(record.name) > 0;
}

double outlineArea(const std::vector<Point2D>& polygon) {
  double twice = 0.0;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
    twice += double(polygon[j].x) * polygon[i].y - double(polygon[i].x) * polygon[j].y;
  return std::fabs(0.5 * twice);
}

// The faces the printed content goes to: those with an outline, not lying
// inside another face, with their outlines as points.
struct PrintFace {
  Face* face;
  std::vector<Point2D> polygon;
  double area;
};

std::vector<PrintFace> printFaces(Face* faces) {
  std::vector<PrintFace> out;
  for (Face* face = faces; face; face = face->nextFace) {
    if (face->faceMark != 0 || !face->outline) continue;
    std::vector<Point2D> polygon = outlinePolygon(face->outline);
    if (polygon.size() < 3) continue;
    const double area = outlineArea(polygon);
    out.push_back({face, std::move(polygon), area});
  }
  return out;
}

// Files the items as one graphic section of the face's side, of the class
// and margin mode (10, filled, for margin-section lines); the list is taken.
void fileOnFace(Item* items, int16_t sectionClass, int side, Face* face,
                int16_t marginMode = kBackgroundMarginMode) {
  if (!items) return;
  engine::ItemTreeNode* node = engine::newNamedSectionNode("G");
  while (items) {
    Item* item = items;
    items = item->next;
    item->next = nullptr;
    engine::addItemToSection(item, node, nullptr);
  }
  (void)fileFaceGraphicSection(node, sectionClass, marginMode, side, face);
}

// The walk of a printed side: lines of print margin sections and texts go
// to the faces' print (first side) or back-print (back side) sections.
class PrintedWalk {
 public:
  PrintedWalk(engine::EngineContext* workspace, Face* faces, int mode)
      : workspace_(workspace), faces_(printFaces(faces)), faceList_(faces), mode_(mode) {}
  PrintedWalk(const PrintedWalk&) = delete;
  PrintedWalk& operator=(const PrintedWalk&) = delete;
  ~PrintedWalk() {
    dropGroup();
    dropImageSection();
  }

  void visit(const engine::SectionEntry& entry, int depth, int16_t* printClass, int16_t* backPrintClass) {
    if (imageDepth_ >= 0) {
      if (depth > imageDepth_) {
        collectImageSectionItem(entry);
        return;
      }
      closeImageSection();
    }
    if (skipBelow_ >= 0 && depth > skipBelow_) return;
    skipBelow_ = -1;
    leaveSections(depth);
    if (entry.section) {
      if (entry.section->record) enterSection(*entry.section->record, depth, printClass, backPrintClass);
      return;
    }
    if (const LineItem* line = engine::asLine(entry.item)) {
      if (marginDepth_ >= 0 && line->typeCode != kKeptOutLineType) collectMarginLine(*line);
      return;
    }
    if (entry.item && entry.item->kind == engine::ItemKind::Text) {
      closeGroup();
      placeText(*static_cast<const engine::TextItem*>(entry.item));
      return;
    }
    if (entry.item && entry.item->kind == engine::ItemKind::Image) {
      closeGroup();
      clipImageToFaces(*static_cast<const engine::ImageItem*>(entry.item), nullptr, side_, faceList_);
    }
  }

  // The walk is over: an image section still open goes to the faces.
  void finish() {
    if (imageDepth_ >= 0) closeImageSection();
    closeGroup();
  }

  // Hands the lines gathered to the faces they meet, each face's pieces one
  // graphic section of the group's class.
  void closeGroup() {
    if (group_.empty()) return;
    for (const PrintFace& pf : faces_) {
      Item* kept = nullptr;
      for (const LineItem* line : group_) clipToFace(*line, pf.face, pf.polygon, true, &kept);
      fileOnFace(kept, groupClass_, side_, pf.face);
    }
    dropGroup();
  }

 private:
  void leaveSections(int depth) {
    if (backDepth_ >= 0 && depth <= backDepth_) {
      closeGroup();
      backDepth_ = -1;
      side_ = kFirstPrintSide;
    }
    if (marginDepth_ >= 0 && depth < marginDepth_) {
      closeGroup();
      marginDepth_ = -1;
      if (firstPrintDepth_ >= 0 && depth <= firstPrintDepth_) {
        printClass_ = kPlainPrintClass;
        firstPrintDepth_ = -1;
      }
    }
  }

  void enterSection(const engine::SectionRecord& record, int depth, int16_t* printClass,
                    int16_t* backPrintClass) {
    const int16_t c = record.sectionClass;
    if (c == kBackSideClass) {
      closeGroup();
      backDepth_ = depth;
      side_ = kBackPrintSide;
      return;
    }
    // An image section: its lines are the clip outline of its picture.
    if (c == kImageSectionClass) {
      closeGroup();
      imageDepth_ = depth;
      return;
    }
    if (!isPrintClass(c)) return;
    if (record.marginMode > 0) {
      closeGroup();
      marginDepth_ = depth + 1;
    }
    printClass_ = c;
    if (firstPrintDepth_ < 0) firstPrintDepth_ = depth;
    if (isBackground(record) && record.marginMode == kBackgroundMarginMode) {
      if (mode_ == kPrintedSide) {
        int16_t* out = side_ == kBackPrintSide ? backPrintClass : printClass;
        if (out) *out = c;
      }
      skipBelow_ = depth;
    }
  }

  void collectMarginLine(const LineItem& line) {
    auto* copy = static_cast<LineItem*>(engine::copyItem(&line));
    copy->subtype = 0;
    copy->marker = 0;
    if (copy->typeCode < kFirstOwnLineType) copy->typeCode = kPrintLineType;
    group_.push_back(copy);
    groupClass_ = printClass_;
  }

  // The face holding the point with the smallest outline area, or null.
  Face* containingFace(Point2D p) const {
    const PrintFace* best = nullptr;
    for (const PrintFace& pf : faces_)
      if (inside(pf.polygon, p) && (!best || pf.area < best->area)) best = &pf;
    return best ? best->face : nullptr;
  }

  // A text goes line by line (one text per line and markup piece) to the
  // line placement, measured in its font first. The lines come back
  // anchored at their lower left corners; the split needs no mirroring for
  // the first side, as a mirrored text keeps its letters readable and only
  // mirrors its justification.
  void placeText(const engine::TextItem& text) {
    auto* copy = static_cast<engine::TextItem*>(engine::copyItem(&text));
    if (workspace_) engine::measureTextAttributes(workspace_, *copy);
    engine::ItemListPtr lines;
    if (engine::explodeItem(workspace_, nullptr, false, copy, lines.head()) != 0) {
      lines.reset();
      placeTextLine(text);
      return;
    }
    bool placed = false;
    for (const Item* line = lines.get(); line; line = line->next) {
      if (line->kind != engine::ItemKind::Text) continue;
      placeTextLine(*static_cast<const engine::TextItem*>(line));
      placed = true;
    }
    lines.reset();
    if (!placed) placeTextLine(text);
  }

  // Each run of characters lying on one face is filed on it as character
  // outlines; characters on no face are dropped.
  void placeTextLine(const engine::TextItem& text) {
    Face* runFace = nullptr;
    Item* run = nullptr;
    auto flush = [&] {
      for (Item* item = run; item; item = item->next)
        if (engine::isLineKind(item->kind) && item->typeCode < kFirstOwnLineType)
          item->typeCode = kPrintLineType;
      fileOnFace(run, printClass_, side_, runFace, kStrokedTextMarginMode);
      run = nullptr;
    };
    Item* rest = nullptr;
    auto* copy = static_cast<engine::TextItem*>(engine::copyItem(&text));
    engine::drawTextItem(nullptr, true, copy, &rest, [&](bool, Item** character) {
      Face* face = containingFace(middleOf(*character));
      if (face != runFace) flush();
      runFace = face;
      if (face) {
        engine::appendItemChain(*character, &run);
      } else {
        engine::freeItemList(character);
      }
      *character = nullptr;
    });
    flush();
    engine::freeItemList(&rest);
  }

  static Point2D middleOf(const Item* items) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Item* item = items; item; item = item->next) {
      const LineItem* l = engine::asLine(item);
      if (!l) continue;
      for (Point2D p : {l->geometry.start, l->geometry.end}) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
      }
    }
    return {0.5f * (x0 + x1), 0.5f * (y0 + y1)};
  }

  void collectImageSectionItem(const engine::SectionEntry& entry) {
    const Item* item = entry.section ? nullptr : entry.item;
    if (!item) return;
    if (engine::isLineKind(item->kind)) {
      engine::appendItem(&imageOutline_, engine::copyItem(item));
    } else if (item->kind == engine::ItemKind::Image && !imagePicture_) {
      imagePicture_ = static_cast<engine::ImageItem*>(engine::copyItem(item));
    }
  }

  void closeImageSection() {
    imageDepth_ = -1;
    if (imagePicture_ && imageOutline_) {
      clipImageToFaces(*imagePicture_, imageOutline_, side_, faceList_);
      imageOutline_ = nullptr;
    }
    dropImageSection();
  }

  void dropImageSection() {
    engine::freeItemList(&imageOutline_);
    Item* picture = imagePicture_;
    engine::freeItem(&picture);
    imagePicture_ = nullptr;
  }

  void dropGroup() {
    for (LineItem* line : group_) {
      Item* item = line;
      engine::freeItem(&item);
    }
    group_.clear();
  }

  engine::EngineContext* workspace_;  // measures the texts; null leaves them as stored
  std::vector<PrintFace> faces_;
  Face* faceList_;
  int mode_;
  int imageDepth_ = -1;  // depth of the image section being read
  Item* imageOutline_ = nullptr;
  engine::ImageItem* imagePicture_ = nullptr;
  int side_ = kFirstPrintSide;
  int skipBelow_ = -1;
  int backDepth_ = -1;
  int marginDepth_ = -1;
  int firstPrintDepth_ = -1;
  int16_t printClass_ = kPlainPrintClass;
  int16_t groupClass_ = kPlainPrintClass;
  std::vector<LineItem*> group_;
};

}  // namespace

bool isInteriorLineType(int16_t t) {
  return (t >= 1 && t <= 6) || t == 8 || t == 9 || t == 15 || t == 100 || t == 108 || t == 109 || t == 205 ||
         t == 206 || t == 223 || t == 224 || (t >= 251 && t <= 255) || t == 261;
}

bool collectFaceGraphics(engine::ItemTreeNode* section, Face* faces, int mode, int16_t* printClass,
                         int16_t* backPrintClass) {
  return collectFaceGraphics(nullptr, section, faces, mode, printClass, backPrintClass);
}

bool collectFaceGraphics(engine::EngineContext* workspace, engine::ItemTreeNode* section, Face* faces,
                         int mode, int16_t* printClass, int16_t* backPrintClass) {
  if (mode < kInteriorLines || mode > kPrintedPartSide) return false;
  if (printClass) *printClass = 0;
  if (backPrintClass) *backPrintClass = 0;
  if (mode == kPrintedSide || mode == kPrintedPartSide) {
    PrintedWalk walk(workspace, faces, mode);
    walkDesignSection(section, [&](const engine::SectionEntry& entry, int depth) {
      walk.visit(entry, depth, printClass, backPrintClass);
    });
    walk.finish();
    return true;
  }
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
    for (const LineItem* line : lines) clipToFace(*line, face, polygon, false, &face->innerItems);
  }
  for (LineItem* line : lines) {
    Item* item = line;
    engine::freeItem(&item);
  }
  return true;
}

}  // namespace fold
