// The selection table as reference text.
#include "engine/scan/selection_text.h"

#include "engine/scan/item_refs.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// One entry in reference syntax: "(path,n)" for an item of another
// section, "n" for one of the section the selection was made in; a range
// joins two such ends with ".." (an open end left out).
std::string rangeText(const SelectionEntry& e, std::string_view path, bool ln) {
  const auto end = [&](int16_t number) {
    return path.empty() ? itemNumberText(number) : "(" + std::string(path) + "," + itemNumberText(number) + ")";
  };
  const bool bounded = e.upperBound < kOpenItemNumber;
  if (e.firstItem == e.lastItem && (bounded || ln)) return end(e.firstItem);
  if (e.lowerBound <= 0 && !bounded) return path.empty() ? ".." : "(" + std::string(path) + ",..)";
  if (!bounded || e.lastItem >= kOpenItemNumber) return end(e.firstItem) + "..";
  return end(e.firstItem) + ".." + end(e.lastItem);
}

}  // namespace

bool buildSelectionText(const SelectionTable& t, bool ln, bool level, bool /*cont*/, std::string& out) {
  EngineGlobals& g = engineGlobals();
  out.clear();
  for (const SelectionEntry& e : t.entries) {
    const std::string piece = (out.empty() ? "" : " ") + rangeText(e, selectionEntryPath(t, e), ln);
    if (out.size() + piece.size() >= kSelectionTextLimit) {
      g.statusCode.set(status::UITBUF);
      return false;
    }
    out += piece;
  }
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
