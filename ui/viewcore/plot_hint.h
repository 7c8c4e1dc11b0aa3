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
  int boxMargin(CCadView* view) const;
  void invalidateBoxes(CGWnd* window, CCadView* view);
  void runMode(CGWnd* window, CCadView* view);
  void drawPasses(CGWnd* window, CCadView* view);
  void drawKeptLists(CGWnd* window, CCadView* view);

  CCadView* owner_ = nullptr;
  engine::HintRecord data_;
};
