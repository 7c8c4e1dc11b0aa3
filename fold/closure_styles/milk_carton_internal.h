#pragma once
// What the gable-top carton files share among themselves: the trace of the
// carton code, a fold's direction away from a corner and a fold's length.
#include <cstdio>
#include <string>

#include "engine/base/point2d.h"
#include "fold/closures/closure_erection.h"
#include "fold/model/trace_sink.h"

namespace fold {

struct Fold;

// Formats a trace line into the shared trace buffer and hands it to the
// trace sink.
template <class... Values>
void milkTrace(const char* format, Values... values) {
  char* line = sharedTraceBuffer();
  if constexpr (sizeof...(Values) == 0) {
    std::snprintf(line, kTraceBufferSize, "%s", format);
  } else {
    std::snprintf(line, kTraceBufferSize, format, values...);
  }
  traceSink(line);
}

// The unit direction of the fold leading away from the corner point (from
// its end nearer the corner to the other).
engine::Point2D foldDirectionFrom(const Fold* fold, engine::Point2D corner);
// The length of the fold's line items.
float foldLength(const Fold* fold);

}  // namespace fold
