#pragma once
// The preview control: a design file loaded into a private preview
// workspace (never a document's) and drawn when the control paints. The
// open path also uses it without a window, as a loader whose workspace it
// then questions.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "pal/qt_wnd/afx.h"

namespace engine {
struct DocPlotRecord;
struct EngineContext;
}

namespace pal {
class Dc;
}

namespace documents {

class CQNDoc;

class CDocPlotCtrl : public CWnd {
 public:
  CDocPlotCtrl();
  ~CDocPlotCtrl() override;
  CDocPlotCtrl(const CDocPlotCtrl&) = delete;
  CDocPlotCtrl& operator=(const CDocPlotCtrl&) = delete;

  // Clears the preview, takes one leading and one trailing double quote off
  // a section longer than one character, and loads the file.
  bool LoadPreview(const std::string& path, const std::string& section, const std::string& name, int option);
  // Loads a file, or with a document a copy of the document's workspace,
  // into the preview workspace, showing the section when one is named;
  // false, with no preview kept, when there is neither path nor document or
  // the load fails.
  bool LoadPreviewSource(const std::string& path, CQNDoc* document, const std::string& section,
                         const std::string& name, int option);
  // Paints the client area: the button face, then the preview fitted in it.
  virtual void PaintPreview();
  // Releases the preview workspace; with invalidate the window repaints.
  virtual void ClearPreview(bool invalidate);
  // Draws the preview onto a device of width x height pixels (what a paint
  // does inside the window); false when there is nothing to draw.
  bool DrawPreview(pal::Dc& dc, int width, int height);

  // The preview's workspace, or null before a load succeeded.
  engine::EngineContext* PreviewWorkspace() const;

  int drawOption = 1;
  int previewKind = 1;
  int restoreOption = 0;
  int paintEnabled = 1;
  COLORREF backgroundColour = 0xFFFFFF;
  int useOwnBackground = 0;

 protected:
  void paintWindow() override { PaintPreview(); }

 private:
  std::unique_ptr<engine::DocPlotRecord> preview_;
};

// What a previewed design tells about itself: its description texts and,
// when the design has them, its length, width and depth.
struct PreviewDescription {
  std::string description;
  std::array<std::string, 3> subDescriptions;
  bool hasLength = false, hasWidth = false, hasDepth = false;
  float length = 0.0f, width = 0.0f, depth = 0.0f;
};

// Reads "DBREC.DESC$", "DBREC.SDSC1$".."DBREC.SDSC3$" and "L", "W", "D" of a
// loaded workspace; absent variables leave their parts empty or not present.
PreviewDescription ReadPreviewDescription(engine::EngineContext* workspace);

// What the preview pane's labels show for a description: the description
// pair, the six sub-description windows (all or none), and the size caption
// ("L", "W", "D" of the present sizes joined by " x ", then ":") with its
// value (the present sizes formatted and joined by " x ").
struct PreviewLabelTexts {
  bool descriptionShown = false;
  bool subDescriptionsShown = false;
  bool sizeShown = false;
  std::string sizeCaption;
  std::string sizeValue;
};
PreviewLabelTexts LayOutPreviewLabels(const PreviewDescription& description,
                                      const std::function<std::string(double)>& formatLength);

// The preview pane of the file prompts: given a path, it shows the file's
// design and fills the label windows with what the design tells about
// itself. Each paint stops the last preview and starts the next: a worker
// thread loads the file into the one preview record all panes share and
// draws it off-screen; the picture and the description reach the pane
// through posted messages, so only the interface thread touches the window.
// PDF and AI files are previewed on the interface thread itself.
class CDocPlotWnd : public CWnd {
 public:
  static constexpr int kLabelCount = 10;
  // The worker's description record (lParam) is ready.
  static constexpr UINT kDescriptionReadyMessage = WM_USER + 150;
  // The worker's picture, or the reason there is none, is ready.
  static constexpr UINT kPreviewDrawnMessage = WM_USER + 151;
  // The longest wait for a worker to stop.
  static constexpr DWORD kStopWaitMs = 60000;

  CDocPlotWnd() = default;
  ~CDocPlotWnd() override;
  CDocPlotWnd(const CDocPlotWnd&) = delete;
  CDocPlotWnd& operator=(const CDocPlotWnd&) = delete;

  // Stores the path, the label windows (when given: description caption and
  // text, the three sub-description pairs, size caption and value) and the
  // kind, and repaints.
  void SetFile(const std::string& path, const HWND* labels, int kind);
  // When a preview was started: asks a worker that has not finished to stop
  // and waits for it (at most kStopWaitMs), then releases the shared preview
  // record and drops results not yet shown. A worker that does not stop in
  // time keeps the record until it ends.
  void StopPreview();
  // Shows or hides the labels for a description.
  void ShowDescription(const PreviewDescription& description);
  // True while a started preview has not finished or its results wait to be
  // shown (they are shown as the interface thread's loop turns).
  bool PreviewPending() const;
  // The text the pane shows in place of a picture (empty when none).
  const std::string& ShownText() const { return shownText_; }

  int workerRunning = 0;
  std::string path;
  std::array<HWND, kLabelCount> labels{};
  int previewKind = 0;

 protected:
  // The paint: stop the last preview, fill the background, and with a path
  // start the preview of the client area's size.
  void paintWindow() override;
  LRESULT OnDescriptionReady(WPARAM wParam, LPARAM lParam);
  LRESULT OnPreviewDrawn(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void startPreview(int width, int height);
  HWND previewTarget_ = nullptr;  // the window the last preview was made for
  std::string shownText_;
};

// Fills width x height pixels with the application's preview background
// (white without an application or when it is -1) and writes the text, when
// there is one, at the top left.
void FillPreviewBackground(pal::Dc& dc, int width, int height, const std::string& text);
// The same over the window's client area, outside a paint.
void FillPreviewBackground(CWnd* window, const std::string& text);

}  // namespace documents
