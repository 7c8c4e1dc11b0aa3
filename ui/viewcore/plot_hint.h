#pragma once
// CQNPlotHint: the object that tools, the geometry manager and dialogs pass
// with an update of all views so that every view of a document, and every
// close-up of each view, redraws exactly what changed: boxes to invalidate,
// an engine item list to plot, and which of the view's temporary item lists
// to draw or invalidate. It lives for one update; ClearItems empties it.
// (plot_hint.cpp)
#include <cstdint>
#include <vector>

#include "engine/context/hint_record.h"
#include "pal/qt_wnd/afx.h"

class CCadView;
class CGWnd;

namespace engine {
struct RuleLabelSettings;
}

// Pixels added round each box of a hint: the left, top and right sides take
// `side`, the bottom `bottom`.
struct HintBoxMargins {
  int side = 2;
  int bottom = 2;
};
// The record's box margin (2 when outside 2-100); 4 while direction arrows
// are shown; 80 while nick styles are shown; with rule labels shown their
// settings decide: above the line size x 1.5 / 0.29 with 5 below, else
// size / 0.29 + 5 on every side (whole pixels).
HintBoxMargins ComputeHintBoxMargins(int boxMargin, bool directions, bool nickStyles, bool ruleLabels,
                                     const engine::RuleLabelSettings& labels);

class CQNPlotHint : public CObject {
  DECLARE_DYNCREATE(CQNPlotHint)
 public:
  CQNPlotHint() = default;
  explicit CQNPlotHint(CCadView* owner);
  ~CQNPlotHint() override;
  CQNPlotHint(const CQNPlotHint&) = delete;
  CQNPlotHint& operator=(const CQNPlotHint&) = delete;

  virtual int ClearItems();
  virtual void Draw(CGWnd* window);
  virtual engine::HintRecord* GetData() { return &data_; }
  virtual engine::HintRecord* GetOwnedData() { return owner_ ? &data_ : nullptr; }
  CCadView* GetOwner() const { return owner_; }

 private:
  HintBoxMargins boxMargins(CCadView* view) const;
  void maskPass(CGWnd* window, CCadView* view);
  void invalidateBoxes(CGWnd* window, CCadView* view);
  void plotItems(CGWnd* window, CCadView* view);
  void runMode(CGWnd* window, CCadView* view);
  void drawPasses(CGWnd* window, CCadView* view);
  void drawKeptLists(CGWnd* window, CCadView* view);

  CCadView* owner_ = nullptr;
  engine::HintRecord data_;
};
