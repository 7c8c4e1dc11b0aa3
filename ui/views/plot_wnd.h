#pragma once
// Small windows that show a document's design inside a dialog, away from the
// document's views. Each owns an engine view of its own on the document's
// workspace, so fitting and drawing leave the document's views alone, and
// draws through its graphics part (CGWnd).
//
// - CQNPlotWnd: the design of a document fitted to the window.
// - CPreviewPlot: one printed page as the print dialog will plot it (the
//   picture of the print preview dialog).
// - CThumbnailPlot: a design with up to three highlighted item lists drawn
//   over it in magenta, red and green.
//
// Layout is lazy: binding a document, blanking and a page change only mark
// it not valid; the next paint recomputes it. A window that does not exist
// yet never computes a layout. User-interface thread only.
#include "engine/base/bounding_box.h"
#include "engine/context/view.h"
#include "pal/qt_wnd/afx.h"
#include "ui/viewcore/gwnd.h"

namespace documents {
class CQNDoc;
}

namespace views {

class CQNView;
class CPrintDlg;

// The placeholder control of the dialogs that show a plot window.
inline constexpr UINT kPlotPlaceholderControl = 1167;

// Makes a plot window a child of the dialog in the place of its placeholder
// control 1167: where the control exists it is hidden and the window takes
// its rectangle and id; else the window lies at the rectangle of the
// template (dialog units). False when the window cannot be made.
bool CreatePlotWindow(CWnd& window, CDialog& dialog, const RECT& dialogUnits);

// The graphics part the plot windows share: the engine view they own, the
// document they show (not owned), and their answers as graphics windows
// (no view; the document's workspace; their own engine view).
class CPlotGraphics : public CGWnd {
 public:
  CQNView* GetWnd() override { return nullptr; }
  CCadView* GetCadView() override { return nullptr; }
  CWnd* GetView() override { return nullptr; }
  engine::EngineContext* GetWorkspace() override;
  engine::EngineView* GetPlotContext() override { return view_.get(); }
  int IsEmbedded() override { return 1; }

  bool IsLayoutValid() const { return layoutValid_ != 0; }
  void InvalidateLayout() { layoutValid_ = 0; }
  const engine::BoundingBox& GetExtents() const { return extents_; }

 protected:
  explicit CPlotGraphics(documents::CQNDoc* document);
  ~CPlotGraphics();

  engine::EngineViewPtr view_;
  documents::CQNDoc* document_;
  int layoutValid_ = 0;
  engine::BoundingBox extents_{};
};

class CQNPlotWnd : public CWnd, public CPlotGraphics {
 public:
  CQNPlotWnd();
  ~CQNPlotWnd() override;
  CQNPlotWnd(const CQNPlotWnd&) = delete;
  CQNPlotWnd& operator=(const CQNPlotWnd&) = delete;

  // ---- own operations ----
  // Binds the document (null unbinds it). With a source view the window
  // starts from that view's display (section, filter, display settings);
  // without one it opens on the document's workspace, its filter passing
  // everything.
  virtual void SetDocument(documents::CQNDoc* document, int resetFilter, CQNView* sourceView);
  virtual void SetBlank(int blank);
  virtual void RecalcLayout();
  // The paint: the window colour, then the design unless blank or unbound.
  virtual void DrawPlot();
  // The paint's drawing on a device context of the client size.
  virtual void PaintPlot(CDC* dc);

  documents::CQNDoc* GetDocument() const { return document_; }
  int IsBlank() const { return blank_; }

  void paintWindow() override { DrawPlot(); }

 protected:
  // The client size, 0 x 0 while the window does not exist.
  bool clientSize(int& width, int& height) const;
  // Fills the client area with the window colour (white).
  void fillBackground(CDC* dc);

  int blank_ = 0;
};

class CPreviewPlot : public CQNPlotWnd {
 public:
  void RecalcLayout() override;
  void PaintPlot(CDC* dc) override;

  // The page shown (set by the preview dialog, which marks the layout not
  // valid whenever they change).
  CPrintDlg* m_pageSource = nullptr;
  int m_pageColumn = 1;
  int m_pageRow = 1;

  // The device rectangles of the last paint: the paper outline and the clip
  // of the design (the tile grown by 2 pixels, cut to the outline grown by 2).
  CRect m_paperPixels;
  CRect m_clipPixels;
};

class CThumbnailPlot : public CWnd, public CPlotGraphics {
 public:
  CThumbnailPlot(documents::CQNDoc* document, CQNView* sourceView);
  ~CThumbnailPlot() override;
  CThumbnailPlot(const CThumbnailPlot&) = delete;
  CThumbnailPlot& operator=(const CThumbnailPlot&) = delete;

  // which 1..3 replaces that list with a copy of `list` (null clears it);
  // 0 clears all three (a list given with it is ignored).
  virtual void SetItems(const engine::Item* list, int which);
  // Appends a copy of the list to list `which` (1..3); null changes nothing.
  virtual void AddItems(const engine::Item* list, int which);
  virtual void RecalcLayout();
  virtual void DrawPlot();
  void PaintPlot(CDC* dc);
  BOOL OnEraseBkgnd(CDC* dc);

  const engine::Item* GetItems(int which) const;

  void paintWindow() override { DrawPlot(); }
  DECLARE_MESSAGE_MAP()

 private:
  engine::Item* lists_[3] = {nullptr, nullptr, nullptr};
};

// The view bound to a workspace for a plot window: its start state, then a
// copy of the source view's display or the workspace's own.
void BindPlotView(engine::EngineContext* workspace, engine::EngineView* view, CQNView* sourceView);

}  // namespace views
