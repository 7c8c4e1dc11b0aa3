#pragma once
// CDesGeometryMgr: the geometry manager of design (and canvas) views. It
// builds the engine command lines of the user interface's edits and runs
// them: each undoable edit opens an undo step with "beginundo", keeps the
// view's selection in it, runs its body (behind "loggeom " with the line
// quoted, so that the engine logs it for replay), asks the view's current
// tool or the engine what to redraw, closes the step with "endundo" and
// tells the document. Lines that create items carry " ITEMREF " and the
// reference the engine announces for the next item; Execute adds the
// current line type and point size.
//
// The view owns the manager for its life and sets itself as the owner
// before every call. The plot hint of an edit is made, filled and destroyed
// by the edit.
#include <string>

#include "ui/viewcore/geometry_mgr.h"

namespace views {

// The size part Execute gives a line of the line type and point size: " poi
// 0" for a type without a point size (class 2), " vangle " + the angle in
// the current number format + " bridge 0" for the bevel types 267-270, else
// " poi " + the point size ("1.5" for the stored 255).
std::string LineSizePart(int lineType, int pointSize, double bevelAngle);

class CDesGeometryMgr : public CGeometryMgr {
 public:
  using CGeometryMgr::CGeometryMgr;

  // ---- CGeometryMgr ----
  int Execute(CQNPlotHint* hint, const std::string& line, int forPart, int partFromLine) override;
  void RedrawHint(CQNPlotHint* hint) override { (void)hint; }
  // The current layer of the owner view's document (0 without one).
  int GetCurrentLayer() override;
  // Parameter types are changed without a question.
  int AsksBeforeTypeChange() override { return 0; }

  // ---- the undoable edits (1 when their body ran) ----
  int RunUndoableGeometry(const std::string& line, int drawNow, int recolor, int* error);
  int RunUndoableForPart(const std::string& line, int forPart);
  int RunUndoable(const std::string& line, int forPart, int partFromLine);
  int RunUndoableRecolor(const std::string& line, int forPart);
  int RunUndoableLogged(const std::string& line, int forPart, int drawNow);
  int RunUndoableWithItems(const std::string& line, int drawNow, int allViews);

  // ---- steps and lines ----
  int BeginUndoStep(CQNPlotHint* hint);
  int EndUndoStep(CQNPlotHint* hint);
  // The parameter types checked, the units converted, then "loggeom " and
  // the quoted line: 1 when it ran.
  int LogGeometryCommand(CQNPlotHint* hint, const std::string& line, int* error);
  int LogItemCommand(std::string* reference, CQNPlotHint* hint, const std::string& line, int forPart);
  // As LogGeometryCommand; a failure shows the engine-command error and
  // answers 0.
  int LogGeometryCommandQuoted(CQNPlotHint* hint, const std::string& line);
  // One line on the owner's workspace: no undo step, no log.
  int RunCommandLine(const std::string& line, int* error);
  // The areas the last lines changed go into the hint.
  int DrawHintItems(CQNPlotHint* hint);
  void SetDesignSide(int side, int backSide, int negate);
  int ReverseSide(int side, int negate);

  // ---- the steps of a line, for the edits and tests ----
  // 0 when the line ran, 1 when it failed (with an error flag it is set and
  // nothing shows; without one the failure's message shows).
  int RunLine(CQNPlotHint* hint, const std::string& line, int* error);
  void CheckParameterTypes(const std::string& line);
  std::string ConvertUnits(const std::string& line);
  void RunItemCommand(std::string* reference, CQNPlotHint* hint, const std::string& line, int forPart, int part);

 private:
  // Steps 2 to 4 of an undoable edit: "beginundo" and, for a window view,
  // the selection kept in the step.
  void openStep(CQNPlotHint& hint);
  // Steps 6 to 11: what to redraw, "endundo", the document told, the hint
  // emptied.
  void closeStep(CQNPlotHint& hint, bool drawNow);
  // The logged form of a line; false when it cannot be quoted.
  bool loggedLine(const std::string& line, std::string& logged);
};

}  // namespace views
