#pragma once
// The document kinds of this edition: 3D scenes in the 3D view, designs in
// the design view and canvases in the canvas view, each inside the document
// child frame. The program registers them at start-up; whatever else starts
// the application (a window test, a benchmark) registers the same.
#include "ui/controls/child_frame.h"
#include "ui/documents/canvas_doc.h"
#include "ui/documents/document_open.h"
#include "ui/documents/three_d_doc.h"
#include "ui/views/canvas_view.h"
#include "ui/views/des_view.h"
#include "ui/views/three_d_view.h"

namespace views {

inline void RegisterProgramTemplates(CWinApp& app) {
  documents::TemplateClasses classes;
  classes.frame = RUNTIME_CLASS(CChildFrame);
  classes.doc3D = RUNTIME_CLASS(documents::C3DDoc);
  classes.view3D = RUNTIME_CLASS(views::C3DView);
  classes.designView = RUNTIME_CLASS(views::CDesView);
  classes.canvasDoc = RUNTIME_CLASS(documents::CCanvasDoc);
  classes.canvasView = RUNTIME_CLASS(views::CCanvasView);
  documents::RegisterDocumentTemplates(app, classes);
}

}  // namespace views
