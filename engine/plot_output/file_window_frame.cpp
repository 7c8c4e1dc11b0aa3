// The frames of file windows and the outlines of images (declared in
// engine/plot_output/file_window_frame.h, below this folder).
#include "engine/plot_output/file_window_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/plot/plot_context.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/view_marks.h"

namespace engine {

namespace {

constexpr int32_t kPageType = 9;
constexpr int32_t kTableType = 6;
constexpr int32_t kPageMode = 17;
constexpr float kTiny = kPointTolerance;

// Plot y runs upwards, so bottom is the smaller y and margins at the top are subtracted.
struct Frame {
  float left = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  float top = 0.0f;
};

void frameLine(EngineView* view, PlotContext* plot, Point2D a, Point2D b, int32_t mode) {
  drawLineBetween(view, plot, mode, a, b);
}

void drawRectangle(EngineView* view, PlotContext* plot, const Frame& f, int32_t mode) {
  frameLine(view, plot, {f.left, f.bottom}, {f.right, f.bottom}, mode);
  frameLine(view, plot, {f.right, f.bottom}, {f.right, f.top}, mode);
  frameLine(view, plot, {f.right, f.top}, {f.left, f.top}, mode);
  frameLine(view, plot, {f.left, f.top}, {f.left, f.bottom}, mode);
}

// An image's outline, its four corners cut to the plot's view box.
void drawImageOutline(EngineView* view, PlotContext* plot, const ImageItem& image, int32_t mode) {
  // Edge i joins corner i to corner (i + 1) % 4, so the last pass goes from corner 3 back to
  // corner 0 and closes the outline.
  for (size_t i = 0; i < 4; ++i) {
    ItemPtrOf<LineItem> edge(newItemOf<LineItem>());
    edge->geometry = straightSegment(image.corners[i], image.corners[(i + 1) % 4]);
    Item* pieces = nullptr;
    clipItemToBox(*edge, plot->viewBox, &pieces);
    for (Item* p = pieces; p; p = p->next)
      if (const LineItem* line = asLine(p)) drawLineBuffered(view, plot, line->geometry, mode);
    // The pieces are a list of our own to free; next is read first because the piece is gone after
    // freeItem.
    while (pieces) {
      Item* next = pieces->next;
      freeItem(&pieces);
      pieces = next;
    }
  }
}

std::string labelText(const FileWinItem& w) {
  const char* name = fileWindowTypeName(w.fileType);
  if (!name) {
    char buffer[64];
    // Two 32-bit numbers take at most 11 characters each, so the text needs at most 35 bytes with
    // its terminator.
    std::snprintf(buffer, sizeof buffer, "filetype %d # %d", w.fileType, w.fileNumber);
    return buffer;
  }
  // Types without a name have returned above, so fileType <= 4 means 1 to 4 here. Types 5, 6 and 8
  // show their name alone.
  const bool numbered = w.fileType <= 4 || w.fileType == 7 || w.fileType == kPageType;
  return numbered ? std::string(name) + " " + std::to_string(w.fileNumber) : std::string(name);
}

void drawLabel(EngineView* view, PlotContext* plot, const FileWinItem& w, const Frame& outer, float h,
               int32_t pen) {
  const std::string text = labelText(w);
  // Starts half the estimated text width left of the middle, counting 0.65 h per character: "Page
  // 2" at h = 4 is taken as 15.6 wide and starts 7.8 left of it.
  float x = (outer.left + outer.right) / 2.0f - static_cast<float>(text.size()) * 0.65f * h / 2.0f;
  // Anchor 4 puts a cross in the middle of the frame, so the label then moves up from the centre
  // instead of down.
  float y = (outer.bottom + outer.top) / 2.0f + (w.anchor == 4 ? 0.3f * h : -0.6f * h);
  if (w.fileType == kPageType) {
    // Uneven page margins shift the middle of the inner frame, and the label follows it: margins
    // of 20 left and 10 right move it 5 to the right, less 0.35 h.
    x += (w.lengths[0] - w.lengths[1]) / 2.0f - 0.35f * h;
    y += (w.lengths[3] - w.lengths[2]) / 2.0f;
  }
  drawPlotText(view, plot, text, Point2D{x, y}, PlotTextStyle{h, 0.0f, 0.0f}, pen);
}

}  // namespace

const char* fileWindowTypeName(int32_t type) {
  switch (type) {
    case 1: return "Print item";
    case 2: return "Design";
    case 3: return "3D";
    case 4: return "Manufacturing";
    case 5: return "Symbol";
    case 6: return "Bill of Materials Table";
    case 7: return "Zubo Palletization";
    case 8: return "Panel";
    case 9: return "Page";
    default: return nullptr;
  }
}

void drawFileWindowFrame(EngineView* view, PlotContext* plot, FileWindowFrameState* state, const Item& item,
                         int32_t mode) {
  if (!plot) return;
  if (item.kind == ItemKind::Image) {
    const auto& image = static_cast<const ImageItem&>(item);
    // Without a state the outline is drawn at each call. With one it is drawn until a call in mode
    // 8 clears the flag, after which images are skipped.
    if (!state || state->imageOutline) {
      drawImageOutline(view, plot, image, mode);
      if (state && mode == 8) state->imageOutline = 0;
    }
    return;
  }
  if (item.kind != ItemKind::FileWin) return;
  const auto& w = static_cast<const FileWinItem&>(item);
  // A page swaps the caller's mode for its own, except for 0, 7 and 8, which pass through. The new
  // mode holds for all lines below, but not for the label, which has its own pen.
  if (w.fileType == kPageType && mode != 0 && mode != 7 && mode != 8) mode = kPageMode;
  // start and end may be any two opposite corners, so they are sorted before margins are applied.
  const Frame outer{std::min(w.start.x, w.end.x), std::max(w.start.x, w.end.x), std::min(w.start.y, w.end.y),
                    std::max(w.start.y, w.end.y)};
  drawRectangle(view, plot, outer, mode);
  Frame inner = outer;
  if (w.fileType == kPageType) {
    // A page has four margins, in the order left, right, top, bottom.
    inner = Frame{outer.left + w.lengths[0], outer.right - w.lengths[1], outer.bottom + w.lengths[3],
                  outer.top - w.lengths[2]};
    drawRectangle(view, plot, inner, mode);
  } else if (w.lengths[0] > kTiny) {
    // Other types use one margin for all four sides. When it is negligible, inner stays equal to
    // outer and the anchor mark sits on the outer frame.
    const float m = w.lengths[0];
    inner = Frame{outer.left + m, outer.right - m, outer.bottom + m, outer.top - m};
    drawRectangle(view, plot, inner, mode);
  }
  // The anchor mark: column 0 left, 1 middle, 2 right; row 0 top.
  const float s = plotSymbolSize(*plot);
  // Anchors count row by row from the top left: 5 gives column 2, row 1, the middle of the right
  // side. Values outside 0 to 8 fall to the nearest end.
  const int column = std::clamp(w.anchor, 0, 8) % 3;
  const int row = std::clamp(w.anchor, 0, 8) / 3;
  const float ax = column == 0 ? inner.left : column == 1 ? (inner.left + inner.right) / 2.0f : inner.right;
  const float ay = row == 0 ? inner.top : row == 1 ? (inner.bottom + inner.top) / 2.0f : inner.bottom;
  if (w.anchor == 4) {
    frameLine(view, plot, {ax - s / 2.0f, ay}, {ax + s / 2.0f, ay}, mode);
    frameLine(view, plot, {ax, ay - s / 2.0f}, {ax, ay + s / 2.0f}, mode);
  } else {
    // The mark runs from the anchor point into the frame, slanted at a corner and straight at the
    // middle of a side: anchor 7 gives dx 0 and dy s, upwards from the bottom.
    const float dx = column == 0 ? s : column == 2 ? -s : 0.0f;
    const float dy = row == 0 ? -s : row == 2 ? s : 0.0f;
    frameLine(view, plot, {ax, ay}, {ax + dx, ay + dy}, mode);
  }
  drawLabel(view, plot, w, outer, s, state ? state->labelPen : 1);
  if (w.fileType == kTableType) {
    // The smallest int32 means no rule, as 0 does. It has to be sorted out before std::abs, whose
    // result for it would not fit an int32.
    const int32_t none = std::numeric_limits<int32_t>::min();
    // A table keeps its two rule offsets (hundredths) in these fields.
    const int32_t first = static_cast<int32_t>(w.layers);
    const int32_t second = w.sizeValue;
    if (first != 0 && first != none) {
      // Measured down from the top with the sign ignored: 1250 and -1250 both give 12.5. A rule
      // that would fall on or below the bottom edge is left out.
      const float y = outer.top - static_cast<float>(std::abs(first)) / 100.0f;
      if (y > outer.bottom) frameLine(view, plot, {outer.left, y}, {outer.right, y}, mode);
    }
    if (second != 0 && second != none) {
      // The second rule is measured up from the bottom edge and must stay below the top.
      const float y = outer.bottom + static_cast<float>(std::abs(second)) / 100.0f;
      if (y < outer.top) frameLine(view, plot, {outer.left, y}, {outer.right, y}, mode);
    }
  }
}

}  // namespace engine
