// The selection table as reference text.
#include "engine/scan/selection_text.h"

#include "engine/scan/item_refs.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// One entry's range in reference syntax.
std::string rangeText(const SelectionEntry& e, bool ln) {
  const bool bounded = e.upperBound < kOpenItemNumber;
  if (e.firstItem == e.lastItem && (bounded || ln)) return itemNumberText(e.firstItem);
  if (e.lowerBound <= 0 && !bounded) return "..";
  if (!bounded || e.lastItem >= kOpenItemNumber) return itemNumberText(e.firstItem) + "..";
  return itemNumberText(e.firstItem) + ".." + itemNumberText(e.lastItem);
}

}  // namespace

bool buildSelectionText(const SelectionTable& t, bool ln, bool level, bool cont, std::string& out) {
  EngineGlobals& g = engineGlobals();
  out.clear();
  bool open = false;  // a section's list waits for its ")"
  const SelectionEntry* previous = nullptr;
  for (const SelectionEntry& e : t.entries) {
    const std::string_view path = selectionEntryPath(t, e);
    const std::string range = rangeText(e, ln);
    std::string piece;
    if (cont && previous != nullptr && open && previous->pathStart == e.pathStart) {
      piece = "," + range;
    } else {
      if (open) piece = ")";
      open = !path.empty();
      if (!out.empty() || !piece.empty()) piece += ' ';
      piece += open ? "(" + std::string(path) + "," + range : range;
    }
    if (out.size() + piece.size() + (open ? 1 : 0) >= kSelectionTextLimit) {
      g.statusCode.set(status::UITBUF);
      return false;
    }
    out += piece;
    previous = &e;
  }
  if (open) out += ')';
  if (level && !out.empty()) {
    if (out.size() >= kSelectionTextLevelLimit) {
      g.statusCode.set(status::UITBUF);
      return false;
    }
    out += " LEV 0";
  }
  return true;
}

}  // namespace engine
