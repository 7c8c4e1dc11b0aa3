#pragma once
// The application the smoke tests start: the program's own application class
// with its documents' open path and file commands, and the document
// templates of the program (design documents shown in the design view,
// canvases in the canvas view, inside the document child frame).
#include "ui/controls/child_frame.h"
#include "ui/documents/canvas_doc.h"
#include "ui/documents/doc_app.h"
#include "ui/documents/document_open.h"
#include "ui/views/canvas_view.h"
#include "ui/views/des_view.h"

namespace smoke {

using SmokeApp = documents::CDocApp;

inline void registerTemplates(CQNApp& app) {
  documents::TemplateClasses classes;
  classes.frame = RUNTIME_CLASS(CChildFrame);
  classes.designView = RUNTIME_CLASS(views::CDesView);
  classes.canvasDoc = RUNTIME_CLASS(documents::CCanvasDoc);
  classes.canvasView = RUNTIME_CLASS(views::CCanvasView);
  documents::RegisterDocumentTemplates(app, classes);
}

}  // namespace smoke
