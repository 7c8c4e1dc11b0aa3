/*
 * Reorders plot elements greedily, one at a time: storing only appends, and all the choosing
 * happens when an element is taken. Each take leaves its end point behind as the start for the
 * next distance search, so the order handed out depends on the takes before it.
 */
#include "engine/plot_output/segment_buffer.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct SegmentBuffer {
  std::vector<BufferedElement> elements;
  Point2D lastPen{0.0f, 0.0f};
};

SegmentBuffer& buffer() {
  static SegmentBuffer b;
  return b;
}

Point2D startOf(const BufferedElement& e) { return e.isText ? e.position : e.segment.start; }
Point2D endOf(const BufferedElement& e) { return e.isText ? e.position : e.segment.end; }
int32_t penOf(const BufferedElement& e) { return selectPen(e.penCode).pen; }

}  // namespace

void storeBufferedElement(BufferedElement element) { buffer().elements.push_back(std::move(element)); }

std::optional<BufferedElement> takeBufferedElement(bool all) {
  SegmentBuffer& b = buffer();
  if (b.elements.empty()) return std::nullopt;
  if (!all && static_cast<int>(b.elements.size()) < kSegmentBufferRecords) return std::nullopt;
  // The pen holding most elements (the first met among equals).
  std::map<int32_t, int> counts;
  // The count must be exceeded to change the choice, so among equals the pen that reaches the top
  // count first wins: pens 3, 5, 5, 3 give 5.
  int32_t pen = penOf(b.elements.front());
  int most = 0;
  for (const BufferedElement& e : b.elements) {
    const int n = ++counts[penOf(e)];
    if (n > most) {
      most = n;
      pen = penOf(e);
    }
  }
  size_t best = 0;
  float bestDistance = INFINITY;
  for (size_t i = 0; i < b.elements.size(); ++i) {
    if (penOf(b.elements[i]) != pen) continue;
    const Point2D p = startOf(b.elements[i]);
    const float d = std::hypot(p.x - b.lastPen.x, p.y - b.lastPen.y);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  BufferedElement taken = std::move(b.elements[best]);
  b.elements.erase(b.elements.begin() + static_cast<std::ptrdiff_t>(best));
  // Texts have no end of their own, so after one the search goes on from its anchor position.
  b.lastPen = endOf(taken);
  return taken;
}

int bufferedElementCount() { return static_cast<int>(buffer().elements.size()); }

void clearSegmentBuffer() { buffer() = SegmentBuffer{}; }

}  // namespace engine
