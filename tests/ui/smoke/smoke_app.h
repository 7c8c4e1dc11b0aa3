#pragma once
// The application the smoke tests start: the program's own application class
// with its documents' open path and file commands, and the document
// templates of the program (design documents shown in the design view,
// canvases in the canvas view, 3D scenes in the 3D view, inside the document
// child frame).
#include "ui/controls/child_frame.h"
#include "ui/documents/canvas_doc.h"
#include "ui/documents/doc_app.h"
#include "ui/documents/document_open.h"
#include "ui/documents/three_d_doc.h"
#include "ui/views/canvas_view.h"
#include "ui/views/des_view.h"
#include "ui/views/program_templates.h"
#include "ui/views/three_d_view.h"

namespace smoke {

using SmokeApp = documents::CDocApp;

inline void registerTemplates(CQNApp& app) { views::RegisterProgramTemplates(app); }

}  // namespace smoke
