#pragma once
// What the die-making and stripping commands leave in a view for the plotter
// to show on the screen: markers round items the user should look at, the
// record of horizontal and vertical rules whose crossings are marked, and
// the areas a stripping tool covers. The view owns them; the item plotter
// only reads them (engine/design_plot/view_markers, die_overlays).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/geometry/item_list.h"

namespace engine {

// One marker: its kind (16 pointer, 19 and 20 soft area by the first item's
// second type code, 21 items drawn plainly, 22..24 soft areas of fixed
// colours, any other a soft area coloured by the items' length) and the
// items it marks (owned).
struct ViewMarkerEntry {
  int16_t kind = 0;
  ItemListPtr items;
};

// A rule (or a tagged chain of items) with its box.
struct RuleCrossingEntry {
  ItemListPtr items;
  BoundingBox box;
};

// Horizontal and vertical rules, tagged items and plain items, and what of
// them is shown.
struct RuleCrossingRecord {
  std::vector<RuleCrossingEntry> horizontal;
  std::vector<RuleCrossingEntry> vertical;
  std::vector<RuleCrossingEntry> tags;
  ItemListPtr items;
  uint8_t skipTagTypes = 0;  // tags of line types 2 and 4 are not drawn
  uint8_t showRuleLines = 0;
  uint8_t showCrossings = 0;
  uint8_t showAllCrossings = 0;
};

// An area a stripping tool covers: its closed outline (owned), its box and
// its fill colour (0x00BBGGRR).
struct StrippingArea {
  ItemListPtr outline;
  BoundingBox box;
  uint32_t colour = 0;
};

struct StripPiece;

// The strip pieces a manufacturing view shows, kept until the next refresh
// and freed through the routine of the code that computed them.
class ViewStripPieces {
 public:
  using Release = void (*)(StripPiece** pieces);
  ViewStripPieces() = default;
  ViewStripPieces(const ViewStripPieces&) = delete;
  ViewStripPieces& operator=(const ViewStripPieces&) = delete;
  ViewStripPieces(ViewStripPieces&& other) noexcept { take(other); }
  ViewStripPieces& operator=(ViewStripPieces&& other) noexcept {
    if (this != &other) {
      reset();
      take(other);
    }
    return *this;
  }
  ~ViewStripPieces() { reset(); }
  // Frees what is kept, then keeps the pieces (null keeps none).
  void keep(StripPiece* pieces, Release release) {
    reset();
    pieces_ = pieces;
    release_ = release;
  }
  void reset() {
    if (pieces_ && release_) release_(&pieces_);
    pieces_ = nullptr;
    release_ = nullptr;
  }
  StripPiece* pieces() const { return pieces_; }

 private:
  void take(ViewStripPieces& other) {
    pieces_ = other.pieces_;
    release_ = other.release_;
    other.pieces_ = nullptr;
    other.release_ = nullptr;
  }
  StripPiece* pieces_ = nullptr;
  Release release_ = nullptr;
};

struct ViewDieOverlays {
  std::vector<ViewMarkerEntry> markers;
  std::unique_ptr<RuleCrossingRecord> ruleCrossings;
  std::vector<StrippingArea> strippingAreas;
  ViewStripPieces stripPieces;
};

}  // namespace engine
