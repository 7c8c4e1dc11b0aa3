#pragma once
// The questions the user interface asks about a canvas workspace (a design
// workspace holding several designs as numbered parts): whether it is a
// parts layout, which part is current, what a part is called, whether two
// boards are the same board, and making a part current in a view with the
// redraw that goes with it.
//
// Parts are addressed by ordinal: the position among the parts that are not
// deleted, from 1; ordinal 0 stands for the canvas itself.
#include <string>

#include "engine/layers/board_record.h"
#include "ui/documents/qn_doc.h"

namespace views {

class CQNView;

// The document's workspace is a parts layout; false for null.
bool IsPartsLayoutDocument(documents::CQNDoc* document);
// -1 when the workspace is not a parts layout; else the selected part's
// ordinal, or the current part's when none is selected (0 without parts).
int GetCurrentPartNumber(engine::EngineContext* workspace);
// The part type of the ordinal (1 when its type is undefined, 0 for 0).
int GetCanvasPartType(engine::EngineContext* workspace, int ordinal);
// "STDR.P%d.NAME$" of the ordinal's part; empty for a null workspace.
std::string GetPartName(engine::EngineContext* workspace, int ordinal);
// The part's name and file name; both untouched for a null document.
void GetPartNameAndFile(documents::CQNDoc* document, int ordinal, std::string& name, std::string& fileName);
// Two boards are the same when their codes ("BRD$") and their descriptions
// ("BDD$") compare equal without regard to case.
bool IsSameBoard(const engine::BoardRecord& a, const engine::BoardRecord& b);
// Makes the part current in the view's workspace; with redraw the views of
// the document are redrawn. The stage bar's side and grain buttons follow;
// a canvas view's control bar selects the part. The ordinal current before,
// -1 for a null view or ordinal -1.
int SetViewCurrentPart(CQNView* view, int ordinal, bool redraw);

}  // namespace views
