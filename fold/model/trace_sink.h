#pragma once
// The trace of the fold and erection code: the one sink every trace line and
// labelled element goes to, the trace switch, and the shared trace buffer.
//
// The sink discards what it is given. A listener (for code that wants to see
// what the erection traces, such as its tests) may be set, and a receiver of
// the text lines alone.
#include <cstddef>
#include <cstdio>
#include <string>
#include <variant>

#include "engine/base/point2d.h"

namespace engine {
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct FoldGroup;
struct Mate;
struct SceneDesign;

// Where a trace call was made.
struct TraceLocation {
  const char* file = nullptr;
  const char* function = nullptr;
  int line = 0;
};

// The element a labelled trace entry shows (monostate: a text line only).
using TraceElement = std::variant<std::monostate, const Fold*, const Face*, engine::Point2D,
                                  const engine::Item*, const FoldGroup*, const Mate*, const SceneDesign*>;

struct TraceEntry {
  std::string text;  // the line, or the element's label
  TraceElement element;
  const TraceLocation* location = nullptr;
};

// The trace switch; it starts off. The debug dumps run only while it is on.
bool traceEnabled();
// Turns the switch on or off (nothing in the application does; for
// debugging sessions and tests).
void setTraceEnabled(bool on);

// The sink: a text line, or a label with its element and where it came from.
void traceSink(const char* text);
void traceSink(const char* label, const TraceElement& element, const TraceLocation* location = nullptr);

// Formats a trace line (in the engine's "C" numeric conventions) and hands
// it to the sink.
template <class... Values>
void traceLine(const char* format, Values... values) {
  char line[288];
  if constexpr (sizeof...(Values) == 0) {
    std::snprintf(line, sizeof line, "%s", format);
  } else {
    std::snprintf(line, sizeof line, format, values...);
  }
  traceSink(line);
}

// The listener that sees every entry handed to the sink; null for none.
using TraceListener = void (*)(const TraceEntry& entry);
void setTraceListener(TraceListener listener);
// The receiver that also sees every text line handed to the sink; null for
// none.
using TraceLineReceiver = void (*)(const std::string& line);
void setTraceLineReceiver(TraceLineReceiver receiver);

// The one shared trace buffer of the engine thread (the milk-carton erection
// and the corner-closure recognition format into it).
inline constexpr std::size_t kTraceBufferSize = 288;
char* sharedTraceBuffer();

}  // namespace fold
