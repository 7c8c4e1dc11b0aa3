// The design views' geometry manager: lines, undo steps and what they redraw.
#include "ui/views/des_geometry_mgr.h"

#include "engine/context/workspace.h"
#include "frontend/command_runner.h"
#include "frontend/geometry_edit_entries.h"
#include "frontend/part_entries.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/qn_doc.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/plot_hint.h"
#include "ui/viewcore/tool.h"
#include "ui/views/qn_view.h"

namespace views {

namespace {

// Messages of a line that the engine accepted with an automatic-repeat
// status above 1.
constexpr UINT kRepeatOutsideArea = 25276;
// Shown for an accepted line whose repeat status is anything other than 0, 1 or 11.
constexpr UINT kRepeatUnsupported = 25268;
// Unit conversion warnings.
constexpr UINT kUnitsInconsistent = 22208;
constexpr UINT kUnitsFunctions = 22209;
constexpr UINT kUnitsUntyped = 22210;
constexpr UINT kUnitsSyntax = 22211;

// The bevel line types, which take an angle in place of a point size.
bool isBevelType(int type) { return type >= 267 && type <= 270; }
// Point sizes are kept as int, so 1.5 is stored as the marker 255 and becomes text only in
// LineSizePart.
constexpr int kPointSizeOneAndAHalf = 255;
constexpr int kNoPointSizeClass = 2;
constexpr double kDefaultBevelAngle = 45.0;

// The two undo brackets change no geometry by themselves. The comparison is exact, so other lines,
// including every "loggeom " line, make RunLine ask for a full redraw.
bool changesTheDesign(const std::string& line) { return line != "beginundo" && line != "endundo"; }

}  // namespace

// The class test comes first, so a class 2 type gets " poi 0" whatever its point size or angle.
// Otherwise type 268 takes the angle, and a type outside 267-270 with size 2 gives " poi 2", with
// 255 " poi 1.5". The leading blank lets the result be appended straight after the type number.
std::string LineSizePart(int lineType, int pointSize, double bevelAngle) {
  if (engine::engineLineTypeClass(lineType) == kNoPointSizeClass) return " poi 0";
  if (isBevelType(lineType)) return " vangle " + FormatLength(bevelAngle, -1) + " bridge 0";
  if (pointSize == kPointSizeOneAndAHalf) return " poi 1.5";
  return " poi " + std::to_string(pointSize);
}

// ---- one line ----

int CDesGeometryMgr::RunLine(CQNPlotHint* hint, const std::string& line, int* error) {
  engine::EngineContext* workspace = owner_ ? owner_->GetWorkspace() : nullptr;
  engine::EngineView* view = owner_ ? owner_->GetPlotContext() : nullptr;
  engine::HintRecord* record = hint ? hint->GetData() : nullptr;
  const int accepted = engine::engineRunCommand(workspace, view, record, line);
  const int16_t repeat = engine::engineRepeatStatus(workspace);
  // Acceptance alone is not success: an accepted line that leaves a repeat status of, say, 2 or 11
  // falls through to the failure branches below. The status is read after the command because it
  // describes that command.
  if (accepted && (repeat == 0 || repeat == 1)) {
    // The engine notes no change regions of its own: what a line changed is
    // redrawn whole.
    if (record && changesTheDesign(line)) record->fullRedraw = 1;
    if (error) *error = 0;
    return 0;
  }
  // A caller that passes an error flag takes over the reporting, so no message box appears; a null
  // flag makes this method tell the user.
  if (error) {
    *error = 1;
    return 1;
  }
  if (accepted) {
    AppMessageBoxId(repeat == 11 ? kRepeatOutsideArea : kRepeatUnsupported, MB_OK);
  } else {
    ShowEngineCommandError(line);
  }
  return 1;
}

// Leaves the output text untouched when quoting fails, so callers must test the answer before
// using it.
bool CDesGeometryMgr::loggedLine(const std::string& line, std::string& logged) {
  std::string quoted;
  if (!QuoteGeometryLine(line, quoted)) return false;
  logged = "loggeom " + quoted;
  return true;
}

// Looks up a parameter the line uses and gives it the type that use calls for: 1 when the use is
// 2, 0 for the other uses. Types of 3 and above stay as they are, and so do names found in no
// menu. It runs ahead of unit conversion and of the line itself, so both meet the parameter with
// its new type.
void CDesGeometryMgr::CheckParameterTypes(const std::string& line) {
  engine::EngineContext* workspace = owner_ ? owner_->GetWorkspace() : nullptr;
  if (!workspace) return;
  std::string name;
  const int use = engine::engineFindParameterUse(workspace, owner_->GetPlotContext(), line, &name);
  if (use == 0) return;
  if (engine::engineParameterTypeByName(workspace, name) >= 3) return;
  int menu = 0, position = 0;
  if (!engine::engineFindMenuParameter(workspace, name, &menu, &position)) return;
  // The user is not asked (AsksBeforeTypeChange answers 0).
  engine::engineSetParameterType(workspace, menu, position, use == 2 ? 1 : 0);
}

// Gives back the converted text only for the answers 0 and 1. The other answers produce a warning
// and return the line as it came in, so a units problem does not stop the edit: the callers go on
// to run the unconverted line.
std::string CDesGeometryMgr::ConvertUnits(const std::string& line) {
  if (line.empty() || !owner_) return line;
  // A unit factor of 1 gives a difference of 0 and passes 0 to the engine; the expression still
  // goes through the call, which can answer with a warning.
  const bool convert = owner_->GetUnitFactor() - 1.0f > kUnitFactorTolerance;
  std::string text = line, first, second;
  const int answer = engine::engineConvertExpressionUnits(owner_->GetWorkspace(), owner_->GetPlotContext(),
                                                          convert ? 1 : 0, &text, &first, &second);
  std::string warning;
  switch (answer) {
    case 0:
    case 1: return text;
    case 2:
      warning = LoadResourceString(kUnitsInconsistent);
      if (!first.empty()) warning += " \"" + first + "\"";
      if (!second.empty()) warning += " , \"" + second + "\"";
      break;
    case 3: warning = LoadResourceString(kUnitsFunctions); break;
    case 4: warning = LoadResourceString(kUnitsUntyped); break;
    default: warning = LoadResourceString(kUnitsSyntax) + " \"" + line + "\""; break;
  }
  // Without a message handler the warning is dropped and the original line is still returned.
  if (CMessageHandler* handler = owner_->GetMessageHandler(1)) handler->ShowMessage(warning, 1, nullptr);
  return line;
}

// Success is told through the reference: it is cleared first, set to the announced value, and
// cleared again when the line cannot be quoted or fails. Callers therefore read an empty reference
// as failure. The pointer may be null, but then the outcome is lost.
void CDesGeometryMgr::RunItemCommand(std::string* reference, CQNPlotHint* hint, const std::string& line, int forPart,
                                     int part) {
  if (reference) reference->clear();
  CheckParameterTypes(line);
  const std::string converted = ConvertUnits(line);
  std::string next;
  // The next reference is fetched after the parameter and unit work and right before the line that
  // carries it, so that no other line runs between the announcement and its use.
  if (!owner_ || !engine::engineNextItemReference(owner_->GetWorkspace(), owner_->GetPlotContext(), GetCurrentLayer(),
                                                  part, forPart, &next))
    return;
  if (reference) *reference = next;
  std::string logged;
  // No error flag is passed, so RunLine shows the message when the line fails; a line that cannot
  // be quoted fails here without one.
  if (!loggedLine(converted + " ITEMREF " + next, logged) || RunLine(hint, logged, nullptr) != 0) {
    if (reference) reference->clear();
  }
}

// For a line L, an announced reference r, line type t and point size 2, the text that gets quoted
// is "L ITEMREF r type t poi 2", provided t is neither class 2 nor a bevel type. Any step that
// fails before RunLine answers 0 with nothing run.
int CDesGeometryMgr::Execute(CQNPlotHint* hint, const std::string& line, int forPart, int partFromLine) {
  if (!owner_) return 0;
  engine::EngineContext* workspace = owner_->GetWorkspace();
  const int layer = GetCurrentLayer();
  CheckParameterTypes(line);
  const std::string converted = ConvertUnits(line);
  LineParameters parameters;
  // Direction 1 fills the record from the application's settings. Without an application the
  // record keeps its default values, and those go into the line.
  if (CCadApp* app = GetCadApp()) app->ExchangeLineParameters(parameters, 1, owner_);
  const std::string typeText = std::to_string(parameters.lineType);
  // The design view keeps no angles of its own for the bevel types.
  const std::string sizePart = LineSizePart(parameters.lineType, parameters.pointSize, kDefaultBevelAngle);
  int part = -1;
  // The part is read from the converted text, the same text that is run; without partFromLine it
  // stays -1.
  if (partFromLine) part = engine::enginePartOfReference(workspace, owner_->GetPlotContext(), converted);
  std::string reference;
  if (!engine::engineNextItemReference(workspace, owner_->GetPlotContext(), layer, part, forPart, &reference)) return 0;
  std::string logged;
  if (!loggedLine(converted + " ITEMREF " + reference + " type " + typeText + sizePart, logged)) return 0;
  return RunLine(hint, logged, nullptr) == 0 ? 1 : 0;
}

int CDesGeometryMgr::GetCurrentLayer() {
  CQNView* view = owner_ ? owner_->GetWnd() : nullptr;
  documents::CQNDoc* doc = view ? view->GetQNDocument() : nullptr;
  return doc ? doc->GetCurrentLayer() : 0;
}

// ---- the undoable edit ----

void CDesGeometryMgr::openStep(CQNPlotHint& hint) {
  (void)RunLine(&hint, "beginundo", nullptr);
  // The selection is recorded after "beginundo" so that it falls inside the step just opened. A
  // view without a selection record passes null.
  if (owner_ && owner_->GetWnd()) {
    CSelectionRecord* selection = owner_->GetSelection();
    engine::engineRecordSelectionForUndo(owner_->GetWorkspace(), owner_->GetPlotContext(),
                                         selection ? selection->items : nullptr);
  }
}

// Uses the owner unchecked, so callers must have tested it. The order matters: the hint is filled
// first, then used for the redraw and the document's notification, and emptied last. Emptying it
// sooner would leave the document nothing to act on.
void CDesGeometryMgr::closeStep(CQNPlotHint& hint, bool drawNow) {
  if (drawNow) {
    (void)engine::engineCollectChangedAreas(owner_->GetWorkspace(), owner_->GetPlotContext(), hint.GetData());
  } else if (CTool* tool = owner_->GetCurrentTool(0)) {
    tool->AddToEditHint(&hint);
  }
  RedrawHint(&hint);
  (void)RunLine(&hint, "endundo", nullptr);
  (void)owner_->NotifyDocument(owner_, &hint);
  // Canvas views, whose control bar follows the parts, are not part of this
  // edition: there is no bar to refresh.
  hint.ClearItems();
}

// The step is closed even when the line fails, so an open step never stays behind; the answer
// still reports the body's result. With recolor set, the extra command runs inside the same step.
int CDesGeometryMgr::RunUndoableGeometry(const std::string& line, int drawNow, int recolor, int* error) {
  if (!owner_) return 0;
  CQNPlotHint hint(owner_);
  openStep(hint);
  const int done = LogGeometryCommand(&hint, line, error);
  if (recolor) (void)RunCommandLine("recolor", nullptr);
  closeStep(hint, drawNow != 0);
  return done;
}

// The part matters only with forPart. If the current part ordinal is above 0, the part is looked
// up from the line; otherwise that ordinal of 0 or less stands and the line counts as being for no
// part.
int CDesGeometryMgr::RunUndoableForPart(const std::string& line, int forPart) {
  if (!owner_) return 0;
  engine::EngineContext* workspace = owner_->GetWorkspace();
  int part = 0;
  if (forPart) {
    part = engine::engineCurrentPartOrdinal(workspace);
    if (part > 0) part = engine::enginePartOfCommand(workspace, line);
  }
  CQNPlotHint hint(owner_);
  openStep(hint);
  std::string reference;
  if (forPart) {
    std::string partLine = line;
    // A line for no part in a workspace of parts makes its items of type
    // 35 instead of 34 (the first occurrence only).
    if (part < 1 && workspace && workspace->partCount >= 1) {
      const size_t at = partLine.find("type 34");
      // In "type 34" the 4 sits at offset 6, so replacing that one character gives "type 35"
      // without changing the line's length.
      if (at != std::string::npos) partLine[at + 6] = '5';
    }
    // With forPart a negative ordinal is passed as 0; the branch without it passes -1 instead.
    RunItemCommand(&reference, &hint, partLine, forPart, part < 0 ? 0 : part);
    // The canvas's current part follows in canvas views, which this edition
    // does not make.
  } else {
    RunItemCommand(&reference, &hint, line, 0, -1);
  }
  closeStep(hint, false);
  return reference.empty() ? 0 : 1;
}

// The variant that goes through Execute, so the line gains the current line type and size; the
// edits built on RunItemCommand add the item reference alone.
int CDesGeometryMgr::RunUndoable(const std::string& line, int forPart, int partFromLine) {
  if (!owner_) return 0;
  CQNPlotHint hint(owner_);
  openStep(hint);
  const int done = Execute(&hint, line, forPart, partFromLine);
  closeStep(hint, false);
  return done;
}

// The recolor runs after the line and before the step closes, even if the line failed. It goes
// through RunCommandLine, so it is not logged.
int CDesGeometryMgr::RunUndoableRecolor(const std::string& line, int forPart) {
  if (!owner_) return 0;
  CQNPlotHint hint(owner_);
  openStep(hint);
  std::string reference;
  RunItemCommand(&reference, &hint, line, forPart, -1);
  (void)RunCommandLine("recolor", nullptr);
  closeStep(hint, false);
  return reference.empty() ? 0 : 1;
}

int CDesGeometryMgr::RunUndoableLogged(const std::string& line, int forPart, int drawNow) {
  if (!owner_) return 0;
  CQNPlotHint hint(owner_);
  openStep(hint);
  std::string reference;
  RunItemCommand(&reference, &hint, line, forPart, -1);
  closeStep(hint, drawNow != 0);
  return reference.empty() ? 0 : 1;
}

// Does not use closeStep, because the selection must be restored and the hint's reach widened
// between filling the hint and redrawing.
int CDesGeometryMgr::RunUndoableWithItems(const std::string& line, int drawNow, int allViews) {
  if (!owner_) return 0;
  CQNPlotHint hint(owner_);
  CSelectionRecord* selection = owner_->GetSelection();
  std::string saved;
  if (selection) {
    // Areas and text form of the selection are taken before the edit, while the selected items are
    // still as the user sees them. The text is what allows selecting them again afterwards.
    engine::engineCollectSelectionAreas(owner_->GetWorkspace(), owner_->GetPlotContext(), selection->items,
                                        hint.GetData());
    selection->FormatAsText(saved);
  }
  openStep(hint);
  const int done = LogGeometryCommand(&hint, line, nullptr);
  if (drawNow) {
    (void)engine::engineCollectChangedAreas(owner_->GetWorkspace(), owner_->GetPlotContext(), hint.GetData());
  } else if (CTool* tool = owner_->GetCurrentTool(0)) {
    tool->AddToEditHint(&hint);
  }
  // Clearing ownerOnly before the redraw and the notification lets the hint apply beyond the view
  // that made the edit.
  if (allViews) hint.GetData()->ownerOnly = 0;
  if (selection) selection->SelectByText(saved, &hint);
  RedrawHint(&hint);
  (void)RunLine(&hint, "endundo", nullptr);
  (void)owner_->NotifyDocument(owner_, &hint);
  hint.ClearItems();
  return done;
}

// ---- steps and lines ----

int CDesGeometryMgr::BeginUndoStep(CQNPlotHint* hint) {
  // For callers that bring their own hint and run several lines in one step; each call needs a
  // matching EndUndoStep. The selection is recorded even when "beginundo" failed, and the answer
  // reflects only that line.
  if (!owner_) return 0;
  const int failed = RunLine(hint, "beginundo", nullptr);
  if (owner_->GetWnd()) {
    CSelectionRecord* selection = owner_->GetSelection();
    engine::engineRecordSelectionForUndo(owner_->GetWorkspace(), owner_->GetPlotContext(),
                                         selection ? selection->items : nullptr);
  }
  return failed == 0 ? 1 : 0;
}

// Collects no changed areas, unlike closeStep: a caller that wants them in the hint calls
// DrawHintItems first. The document is told even if "endundo" failed. A null hint is tolerated
// here.
int CDesGeometryMgr::EndUndoStep(CQNPlotHint* hint) {
  if (!owner_) return 0;
  const int failed = RunLine(hint, "endundo", nullptr);
  (void)owner_->NotifyDocument(owner_, hint);
  if (hint) hint->ClearItems();
  return failed == 0 ? 1 : 0;
}

int CDesGeometryMgr::LogGeometryCommand(CQNPlotHint* hint, const std::string& line, int* error) {
  CheckParameterTypes(line);
  std::string logged;
  if (!loggedLine(ConvertUnits(line), logged)) {
    // The message shows the line as the caller wrote it, since no logged form exists when quoting
    // fails.
    if (error) {
      *error = 1;
    } else {
      ShowEngineCommandError(line);
    }
    return 0;
  }
  return RunLine(hint, logged, error) == 0 ? 1 : 0;
}

// Needs a reference to report success: with a null pointer it answers 0 even when the line ran.
int CDesGeometryMgr::LogItemCommand(std::string* reference, CQNPlotHint* hint, const std::string& line, int forPart) {
  RunItemCommand(reference, hint, line, forPart, -1);
  return reference && !reference->empty() ? 1 : 0;
}

int CDesGeometryMgr::LogGeometryCommandQuoted(CQNPlotHint* hint, const std::string& line) {
  int error = 0;
  // Passing an error flag keeps RunLine silent, so exactly one message appears, made below from
  // the quoted line where quoting works.
  if (LogGeometryCommand(hint, line, &error) == 1 && error == 0) return 1;
  std::string quoted;
  ShowEngineCommandError(QuoteGeometryLine(line, quoted) ? "loggeom " + quoted : line);
  return 0;
}

// Bypasses RunLine, so it neither checks the repeat status nor marks the hint for a full redraw;
// the recoloring edits run their "recolor" this way inside an open step.
int CDesGeometryMgr::RunCommandLine(const std::string& line, int* error) {
  if (!owner_) return 0;
  return RunWorkspaceCommand(owner_->GetWorkspace(), owner_->GetPlotContext(), line, error);
}

int CDesGeometryMgr::DrawHintItems(CQNPlotHint* hint) {
  if (!owner_ || !hint) return 0;
  return engine::engineCollectChangedAreas(owner_->GetWorkspace(), owner_->GetPlotContext(), hint->GetData());
}

void CDesGeometryMgr::SetDesignSide(int side, int backSide, int negate) {
  if (owner_) ::SetWorkspaceSide(owner_->GetWorkspace(), owner_->GetPlotContext(), side, backSide, negate != 0);
}

int CDesGeometryMgr::ReverseSide(int side, int negate) {
  if (!owner_) return 0;
  return ::ReverseWorkspaceSide(owner_->GetWorkspace(), owner_->GetPlotContext(), side, negate != 0) ? 1 : 0;
}

}  // namespace views
