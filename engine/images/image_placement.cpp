/*
 * Turns an image's pixel size, resolution and placement into the four corners of its picture, and
 * three of those corners back into a placement. Later steps start from the corners:
 * prepareImageMapping finds where opposite edges meet, and imageUvToPoint uses that frame to turn
 * picture fractions into design points. cropRasterImage sends the kept rectangle through such a
 * frame, copies its rows into a new picture record and hands that to the image registry.
 * cropImageToBox converts a clip box to rows and columns and crops a copy of the item.
 */
#include "engine/images/image_placement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"

namespace engine {

namespace {

// A resolution of zero or less counts as 100, which also keeps the divisions in sizeInUnits away
// from zero.
float resolutionOf(int32_t r) { return r > 0 ? static_cast<float>(r) : 100.0f; }

// Width and height in design units with `unit` units an inch (or centimetre).
void sizeInUnits(const ImageItem& image, float unit, float& w, float& h) {
  // With unit 25.4, 600 columns at resolution 300 give 25.4 / 300 * 600 = 50.8.
  w = unit / resolutionOf(image.resolutionX) * static_cast<float>(image.columns);
  h = unit / resolutionOf(image.resolutionY) * static_cast<float>(image.rows);
}

int16_t bitsOfModel(uint16_t model) {
  switch (model) {
    case 0: return 1;
    case 1: return 2;
    case 2:
    case 5: return 4;
    case 4: return 24;
    default: return 8;
  }
}

// Ends are exclusive, so an equal start and end is an empty rectangle and is refused. The scan
// buffer test is for copyCroppedRows, which unpacks whole source rows, not just the kept columns.
bool cropUsable(const ImagePixels& p, int32_t rs, int32_t cs, int32_t re, int32_t ce) {
  return rs >= 0 && cs >= 0 && re > rs && ce > cs && re <= p.height && ce <= p.width &&
         static_cast<int64_t>(p.pixels.size()) >= fullPixelBytes(p) &&
         unpackedRowBytes(p.bitsPerPixel, p.bytesPerRow) <= kScanBufferBytes;
}

// A new picture record of the cropped size, the source's model, photometric,
// resolution and palette (shared: it stays alive while either holds it).
std::shared_ptr<ImagePixels> croppedRecord(const ImagePixels& from, int32_t width, int32_t height) {
  // The depth follows from the colour model, not from the source's bitsPerPixel.
  const int16_t bits = bitsOfModel(from.colourModel);
  if (!imageSizeUsable(width, height, bits)) return nullptr;
  auto p = std::make_shared<ImagePixels>();
  p->width = width;
  p->height = height;
  p->bitsPerPixel = bits;
  p->colourModel = from.colourModel;
  p->photometric = from.photometric;
  p->resolution = from.resolution;
  p->bytesPerRow = imageBytesPerRow(width, bits);
  p->palette = from.palette;
  completeImageRows(*p);
  p->pixelsValid = true;
  return p;
}

void copyCroppedRows(const ImagePixels& from, ImagePixels& to, int32_t rowStart, int32_t columnStart) {
  auto& buffer = getImageScanBuffers()[0];
  // An unpacked row has three bytes a column in model 4 and one otherwise. In model 4, columnStart
  // 10 and width 20 skip 30 bytes and keep 60.
  const size_t perColumn = from.colourModel == 4 ? 3 : 1;
  const size_t skip = static_cast<size_t>(columnStart) * perColumn;
  const size_t keep = static_cast<size_t>(to.width) * perColumn;
  for (int32_t r = 0; r < to.height; ++r) {
    if (!readImageRowUnpacked(from, rowStart + r, buffer.data())) continue;
    // The two ranges overlap when skip is smaller than keep, so memcpy would not do.
    std::memmove(buffer.data(), buffer.data() + skip, keep);
    writeImageRowUnpacked(to, r, buffer.data());
  }
}

}  // namespace

void initImageCorners(ImageItem& image) {
  image.placement = identityTransform();
  image.cornerSwitch = 0;
  image.typeCode = 14;
  image.toneFactor = 1.0f;
  image.origin = 0;
  image.sourceSize = {};
  image.sourceWindow = {};
  computeImageCorners(image);
}

void resetImageCorners(ImageItem& image) {
  image.cornerSwitch = 0;
  computeImageCorners(image);
}

void placeImageCornersByResolution(bool perCentimetre, ImageItem& image) {
  float w = 0.0f, h = 0.0f;
  sizeInUnits(image, perCentimetre ? 10.0f : 25.4f, w, h);
  setImageCornersBySize(image, w, h);
  image.cornerSwitch = perCentimetre ? 1 : 0;
}

void setImageCornersBySize(ImageItem& image, float w, float h) {
  // The order must match image.corners, which the other methods index by position.
  const Point2D local[4] = {{0.0f, -h}, {w, -h}, {0.0f, 0.0f}, {w, 0.0f}};
  for (int i = 0; i < 4; ++i) transformPoint(local[i], image.placement, image.corners[i]);
}

void placementFromCorners(ImageItem& image) {
  float w = 0.0f, h = 0.0f;
  sizeInUnits(image, 25.4f, w, h);
  // Without columns or rows there is nothing to divide by, and the placement stays as it was.
  // Three corners determine the result; the bottom-right one is not read, so only a parallelogram
  // is reproduced exactly.
  if (w <= 0.0f || h <= 0.0f) return;
  const Point2D& bl = image.corners[0];
  const Point2D& tl = image.corners[2];
  const Point2D& tr = image.corners[3];
  Transform2D& t = image.placement;
  t.a = (tr.x - tl.x) / w;
  t.c = (tr.y - tl.y) / w;
  t.b = (tl.x - bl.x) / h;
  t.d = (tl.y - bl.y) / h;
  t.ox = tl.x;
  t.oy = tl.y;
}

void setImageAttributes(ImageItem& image, int16_t origin, const std::string& name, float sourceWidth,
                        float sourceHeight) {
  image.sourceSize = {sourceWidth, sourceHeight};
  image.sourceWindow = {0.0f, sourceWidth, 0.0f, sourceHeight};
  image.typeCode = 14;
  image.toneFactor = 1.0f;
  image.origin = origin;
  // The old name is released before image.name is packed again; an empty name ends here.
  freeString(&image.name);
  if (!name.empty()) packStdString(name, &image.name);
}

bool intersectLines(Point2D p0, Point2D p1, Point2D q0, Point2D q1, Point2D& point) {
  Point2D u, v;
  float du = 0.0f, dv = 0.0f;
  unitVectorBetween(p0, p1, u, du);
  unitVectorBetween(q0, q1, v, dv);
  if (du < kPointTolerance || dv < kPointTolerance) return false;
  const float cross = crossProduct(u, v);
  // Both directions have length 1, so cross is the sine of the angle between the lines and the
  // limit does not depend on how far apart the points are.
  if (std::fabs(cross) < 1e-5f) return false;
  Point2D w;
  subtractPoints(p0, q0, w);
  // w runs from p0 to q0, and t is the distance from p0 along u. For a horizontal line through (0,
  // 0) and a vertical one through (2, -1), w is (2, -1), cross is 1 and t is 2, giving (2, 0).
  const float t = crossProduct(w, v) / cross;
  offsetPoint(p0, u, t, point);
  return true;
}

ImageMappingFrame prepareImageMapping(const ImageItem& image) {
  ImageMappingFrame f;
  f.corners = image.corners;
  const Point2D &bl = f.corners[0], &br = f.corners[1], &tl = f.corners[2], &tr = f.corners[3];
  f.hasHorizontal = intersectLines(bl, br, tl, tr, f.horizontal);
  f.hasVertical = intersectLines(tl, bl, tr, br, f.vertical);
  if (f.hasHorizontal) {
    unitVectorBetween(f.horizontal, tl, f.unitTop, f.dTop);
    unitVectorBetween(f.horizontal, bl, f.unitBottom, f.dBottom);
    const float toTr = pointDistance(f.horizontal, tr);
    const float toBr = pointDistance(f.horizontal, br);
    // k makes the reciprocal of the distance to the meeting point linear in u. With dTop 30 and
    // toTr 10, k is 2: u = 0 gives 30, u = 1 gives 30 / 3 = 10, and u = 0.5 gives 30 / 2 = 15
    // rather than the midpoint 20.
    f.kTop = toTr > 0.0f ? f.dTop / toTr - 1.0f : 0.0f;
    f.kBottom = toBr > 0.0f ? f.dBottom / toBr - 1.0f : 0.0f;
  }
  return f;
}

Point2D imageUvToPoint(const ImageMappingFrame& f, float u, float v) {
  const Point2D &bl = f.corners[0], &br = f.corners[1], &tl = f.corners[2], &tr = f.corners[3];
  Point2D top, bottom;
  if (f.hasHorizontal) {
    // The unit vectors point from the meeting point to the left corners, so subtracting dTop or
    // dBottom turns the new distance into a step from that corner. Parallel edges have no meeting
    // point and are interpolated linearly.
    offsetPoint(tl, f.unitTop, f.dTop / (u * f.kTop + 1.0f) - f.dTop, top);
    offsetPoint(bl, f.unitBottom, f.dBottom / (u * f.kBottom + 1.0f) - f.dBottom, bottom);
  } else {
    top = tl * (1 - u) + tr * u;
    bottom = bl * (1 - u) + br * u;
  }
  if (!f.hasVertical) return top * (1 - v) + bottom * v;
  Point2D unit;
  float fd = 0.0f;
  unitVectorBetween(f.vertical, top, unit, fd);
  const float e = pointDistance(f.vertical, bottom);
  if (e <= 0.0f) return top * (1 - v) + bottom * v;
  Point2D out;
  // The same reciprocal rule applied down the line from top to bottom, with fd and e as the
  // distances of its two ends from the vertical meeting point.
  offsetPoint(top, unit, fd / ((fd / e - 1.0f) * v + 1.0f) - fd, out);
  return out;
}

std::array<EdgeFrame, 2> imageEdgeFrames(const ImageItem& image) {
  const auto& c = image.corners;  // bottom-left, bottom-right, top-left, top-right
  std::array<EdgeFrame, 2> frames;
  auto fill = [](EdgeFrame& e, Point2D a, Point2D aTo, Point2D b, Point2D bTo, int32_t count) {
    float d = 0.0f;
    e.a = a;
    e.b = b;
    unitVectorBetween(a, aTo, e.directionA, d);
    unitVectorBetween(b, bTo, e.directionB, d);
    e.count = count;
  };
  // Frame 0 starts at the bottom corners and points up the left and right edges; frame 1 starts at
  // the left corners and points right along the top and bottom edges.
  fill(frames[0], c[0], c[2], c[1], c[3], image.columns);
  frames[0].meets = intersectLines(c[0], c[1], c[2], c[3], frames[0].meeting);
  fill(frames[1], c[2], c[3], c[0], c[1], image.rows);
  frames[1].meets = intersectLines(c[2], c[0], c[3], c[1], frames[1].meeting);
  for (EdgeFrame& e : frames) {
    if (!e.meets) continue;
    subtractPoints(e.meeting, e.a, e.fromMeetingA);
    subtractPoints(e.meeting, e.b, e.fromMeetingB);
  }
  return frames;
}

bool cropRasterImage(int32_t rowStart, int32_t columnStart, int32_t rowEnd, int32_t columnEnd,
                     bool releaseSource, ImageItem& image) {
  platform::StatusWord ignored;
  loadImagePixels(image, ignored);
  // This second owner keeps the old record alive after image.pixels is replaced below. Everything
  // that can refuse the crop comes before the first change to the corners, window or size.
  std::shared_ptr<ImagePixels> source = image.pixels;
  if (!source || !cropUsable(*source, rowStart, columnStart, rowEnd, columnEnd)) return false;
  auto cropped = croppedRecord(*source, columnEnd - columnStart, rowEnd - rowStart);
  if (!cropped) return false;
  const ImageMappingFrame frame = prepareImageMapping(image);
  const float oldWidth = static_cast<float>(source->width);
  const float oldHeight = static_cast<float>(source->height);
  // Columns 50 to 150 of 200 give l = 0.25 and o = 0.75. Rows count from the top, so m belongs to
  // the new top edge and t to the new bottom one.
  const float l = columnStart / oldWidth, o = columnEnd / oldWidth;
  const float m = rowStart / oldHeight, t = rowEnd / oldHeight;
  image.corners = {imageUvToPoint(frame, l, t), imageUvToPoint(frame, o, t), imageUvToPoint(frame, l, m),
                   imageUvToPoint(frame, o, m)};
  auto& w = image.sourceWindow;  // left, right, bottom, top
  // The old values are copied out first because w is overwritten as a whole. For a window with
  // bottom 0 and top 100, rows 20 to 60 of 100 give a new bottom of 40 and a new top of 80.
  const float left = w[0], right = w[1], bottom = w[2], top = w[3];
  w = {(1 - l) * left + l * right, (1 - o) * left + o * right, (1 - t) * top + t * bottom,
       (1 - m) * top + m * bottom};
  copyCroppedRows(*source, *cropped, rowStart, columnStart);
  image.cornerSwitch = 1;
  image.columns = cropped->width;
  image.rows = cropped->height;
  image.pixels = std::move(cropped);
  // The rows must already be copied here, since dropping the last use can free the source's data.
  // Registering comes after image.pixels is replaced, because it is that record which becomes the
  // entry.
  if (releaseSource && source->registered) dropImageEntryUse(*source);
  registerImage(false, image);
  return true;
}

ImageItem* cropImageToBox(const BoundingBox& box, const BoundingBox& clip, const ImageItem& image,
                          bool rowsFromTop) {
  auto* copy = static_cast<ImageItem*>(copyItem(&image));
  if (!copy) return nullptr;
  constexpr float tol = kPointTolerance;
  if (box.xmin >= clip.xmin - tol && box.xmax <= clip.xmax + tol && box.ymin >= clip.ymin - tol &&
      box.ymax <= clip.ymax + tol)
    return copy;
  const double H = image.rows, W = image.columns;
  const double bh = box.ymax - box.ymin, bw = box.xmax - box.xmin;
  int32_t rs = 0, re = 0, cs = 0, ce = 0;
  if (bh > 0.0 && bw > 0.0) {
    // For a box from y 0 to 100, a clip from 20 to 70 and 200 rows, counting from the top gives
    // rows 60 to 160, counting from the bottom 40 to 140. The casts drop fractions.
    if (rowsFromTop) {
      rs = static_cast<int32_t>((box.ymax - clip.ymax) * H / bh);
      re = static_cast<int32_t>((box.ymax - clip.ymin) * H / bh);
    } else {
      rs = static_cast<int32_t>((clip.ymin - box.ymin) * H / bh);
      re = static_cast<int32_t>((clip.ymax - box.ymin) * H / bh);
    }
    cs = static_cast<int32_t>((clip.xmin - box.xmin) * W / bw);
    ce = static_cast<int32_t>((clip.xmax - box.xmin) * W / bw);
  }
  const int32_t height = static_cast<int32_t>(H), width = static_cast<int32_t>(W);
  // Clamping cuts off what lies outside the picture. A clip beside the box, or a box without width
  // or height, leaves no rows or columns, so the crop is refused and the result is null.
  if (!cropRasterImage(std::max(rs, 0), std::max(cs, 0), std::min(height, re), std::min(width, ce), false,
                       *copy)) {
    Item* p = copy;
    freeItem(&p);
    return nullptr;
  }
  return copy;
}

}  // namespace engine
