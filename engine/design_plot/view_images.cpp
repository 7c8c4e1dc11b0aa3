/*
 * Turns a design section or a 3D scene into a picture in memory or a file on disk. A 2D picture
 * needs a filter, a temporary styled view, a transform and a box, in which drawOnSurface plots the
 * section; 3D scenes go to renderScenePicture instead. For transparency the scene is rendered on
 * two nearly opposite backgrounds and combineTransparentRenders works out the alpha from their
 * difference. saveViewImage chooses among these ways and writes the result. The image output path
 * and the plot output kind are shared state, which OutputPathScope resets when a 2D picture is
 * done.
 */
#include "engine/design_plot/view_images.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/scene_pictures.h"
#include "engine/context/view.h"
#include "engine/context/view_pictures.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/view_plot.h"
#include "engine/filters/part_filter.h"
#include "engine/geometry/transform.h"
#include "engine/images/image_codecs.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "engine/plot/offscreen_image.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/session/engine_defaults.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// The image output path for the duration of a picture; emptied afterwards.
class OutputPathScope {
 public:
  // A null path leaves the output path untouched both here and at the end, while an empty string
  // does set it. The plot output kind is reset in either case.
  explicit OutputPathScope(const std::string* path) : set_(path != nullptr) {
    if (set_) setImageOutputPath(*path);
  }
  ~OutputPathScope() {
    if (set_) setImageOutputPath(std::string());
    plotOutputKind().kind = 0;
  }
  OutputPathScope(const OutputPathScope&) = delete;
  OutputPathScope& operator=(const OutputPathScope&) = delete;

 private:
  bool set_;
};

// The picture's pixels as width x height rows of red, green and blue; empty
// when it is not a 24-bit picture of that size.
std::vector<uint8_t> rgbRowsOf(const ImageItem& image, int32_t width, int32_t height) {
  // The format is checked strictly because the callers index the result as width * 3 bytes a row
  // without looking at the picture again.
  const ImagePixels* pixels = image.pixels.get();
  if (!pixels || !pixels->pixelsValid || pixels->bitsPerPixel != 24 || pixels->width != width ||
      pixels->height != height)
    return {};
  const size_t row = static_cast<size_t>(width) * 3;
  std::vector<uint8_t> rows(row * static_cast<size_t>(height));
  // An unpacked row can be longer than its pixels. The buffer takes the larger of the two sizes,
  // so the reader has room for the whole row and the copy below never reads past the end; only the
  // first width * 3 bytes are kept.
  std::vector<uint8_t> one(static_cast<size_t>(std::max<int64_t>(
      unpackedRowBytes(pixels->bitsPerPixel, pixels->bytesPerRow), static_cast<int64_t>(row))));
  for (int32_t r = 0; r < height; ++r) {
    // One unreadable row gives up the whole picture, so the caller gets either all rows or none.
    if (!readImageRowUnpacked(*pixels, r, one.data())) return {};
    std::copy(one.begin(), one.begin() + static_cast<std::ptrdiff_t>(row), rows.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(r)));
  }
  return rows;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: toupper is undefined for negative values, which a plain char can
           // hold for characters beyond ASCII.
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// A temporary view drawn with the chosen display style.
EngineViewPtr styledView(const DisplaySettings* style) {
  EngineViewPtr view(newEngineView());
  initEngineView(view.get());
  // Without a style the view keeps the settings it got from initEngineView.
  if (style) copyDisplaySettings(&view->display1, *style);
  return view;
}

void answerNo3dRenderer() { engineStatus().statusCode.set(status::UICSYS); }

float numberVariable(EngineContext* workspace, const char* name) {
  // Stays 0 without a workspace, which pictureBaseTransform reads as not positive.
  float value = 0.0f;
  if (workspace) getNumberVariable(&workspace->variables.store, engineStatus().statusCode, name, value);
  return value;
}

// Draws the section on a new surface and finishes it by the mode; null when
// the surface cannot be made or nothing was drawn.
ImageItem* drawOnSurface(EngineContext* workspace, EngineView* view, const SectionCursor& cursor,
                         const ItemFilter* filter, Transform2D& transform, const BoundingBox& box, int32_t width,
                         int32_t height, int32_t mode, uint32_t background, float margin, bool independent,
                         int16_t quality) {
  OffscreenImageTarget target;
  OffscreenPlotRef surface =
      createOffscreenSurface(width, height, mode, target, background, engineStatus().statusCode);
  if (!surface) return nullptr;
  const bool drawn = plotViewToSurface(workspace, view, cursor, filter, transform, box, width, height, mode,
                                       quality, margin, independent, target, surface);
  // The surface still goes through renderToRasterImage after a failed drawing, only with the
  // finish mode changed, so that it is wound up in one place.
  if (!drawn) target.mode = kFinishDiscard;  // no empty picture or file is handed out
  return renderToRasterImage(surface, target);
}

// The filter of a saved picture of a 2D workspace: the view's own for
// workspace kinds 3 and 6, else the items of the part (every item for part
// 0) in the section classes the layer mask chooses.
void savedPictureFilter(EngineContext* workspace, EngineView* view, int32_t part, uint32_t mask,
                        ItemFilter* filter) {
  initItemFilter(filter);
  // Without a view, kinds 3 and 6 fall through to the part filter like the others.
  if (view && (workspace->kind == 3 || workspace->kind == 6)) {
    copyItemFilter(&view->filter, filter);
    return;
  }
  makePartItemFilter(workspace, part, filter);
  // Class 0 and the classes from 100 up are added whatever the mask says; the mask only decides
  // about classes below 100.
  appendFilterCategory(filter, newCategoryRange(kCatClasses, 0, 0));
  // Bit c - 1 stands for class c, so a mask of 0x5 lets classes 1 and 3 through.
  for (int16_t c = 1; c <= 10; ++c)
    if (mask & (1u << (c - 1))) appendCategoryRange(kCatClasses, c, c, filter);
  // Class 12 follows bit 7, the bit of class 8: a mask of 0x80 admits both. From class 13 on the
  // bit is c - 1 again.
  if (mask & (1u << 7)) appendCategoryRange(kCatClasses, 12, 12, filter);
  for (int16_t c = 13; c <= 25; ++c)
    if (mask & (1u << (c - 1))) appendCategoryRange(kCatClasses, c, c, filter);
  appendCategoryRange(kCatClasses, 100, kOpenHigh, filter);
}

// Narrows the picture to the box's shape, the margin kept on both sides.
void fitPictureToBox(const BoundingBox& box, float margin, int32_t& width, int32_t& height) {
  const float bw = box.xmax - box.xmin, bh = box.ymax - box.ymin;
  // Pixels per unit in each direction once the margins are taken off. A box with practically no
  // extent gets a huge scale, so that the other direction decides and nothing is divided by zero.
  const float tx = bw > kPointTolerance ? (width - 2 * margin) / bw : 10000.0f;
  const float ty = bh > kPointTolerance ? (height - 2 * margin) / bh : 10000.0f;
  // The smaller scale fits both ways and the other side shrinks to match. For 800 x 600, margin 10
  // and a box of 100 x 100 the scales are 7.8 and 5.8, so the width becomes 5.8 * 100 + 20 = 600.
  // The added 0.2 keeps a sum just below a whole number from losing a pixel in the cast.
  if (tx < ty)
    height = static_cast<int32_t>(tx * bh + 2 * margin + 0.2f);
  else
    width = static_cast<int32_t>(ty * bw + 2 * margin + 0.2f);
}

// Stores the picture in the kind of the format and writes it.
bool storeAndSave(ImageItem& image, const SaveViewImageRequest& r) {
  if (!image.pixels) return false;
  const int16_t kind = r.format == kViewImagePng ? 2 : 3;
  // Data stored in another kind is thrown away first, so that it cannot be written out as the
  // format asked for.
  if (image.pixels->storedKind != kind) {
    image.pixels->storedData.clear();
    image.pixels->storedSize = 0;
    image.pixels->storedKind = kind;
  }
  if (!ensureStoredImageData(image, r.quality)) return false;
  return saveImageFile(image, r.path, r.comment);
}

}  // namespace

void addDesignPictureClasses(ItemFilter* filter) {
  // Existing class ranges go first, or they would remain beside the new ones. The three ranges
  // together let through every class from 0 up except 99 and 999.
  removeFilterCategory(filter, kCatClasses);
  appendFilterCategory(filter, newCategoryRange(kCatClasses, 0, 98));
  appendCategoryRange(kCatClasses, 100, 998, filter);
  appendCategoryRange(kCatClasses, 1000, kOpenHigh, filter);
}

std::vector<NamedDisplayStyle>& engineDisplayStyles() {
  static std::vector<NamedDisplayStyle> styles;
  return styles;
}

const DisplaySettings* findDisplayStyle(const std::string& name) {
  const auto& styles = engineDisplayStyles();
  for (const NamedDisplayStyle& style : styles)
    if (sameIgnoringCase(style.name, name)) return style.settings;
  // An unknown name gets the first style in the list, so null comes back only when no styles are
  // registered or the entry found holds none. The order of registration therefore matters.
  return styles.empty() ? nullptr : styles.front().settings;
}

ImageItem* renderViewToImage(const ViewImageRequest& r) {
  CurrentContextScope context(currentWorkspace(), currentView());
  // A view selects the 3D scene only when no plot is asked for; the filter, style and transform of
  // the request then play no part.
  if (r.view && !r.plot) {
    // The 3D scene straight into a picture, with the view's camera.
    ImageItem* image =
        renderScenePicture(r.document.workspace, r.view, r.width, r.height, kScenePicturePlain);
    if (image) engineStatus().statusCode.clear();
    return image;
  }
  ItemFilter filter;
  initItemFilter(&filter);
  addDesignPictureClasses(&filter);
  EngineViewPtr view = styledView(findDisplayStyle(r.styleName ? *r.styleName : std::string()));
  Transform2D base = identityTransform();
  if (r.mirror >= 1) base.a = -1.0f;
  Transform2D transform = base;
  BoundingBox box;
  // A caller's transform comes with its own box, which only has the mirroring applied to it.
  // Otherwise the box is measured from the section's content with the mirroring already in place.
  if (r.transform) {
    transformBox(base, r.box, &box);
    composeTransform(base, *r.transform, transform);
  } else {
    plotExtentsBox(r.document, nullptr, false, base, &box);
  }
  const std::string noPath;
  // For mode 5 and for plots the output path is left as the caller set it. The other modes replace
  // it, with an empty one when none was given, so that an earlier path is not used again.
  const bool pathed = r.mode != 5 && !r.plot;
  OutputPathScope path(pathed ? (r.outputPath ? r.outputPath : &noPath) : nullptr);
  ImageItem* image = drawOnSurface(r.document.workspace, view.get(), r.document, &filter, transform, box, r.width,
                                   r.height, r.mode, r.background, 0.0f, r.independentScales,
                                   engineDefaults().jpegQuality);
  resetItemFilter(&filter);
  // Cleared whether or not a picture was made, so the caller has to go by the returned pointer.
  // The 3D way above clears it only on success.
  engineStatus().statusCode.clear();
  return image;
}

ImageItem* renderWorkspaceImage(EngineContext* workspace, EngineView* view, int32_t width, int32_t height,
                                int32_t /*flags3d*/, bool alternateMode, bool finish) {
  CurrentContextScope context(currentWorkspace(), currentView());
  ImageItem* image = renderScenePicture(workspace, view, width, height,
                                        alternateMode ? kScenePictureStrongShadow : kScenePicturePlain);
  // With finish false the picture is handed back as rendered, which is how the two transparent
  // renders get it.
  if (image && finish) finishNewImage(*image, 0, static_cast<float>(width), static_cast<float>(height), false);
  return image;
}

ImageItem* renderFoldViewWithBackground(EngineContext* workspace, EngineView* view, int32_t width, int32_t height,
                                        int32_t flags3d, uint32_t background, bool alternateMode) {
  if (!view) {
    answerNo3dRenderer();
    return nullptr;
  }
  // A reference into the view's own camera: the colour is changed there for the one render and put
  // back afterwards, so the view must not be drawn elsewhere in the meantime.
  uint32_t& colour = view->view3d.camera.backgroundColour;
  const uint32_t saved = colour;
  colour = background;
  ImageItem* image = renderWorkspaceImage(workspace, view, width, height, flags3d, alternateMode, false);
  colour = saved;
  return image;
}

std::vector<uint8_t> renderTransparentRgba(EngineContext* workspace, EngineView* view, int32_t width,
                                           int32_t height, int32_t flags3d, bool opaque) {
  if (width <= 0 || height <= 0) return {};
  // Without the opaque flag both renders use the alternate renderer mode.
  Item* first = renderFoldViewWithBackground(workspace, view, width, height, flags3d, 0xFEFFFF, !opaque);
  Item* second = nullptr;
  if (first && !opaque)
    second = renderFoldViewWithBackground(workspace, view, width, height, flags3d, 0x010000, true);
  std::vector<uint8_t> rgba;
  const std::vector<uint8_t> a = first ? rgbRowsOf(*static_cast<ImageItem*>(first), width, height)
                                       : std::vector<uint8_t>();
  const std::vector<uint8_t> b = second ? rgbRowsOf(*static_cast<ImageItem*>(second), width, height)
                                        : std::vector<uint8_t>();
  // The scene's edges as an overlay belong to the renderer too; none here.
  if (!a.empty() && (opaque || !b.empty()))
    rgba = combineTransparentRenders(a.data(), opaque ? nullptr : b.data(), nullptr,
                                     static_cast<size_t>(width) * static_cast<size_t>(height));
  releaseImageItems(&first);
  releaseImageItems(&second);
  return rgba;
}

std::vector<uint8_t> combineTransparentRenders(const uint8_t* first, const uint8_t* second, const uint8_t* overlay,
                                               size_t pixels) {
  if (!first) return {};
  std::vector<uint8_t> rgba(pixels * 4);
  for (size_t p = 0; p < pixels; ++p) {
    const uint8_t* a = first + 3 * p;
    uint8_t* out = rgba.data() + 4 * p;
    // Pure white in the overlay means nothing drawn there; any other colour replaces the scene and
    // is fully opaque.
    if (overlay && !(overlay[3 * p] == 255 && overlay[3 * p + 1] == 255 && overlay[3 * p + 2] == 255)) {
      std::copy(overlay + 3 * p, overlay + 3 * p + 3, out);
      out[3] = 255;
      continue;
    }
    if (!second) {
      std::copy(a, a + 3, out);
      out[3] = 255;
      continue;
    }
    const uint8_t* b = second + 3 * p;
    int k = 255;
    // The smallest channel difference shows how much background comes through: 0 where the scene
    // covers it, 253 where only the background is seen.
    for (int c = 0; c < 3; ++c) k = std::min(k, std::abs(int(a[c]) - int(b[c])));
    const int l = k * k / 255;
    // A covered pixel has k = 0 and l = 0, so alpha is 255 and the colour is unchanged. Bare
    // background has k = 253, l = 64009 / 255 = 251 and alpha = 255 - 757 / 3 = 3, just the value
    // the next line still treats as empty and paints white. For k = 128, l is 64 and alpha 149,
    // and a channel of 200 becomes 136.
    const int alpha = 255 - (l + 2 * k) / 3;
    for (int c = 0; c < 3; ++c) out[c] = alpha > 3 ? static_cast<uint8_t>(std::max(0, int(a[c]) - l)) : 255;
    out[3] = static_cast<uint8_t>(alpha);
  }
  return rgba;
}

Transform2D pictureBaseTransform(EngineContext* workspace, int32_t side, int32_t grain) {
  const float sideVariable = numberVariable(workspace, "SIDE");
  const float grainVariable = numberVariable(workspace, "GRAIN");
  // Mirrors only when the side asked for has the opposite sign to the SIDE variable; 0 asks for
  // nothing. With SIDE at 1, a side of -1 mirrors and 1 does not.
  const bool sideFlag = side != 0 && (side > 0) != (sideVariable > 0);
  const bool grainFlag = (grain == 1 || grain == 2) && grainVariable > 0 && grainVariable != grain;
  Transform2D t = identityTransform();
  if (grainFlag) {
    // A quarter turn. With c = 1 the determinant is 1, a pure rotation; with c = -1 it is -1, so
    // the side's mirroring is included and needs no second step.
    t.a = 0.0f;
    t.b = -1.0f;
    t.c = sideFlag ? -1.0f : 1.0f;
    t.d = 0.0f;
  } else if (sideFlag) {
    t.a = -1.0f;
  }
  return t;
}

int saveViewImage(EngineContext* workspace, EngineView* view, const SaveViewImageRequest& r, int32_t* finalWidth,
                  int32_t* finalHeight) {
  int32_t width = r.width, height = r.height;
  // Set before the early returns, so a failed call reports the size that was asked for. Only the
  // fitted 2D picture changes it again at the end.
  if (finalWidth) *finalWidth = width;
  if (finalHeight) *finalHeight = height;
  if (!workspace || !workspace->root) return 0;
  CurrentContextScope context(currentWorkspace(), currentView());
  if (r.format == kViewImageTransparentPng) {
    // A scene shown on its background picture has nothing to see through.
    const bool opaque = lookupSection(workspace, workspace->root, "BACKGRD") != nullptr;
    const std::vector<uint8_t> rgba = renderTransparentRgba(workspace, view, width, height, 0, opaque);
    if (rgba.empty()) return 0;
    return writePngFile(width, height, nullptr, 0, rgba.data(), r.path) ? 1 : 0;
  }
  if (workspace->scene3d) {
    // The 3D scene as the view's camera sees it, drawn by the renderer.
    ImageItem* image = renderScenePicture(workspace, view, width, height, kScenePicturePlain);
    const bool saved = image && storeAndSave(*image, r);
    Item* list = image;
    releaseImageItems(&list);
    return saved ? 1 : 0;
  }
  ItemFilter filter;
  savedPictureFilter(workspace, view, r.part, r.layerMask, &filter);
  EngineViewPtr styled = styledView(findDisplayStyle(r.styleName.empty() ? "Trevan1" : r.styleName));
  SectionCursor cursor;
  cursor.workspace = workspace;
  cursor.section = workspace->root;
  Transform2D transform = pictureBaseTransform(workspace, r.side, r.grain);
  BoundingBox box;
  // Measured with the turn and mirroring applied, so the fit below works on the shape as it will
  // appear: a quarter turn swaps the box's width and height.
  plotExtentsBox(cursor, &filter, true, transform, &box);
  if (r.fit) fitPictureToBox(box, r.margin, width, height);
  // Lives until the function returns, so the path is still set while the picture is stored and
  // saved.
  OutputPathScope path(&r.path);
  ImageItem* image = drawOnSurface(workspace, styled.get(), cursor, &filter, transform, box, width, height, 5,
                                   0xFFFFFF, r.margin, false, r.quality);
  resetItemFilter(&filter);
  const bool saved = image && storeAndSave(*image, r);
  // releaseImageItems takes the address of an Item pointer, which an ImageItem pointer cannot
  // supply directly.
  Item* list = image;
  releaseImageItems(&list);
  if (finalWidth) *finalWidth = width;
  if (finalHeight) *finalHeight = height;
  return saved ? 1 : 0;
}

}  // namespace engine
