/*
 * Holds the trace switch, two optional callbacks and one buffer as process-wide state, and hands
 * trace entries straight to the callbacks.
 */
#include "fold/model/trace_sink.h"

#include <string>


namespace fold {

namespace {

bool gTraceEnabled = false;
TraceListener gListener = nullptr;
TraceLineReceiver gLineReceiver = nullptr;
char gTraceBuffer[kTraceBufferSize];

}  // namespace

bool traceEnabled() {
  return gTraceEnabled;
}

void setTraceEnabled(bool on) {
  gTraceEnabled = on;
}

void setTraceListener(TraceListener listener) {
  gListener = listener;
}

void setTraceLineReceiver(TraceLineReceiver receiver) {
  gLineReceiver = receiver;
}

char* sharedTraceBuffer() {
  return gTraceBuffer;
}

// The switch is not tested here, so text is delivered even while tracing is off.
void traceSink(const char* text) {
  if (!text) return;
  if (gListener) gListener(TraceEntry{text, std::monostate{}, nullptr});
  if (gLineReceiver) gLineReceiver(text);
}

// Elements reach the listener alone; location is passed on as a bare pointer.
void traceSink(const char* label, const TraceElement& element, const TraceLocation* location) {
  if (!label || !gListener) return;
  gListener(TraceEntry{label, element, location});
}

}  // namespace fold
