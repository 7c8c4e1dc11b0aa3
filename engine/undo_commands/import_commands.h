#pragma once
// The import commands: BEGINIMP opens an import of designs into canvas parts,
// ENDIMP closes it and gives the undo records of both commands the box of the
// imported parts, and the cancelling of a completed import as a whole, which
// UNDO asks for (engine/undo/import_brackets).
#include <vector>

namespace engine {

struct EngineContext;
struct EngineView;

// BEGINIMP: the command's numbers become the open import, pushed on the
// stack; the view's change region asks for a full redraw. Nothing changes
// with all 100 imports open ("UIVNUM") or a paired part number above 251
// ("UIDVAL").
void beginImportCommand(EngineContext* workspace, EngineView* view, const std::vector<double>& numbers);
// ENDIMP, once the caller has brought the part boxes up to date (mode 0,
// engine/layouts/part_box_updates): with an open import, the union of its
// parts' cached boxes (output and document-plot parts, and remainder parts
// whose material lies on document-plot layers, left out) becomes the box of
// the newest group's ENDIMP record and of its BEGINIMP record, and the import
// is closed. The change region asks for a full redraw.
void endImportCommand(EngineContext* workspace, EngineView* view);

// Takes a completed import back as a whole, from the text of the BEGINIMP
// record that opened it ("BEGINIMP parts SN a b c [DN d1..d2] [SIZE x0 y0 x1
// y1]"): the history from that step on and the redo list are freed, the
// listed parts and d1..d2 deleted, the part count and current part set back
// (a: 0 keeps the count unless two parts are listed), the standard-design
// menus above b and the layers above c dropped, and with a of 0 the first
// listed part gets the SIZE box (numbers marked "*?I" are inches). A part
// number outside 1..251 in the text answers "UIDVAL" and changes nothing.
void cancelImport(EngineContext* workspace, EngineView* view);

}  // namespace engine
