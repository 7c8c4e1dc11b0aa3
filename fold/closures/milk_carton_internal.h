#pragma once
// What the gable-top carton files share among themselves: the trace of the
// carton code, a fold's direction away from a corner and a fold's length.
#include <cstdio>
#include <string>

#include "engine/base/point2d.h"
#include "fold/scene/closure_erection.h"

namespace fold {

struct Fold;

// Hands a formatted trace line to the erection's trace, when one is
// installed.
template <class... Values>
void milkTrace(const char* format, Values... values) {
  auto* sink = closureStyles().trace;
  if (!sink) return;
  char line[256];
  if constexpr (sizeof...(Values) == 0) {
    std::snprintf(line, sizeof line, "%s", format);
  } else {
    std::snprintf(line, sizeof line, format, values...);
  }
  sink(line);
}

// The unit direction of the fold leading away from the corner point (from
// its end nearer the corner to the other).
engine::Point2D foldDirectionFrom(const Fold* fold, engine::Point2D corner);
// The length of the fold's line items.
float foldLength(const Fold* fold);

}  // namespace fold
