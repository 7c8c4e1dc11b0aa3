/*
 * Gives each outline vertex of a folded design its place in the side pictures, and builds the
 * compact atlas picture for faces with artwork of their own. Both paths take a face's points from
 * the same helper, so arrays and vertex counts agree. The plain path fills only what the master
 * design's texture set still lacks, edge coordinates last. The atlas path writes coordinates
 * first, then paints the entries from the side picture's old pixels or in one colour, and swaps
 * the finished atlas into that picture at the end.
 */
#include "render/textures/texture_coords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/base/colour_model.h"
#include "engine/base/item.h"
#include "engine/drawing/colour_table.h"
#include "engine/images/image_registry.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "fold/board/board_profile.h"
#include "fold/mesh/edge_strips.h"
#include "fold/mesh/face_display.h"
#include "fold/mesh/side_walls.h"
#include "fold/model/display_node.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/texture_set.h"
#include "fold/scene/fold_utilities.h"
#include "render/state/render_state.h"
#include "render/textures/board_pictures.h"

namespace render {

namespace {

// The flat outline points of one surface of a face; none without display data.
const engine::Point2D* facePoints(const fold::Face* face, std::int32_t* count) {
  // The count is written on every path, zero when there is no node or tessellation, so callers can
  // loop over it without testing the pointer.
  const fold::FaceDisplayNode* node = face ? face->displayNode : nullptr;
  const fold::FaceTessellation* t = node ? node->tessellation : nullptr;
  *count = t && t->points ? t->pointsPerLayer : 0;
  return *count > 0 ? t->points : nullptr;
}

std::int32_t outlineVertexCount(const fold::SceneDesign& design) {
  std::int32_t total = 0;
  for (const fold::Face* face = design.faces; face; face = face->nextFace) {
    std::int32_t n = 0;
    facePoints(face, &n);
    total += n;
  }
  return total;
}

float centreOf(float a, float b) { return (a + b) / 2.0f; }

std::uint32_t sideColour(engine::EngineContext* workspace, const fold::SceneDesign& design, bool inside,
                         std::int32_t kind) {
  // Kind 1000 and all smaller kinds skip the lookup; 1007 asks for colour 7. Without a workspace,
  // or when the colour cannot be read, the side's material colour is used.
  if (kind > kEngineColourFill) {
    engine::InkPercent inks;
    platform::StatusWord read;
    if (workspace && engine::getCmykColour(workspace, kind - kEngineColourFill, inks, read))
      return engine::cmykToColorref(inks);
  }
  return (inside ? design.insideMaterial : design.outsideMaterial).baseColour;
}

// Copies one face's piece of the side picture into the atlas, pixel by
// pixel within both pictures.
void copyPiece(const engine::ImageItem& side, const engine::ImagePixels& source, const AtlasEntry& entry,
               bool inside, std::int64_t r0, std::int64_t c0, std::int64_t k, std::vector<std::uint8_t>& atlas,
               std::int32_t w, std::int32_t h) {
  const engine::PixelFetcher fetch = engine::getPixelFetcher(source);
  if (!fetch) return;
  const engine::BoundingBox box = pictureBox(side);
  const double pw = box.xmax - box.xmin;
  const double ph = box.ymax - box.ymin;
  if (!(pw > 0.0) || !(ph > 0.0)) return;
  const std::int32_t sw = source.width;
  const std::int32_t sh = source.height;
  // Rows count down from the top of the placement box: in a box 100 high with 200 rows, a face
  // whose top lies 10 below the box's top starts at row 20. The outside picture is mirrored, so
  // its columns count from xmax and the face's right edge gives the first one.
  const auto r1 = static_cast<std::int64_t>((box.ymax - entry.faceBox.ymax) * sh / ph);
  const auto c1 = static_cast<std::int64_t>(inside ? (entry.faceBox.xmin - box.xmin) * sw / pw
                                                   : (box.xmax - entry.faceBox.xmax) * sw / pw);
  // Pixels are copied one to one, without scaling. These limits stop at the source's last row and
  // column and the atlas's last row; the tests in the loops handle negative starts and the atlas's
  // right edge.
  const std::int64_t perRow = std::min<std::int64_t>(sw - c1, k);
  const std::int64_t rowCount = std::min<std::int64_t>(sh - r1, h - r0);
  const engine::GreyTable grey = engine::buildGreyTable(side);
  for (std::int64_t i = 0; i < rowCount; ++i) {
    const std::int64_t sr = r1 + i;
    const std::int64_t dr = r0 + i;
    if (sr < 0 || dr < 0) continue;
    for (std::int64_t j = 0; j < perRow; ++j) {
      const std::int64_t sc = c1 + j;
      const std::int64_t dc = c0 + j;
      if (sc < 0 || dc < 0 || dc >= w) continue;
      fetch(source, grey, static_cast<std::int32_t>(sr), static_cast<std::int32_t>(sc),
            &atlas[(static_cast<size_t>(dr) * static_cast<size_t>(w) + static_cast<size_t>(dc)) * 3]);
    }
  }
}

void fillRegion(std::uint32_t colour, std::int64_t r0, std::int64_t rows, std::int64_t c0, std::int64_t k,
                std::vector<std::uint8_t>& atlas, std::int32_t w, std::int32_t h) {
  const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(colour & 0xFF), static_cast<std::uint8_t>((colour >> 8) & 0xFF),
                               static_cast<std::uint8_t>((colour >> 16) & 0xFF)};
  // Clipping before the loops saves a test per pixel: r0 = -2 with 5 rows paints rows 0 to 2, and
  // a region wholly outside gives an empty range.
  const std::int64_t firstRow = std::max<std::int64_t>(r0, 0);
  const std::int64_t lastRow = std::min<std::int64_t>(r0 + rows, h);
  const std::int64_t firstColumn = std::max<std::int64_t>(c0, 0);
  const std::int64_t lastColumn = std::min<std::int64_t>(c0 + k, w);
  for (std::int64_t r = firstRow; r < lastRow; ++r)
    for (std::int64_t c = firstColumn; c < lastColumn; ++c)
      std::memcpy(&atlas[(static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(c)) * 3], rgb, 3);
}

void writeEntryCoords(const AtlasEntry& entry, bool inside, float W, float H, std::vector<float>& out) {
  std::int32_t n = 0;
  const engine::Point2D* points = facePoints(entry.face, &n);
  const engine::BoundingBox& f = entry.faceBox;
  const engine::BoundingBox& g = entry.region;
  const float faceWidth = f.xmax - f.xmin;
  const float faceHeight = f.ymax - f.ymin;
  for (std::int32_t i = 0; i < n; ++i) {
    const float x = points[i].x;
    const float y = points[i].y;
    float u;
    float v;
    if (entry.kind == kCopyPieceEntry) {
      // A copied piece is only shifted, and mirrored for the outside. With a face from x 10 to 30
      // and a region from 100 to 120, x = 15 gives u = 105 inside and 115 outside.
      u = inside ? x - f.xmax + g.xmax : g.xmax + f.xmin - x;
      v = y - f.ymin + g.ymin;
    } else {
      // The region has one colour, so the outline can shrink about its centre to 65% of the width
      // and 25% of the height, which keeps samples away from neighbouring regions. For the same
      // face and region, x = 30 inside gives u = 110 + 10 x 0.65 = 116.5.
      const float dx = inside ? x - centreOf(f.xmin, f.xmax) : centreOf(f.xmin, f.xmax) - x;
      u = dx * 0.65f * (g.xmax - g.xmin) / faceWidth + centreOf(g.xmin, g.xmax);
      v = (y - centreOf(f.ymin, f.ymax)) * 0.25f * (g.ymax - g.ymin) / faceHeight + centreOf(g.ymin, g.ymax);
    }
    out.push_back(u / W);
    // Picture rows run from the top while v grows upwards, hence the flip: v = H gives t = 0.
    out.push_back((H - v) / H);
  }
}

// The edge coordinates of the master's faces along their side walls, one
// pair a side-wall point on either surface, for a board with flutes or an
// edge picture; the scene's failure flag is
// set when they cannot be held.
void makeEdgeTextureCoords(engine::EngineContext* workspace, fold::SceneDesign* master, fold::TextureSet* set) {
  if (!fold::boardHasFlutes(master) && !findBoardImage(workspace, master, kEdgeBoardPicture)) return;
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  fold::FaceNodeOptions options;
  options.showThickness = scene && scene->thickMode > 0;
  options.display = &fold::displayServicesOf(scene);
  std::vector<fold::FaceDisplayNode*> nodes;
  std::int64_t total = 0;
  for (fold::Face* face = master->faces; face; face = face->nextFace) {
    fold::FaceDisplayNode* node = face->displayNode;
    // A face without a node gets one here; without a scene none can be made, and both loops below
    // skip the null entry.
    if (!node && scene) node = fold::getFaceDisplayNode(scene->designs, master, face, options);
    nodes.push_back(node);
  }
  // Points are counted only once the nodes exist and the tables are built, because the array is
  // sized from these counts and filled by them again.
  fold::buildSideWallTables(workspace, master);
  for (fold::FaceDisplayNode* node : nodes)
    if (node && node->tessellation) total += node->tessellation->edgeTexturePointCount;
  if (total == 0) return;
  // Each point takes four floats, a pair on either surface, while the offset moves on by two, as
  // it counts pairs. Nodes with 10 and 6 points need 64 floats, and the second starts at pair 20.
  float* coords = new (std::nothrow) float[static_cast<size_t>(4 * total)];
  if (!coords) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "makeureftextcoords", __LINE__);
    if (scene) scene->renderOutOfMemory = 1;
    return;
  }
  std::int32_t offset = 0;
  for (fold::FaceDisplayNode* node : nodes) {
    if (!node || !node->tessellation) continue;
    fold::fillEdgeTextureCoords(master, node, offset, coords);
    offset += 2 * node->tessellation->edgeTexturePointCount;
  }
  // The set takes over the array. After a failure the pointer stays null, so a later
  // makeureftextcoords tries again.
  set->edgeTextureCoordinates = coords;
  set->edgeVertexCount = static_cast<std::uint32_t>(total);
}

}  // namespace

engine::BoundingBox pictureBox(const engine::ImageItem& picture) {
  engine::BoundingBox box;
  // The box only grows from its default, so the result relies on a default BoundingBox holding no
  // area. The order of the corners does not matter.
  for (const engine::Point2D& p : picture.corners) {
    box.xmin = std::min(box.xmin, p.x);
    box.xmax = std::max(box.xmax, p.x);
    box.ymin = std::min(box.ymin, p.y);
    box.ymax = std::max(box.ymax, p.y);
  }
  return box;
}

std::vector<float> makeTextCoords(const fold::SceneDesign& design, const engine::BoundingBox& box, bool inside) {
  std::vector<float> out;
  try {
    // Room for every pair pushed below is reserved here, so the loops do not allocate and need no
    // try of their own.
    out.reserve(2 * static_cast<size_t>(outlineVertexCount(design)));
  } catch (const std::bad_alloc&) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "makeTextCoords", __LINE__);
    return out;
  }
  const float width = std::fabs(box.xmax - box.xmin);
  const float height = box.ymax - box.ymin;
  for (const fold::Face* face = design.faces; face; face = face->nextFace) {
    std::int32_t n = 0;
    const engine::Point2D* points = facePoints(face, &n);
    for (std::int32_t i = 0; i < n; ++i) {
      // For a box from (0, 0) to (200, 100), the point (50, 25) gives s = 0.25 inside and 0.75
      // outside, and t = 0.75 on both sides.
      out.push_back(inside ? (points[i].x - box.xmin) / width : (box.xmax - points[i].x) / width);
      out.push_back((box.ymax - points[i].y) / height);
    }
  }
  return out;
}

void makeureftextcoords(engine::EngineContext* workspace, fold::SceneDesign* design) {
  if (!design) return;
  fold::SceneDesign* master = design->masterDesign ? design->masterDesign : design;
  fold::TextureSet* set = master->textures;
  if (!set) return;
  const engine::ImageItem* outside = set->secondImage;
  const engine::ImageItem* inside = set->firstImage;
  // An array that is not empty is kept as it is, so it has to be emptied before a new picture's
  // box can take effect.
  if (outside && set->outsideTextureCoordinates.empty())
    set->outsideTextureCoordinates = makeTextCoords(*master, pictureBox(*outside), false);
  if (inside && set->insideTextureCoordinates.empty())
    set->insideTextureCoordinates = makeTextCoords(*master, pictureBox(*inside), true);
  set->vertexCount = static_cast<std::uint32_t>(outlineVertexCount(*master));
  if (!set->edgeTextureCoordinates) makeEdgeTextureCoords(workspace, master, set);
}

void mapSparseTextureCoords(engine::EngineContext* workspace, AtlasLayout* layout, bool inside,
                            engine::ImageItem* sidePicture, const fold::SceneDesign& design,
                            std::vector<float>* coords) {
  if (!layout || !coords || !(layout->width > 0.0f) || !(layout->height > 0.0f)) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "mapSparseTextureCoords", __LINE__);
    return;
  }
  const float W = layout->width;
  const float H = layout->height;
  coords->clear();
  // The coordinates need only the layout, so they are complete even if the atlas cannot be built.
  for (const AtlasEntry& entry : layout->entries) writeEntryCoords(entry, inside, W, H, *coords);

  const std::int32_t w = layout->pixelWidth;
  const std::int32_t h = layout->pixelHeight;
  std::vector<std::uint8_t> atlas;
  if (w > 0 && h > 0 && sidePicture) {
    try {
      atlas.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 255);
    } catch (const std::bad_alloc&) {
      atlas.clear();
    }
  }
  if (atlas.empty()) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "mapSparseTextureCoords", __LINE__);
    layout->entries.clear();
    return;
  }
  platform::StatusWord status;
  // The status is not looked at: the pixelsValid test below decides. Without readable pixels the
  // copied regions stay white, while fills are still painted.
  engine::loadImagePixels(*sidePicture, status);
  const engine::ImagePixels* source = sidePicture->pixels.get();
  for (const AtlasEntry& entry : layout->entries) {
    const engine::BoundingBox& g = entry.region;
    // Design units become pixels, rows counted from the top: with W = 200, H = 100 and 400 x 200
    // pixels, a region with xmin 50 and ymax 90 starts at column 100, row 20.
    const auto c0 = static_cast<std::int64_t>(g.xmin * w / W);
    const auto r0 = static_cast<std::int64_t>((H - g.ymax) * h / H);
    const auto k = static_cast<std::int64_t>((g.xmax - g.xmin) * w / W);
    if (entry.kind == kCopyPieceEntry) {
      if (source && source->pixelsValid && source->width > 0 && source->height > 0)
        copyPiece(*sidePicture, *source, entry, inside, r0, c0, k, atlas, w, h);
    } else {
      const auto rows = static_cast<std::int64_t>((g.ymax - g.ymin) * h / H);
      fillRegion(sideColour(workspace, design, inside, entry.kind), r0, rows, c0, k, atlas, w, h);
    }
  }
  layout->entries.clear();

  engine::ImageItem* carrier = engine::wrapRgbPixels(w, h, atlas.data());
  if (!carrier) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "mapSparseTextureCoords", __LINE__);
    return;
  }
  // The old pixels are given up only now, since copyPiece read from them; source must not be used
  // past this point.
  engine::releaseImageReference(*sidePicture);
  sidePicture->pixels = std::move(carrier->pixels);
  sidePicture->holdsEntryUse = 0;
  engine::Item* shell = carrier;
  engine::freeItem(&shell);
  sidePicture->columns = w;
  sidePicture->rows = h;
  sidePicture->typeCode = kAtlasPictureType;
  // The placement box now matches the W and H the coordinates were divided by.
  sidePicture->corners = {engine::Point2D{0.0f, 0.0f}, engine::Point2D{W, 0.0f}, engine::Point2D{0.0f, H},
                          engine::Point2D{W, H}};
}

}  // namespace render
