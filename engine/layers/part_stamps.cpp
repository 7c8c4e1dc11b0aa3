// When the parts of a canvas were last changed.
#include "engine/layers/part_stamps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/layers/parts_table.h"
#include "engine/parser/parser_state.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_globals.h"

namespace engine {

namespace {

// The part's cached outline is to be refreshed later.
void markOutlineStaleLater(EngineContext* workspace, int part) {
  constexpr int kLater = 2;
  raisePartOutlineStale(workspace, part, kLater);
}

long long systemClock() { return static_cast<long long>(std::time(nullptr)); }

PartStampClock& stampClock() {
  static PartStampClock clock = &systemClock;
  return clock;
}

// Writes the stamp of part n (or the workspace for 0 or less).
void writeStamp(EngineContext* workspace, int part, long long now) {
  if (part <= 0) {
    workspace->modificationTime = now;
    return;
  }
  char name[40];
  char text[24];
  std::snprintf(name, sizeof name, "STDR.P%d.TIME$", part);
  std::snprintf(text, sizeof text, "%lld", now);
  VariableWorkspace* variables = &workspace->variables.store;
  markOutlineStaleLater(workspace, part);
  if (setStringVariable(variables, engineStatus().statusCode, name, text) == 1) return;
  // The part's group exists without a stamp yet: the stamp is made. A part
  // without its group is not stamped; that does not fail the change.
  if (defineVariable(variables, engineStatus().statusCode, name) != 0) {
    setStringVariable(variables, engineStatus().statusCode, name, text);
  } else {
    engineStatus().statusCode.clear();
  }
}

// The parts the command's item-reference arguments name; 0 stands for the
// workspace.
std::vector<int> referencedParts() {
  const EngineGlobals& g = engineGlobals();
  const ReferenceRecording& r = g.references;
  std::vector<int> parts;
  const int count = std::min<int>(r.itemSpanCount, kItemReferenceSpanCapacity);
  for (int i = 0; i < count; ++i) {
    const ColumnSpan& span = r.itemSpans[static_cast<size_t>(i)];
    if (span.start < 1 || span.end < span.start) continue;
    std::string text(commandLineSpan(parserState(), span.start, span.end));
    if (text.size() > 4095) text.resize(4095);
    // A reference is written "(path,number)".
    if (!text.empty() && text.front() == '(') text.erase(0, 1);
    const int part = partNumberOfPath(text);
    if (std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
  }
  return parts;
}

}  // namespace

void setPartStampClock(PartStampClock clock) { stampClock() = clock ? clock : &systemClock; }

void touchPartTime(EngineContext* workspace, int part) {
  if (workspace == nullptr || part > workspace->partCount) return;
  // While the parts' values are read or composed into a design, nothing of
  // the canvas changes for the user: no stamps.
  if (recordsOf(&workspace->variables.store).variables->partGeometryMode != 0) return;
  writeStamp(workspace, part, stampClock()());
}

void stampPartTimes(EngineContext* workspace, int mode) {
  if (workspace == nullptr || recordsOf(&workspace->variables.store).variables->partGeometryMode != 0) return;
  std::vector<int> parts;
  if (workspace->partCount <= 0) {
    parts = {0};
  } else if (mode == 0) {
    parts = referencedParts();
  } else if (mode == 2) {
    parts = {getCurrentPart(workspace)};
  } else if (mode == 1) {
    for (int n = 0; n <= workspace->partCount; ++n) parts.push_back(n);
  } else {
    parts = {0};
  }
  if (parts.empty()) return;
  const long long now = stampClock()();
  for (int part : parts)
    if (part <= workspace->partCount) writeStamp(workspace, part, now);
}

void stampPartTime(EngineContext* workspace, std::string_view partName) {
  if (workspace == nullptr) return;
  if (partName.empty()) return touchPartTime(workspace, 0);
  const int part = std::atoi(std::string(partName.substr(1)).c_str());
  if (part >= 1) touchPartTime(workspace, part);
}

}  // namespace engine
