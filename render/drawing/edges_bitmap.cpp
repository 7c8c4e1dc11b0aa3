// The edges picture of a folded scene.
#include "render/drawing/edges_bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <new>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "render/drawing/scene_drawing.h"
#include "render/release/display_data_release.h"

namespace render {

namespace {

using engine::Item;
using engine::ItemTreeNode;
using engine::Point2D;

// White is the same number whichever end the colour bytes are read from, so faces and background
// both compare equal to it.
constexpr std::int32_t kWhiteNumber = 0xFFFFFF;
// Also the step per axis beyond which cutPathPiece moves a line's end onto a foot.
constexpr float kNearPath = 3.0f;       // a pixel within this of its path belongs to it
constexpr float kRunBreak = 5.0f;       // a larger step along the path breaks the run
constexpr float kShortGapSpan = 12.0f;  // |dx| + |dy| of a gap that may be looked into
constexpr float kShortGapLine = 10.0f;  // the least length of the line such a gap lies on

// What the identification pass changes in the scene, put back afterwards.
struct SavedDisplay {
  // saveDisplay fills these fields by position, so a field added here needs the same place in its
  // initialiser and its own line in restoreDisplay.
  std::int16_t wireMode, graphicsMode, cpinkMode, dimensionsVisible, backgroundOn, shadowOn, axesOn;
  std::int16_t edgesBitmapRequest, makingEdgesBitmap, matePreviewOn, copyHighlight;
  std::int32_t edgePathCounter;
  std::int16_t altEdges;
};

SavedDisplay saveDisplay(const fold::Scene3D& s) {
  return {s.wireMode,          s.graphicsMode,  s.cpinkMode,     s.dimensionsVisible,
          s.backgroundOn,      s.shadowOn,      s.axesOn,        s.edgesBitmapRequest,
          s.makingEdgesBitmap, s.matePreviewOn, s.copyHighlight, s.edgePathCounter,
          s.altEdges};
}

// Puts back the scene's own settings only. The path list is not among them, and the designs'
// edge-display values are kept separately by calcEdgesBitmap.
void restoreDisplay(fold::Scene3D& s, const SavedDisplay& d) {
  s.wireMode = d.wireMode;
  s.graphicsMode = d.graphicsMode;
  s.cpinkMode = d.cpinkMode;
  s.dimensionsVisible = d.dimensionsVisible;
  s.backgroundOn = d.backgroundOn;
  s.shadowOn = d.shadowOn;
  s.axesOn = d.axesOn;
  s.edgesBitmapRequest = d.edgesBitmapRequest;
  s.makingEdgesBitmap = d.makingEdgesBitmap;
  s.matePreviewOn = d.matePreviewOn;
  s.copyHighlight = d.copyHighlight;
  s.edgePathCounter = d.edgePathCounter;
  s.altEdges = d.altEdges;
}

// The identification pass: plain white faces, paths numbered from 1 (0
// would be drawn black, which other parts of the picture may be). The faces
// are drawn whole: their edges are the paths, never the faces' own edge
// buffers of the alternative edge display.
void setUpIdentificationPass(fold::Scene3D& s) {
  s.altEdges = 0;
  s.wireMode = 4;
  s.graphicsMode = 0;
  s.cpinkMode = 0;
  s.dimensionsVisible = 0;
  s.backgroundOn = 0;
  s.shadowOn = 0;
  s.axesOn = 0;
  s.matePreviewOn = 0;
  s.copyHighlight = 0;
  s.edgePathCounter = 1;
  s.edgesBitmapRequest = 1;
  s.makingEdgesBitmap = 1;
  // Paths left from earlier drawing carry numbers of their own, which would clash with the new
  // ones counted from 1.
  deletepathlist(&s.edgePaths);
}

// A pixel of a path projected onto it: the foot on the line it is nearest
// to, and the distance of the foot along the whole path.
struct Hit {
  // The foot is not clamped to the line, so it may lie up to kNearPath beyond either end.
  std::size_t line = 0;
  Point2D foot;
  // Runs through all lines: a foot 4 along the second line of a path whose first line is 10 long
  // has 14. It can be slightly negative before the path's start.
  float along = 0.0f;
};

// The three vectors run in parallel: one index names a line, the item it came from and its start
// distance. The items are borrowed from the caller.
struct PathGeometry {
  std::vector<engine::SegmentGeom> lines;
  std::vector<const Item*> items;
  std::vector<float> startAlong;  // distance along the path at each line's start
};

// Adds up the lengths as it goes: lines of 10, 5 and 8 start at 0, 10 and 15. An item that is not
// a line is skipped in all three vectors and adds no length.
PathGeometry pathGeometry(const std::vector<const Item*>& items) {
  PathGeometry path;
  float along = 0.0f;
  for (const Item* item : items) {
    const engine::LineItem* line = engine::asLine(item);
    if (!line) continue;
    path.lines.push_back(line->geometry);
    path.items.push_back(item);
    path.startAlong.push_back(along);
    along += line->geometry.length;
  }
  return path;
}

// The nearest line of the path to the point, with the foot; false for a path
// without lines.
bool nearestOnPath(const PathGeometry& path, Point2D q, std::size_t* line, Point2D* foot, float* along,
                   float* offset) {
  float best = 1e30f;
  for (std::size_t i = 0; i < path.lines.size(); ++i) {
    const engine::SegmentGeom& s = path.lines[i];
    Point2D f;
    float a = 0.0f, o = 0.0f;
    engine::projectPointOnSegment(q, s, f, a, o);
    // Measures to the segment, not to the endless line through it: with length 10, a = 13 and o =
    // 4, the overshoot is 3 and the distance 5. Without this, a far line that merely points at the
    // pixel would win.
    const float clamped = std::clamp(a, 0.0f, s.length);
    const float dx = s.length > 0.0f ? (a - clamped) : 0.0f;
    const float distance = std::hypot(o, dx);
    // The strict comparison keeps the earlier line on a tie, as at a shared corner. The values
    // handed out are the unclamped ones, so the caller can still see an overshoot.
    if (distance < best) {
      best = distance;
      *line = i;
      *foot = f;
      *along = a;
      *offset = o;
    }
  }
  // When this is false the output arguments have not been written, so callers must test the result
  // before using them.
  return best < 1e30f;
}

// Turns the pixels of one path into hits ordered along it, which lets visiblePathPieces find
// breaks by comparing neighbours.
std::vector<Hit> projectedHits(const PathGeometry& path, const std::vector<PathPixel>& pixels) {
  std::vector<Hit> hits;
  for (const PathPixel& p : pixels) {
    // The half moves from the pixel's corner to its centre.
    const Point2D q{static_cast<float>(p.x) + 0.5f, static_cast<float>(p.y) + 0.5f};
    Hit hit;
    float along = 0.0f, offset = 0.0f;
    if (!nearestOnPath(path, q, &hit.line, &hit.foot, &along, &offset)) continue;
    const float length = path.lines[hit.line].length;
    // Both tests are needed: offset is the distance across the line, along the distance
    // lengthwise, where up to 3 past either end is accepted.
    if (std::fabs(offset) > kNearPath || along < -kNearPath || along > length + kNearPath) continue;
    hit.along = path.startAlong[hit.line] + along;
    hits.push_back(hit);
  }
  // Pixels arrive row by row, not in path order. The stable sort leaves hits at equal distance in
  // scan order, so the result is repeatable.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.along < b.along; });
  return hits;
}

// Compares the distance along the path only. Used to recognise a run without length, such as a
// single pixel, which would give an empty line.
bool sameFoot(const Hit& a, const Hit& b) {
  return std::fabs(a.along - b.along) < 1e-4f;
}

// Tests each axis by itself: a shift of 2.9 in both x and y does not count as far, though it is
// about 4.1 long.
bool farApart(Point2D a, Point2D b) {
  return std::fabs(a.x - b.x) > kNearPath || std::fabs(a.y - b.y) > kNearPath;
}

// Takes over the source's type and subtype but none of its other fields. The new item belongs to
// the caller; null means no line could be made.
Item* lineCopy(const Item* source, Point2D start, Point2D end) {
  engine::LineItem* line = engine::makeLine(start, end);
  if (!line) return nullptr;
  line->typeCode = source->typeCode;
  line->subtype = source->subtype;
  return line;
}

// The piece of the path between two hits: the lines from the first hit's to
// the second hit's, the ends moved onto the feet where they lie farther off.
void cutPathPiece(const PathGeometry& path, const Hit& from, const Hit& to, std::vector<Item*>* out) {
  // With two lines of 10 along an axis and hits at 4 and 15, this gives the first line from 4 to
  // its end and the second from its start to 5. Lines between the two are copied whole.
  for (std::size_t i = from.line; i <= to.line; ++i) {
    Point2D start = path.lines[i].start, end = path.lines[i].end;
    // An end within kNearPath of the foot stays where the path has it, so neighbouring lines still
    // meet exactly at their corner.
    if (i == from.line && farApart(start, from.foot)) start = from.foot;
    if (i == to.line && farApart(end, to.foot)) end = to.foot;
    if (Item* item = lineCopy(path.items[i], start, end)) out->push_back(item);
  }
}

// Whether the break between two hits is a real gap (something else shows
// there) or only a thin stretch of the path's own line drawn without pixels.
bool isRealGap(const PathGeometry& path, const Hit& a, const Hit& b, std::int32_t colour,
               const PixelColour& pixelColour) {
  // A break that passes from one line to another, or lies on a line under 10 long, counts as real
  // without looking at the picture.
  if (a.line != b.line || path.lines[a.line].length < kShortGapLine) return true;
  const float dx = b.foot.x - a.foot.x, dy = b.foot.y - a.foot.y;
  if (std::fabs(dx) + std::fabs(dy) > kShortGapSpan) return true;
  // Stepping along the longer axis visits every pixel column or row of the gap, whatever the
  // slope.
  const bool alongX = std::fabs(dx) >= std::fabs(dy);
  const float from = alongX ? std::min(a.foot.x, b.foot.x) : std::min(a.foot.y, b.foot.y);
  const float to = alongX ? std::max(a.foot.x, b.foot.x) : std::max(a.foot.y, b.foot.y);
  // Both ends are included: feet at x = 10.2 and 17.6 on a level line are probed at 10 to 18, nine
  // columns.
  for (float t = std::floor(from); t <= std::ceil(to); t += 1.0f) {
    // The zero tests keep the division defined when the two feet coincide.
    const float u = alongX ? (dx != 0.0f ? a.foot.y + (t - a.foot.x) * dy / dx : a.foot.y)
                           : (dy != 0.0f ? a.foot.x + (t - a.foot.y) * dx / dy : a.foot.x);
    const Point2D q = alongX ? Point2D{t, u} : Point2D{u, t};
    std::size_t line = 0;
    Point2D p;
    float along = 0.0f, offset = 0.0f;
    if (!nearestOnPath(path, q, &line, &p, &along, &offset)) return true;
    // Looks at the pixel under the foot and the next two across the line, towards growing y for a
    // flat line and growing x for a steep one.
    for (int k = 0; k <= 2; ++k) {
      const auto px = static_cast<std::int32_t>(std::floor(p.x)) + (alongX ? 0 : k);
      const auto py = static_cast<std::int32_t>(std::floor(p.y)) + (alongX ? k : 0);
      const std::int32_t seen = pixelColour(px, py);
      // Another path's number or any other colour means something covers the line. A negative
      // value is a place outside the picture and proves nothing.
      if (seen >= 0 && seen != kWhiteNumber && seen != colour) return true;
    }
  }
  return false;
}

// A picture drawn with the scene's paths; its pixels as colour numbers.
struct IdentificationPicture {
  // Borrowed: the image must outlive this object and any PixelColour made from it.
  const engine::ImagePixels* pixels = nullptr;
  std::int32_t colourAt(std::int32_t x, std::int32_t y) const {
    // isRealGap may probe past the border, so coordinates are checked here and not by the callers.
    if (!pixels || x < 0 || y < 0 || x >= pixels->width || y >= pixels->height) return -1;
    // Rows are stepped by bytesPerRow, which can exceed three bytes times the width.
    const std::uint8_t* p = pixels->pixels.data() + static_cast<std::size_t>(y) * pixels->bytesPerRow +
                            static_cast<std::size_t>(x) * 3;
    // The first byte is the lowest: bytes 1, 2, 0 give 513.
    return p[0] | (p[1] << 8) | (p[2] << 16);
  }
};

// The scene drawn through a view of its own with the camera on white.
engine::ImageItem* renderIdentification(RenderState& state, engine::EngineContext* workspace,
                                        const engine::Camera& camera, EdgesPictureSize size) {
  // The view is freed on return; the image goes to the caller, who must release it.
  engine::EngineViewPtr view(engine::newEngineView());
  if (!view) return nullptr;
  engine::initEngineView(view.get());
  view->view3d.camera = camera;
  // Must match kWhiteNumber, or empty background would be read as a path's number.
  view->view3d.camera.backgroundColour = 0xFFFFFF;
  view->view3d.zoomFlag = 0;
  view->displayWidth = size.width;
  view->displayHeight = size.height;
  ScenePasses none;
  return draw3dScene1(state, workspace, view.get(), &view->view3d.camera, nullptr, kRenderBitmap, nullptr,
                      size.width, size.height, false, kShadowNone, 0, none);
}

// The pointers still belong to the path's nodes and are valid only until deletepathlist runs.
// Nodes without a screen line are left out.
std::vector<const Item*> pathLines(const fold::EdgePath& path) {
  std::vector<const Item*> lines;
  for (const fold::EdgePathNode* node = path.first; node; node = node->next)
    if (node->screenLine) lines.push_back(node->screenLine);
  return lines;
}

// Every path whole, no pixel looked at.
ItemTreeNode* wholePaths(const fold::Scene3D& scene) {
  // Unlike seenPaths, a path that yields no pieces still takes a "D" section here.
  ItemTreeNode* root = nullptr;
  std::int32_t groups = 0, sections = 0;
  for (const fold::EdgePath* path = scene.edgePaths; path; path = path->next) {
    std::vector<Item*> pieces;
    for (const Item* line : pathLines(*path))
      if (Item* copy = engine::copyItem(line)) pieces.push_back(copy);
    addVisiblePath(&root, &groups, &sections, std::move(pieces));
  }
  return root;
}

// The visible pieces of every path seen in the picture; null when none is
// seen or memory ran out (*outOfMemory then set).
ItemTreeNode* seenPaths(const fold::Scene3D& scene, const IdentificationPicture& picture, bool* outOfMemory) {
  // One slot for each number from 0 to the counter itself. The sum is 64 bits wide so that the
  // largest counter cannot overflow.
  const std::int64_t entries = std::int64_t{scene.edgePathCounter} + 1;
  std::vector<const fold::EdgePath*> byNumber;
  std::vector<std::vector<PathPixel>> pixels;
  try {
    byNumber.assign(static_cast<std::size_t>(entries), nullptr);
    pixels.resize(static_cast<std::size_t>(entries));
  } catch (const std::bad_alloc&) {
    *outOfMemory = true;
    return nullptr;
  }
  // The table turns a pixel's colour into its path in one step. Should two paths share a number,
  // the later in the list takes the slot.
  for (const fold::EdgePath* path = scene.edgePaths; path; path = path->next)
    if (path->number >= 0 && path->number < entries) byNumber[static_cast<std::size_t>(path->number)] = path;
  const engine::ImagePixels& image = *picture.pixels;
  for (std::int32_t y = 0; y < image.height; ++y)
    for (std::int32_t x = 0; x < image.width; ++x) {
      // The colour read is directly the path's number; white and numbers without a path are
      // ignored.
      const std::int32_t i = picture.colourAt(x, y);
      if (i != kWhiteNumber && i >= 0 && i < entries && byNumber[static_cast<std::size_t>(i)])
        pixels[static_cast<std::size_t>(i)].push_back({x, y});
    }
  const PixelColour colour = [&](std::int32_t x, std::int32_t y) { return picture.colourAt(x, y); };
  ItemTreeNode* root = nullptr;
  std::int32_t groups = 0, sections = 0;
  for (std::int64_t i = 0; i < entries; ++i) {
    const std::size_t n = static_cast<std::size_t>(i);
    // A path without a single pixel is hidden entirely and gets no section. The others enter the
    // tree by rising number, not in list order.
    if (!byNumber[n] || pixels[n].empty()) continue;
    std::vector<Item*> pieces = visiblePathPieces(pathLines(*byNumber[n]), std::move(pixels[n]),
                                                  static_cast<std::int32_t>(i), colour);
    if (!pieces.empty()) addVisiblePath(&root, &groups, &sections, std::move(pieces));
  }
  return root;
}

}  // namespace

EdgesPictureSize edgesPictureSize(std::int32_t wantedWidth, std::int32_t wantedHeight, std::int32_t side) {
  EdgesPictureSize size;
  if (wantedWidth < 1 || wantedHeight < 1 || side < 1) return size;
  const double w = wantedWidth, h = wantedHeight;
  // A landscape width is side itself, so only the other branch has to cut to a multiple of 4.
  if (h < w) {
    size.width = side;
    size.height = static_cast<std::int32_t>(h / w * side);
  } else {
    const double exact = w / h * side;
    size.width = static_cast<std::int32_t>(exact);
    size.height = side;
    // For 500 x 700 and side 2400, exact is 1714.29: the width 1714 is cut to 1712, and the height
    // becomes 2396 to keep the proportions.
    if (size.width % 4 != 0) {
      size.width -= size.width % 4;
      size.height = static_cast<std::int32_t>(size.width / exact * side);
    }
  }
  // A very narrow shape can come out with width 0, for instance 1 x 5000 at side 2400. Callers
  // test the width for 0.
  if (size.width < 1 || size.height < 1) return {};
  return size;
}

void deletepathlist(fold::EdgePath** slot) {
  fold::freeEdgePaths(slot);
}

// Projects the pixels onto the path, sorts them by distance and cuts the sequence into runs, each
// becoming copies of the lines it covers. No usable pixel gives an empty list.
std::vector<Item*> visiblePathPieces(const std::vector<const Item*>& lines, std::vector<PathPixel> pixels,
                                     std::int32_t colour, const PixelColour& pixelColour) {
  std::vector<Item*> pieces;
  const PathGeometry path = pathGeometry(lines);
  if (path.lines.empty()) return pieces;
  const std::vector<Hit> hits = projectedHits(path, pixels);
  if (hits.empty()) return pieces;
  const float single = path.lines.size() == 1 ? path.lines[0].length : -1.0f;
  // So short a line is taken whole or not at all: up to 3 long one hit is enough, up to 5 it needs
  // two.
  if (single >= 0.0f && (single <= 3.0f || (single <= 5.0f && hits.size() >= 2))) {
    if (Item* item = lineCopy(path.items[0], path.lines[0].start, path.lines[0].end)) pieces.push_back(item);
    return pieces;
  }
  // start is the first hit of the open run. Hits at 0, 1, 2, 20, 21 with a real gap close the run
  // 0 to 2 at the step of 18, and 20 to 21 is left for the line after the loop.
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < hits.size(); ++i) {
    if (hits[i + 1].along - hits[i].along <= kRunBreak) continue;
    // A run without length is dropped before the gap is examined. When a gap turns out not to be
    // real, start stays, so the piece carries on across it.
    if (sameFoot(hits[start], hits[i])) {
      start = i + 1;
    } else if (isRealGap(path, hits[i], hits[i + 1], colour, pixelColour)) {
      cutPathPiece(path, hits[start], hits[i], &pieces);
      start = i + 1;
    }
  }
  // No break follows the last run, so it is closed here.
  if (!sameFoot(hits[start], hits.back())) cutPathPiece(path, hits[start], hits.back(), &pieces);
  return pieces;
}

void addVisiblePath(ItemTreeNode** root, std::int32_t* groups, std::int32_t* sections,
                    std::vector<Item*> pieces) {
  // The section count starts as full, so the test below opens group "L1" at once. The 30000th path
  // then becomes "D1" of "L2".
  if (!*root) {
    *root = engine::newNamedSectionNode("L");
    *groups = 0;
    *sections = kEdgesSectionsPerGroup;
  }
  char name[24];
  if (*sections >= kEdgesSectionsPerGroup || *groups == 0) {
    ++*groups;
    *sections = 0;
    std::snprintf(name, sizeof name, "L%d", static_cast<int>(*groups));
    (void)engine::defineSection(engine::newNamedSectionNode(""), name, static_cast<std::int16_t>(*groups),
                                *root);
  }
  // Only the counters are kept between calls, so the current group is found again by its number.
  ItemTreeNode* group = engine::findSectionNode(*root, static_cast<std::int16_t>(*groups));
  ++*sections;
  std::snprintf(name, sizeof name, "D%d", static_cast<int>(*sections));
  ItemTreeNode* section = engine::defineSection(engine::newNamedSectionNode(""), name,
                                                static_cast<std::int16_t>(*sections), group);
  std::int16_t number = 100;
  for (Item* item : pieces) {
    item->number = number;
    // Numbers stop at the last permitted one; any further pieces share it.
    if (number < engine::kLastItemNumber) ++number;
    engine::addItemToSection(item, section, nullptr);
  }
}

engine::ItemTreeNode* calcEdgesBitmap(RenderState& state, engine::EngineContext* workspace,
                                      engine::EngineView* view, WndData* window, const engine::Camera& camera,
                                      std::int32_t* outWidth, std::int32_t* outHeight) {
  if (!workspace || !workspace->scene3d || !view) return nullptr;
  fold::Scene3D& scene = *fold::sceneOf(workspace->scene3d);
  const std::int32_t wantedWidth = window ? window->width : view->displayWidth;
  const std::int32_t wantedHeight = window ? window->height : view->displayHeight;
  EdgesPictureSize size = edgesPictureSize(wantedWidth, wantedHeight, kEdgesPictureSide);
  // Leaves before anything in the scene has been changed, so there is nothing to put back.
  if (size.width == 0) return nullptr;

  const SavedDisplay saved = saveDisplay(scene);
  // The designs' edge-display values are off while the edges are numbered.
  std::vector<std::pair<fold::SceneDesign*, std::int16_t>> edgeValues;
  // Has to run before the values are cleared below. Only positive values are remembered and
  // written back at the end.
  for (fold::SceneDesign* design = scene.designs; design; design = design->nextDesign)
    if (design->edgeDisplayValue > 0) edgeValues.emplace_back(design, design->edgeDisplayValue);
  clearEdgeDisplayValues(workspace);
  // Read now because the set-up overwrites it with 4, while the choice between whole and seen
  // paths depends on the mode the user had.
  const std::int16_t wireModeBefore = scene.wireMode;
  setUpIdentificationPass(scene);
  engine::ImageItem* image = renderIdentification(state, workspace, camera, size);
  if (!image) {
    // The failed attempt may have left paths and advanced the counter. Both are reset so the
    // second drawing numbers from 1 again; the other settings still hold.
    deletepathlist(&scene.edgePaths);
    scene.edgePathCounter = 1;
    // The smaller side can itself give no size: 1 x 500 works at 2400 with width 4, but at 800 the
    // width 1 is cut to 0. The image then stays null.
    size = edgesPictureSize(wantedWidth, wantedHeight, kEdgesPictureRetrySide);
    if (size.width != 0) image = renderIdentification(state, workspace, camera, size);
  }
  ItemTreeNode* result = nullptr;
  bool outOfMemory = false;
  if (image && image->pixels) {
    if (window) {
      window->edgesWidth = size.width;
      window->edgesHeight = size.height;
    }
    if (outWidth) *outWidth = size.width;
    if (outHeight) *outHeight = size.height;
    // A picture without any paths is no failure: the result is null and edgeRenderingFailed is
    // cleared.
    if (scene.edgePaths) {
      // In mode 1 without a window, hidden edges are kept too, since the pixels are not consulted.
      if (wireModeBefore == 1 && !window)
        result = wholePaths(scene);
      else
        result = seenPaths(scene, IdentificationPicture{image->pixels.get()}, &outOfMemory);
    }
  }
  // Reported to the user by the view: the picture could not be drawn (at
  // either size) or read back.
  scene.edgeRenderingFailed = !image || !image->pixels || outOfMemory ? 1 : 0;
  if (image) engine::freeImageItemAndData(image);
  // Safe to free only now: seenPaths and wholePaths read the nodes' screen lines, and the tree
  // holds copies.
  deletepathlist(&scene.edgePaths);
  restoreDisplay(scene, saved);
  for (const auto& [design, value] : edgeValues) design->edgeDisplayValue = value;
  if (outOfMemory) scene.renderOutOfMemory = 1;
  return result;
}

}  // namespace render
