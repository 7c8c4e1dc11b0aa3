// The nearest-first plot buffer of optimised device plots.
#include "engine/plot_output/plot_order_buffer.h"

#include <algorithm>
#include <memory>

#include "engine/base/vectors.h"
#include "engine/geometry/transform.h"

namespace engine {

namespace {

// Squared like the distances it is compared with, so an element more than about 316,000 units away
// is never chosen by distance.
constexpr float kStartDistance = 1e11f;
constexpr float kCloseEnough = 0.0001f;  // squared distance

// Holding a pointer lets the buffer be freed and made afresh by the next call of buffer().
std::unique_ptr<PlotOrderBuffer>& bufferHolder() {
  static std::unique_ptr<PlotOrderBuffer> holder;
  return holder;
}

PlotOrderBuffer& buffer() {
  if (!bufferHolder()) initPlotOrderBuffer();
  return *bufferHolder();
}

// A free element, taken off the free list; null when none is free.
PlotOrderElement* takeFreeElement(PlotOrderBuffer& b) {
  PlotOrderElement* e = b.freeList;
  if (!e) return nullptr;
  b.freeList = e->next;
  --b.freeCount;
  return e;
}

// Appends the element to the list of its pen.
void appendToPenList(PlotOrderBuffer& b, PlotOrderElement* e) {
  // The added 100 keeps negative pens in range, as their remainder is negative: pen -3 gives index
  // 97, pen 203 gives 3.
  const int32_t index = ((e->pen % kPlotOrderPenLists) + kPlotOrderPenLists) % kPlotOrderPenLists;
  PlotOrderPenList& list = b.lists[static_cast<size_t>(index)];
  e->next = nullptr;
  if (!list.first) {
    list.first = e;
    // The first element's prev points to the last, so appending needs no walk; a lone element
    // points to itself.
    e->prev = e;
  } else {
    PlotOrderElement* last = list.first->prev;
    last->next = e;
    e->prev = last;
    list.first->prev = e;
  }
  ++list.count;
}

// Removing the first element hands its prev, the link to the last, to the new first; removing the
// last moves that link back by one. Either slip would make the next append write to the wrong
// element.
void unlink(PlotOrderPenList& list, PlotOrderElement* e) {
  if (e == list.first) {
    list.first = e->next;
    if (list.first) list.first->prev = e->prev;
  } else {
    e->prev->next = e->next;
    if (e->next) {
      e->next->prev = e->prev;
    } else {
      list.first->prev = e->prev;
    }
  }
  e->next = e->prev = nullptr;
  --list.count;
}

}  // namespace

void initPlotOrderBuffer() {
  std::unique_ptr<PlotOrderBuffer>& holder = bufferHolder();
  if (!holder) holder = std::make_unique<PlotOrderBuffer>();
  PlotOrderBuffer& b = *holder;
  b.currentList = 0;
  b.currentPoint = Point2D{0.0f, 0.0f};
  b.lists.fill(PlotOrderPenList{});
  b.freeList = nullptr;
  // Linked from the last element down, so that elements[0] is handed out first.
  for (int i = kPlotOrderElements - 1; i >= 0; --i) {
    PlotOrderElement& e = b.elements[static_cast<size_t>(i)];
    e.prev = nullptr;
    e.next = b.freeList;
    b.freeList = &e;
  }
  b.freeCount = kPlotOrderElements;
}

void freePlotOrderBuffer() { bufferHolder().reset(); }

const PlotOrderBuffer& plotOrderBuffer() { return buffer(); }

bool bufferPlotSegment(const SegmentGeom& segment, int32_t pen) {
  PlotOrderBuffer& b = buffer();
  PlotOrderElement* e = takeFreeElement(b);
  if (!e) return false;
  e->pen = pen;
  e->kind = 1;
  e->segment = segment;
  appendToPenList(b, e);
  return true;
}

bool bufferPlotText(std::string_view text, Point2D position, const PlotTextStyle& placement, int32_t pen) {
  if (text.size() > static_cast<size_t>(kPlotOrderTextLength)) return false;
  PlotOrderBuffer& b = buffer();
  PlotOrderElement* e = takeFreeElement(b);
  if (!e) return false;
  e->pen = pen;
  e->kind = 0;
  std::copy(text.begin(), text.end(), e->text.begin());
  e->textLength = static_cast<int32_t>(text.size());
  e->position = position;
  e->placement = placement;
  appendToPenList(b, e);
  return true;
}

const PlotOrderElement* takeNearestPlotElement(bool flush) {
  PlotOrderBuffer& b = buffer();
  if (flush ? b.freeCount >= kPlotOrderElements : b.freeList != nullptr) return nullptr;
  // The current pen list while it holds elements, else the fullest.
  if (b.currentList < 1 || b.lists[static_cast<size_t>(b.currentList - 1)].count == 0) {
    // A currentList of 0 ends up here without being used as an index, as it is tested before the
    // count is read.
    int best = 0;
    for (int i = 0; i < kPlotOrderPenLists; ++i) {
      if (b.lists[static_cast<size_t>(i)].count > b.lists[static_cast<size_t>(best)].count) best = i;
    }
    b.currentList = static_cast<int16_t>(best + 1);
  }
  PlotOrderPenList& list = b.lists[static_cast<size_t>(b.currentList - 1)];
  PlotOrderElement* chosen = nullptr;
  bool reversed = false;
  float bestDistance = kStartDistance;
  // An element within 0.01 units of the current point ends the search early. Comparisons are
  // strict, so among equals the one buffered first wins.
  for (PlotOrderElement* e = list.first; e && bestDistance > kCloseEnough; e = e->next) {
    if (e->kind == 0) {
      const float d = lengthSquared(e->position - b.currentPoint);
      if (d < bestDistance) {
        bestDistance = d;
        chosen = e;
        reversed = false;
      }
      continue;
    }
    const float toStart = lengthSquared(e->segment.start - b.currentPoint);
    if (toStart < bestDistance) {
      bestDistance = toStart;
      chosen = e;
      reversed = false;
    }
    if (bestDistance > kCloseEnough) {
      const float toEnd = lengthSquared(e->segment.end - b.currentPoint);
      if (toEnd < bestDistance) {
        bestDistance = toEnd;
        chosen = e;
        reversed = true;
      }
    }
  }
  // The list cannot be empty here: the checks above left at least one element held, and the list
  // was picked for holding some.
  if (!chosen) chosen = list.first;  // every distance beyond reach: the first
  // Turned round in place, so the caller draws it in the direction the pen travels and its end is
  // the true new current point.
  if (chosen->kind == 1 && reversed) reverseSegment(chosen->segment);
  b.currentPoint = chosen->kind == 1 ? chosen->segment.end : chosen->position;
  unlink(list, chosen);
  // It goes on top of the free list with its contents intact, so the very next buffering call
  // takes this element and overwrites it.
  chosen->next = b.freeList;
  b.freeList = chosen;
  ++b.freeCount;
  if (b.freeCount >= kPlotOrderElements) {
    b.currentList = 0;
    b.currentPoint = Point2D{0.0f, 0.0f};
  }
  return chosen;
}

}  // namespace engine
