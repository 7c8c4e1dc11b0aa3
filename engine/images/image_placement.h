#pragma once
// Where an image item shows its picture: the quadrilateral of its four
// corners (bottom-left, bottom-right, top-left, top-right), made from the
// placement, pixel size and resolution or set by the caller; the mapping of
// a picture position (u, v) to a design point with perspective-correct
// interpolation; the edge frames the plot code draws a quadrilateral
// picture from; and cropping.
//
// Image-local coordinates: origin at the top-left corner, x to the right, y
// up, design units; the picture covers x 0..w and y -h..0 with
// w = 25.4 / xResolution * width and h = 25.4 / yResolution * height.
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"

namespace engine {

struct ImageItem;

// A new record's corners: identity placement, corners from size, cornerSwitch
// 0, type code 14, tone factor 1, origin 0, no source size or window.
void initImageCorners(ImageItem& image);
// cornerSwitch 0 and corners from size under the current placement.
void resetImageCorners(ImageItem& image);
// Corners from size with the unit 10 (perCentimetre: resolutions per
// centimetre; cornerSwitch 1) or 25.4 (per inch; cornerSwitch 0).
void placeImageCornersByResolution(bool perCentimetre, ImageItem& image);
// Corners of a w by h picture under the placement; cornerSwitch unchanged.
void setImageCornersBySize(ImageItem& image, float w, float h);
// The placement whose origin is the top-left corner, x axis (TR - TL) / w
// and y axis (TL - BL) / h, w and h from size and resolution per inch.
void placementFromCorners(ImageItem& image);
// Source size and window (0, width, 0, height), type code 14, tone factor
// 1, origin, and the name (none when empty).
void setImageAttributes(ImageItem& image, int16_t origin, const std::string& name, float sourceWidth,
                        float sourceHeight);

// The intersection of the line through p0, p1 with the line through q0, q1;
// none when either pair is closer than 0.005 or the unit directions are
// parallel within 1e-5.
bool intersectLines(Point2D p0, Point2D p1, Point2D q0, Point2D q1, Point2D& point);

struct ImageMappingFrame {
  std::array<Point2D, 4> corners{};  // bottom-left, bottom-right, top-left, top-right
  bool hasHorizontal = false;        // the bottom and top edge lines meet
  Point2D horizontal;
  bool hasVertical = false;          // the left and right edge lines meet
  Point2D vertical;
  Point2D unitTop, unitBottom;       // from the horizontal point to top-left, bottom-left
  float dTop = 0.0f, dBottom = 0.0f;
  float kTop = 0.0f, kBottom = 0.0f;
};
ImageMappingFrame prepareImageMapping(const ImageItem& image);
// u from 0 at the left edge to 1 at the right, v from 0 at the top to 1 at
// the bottom.
Point2D imageUvToPoint(const ImageMappingFrame& frame, float u, float v);

// One direction of a quadrilateral picture for the plot code.
struct EdgeFrame {
  Point2D a, b;              // base points
  Point2D directionA, directionB;
  bool meets = false;
  Point2D meeting;
  Point2D fromMeetingA, fromMeetingB;  // A - meeting, B - meeting
  int32_t count = 0;                   // pixels along the direction
};
// Along rows (index 0) and along columns (index 1).
std::array<EdgeFrame, 2> imageEdgeFrames(const ImageItem& image);

// Keeps rows rowStart..rowEnd-1 and columns columnStart..columnEnd-1 of the
// picture: new corners and source window from the old mapping, a new picture
// record (the old one is left to the items that share it), registered as a
// new entry. With releaseSource the old entry loses the image's use. False,
// the image unchanged, for an empty or out-of-range rectangle or a picture
// without its pixels.
[[nodiscard]] bool cropRasterImage(int32_t rowStart, int32_t columnStart, int32_t rowEnd, int32_t columnEnd,
                                   bool releaseSource, ImageItem& image);
// A copy of the image cropped to the part of its box inside the clip box (a
// plain copy sharing the picture when the box lies inside within 0.005).
// Null when the crop is empty.
ImageItem* cropImageToBox(const BoundingBox& imageBox, const BoundingBox& clipBox, const ImageItem& image,
                          bool rowsFromTop);

}  // namespace engine
