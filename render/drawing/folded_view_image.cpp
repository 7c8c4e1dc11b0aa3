// The folded view placed into 2D.
#include "render/drawing/folded_view_image.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/base/item.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/text_fit.h"
#include "engine/dimensions/text_placement.h"
#include "engine/drawing/font_table.h"
#include "engine/design_plot/view_images.h"
#include "engine/geometry/line_items.h"
#include "engine/images/image_placement.h"
#include "engine/images/image_registry.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_lists.h"
#include "fold/scene/scene_edge_pictures.h"
#include "fold/state/folded_state_save.h"
#include "render/drawing/edges_bitmap.h"
#include "render/drawing/fold_view_settings.h"
#include "render/lines/dimensions_3d.h"
#include "render/state/render_state.h"
#include "view3d/camera/camera_fitting.h"
#include "view3d/camera/workspace_view.h"

namespace render {

namespace {

using engine::Item;
using engine::ItemTreeNode;
using engine::Point2D;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr float kSmallestRectangle = 2.0f;
constexpr std::int16_t kImageNumber = 100;
constexpr std::int16_t kEdgesNumber = 200;
constexpr std::int16_t kOutlineNumber = 300;

// The scene switches the picture changes, put back when the call ends.
class SceneSwitches {
 public:
  explicit SceneSwitches(fold::Scene3D& scene)
      : scene_(scene),
        backgroundOn_(scene.backgroundOn),
        backgroundMode_(scene.backgroundMode),
        shadowOn_(scene.shadowOn) {}
  ~SceneSwitches() {
    scene_.backgroundOn = backgroundOn_;
    scene_.backgroundMode = backgroundMode_;
    scene_.shadowOn = shadowOn_;
  }
  SceneSwitches(const SceneSwitches&) = delete;
  SceneSwitches& operator=(const SceneSwitches&) = delete;

 private:
  fold::Scene3D& scene_;
  std::int16_t backgroundOn_, backgroundMode_, shadowOn_;
};

// The view type of the folded view: 1 and 4 are the line views whose
// picture is the edges alone.
bool isLineView(std::int16_t viewType) {
  return viewType == 1 || viewType == 4;
}

// Every line item below the node has its y negated (picture rows run
// downwards; the placed drawing's y runs up).
void mirrorVertically(ItemTreeNode* node) {
  engine::Transform2D mirror = engine::identityTransform();
  mirror.d = -1.0f;
  engine::transformSubtree(node, mirror);
}

ItemTreeNode* addSection(ItemTreeNode* node, const char* name, std::int16_t number, ItemTreeNode* parent) {
  return engine::defineSection(node ? node : engine::newNamedSectionNode(""), name, number, parent);
}

// The number of the section's last entry (0 when it has none).
std::int16_t lastNumberInSection(const ItemTreeNode* section) {
  std::int16_t last = 0;
  for (const ItemTreeNode* child : {section->first, section->second})
    if (child) last = std::max(last, child->lastNumber);
  return last;
}

// The rendered picture placed on the rectangle (0, -height) - (width, 0) of
// the edge drawing's pixels; modes 1 and 2 crop it to the rows and columns
// whose pixels differ from the first one.
void placePicture(engine::ImageItem& image, float width, float height, bool crop) {
  const engine::ImagePixels& pixels = *image.pixels;
  engine::finishNewImage(image, 0, static_cast<float>(pixels.width), static_cast<float>(pixels.height), false);
  image.cornerSwitch = 1;
  image.corners = {Point2D{0.0f, -height}, Point2D{width, -height}, Point2D{0.0f, 0.0f}, Point2D{width, 0.0f}};
  engine::placementFromCorners(image);
  if (!crop) return;
  const engine::ImagePixels& p = *image.pixels;
  if (p.bitsPerPixel != 24 || p.width < 1 || p.height < 1 ||
      p.pixels.size() < static_cast<std::size_t>(p.bytesPerRow) * static_cast<std::size_t>(p.height))
    return;
  const std::uint8_t* first = p.pixels.data();
  std::int32_t top = p.height, bottom = -1, left = p.width, right = -1;
  for (std::int32_t r = 0; r < p.height; ++r) {
    const std::uint8_t* row = p.pixels.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(p.bytesPerRow);
    for (std::int32_t c = 0; c < p.width; ++c) {
      const std::uint8_t* px = row + 3 * static_cast<std::size_t>(c);
      if (px[0] == first[0] && px[1] == first[1] && px[2] == first[2]) continue;
      top = std::min(top, r);
      bottom = std::max(bottom, r);
      left = std::min(left, c);
      right = std::max(right, c);
    }
  }
  // A picture of one colour keeps its placement uncropped.
  if (bottom < 0) return;
  (void)engine::cropRasterImage(top, left, bottom + 1, right + 1, true, image);
}

// The rectangle frame of the result's box, four lines of the outline type.
void addOutline(ItemTreeNode* result) {
  const engine::BoundingBox box = result->box;
  if (engine::isBoxEmpty(box)) return;
  ItemTreeNode* outline = addSection(nullptr, "OUTLINE", kOutlineNumber, result);
  const Point2D corners[4] = {{box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmax, box.ymax}, {box.xmin, box.ymax}};
  std::int16_t number = 100;
  for (int i = 0; i < 4; ++i) {
    engine::LineItem* line = engine::makeLine(corners[i], corners[(i + 1) % 4]);
    if (!line) continue;
    line->typeCode = kFoldedOutlineLineType;
    line->number = number++;
    engine::addItemToSection(line, outline, nullptr);
  }
}

constexpr std::int16_t kDimensionLineType = 20;
constexpr std::int16_t kDrawingSectionClass = 1000;
constexpr float kLeastDimensionSpan = 0.01f;
constexpr float kLargestDimensionSpan = 100000.0f;
constexpr float kArrowLengthFactor = 0.85f;
constexpr float kTextHeightFactor = 0.92f;
constexpr float kPi = 3.14159265f;

// Picture positions of scene points, y negated when the drawing runs up.
struct Projector {
  const engine::Camera& camera;
  bool yUp;
  Point2D operator()(const engine::Point3D& p) const {
    float x = 0.0f, y = 0.0f;
    (void)projectToPicture(camera, nullptr, p, &x, &y);
    return {x, yUp ? -y : y};
  }
};

void addLine(ItemTreeNode* section, Point2D a, Point2D b, std::int16_t* number) {
  engine::LineItem* line = engine::makeLine(a, b);
  if (!line) return;
  line->typeCode = kDimensionLineType;
  line->number = (*number)++;
  engine::addItemToSection(line, section, nullptr);
}

void addArrow(ItemTreeNode* section, Point2D from, Point2D tip, float size, float width, std::int16_t* number) {
  auto* arrow = engine::newItemOf<engine::ArrowItem>();
  arrow->start = from;
  arrow->end = tip;
  arrow->size = size;
  arrow->width = width;
  arrow->typeCode = kDimensionLineType;
  arrow->number = (*number)++;
  engine::addItemToSection(arrow, section, nullptr);
}

// One dimension's lines, arrows and text; false when its ends are too close
// together or too far apart to be drawn.
bool drawDimension(engine::EngineContext* workspace, const Projector& project, float pixelsPerUnit,
                   const fold::Dimension3D& d, ItemTreeNode* section) {
  const engine::Point3D& a = d.measuredPoints[0];
  const engine::Point3D& b = d.measuredPoints[1];
  const float span = engine::length(b - a);
  if (!(span >= kLeastDimensionSpan && span <= kLargestDimensionSpan)) return false;
  const engine::Point3D u = (1.0f / span) * (b - a);
  const float l = d.textSize;
  std::int16_t number = 100;
  // Extension lines: from the measured end to the dimension line, both ends
  // moved half a text height on towards and past the line.
  for (int k = 0; k < 2; ++k) {
    const engine::Point3D& end = d.measuredPoints[static_cast<std::size_t>(k)];
    const engine::Point3D& from = d.extensionEnds[static_cast<std::size_t>(k)];
    const engine::Point3D v = engine::normalizedCopy3D(end - from);
    addLine(section, project(from + (l / 2.0f) * v), project(end + (l / 2.0f) * v), &number);
  }
  // The arrows from the text's sides to the ends; arrows outside the line
  // (negative gaps) come with the whole line between the ends.
  const float arrowLength = kArrowLengthFactor * pixelsPerUnit * dimensionArrowLength(l, d.styleWords[0]);
  const float arrowWidth = 2.0f * pixelsPerUnit * dimensionLineHalfWidth(l, d.styleWords[2]);
  const Point2D pa = project(a), pb = project(b);
  if (d.arrowGaps[0] <= 0.0f || d.arrowGaps[1] <= 0.0f) addLine(section, pa, pb, &number);
  addArrow(section, project(a + d.arrowGaps[0] * u), pa, arrowLength, arrowWidth, &number);
  addArrow(section, project(b - d.arrowGaps[1] * u), pb, arrowLength, arrowWidth, &number);
  // The text at its anchor.
  const std::string text = dimensionText(d);
  if (!text.empty()) {
    int fontNumber = d.textStyle.fontNumber;
    const engine::FontMetrics* font = engine::getFontTable(workspace, fontNumber);
    if (!font) font = engine::currentFontMetrics(workspace, fontNumber);
    engine::TextPlacement placement;
    placement.size = kTextHeightFactor * pixelsPerUnit * l;
    placement.angle = project.yUp ? 0.0f : kPi;
    Item* made = nullptr;
    engine::makeTextItem(font, 0.0f, 1.0f, text, project(d.hasTextAnchor ? d.textAnchor : engine::midPoint(a, b)),
                         placement, static_cast<std::int16_t>(fontNumber), &made);
    if (made) {
      made->number = number++;
      engine::addItemToSection(made, section, nullptr);
    }
  }
  return true;
}

}  // namespace

engine::ItemTreeNode* makeDimensionDrawing(engine::EngineContext* workspace, const engine::Camera& camera,
                                           bool yUp) {
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace->scene3d) : nullptr;
  if (!scene || (!scene->boundingBoxOn && !scene->dimensions)) return nullptr;
  layOutSceneDimensions(workspace, camera);
  const float unitsPerPx = unitsPerPixel(camera);
  const float pixelsPerUnit = unitsPerPx > 0.0f ? 1.0f / unitsPerPx : 1.0f;
  const Projector project{camera, yUp};
  engine::ItemTreePtr drawing(engine::newNamedSectionNode("DIMS"));
  if (!drawing->record) drawing->record = engine::newSectionRecord();
  drawing->record->sectionClass = kDrawingSectionClass;
  std::int16_t number = 10;
  int n = 0;
  char name[24];
  for (const fold::Dimension3D* d = scene->dimensions; d; d = d->next) {
    ++n;
    std::snprintf(name, sizeof name, "D%d", n);
    ItemTreeNode* section = engine::newNamedSectionNode("");
    if (!drawDimension(workspace, project, pixelsPerUnit, *d, section)) {
      engine::freeItemTree(&section);
      continue;
    }
    addSection(section, name, number, drawing.get());
    number = static_cast<std::int16_t>(number + 10);
  }
  if (scene->boundingBoxOn && !(scene->sceneBox.min.x > scene->sceneBox.max.x)) {
    const engine::Box3D& box = scene->sceneBox;
    ItemTreeNode* section = addSection(nullptr, "BBOX", number, drawing.get());
    const auto corner = [&](int k) {
      return engine::Point3D{(k & 1) ? box.max.x : box.min.x, (k & 2) ? box.max.y : box.min.y,
                             (k & 4) ? box.max.z : box.min.z};
    };
    std::int16_t item = 100;
    for (int k = 0; k < 8; ++k)
      for (int bit : {1, 2, 4})
        if (!(k & bit)) addLine(section, project(corner(k)), project(corner(k | bit)), &item);
  }
  return drawing.release();
}

engine::ItemTreeNode* makeFoldedViewImage(engine::EngineContext* workspace, engine::EngineView* view,
                                          bool skipEdges, int fitMode, float x0, float y0, float x1, float y1,
                                          std::int32_t* width, std::int32_t* height) {
  if (width) *width = 0;
  if (height) *height = 0;
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace->scene3d) : nullptr;
  if (!scene || !view) return nullptr;
  if (fitMode >= 2 && (std::fabs(x1 - x0) <= kSmallestRectangle || std::fabs(y1 - y0) <= kSmallestRectangle))
    return nullptr;

  // 1. A private view with the caller's display state and camera.
  engine::EngineViewPtr copy(engine::newEngineView());
  engine::copyEngineView(copy.get(), *view);
  engine::Camera& camera = copy->view3d.camera;

  // 2. The scene switches, for this call only.
  SceneSwitches keep(*scene);
  const std::int16_t viewType = scene->wireMode;
  if (scene->backgroundOn && !scene->graphicsMode && !isLineView(viewType)) {
    scene->backgroundOn = 0;
    scene->backgroundMode = 0;
    scene->shadowOn = 0;
  } else if (scene->backgroundOn && fitMode >= 1) {
    scene->backgroundOn = 0;
    scene->backgroundMode = 0;
  }

  // 3. The picture size, within the folded view's limits.
  int w = 0, h = 0;
  if (fitMode >= 2) {
    zoomCameraToRect(copy.get(), workspace, false, x0, y0, x1, y1, &camera);
  } else if (fitMode == 0) {
    zoomCameraToFit(workspace, &camera, camera.pictureWidth, camera.pictureHeight, kFitWithSceneBox,
                    kPictureFitMargin);
  }
  if (!foldViewPictureSize(workspace, camera, kFoldedPictureMin, kFoldedPictureMax, &w, &h) || w < 1 || h < 1)
    return nullptr;
  adjustCameraAspect(&camera, w, h);
  fold::setViewPixelSize(copy.get(), w, h);
  if (fitMode == 0) zoomCameraToFit(workspace, &camera, w, h, kFitWithSceneBox, kPictureFitMargin);

  // 4. The visible edges, in the pixels of the edge picture.
  engine::ItemTreePtr edges;
  std::int32_t edgeWidth = w, edgeHeight = h;
  if (!skipEdges && (fitMode == 0 || viewType > 0))
    edges.reset(calcEdgesBitmap(*getRenderState(), workspace, copy.get(), nullptr, camera, &edgeWidth, &edgeHeight));
  const bool traced = edges != nullptr;
  // The dimensions of the whole scene join the edges, in the edge picture's pixels.
  if (traced && fitMode == 0)
    if (ItemTreeNode* dims = makeDimensionDrawing(workspace, camera, false)) {
      engine::Transform2D toEdges = engine::identityTransform();
      toEdges.a = static_cast<float>(edgeWidth) / static_cast<float>(w);
      toEdges.d = static_cast<float>(edgeHeight) / static_cast<float>(h);
      engine::transformSubtree(dims, toEdges);
      addSection(dims, "DIMS", static_cast<std::int16_t>(lastNumberInSection(edges.get()) + 10), edges.get());
    }

  // 5. The picture: rendered unless the view shows its edges alone.
  engine::ImageItem* image = nullptr;
  if (skipEdges || !isLineView(viewType) || !traced)
    image = engine::renderFoldViewWithBackground(workspace, copy.get(), w, h, 0, kWhite, false);

  // A picture of a view with lines gets the scene's line picture over it.
  if (image && skipEdges && viewType > 1) fold::overlayOutlinePicture(workspace, copy.get(), image);

  engine::ItemTreePtr result(engine::newNamedSectionNode(" "));
  if (!result->record) result->record = engine::newSectionRecord();
  // 6. The picture placed over the edge drawing's rectangle.
  if (image && image->pixels && image->pixels->width > 0) {
    placePicture(*image, static_cast<float>(edgeWidth), static_cast<float>(edgeHeight), fitMode == 1 || fitMode == 2);
    image->number = kImageNumber;
    ItemTreeNode* pictureSection = addSection(nullptr, "G3DIMAGE", kImageNumber, result.get());
    engine::addItemToSection(image, pictureSection, nullptr);
  } else if (image) {
    engine::freeImageItemAndData(image);
  }
  // 7. The edges, y up, and the whole scaled into design units.
  if (traced) {
    mirrorVertically(edges.get());
    addSection(edges.release(), "E", kEdgesNumber, result.get());
  }
  engine::Transform2D units = engine::identityTransform();
  units.a = units.d = kFoldedPictureUnits;
  engine::transformSubtree(result.get(), units);
  // 8. The outline frame.
  if (fitMode == 3) addOutline(result.get());

  if (width) *width = w;
  if (height) *height = h;
  return result.release();
}

}  // namespace render
