/*
 * Lays out the bag blank panel by panel from left to right, adding the regions of each panel and
 * the creases inside it. While doing so it notes which region lies at each panel edge, and a
 * second pass uses these notes to join neighbouring panels with vertical creases. Creases refer to
 * regions by index, so regions must be added before the creases that name them and must not be
 * reordered afterwards.
 */
#include "testkit/paper_bag.h"

#include <array>

namespace testkit {
namespace {

constexpr float kStripTop = 40.0f;
constexpr float kBodyTop = 300.0f;
constexpr float kFlapTop = 330.0f;
constexpr float kBottom = -40.0f;
// Equals the depth of the bottom, 0 to -40, which makes the bottom diagonals 45 degrees; the two
// values have to change together.
constexpr float kDiagonal = 40.0f;

enum class PanelKind { LeftHalf, RightHalf, Length, Glue };

struct Builder {
  PaperBagBlank blank;
  int add(const std::string& name, std::vector<BagPoint> outline) {
    blank.regions.push_back({name, std::move(outline)});
    return static_cast<int>(blank.regions.size()) - 1;
  }
  void crease(float x1, float y1, float x2, float y2, int a, int b) {
    blank.creases.push_back({x1, y1, x2, y2, a, b});
  }
};

// The regions of one panel and the faces at its edges.
struct PanelRegions {
  // An index of -1 means no region. A region that reaches several edges appears in several fields,
  // so the joining code need not know how a panel is divided.
  int body = -1, top = -1;
  int topLeft = -1;                       // the top-flap region at the left edge
  int stripLeft = -1, stripRight = -1;    // strip-level regions at the left and right edge
  int stripTop = -1, stripBottom = -1;    // along y = 40 and y = 0
  int bottomLeft = -1, bottomRight = -1;  // bottom-level regions at the edges
  int bottomTop = -1;                     // along y = 0
};

}  // namespace

int PaperBagBlank::region(const std::string& name) const {
  for (size_t k = 0; k < regions.size(); ++k)
    if (regions[k].name == name) return static_cast<int>(k);
  return -1;
}

PaperBagBlank paperBagBlank(const PaperBagOptions& options) {
  const float back = options.backWidth;
  using K = PanelKind;
  const std::array<PanelKind, 7> kinds =
      options.glueFirst ? std::array<PanelKind, 7>{K::Glue,   K::Length,   K::LeftHalf, K::RightHalf,
                                                   K::Length, K::LeftHalf, K::RightHalf}
                        : std::array<PanelKind, 7>{K::LeftHalf,  K::RightHalf, K::Length, K::LeftHalf,
                                                   K::RightHalf, K::Length,    K::Glue};
  // Holds the eight edges of the seven panels. By default they are 0, 40, 80, 280, 320, 360, 560
  // and 580; with glueFirst they are 0, 20, 220, 260, 300, 500, 540 and 580.
  std::array<float, 8> xs{};
  bool front = true;
  for (size_t k = 0; k < 7; ++k) {
    // The gusset half is as wide as the strip is high, which gives its diagonal 45 degrees.
    float w = 40.0f;
    if (kinds[k] == K::Glue) w = 20.0f;
    if (kinds[k] == K::Length) {
      // The first Length panel from the left is the front in both orders, so backWidth affects
      // only the second.
      w = front ? 200.0f : back;
      front = false;
    }
    xs[k + 1] = xs[k] + w;
  }
  Builder b;
  std::array<PanelRegions, 7> p;
  for (size_t k = 0; k < 7; ++k) {
    const float xl = xs[k], xr = xs[k + 1];
    const std::string n = std::to_string(k);
    PanelRegions& r = p[k];
    r.body = b.add("panel" + n, {{xl, kStripTop}, {xr, kStripTop}, {xr, kBodyTop}, {xl, kBodyTop}});
    if (options.topFlap && options.topFlapDiagonal && k == 2) {
      const float rise = kFlapTop - kBodyTop;
      r.top = b.add("top" + n, {{xl, kBodyTop}, {xr, kBodyTop}, {xr, kFlapTop}, {xl + rise, kFlapTop}});
      r.topLeft = b.add("topcut" + n, {{xl, kBodyTop}, {xl + rise, kFlapTop}, {xl, kFlapTop}});
      b.crease(xl, kBodyTop, xl + rise, kFlapTop, r.top, r.topLeft);
    } else if (options.topFlap) {
      r.top = b.add("top" + n, {{xl, kBodyTop}, {xr, kBodyTop}, {xr, kFlapTop}, {xl, kFlapTop}});
    }
    // Without a cut corner the flap itself lies at the left edge. Without a flap both stay -1, and
    // the creases that would use them are not added.
    if (r.topLeft < 0) r.topLeft = r.top;
    const bool plainStrip =
        kinds[k] == PanelKind::Length || kinds[k] == PanelKind::Glue || (k == 0 && options.dropFirstDiagonal);
    if (plainStrip) {
      const int s = b.add("strip" + n, {{xl, 0}, {xr, 0}, {xr, kStripTop}, {xl, kStripTop}});
      r.stripLeft = r.stripRight = r.stripTop = r.stripBottom = s;
    } else if (kinds[k] == PanelKind::LeftHalf) {
      // The diagonal rises to the right, so the lower triangle holds the bottom and right edges
      // and the upper one the top and left edges.
      const int tri = b.add("tri" + n, {{xl, 0}, {xr, 0}, {xr, kStripTop}});
      const int utri = b.add("utri" + n, {{xl, 0}, {xr, kStripTop}, {xl, kStripTop}});
      b.crease(xl, 0, xr, kStripTop, tri, utri);
      r.stripLeft = utri;
      r.stripRight = tri;
      r.stripTop = utri;
      r.stripBottom = tri;
    } else {
      // Mirror image of the left half: the diagonal now rises to the left, so both meet at the top
      // of the gusset's middle crease and the side edges swap triangles.
      const int tri = b.add("tri" + n, {{xl, 0}, {xr, 0}, {xl, kStripTop}});
      const int utri = b.add("utri" + n, {{xr, 0}, {xr, kStripTop}, {xl, kStripTop}});
      b.crease(xr, 0, xl, kStripTop, tri, utri);
      r.stripLeft = tri;
      r.stripRight = utri;
      r.stripTop = utri;
      r.stripBottom = tri;
    }
    if (kinds[k] == PanelKind::Length) {
      // The lower edge is 40 shorter at each end: a front from 80 to 280 narrows to 120 to 240. A
      // back must be wider than 80 to keep this shape.
      const int trap =
          b.add("bottom" + n, {{xl, 0}, {xr, 0}, {xr - kDiagonal, kBottom}, {xl + kDiagonal, kBottom}});
      const int left = b.add("ltri" + n + "l", {{xl, 0}, {xl + kDiagonal, kBottom}, {xl, kBottom}});
      const int right = b.add("ltri" + n + "r", {{xr, 0}, {xr, kBottom}, {xr - kDiagonal, kBottom}});
      b.crease(xl, 0, xl + kDiagonal, kBottom, trap, left);
      b.crease(xr, 0, xr - kDiagonal, kBottom, trap, right);
      r.bottomLeft = left;
      r.bottomRight = right;
      r.bottomTop = trap;
    } else {
      const int s = b.add("bottom" + n, {{xl, kBottom}, {xr, kBottom}, {xr, 0}, {xl, 0}});
      r.bottomLeft = r.bottomRight = r.bottomTop = s;
    }
    // Across the panel.
    b.crease(xl, kStripTop, xr, kStripTop, r.body, r.stripTop);
    b.crease(xl, 0, xr, 0, r.stripBottom, r.bottomTop);
    if (options.topFlap) b.crease(xl, kBodyTop, xr, kBodyTop, r.body, r.top);
  }
  // Between neighbouring panels, bottom first.
  for (size_t k = 0; k + 1 < 7; ++k) {
    // Covers the six inner edges; the blank's outer ends get no crease. Each edge is split at y =
    // 0, 40 and 300, where the regions beside it change, so every crease has one region on each
    // side.
    const float x = xs[k + 1];
    b.crease(x, kBottom, x, 0, p[k].bottomRight, p[k + 1].bottomLeft);
    b.crease(x, 0, x, kStripTop, p[k].stripRight, p[k + 1].stripLeft);
    b.crease(x, kStripTop, x, kBodyTop, p[k].body, p[k + 1].body);
    // Takes the right-hand panel's topLeft rather than its top, so that a cut-off corner triangle,
    // not the main flap, becomes the neighbour.
    if (options.topFlap) b.crease(x, kBodyTop, x, kFlapTop, p[k].top, p[k + 1].topLeft);
  }
  return b.blank;
}

}  // namespace testkit
