#pragma once
// The snap settings group: the snap tolerance in pixels, the angle and
// length steps, and the switches of snapping, free-hand moves, the snap
// kinds, automatic extension and the drafting aids, in their stored order.
// Tools build it fresh (no container, empty name) where they need the
// tolerance or a switch, so its values are its built-in ones.
#include "defaults/defaults_tree.h"

namespace defaults {

// Positions of the values in the group.
enum SnapOptionIndex : std::size_t {
  kSnapTolerance = 0,
  kSnapAngleMain,
  kSnapAngleZoom,
  kSnapLengthMainMM,
  kSnapLengthZoomMM,
  kSnapLengthMainInch,
  kSnapLengthZoomInch,
  kSnapAngleRefAllAxes,
  kSnapUseSnap,
  kSnapFreeHandGeom,
  kSnapFreeHandAnno,
  kSnapEndPoint,
  kSnapIntersect,
  kSnapFreeCoord,
  kSnapMiddlePoint,
  kSnapAnnPos,
  kSnapToSolids,
  kSnapToCartons,
  kSnapAutoExtend,
  kSnapDraftAssist,
  kSnapAutoHorizVert,
  kSnapOptionCount
};

// Built-in values the tools rely on.
inline constexpr std::int32_t kDefaultSnapTolerance = 5;

class CStartupSnapOptions : public CDefaultData {
 public:
  explicit CStartupSnapOptions(CDefaultContainer* parent = nullptr, const WText& name = WText());

  // The snap tolerance in pixels (never below 0).
  std::int32_t SnapTolerance() const;
  bool UseSnap() const;
  bool AutoExtend() const;
  // The Boolean value at a position; false for a position that holds none.
  bool Switch(std::size_t index) const;
  // The number value at a position as a float; 0 for one that holds none.
  float Number(std::size_t index) const;
};

}  // namespace defaults
