/*
 * Turns the boundaries that the scan finds in a 1-bit picture into lists of lines and arcs in
 * design coordinates. The scan hands batches of polygons to a callback in vectoriseImage, which
 * takes them off one at a time, measures them, drops the small ones and appends the rest to one
 * output list. Without fitting, a polygon goes straight through pixelChainToDesign; with it, the
 * polygon is cut into unit pieces, fitted and simplified in pixel units and only then converted.
 * traceImageOutline wraps this for a picture that must first be loaded, placed and thresholded,
 * and frees the intermediate picture afterwards.
 */
#include "engine/kernel/outline_vectorise.h"

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/outline_fit.h"
#include "engine/geometry/outline_simplify.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/images/boundary_trace.h"
#include "engine/images/image_placement.h"
#include "engine/images/image_registry.h"
#include "engine/images/image_threshold.h"
#include "engine/images/raster_image.h"
#include "engine/kernel/fill_clip.h"

namespace engine {

namespace {

constexpr int16_t kKeptLineType = 99;

// The lines of one traced polygon (SECTION, LINEs, END) with the closing
// line added; the SECTION and END are freed. *polygons moves past it.
Item* takePolygon(Item** polygons) {
  Item* section = *polygons;
  if (!section) return nullptr;
  Item* lines = section->next;
  Item* end = lines;
  Item* last = nullptr;
  while (end && end->kind != ItemKind::End) {
    last = end;
    end = end->next;
  }
  *polygons = end ? end->next : nullptr;
  // The list is cut before END so that the caller owns the lines alone; a section directly
  // followed by END has no last line and yields null.
  if (last) last->next = nullptr;
  else lines = nullptr;
  section->next = nullptr;
  freeItem(&section);
  if (end) {
    end->next = nullptr;
    freeItem(&end);
  }
  if (!lines) return nullptr;
  LineItem* first = asLine(lines);
  LineItem* tail = asLine(last);
  // The closing line runs from the last end back to the first start, so the area and step tests
  // see a complete loop.
  if (first && tail) {
    LineItem* closing = newItemOf<LineItem>();
    closing->typeCode = 0;
    closing->geometry = straightSegment(tail->geometry.end, first->geometry.start);
    closing->geometry.length = hypotLength(closing->geometry.end - closing->geometry.start);
    tail->next = closing;
  }
  return lines;
}

// The unit steps of a traced line: its longer coordinate difference, rounded.
int32_t unitSteps(const LineItem& line) {
  const Point2D d = line.geometry.end - line.geometry.start;
  return static_cast<int32_t>(std::lround(std::max(std::fabs(d.x), std::fabs(d.y))));
}

// Lines whose longer coordinate difference rounds to n > 1 become n equal
// pieces of stored length 1, the last ending where the line ended.
Item* splitIntoUnitPieces(Item* lines) {
  Item* out = nullptr;
  Item* tail = nullptr;
  for (Item* item = lines; item;) {
    Item* next = item->next;
    item->next = nullptr;
    LineItem* line = asLine(item);
    const Point2D a = line ? line->geometry.start : Point2D{};
    const Point2D b = line ? line->geometry.end : Point2D{};
    const int32_t n = line ? unitSteps(*line) : 0;
    // Short lines, and items that are not lines (n is 0), pass through unchanged.
    if (n <= 1) {
      appendWithTail(item, &out, &tail);
    } else {
      const Point2D step = (1.0f / static_cast<float>(n)) * (b - a);
      for (int32_t k = 0; k < n; ++k) {
        LineItem* piece = newItemOf<LineItem>();
        const Point2D s = a + static_cast<float>(k) * step;
        // A line from (0,0) to (3,0) has n = 3 and becomes 0-1, 1-2 and 2-3. The last piece takes
        // b itself, so rounding in the repeated steps can't open a gap to the next line. A
        // diagonal to (2,2) gives two pieces whose stored length is also 1.
        piece->geometry = straightSegment(s, k + 1 == n ? b : s + step);
        piece->geometry.length = 1.0f;
        appendWithTail(piece, &out, &tail);
      }
      freeItem(&item);
    }
    item = next;
  }
  return out;
}

void setLineType(Item* list, bool keepSpecial) {
  for (Item* item = list; item; item = item->next)
    if (item->kind == ItemKind::Line && !(keepSpecial && item->typeCode == kKeptLineType)) item->typeCode = kFittedType;
}

// Takes over the pieces and returns what the fit leaves of them, or null. The points must be the
// piece starts in list order, with count the number of pieces.
Item* fitPolygon(const ImageItem& image, float resolution, float rotation, float gap, Item* pieces, int32_t count,
                 const std::vector<Point2D>& points) {
  FitContext context;
  context.chain = pieces;
  context.pointCount = count;
  context.scale = 1.0f;
  context.resolution = resolution;
  setCornerLimits(context);
  fitChain(points, context);
  context.result = nullptr;
  if (!context.chain) return nullptr;
  simplifyChain(kFittingMode, 0.5f, context);
  // Only outlines of more than 50 pieces get the merging pass; they are then simplified again, and
  // once more with 0.7 when that call returns more than 3.
  if (count > 50) {
    mergeMarkedSegments(context, 0);
    dropZeroLengthLines(&context.chain);
    if (context.chain && simplifyChain(kFittingMode, 0.5f, context) > 3) simplifyChain(kFittingMode, 0.7f, context);
  }
  setLineType(context.chain, false);
  pixelChainToDesign(image, resolution, rotation, context.chain);
  // Smoothing comes after the conversion, so the gap is measured in design units, not pixels.
  if (gap > 0.0f && context.chain) {
    FitContext smoothing;
    smoothing.chain = context.chain;
    smoothItemList(gap, smoothing);
    context.chain = smoothing.chain;
  }
  return context.chain;
}

}  // namespace

int32_t minimumOutlineSize(float resolution, float size) {
  if (size <= 0.0f) return 0;
  // At resolution 300 a size of 1.2 gives 14.17, so 14; at 200 it gives 9.45, so 9, which is
  // raised to 12.
  return std::max<int32_t>(static_cast<int32_t>(std::lround(resolution * size / 25.4f)), 12);
}

void pixelChainToDesign(const ImageItem& image, float resolution, float rotation, Item* list) {
  Transform2D inner;
  // One pixel becomes 25.4 / resolution units, about 0.085 at 300; a resolution of 0 or less
  // leaves the scale at 1.
  scaledRotationTransform(resolution > 0.0f ? 25.4f / resolution : 1.0f, rotation, false, inner);
  Transform2D t;
  composeTransform(inner, image.placement, t);
  for (Item* item = list; item; item = item->next)
    if (LineItem* line = asLine(item)) transformSegment(t, line->geometry);
}

Item* vectoriseImage(const ImageItem& image, bool fit, bool dropByCount, float gap, float size, float rotation,
                     const platform::StatusWord& status) {
  const ImagePixels* picture = image.pixels.get();
  if (!picture || !picture->pixelsValid) return nullptr;
  const float resolution = static_cast<float>(image.resolutionX > 0 ? image.resolutionX : picture->resolution);
  const int32_t f = minimumOutlineSize(resolution, size);
  // The area limit is the square of an eighth of the minimum size: 12 gives 1.5 squared, or 2.25.
  // A minimum of 0 makes both limits 0, and then neither test can drop an outline.
  const double smallest = (static_cast<double>(f) / 8.0) * (static_cast<double>(f) / 8.0);
  Item* output = nullptr;
  Item* outputTail = nullptr;
  TracerState tracer;
  const auto take = [&](Item* batch) {
    Item* polygons = batch;
    while (polygons) {
      // Checked before each polygon: the rest of the batch is freed here, while outlines already
      // appended stay in the output.
      if (!status.isBlank()) {
        freeItemList(&polygons);
        return;
      }
      Item* lines = takePolygon(&polygons);
      if (!lines) continue;
      if (fit) lines = splitIntoUnitPieces(lines);
      int32_t count = 0, steps = 0;
      std::vector<Point2D> points;
      for (Item* item = lines; item; item = item->next) {
        ++count;
        // The number field has 16 bits, so numbering stops rising at 30000; count itself goes on
        // and is what the fit receives.
        item->number = static_cast<int16_t>(std::min(count, 30000));
        item->typeCode = 0;
        if (LineItem* line = asLine(item)) {
          // Each line's start is kept in its centre as well as in points, so both follow the list
          // order.
          line->geometry.centre = line->geometry.start;
          points.push_back(line->geometry.start);
          steps += std::max(unitSteps(*line), 1);
        }
      }
      if (!fit) pixelChainToDesign(image, resolution, rotation, lines);
      // The size test counts unit steps, also where the lines were not cut
      // into them: a square of four lines is as long as its pieces.
      if ((dropByCount && steps < f) || std::fabs(itemListSignedArea(lines)) < smallest) {
        freeItemList(&lines);
        continue;
      }
      if (!fit) {
        appendItemChain(lines, &output);
        continue;
      }
      // The fit now owns the lines, so they must not be freed or used here again, even when it
      // returns null.
      Item* fitted = fitPolygon(image, resolution, rotation, gap, lines, count, points);
      if (fitted) appendItemChain(fitted, &output);
    }
  };
  scanImageBoundaries(*picture, tracer, take, [&] { return !status.isBlank(); });
  (void)outputTail;
  return output;
}

Item* traceImageOutline(ImageItem& image, platform::StatusWord& status) {
  loadImagePixels(image, status);
  if (!image.pixels || !image.pixels->pixelsValid) return nullptr;
  placementFromCorners(image);
  ImageItem* reduced = thresholdImage(image, 0, 95.0f, true);
  if (!reduced) return nullptr;
  // With fitting off the gap of 5 has no effect, and with dropByCount off the size of 1.2 acts
  // only through the area limit.
  Item* lines = vectoriseImage(*reduced, false, false, 5.0f, 1.2f, 0.0f, status);
  setLineType(lines, true);
  // The order matters: the registry entry goes first, then the pixel data it was found through,
  // and the item last, because each earlier step still reads it.
  if (ImagePixels* entry = sharedEntry(*reduced)) removeImageEntry(*entry);
  reduced->holdsEntryUse = 0;
  freeImageData(*reduced->pixels);
  reduced->pixels.reset();
  Item* item = reduced;
  freeItem(&item);
  return lines;
}

}  // namespace engine
