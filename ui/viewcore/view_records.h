#pragma once
// Records a view keeps for its tools: the selection record (the view's
// current selection as the engine sees it) and the last-snap record. Their
// operations live with the selection display and the drag tool.
#include <cstdint>
#include <string>

#include "pal/qt_wnd/afx.h"
#include "ui/app/coord_values.h"

namespace engine {
struct Item;
}

class CCadView;

class CQNPlotHint;

// The view's current selection as the engine sees it: the item-list kind
// (kinds below 51 are highlighted item by item), the selected items (an
// engine item list, null when empty), the owner view (null while unbound;
// with a null owner a release frees nothing through the engine) and what the
// selection holds. Every change is redrawn through a plot hint.
// (selection_record.cpp)
class CSelectionRecord {
 public:
  int32_t listKind = 0;
  engine::Item* items = nullptr;
  CCadView* owner = nullptr;
  int32_t hasDimensions = 0;
  int32_t textCount = 0;
  int32_t hasUserTypeRules = 0;
  int32_t single906Section = 0;

  void Release();
  void ReleaseBound();
  bool IsEmpty() const { return items == nullptr; }
  bool HasDimensions() const { return hasDimensions != 0; }
  void SetHasDimensions(bool on) { hasDimensions = on ? 1 : 0; }
  void SetHasUserTypeRules(bool on) { hasUserTypeRules = on ? 1 : 0; }
  void SetSingle906Section(bool on) { single906Section = on ? 1 : 0; }
  void Clear(bool redraw);
  void SelectByText(const std::string& text, CQNPlotHint* hint);
  void UpdateCounts();
  void FormatAsText(std::string& out);
  void FormatRangeAsText(std::string& out, int first, int last);
  void Draw(CCadView* view, CDC* dc);
};

// The last snap of the view's tools: the snapped point, the kind of snap
// (the drag tool's snap kinds; 7, nothing, at first) and its coordinate or
// reference text. (last_snap.cpp, ui/tools)
struct LastSnapRecord {
  CCoord point;
  int32_t kind = 7;
  std::string text;

  void GetText(std::string& out) const;
  void GetPoint(CCoord& out) const;
  void SetText(const std::string& newText);
};
