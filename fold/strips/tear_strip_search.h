#pragma once
// Strips to be torn off that a design marks with perforations or partial
// cuts (in place of tear lines) rather than with tear lines of their own.
//
// The search only starts when a part's creases or other lines hold
// perforation or partial-cut arcs, and never for a part with tear lines or
// with lines already marked as strip sides (layers 3 and 4). The
// perforation and partial-cut chains of the part (the candidates) are each
// placed in the region of the part's other lines around their middle; the
// candidates of one region, with the region's own lines inside it, that
// meet within 1 of each other form a component. A straight candidate that
// a line of the part merely carries on (straight, with nothing meeting it
// at an angle) is no candidate. A component holding a candidate is a strip
// when every place where it reaches its region's boundary lies on a crease
// (base types 2, 5, 6) that is a fold line: the run of creases through it
// comes to another line at both ends, among the lines that bound the
// regions or else among all the part's lines but its perforations and
// partial cuts (line types 3, 4, 9); or when one of its runs holds a strip-line arc and
// is clearly bent (its ends closer than 0.853 of its length).
//
// The lines of a strip then leave the fold: the other lines on it are
// marked 6, the creases on it are dropped where a line lies on them already
// or else move to the other lines marked 6; lines of patterned types go
// through the pattern expansion into the special rules. Copies of all of
// them make the strip list, and the result tells which kind of line made
// up most of it: 17 for cuts and partial cuts, 18 for perforations, 0 when
// no strip was found. Marks are item layers.
#include <cstdint>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"

namespace engine {
struct Chain;
struct EngineContext;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

inline constexpr int kPartialCutStrips = 17;
inline constexpr int kPerforatedStrips = 18;

// A region of a part's other lines and the chains found in it.
struct StripGroup {
  StripGroup() = default;
  StripGroup(const StripGroup&) = delete;
  StripGroup& operator=(const StripGroup&) = delete;
  StripGroup(StripGroup&& other) noexcept;
  StripGroup& operator=(StripGroup&&) = delete;
  ~StripGroup();

  struct Member {
    engine::Chain* chain = nullptr;  // owned by the group
    engine::Point2D start;
    engine::Point2D end;
    int32_t component = -1;
    int16_t mark = 0;  // 1 a strip candidate, 0 a line of the region
  };

  engine::Item* region = nullptr;  // owned: the closed loop, counter-clockwise
  engine::BoundingBox box;
  engine::ItemTreeNode* tree = nullptr;  // owned: the loop's items
  std::vector<Member> members;
};

// The tear-kind step of the part line preparation. Creases, others, special
// rules and strips are edited; the strip list is emptied first. The part
// section is only read, the tear lines only counted.
int findTearStrips(engine::EngineContext* workspace, engine::ItemTreeNode* part, engine::Item** creases,
                   engine::Item** tears, engine::Item** others, engine::Item** specialRules,
                   engine::Item** strips);

}  // namespace fold
