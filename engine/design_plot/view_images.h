#pragma once
// Pictures the engine makes of its own views: a view's section fitted into a
// picture of a given pixel size and drawn through the design plotter on an
// off-screen surface (engine/context/view_pictures.h), and a workspace's
// picture saved as a PNG or JPEG file.
//
// The 3D scene of a folded design is drawn by the renderer installed behind
// engine/context/scene_pictures.h; without one every path that would draw
// it answers null or 0 with "UICSYS" in the engine status and changes
// nothing. The current-context registers, the plot output kind and the
// image output path are put back on every path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"
#include "engine/context/cursor.h"

namespace engine {

struct DisplaySettings;
struct EngineContext;
struct EngineView;
struct ImageItem;
struct ItemFilter;

// Section classes a design picture shows: every class but 99 (the paste
// section) and 999.
void addDesignPictureClasses(ItemFilter* filter);

// Named display styles of the engine; a picture draws with one of them.
struct NamedDisplayStyle {
  std::string name;
  const DisplaySettings* settings = nullptr;  // not owned
};
std::vector<NamedDisplayStyle>& engineDisplayStyles();
// The first style whose name equals `name` ignoring case, else the first
// style; null when the engine has none.
const DisplaySettings* findDisplayStyle(const std::string& name);

// What renderViewToImage draws.
struct ViewImageRequest {
  EngineView* view = nullptr;     // with plot off: the 3D scene of this view
  SectionCursor document;         // the document's section
  BoundingBox box{};              // with transform: the box to show
  const Transform2D* transform = nullptr;  // null: the section's box is shown
  int32_t mode = 0;               // finishing mode (engine/plot/offscreen_image.h)
  bool plot = true;               // draw through the design plotter
  const std::string* outputPath = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t mirror = 0;             // 1 or more: the x axis is reversed
  uint32_t background = 0xFFFFFF;
  bool independentScales = false;
  const std::string* styleName = nullptr;
};
// The picture of the request's section (null for finishing modes that write
// a file or keep nothing, or when nothing could be drawn). With a view and
// the plot flag off, the view's 3D scene drawn by the renderer. The status
// is left blank unless the 3D scene was asked for and not drawn ("UICSYS").
ImageItem* renderViewToImage(const ViewImageRequest& request);

// The 3D scene's pictures, drawn by the renderer installed behind
// engine/context/scene_pictures.h (null, or an empty buffer, with "UICSYS"
// without one): renderWorkspaceImage with the view's camera (the strong
// floor shadow in the alternate mode; with finish the picture is made an
// image item), renderFoldViewWithBackground on the background colour given
// (the view's own colour put back afterwards). The transparent picture is
// the scene rendered on two backgrounds and combined
// (combineTransparentRenders); with the opaque flag one render, every pixel
// opaque.
ImageItem* renderWorkspaceImage(EngineContext* workspace, EngineView* view, int32_t width, int32_t height,
                                int32_t flags3d, bool alternateMode, bool finish);
ImageItem* renderFoldViewWithBackground(EngineContext* workspace, EngineView* view, int32_t width,
                                        int32_t height, int32_t flags3d, uint32_t background, bool alternateMode);
std::vector<uint8_t> renderTransparentRgba(EngineContext* workspace, EngineView* view, int32_t width,
                                           int32_t height, int32_t flags3d, bool opaque);

// The transparent picture made of two renders of one scene (three bytes a
// pixel, red, green, blue, `pixels` each): the first drawn on 0xFEFFFF, the
// second on 0x010000. Four bytes a pixel come back, red, green, blue and
// alpha: where the renders differ by k in every channel the picture is that
// transparent (alpha 255 - (l + 2k) / 3 with l = k * k / 255) and its colour
// is the first render's less l; a pixel nearly clear becomes white. Without a
// second render every pixel is the first's, opaque. An overlay (three bytes a
// pixel, or null) puts its pixels that are not pure white on top, opaque.
std::vector<uint8_t> combineTransparentRenders(const uint8_t* first, const uint8_t* second, const uint8_t* overlay,
                                               size_t pixels);

// Format codes of saveViewImage: 2 and 7 store PNG (7 with transparency),
// any other JPEG.
inline constexpr int32_t kViewImagePng = 2;
inline constexpr int32_t kViewImageTransparentPng = 7;

struct SaveViewImageRequest {
  int32_t format = 1;
  int32_t zoom = 1;
  std::string path;
  std::string comment;
  int32_t part = 0;
  uint32_t layerMask = 0;  // bits 0..9: classes 1..10, bit 7 also 12, bits 12..24: classes 13..25
  std::string styleName;   // empty: "Trevan1"
  int32_t width = 0;
  int32_t height = 0;
  float margin = 0.0f;
  int32_t side = 0;
  int32_t grain = 0;
  int32_t backgroundMode = 1;
  bool fit = false;
  int16_t quality = 80;
};
// Saves a picture of the workspace (with the view's filter where the
// workspace kind asks for it) as a file; 1 when a picture was made and
// saved, else 0. The transparent format writes the 3D scene's transparent
// picture as a PNG with alpha (opaque when the workspace has a background
// picture section "BACKGRD"). The final picture size goes to finalWidth and finalHeight.
int saveViewImage(EngineContext* workspace, EngineView* view, const SaveViewImageRequest& request,
                  int32_t* finalWidth, int32_t* finalHeight);

// The base orientation of a saved picture from the side and grain
// arguments against the workspace's "SIDE" and "GRAIN": a quarter turn with
// the grain flag, a mirror in x with the side flag alone, else the identity.
Transform2D pictureBaseTransform(EngineContext* workspace, int32_t side, int32_t grain);

}  // namespace engine
