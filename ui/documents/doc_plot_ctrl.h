#pragma once
// The preview control: a design file loaded into a private preview
// workspace (never a document's) and drawn when the control paints. The
// open path also uses it without a window, as a loader whose workspace it
// then questions.
#include <memory>
#include <string>

#include "pal/qt_wnd/afx.h"

namespace engine {
struct DocPlotWorkspace;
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
  // Loads a file (no document) into the preview workspace; false, with no
  // preview kept, when the path is empty or the file does not load. The
  // preview of a document's own workspace is not part of this edition and
  // fails.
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
  std::unique_ptr<engine::DocPlotWorkspace> preview_;
};

}  // namespace documents
