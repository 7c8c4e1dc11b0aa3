/*
 * Stands in for the parts of CCadView that need a real window, document or engine, so that view
 * code can run in a test and its requests be checked afterwards. The undo, log and execute calls
 * all pass through RunCommandLine, which appends the line to one list and returns one preset
 * answer, so the list shows their true order. Number evaluation works the other way round: it
 * looks up answers that the test stored beforehand. The item getters return null here, and a
 * derived view overrides those its test needs.
 */
#pragma once
// A view for the view-core tests: a CCadView whose window, document and
// engine services are recorded instead of done. Command lines, status texts,
// updates and timers are kept for the test to read; a test sets the
// workspace, the plot context, the tool manager and the item keeper it needs.
#include <map>
#include <string>
#include <vector>

#include "ui/viewcore/cad_view.h"

class FakeCadView : public CCadView {
 public:
  // What the fake keeps.
  std::vector<std::string> commands;      // RunCommandLine, in order
  // One answer serves each recorded line, the undo brackets included. The line is recorded
  // whatever the answer is, so a test of a refused command can still read what was asked.
  int commandResult = 1;                  // answer of RunCommandLine
  std::vector<std::pair<std::string, int>> statusTexts;
  // The key must match the evaluated text exactly, spaces included. A text that has no entry
  // counts as an evaluation error.
  std::map<std::string, double> numbers;  // EvaluateNumber answers by text
  // GetUnitScale divides by this, so a test must keep it non-zero.
  float unitFactor = 1.0f;
  int updates = 0;                        // UpdateAllViews calls
  // InvalidateAll and InvalidateRect share this counter, so it can't tell which of them was
  // called.
  int invalidations = 0;
  // Ids of the timers now set, not a history: KillTimer takes them out again.
  std::vector<UINT_PTR> timers;
  int toolFlag = 0;
  int selectionMode = 0;
  int blocked = 0;
  // This pointer and the two below are borrowed. The fake doesn't free them, so the test must keep
  // the objects alive for as long as the view uses them.
  CTool* currentTool = nullptr;
  engine::EngineContext* workspace = nullptr;
  engine::EngineView* plotContext = nullptr;

  // ---- graphics window ----
  views::CQNView* GetWnd() override { return nullptr; }
  CCadView* GetCadView() override { return this; }
  CWnd* GetView() override { return nullptr; }
  engine::EngineContext* GetWorkspace() override { return workspace; }
  engine::EngineView* GetPlotContext() override { return plotContext; }
  int IsEmbedded() override { return 0; }
  int IsToolInputBlocked() override { return blocked; }

  // ---- MToolMgr ----
  void SelectTool(int, int) override {}
  CTool* GetCurrentTool(int) override { return currentTool; }
  // Stays 0 even when currentTool is set. Code under test that goes by the id doesn't see the
  // test's tool.
  int GetCurrentToolId() override { return 0; }
  int GetToolFlag() override { return toolFlag; }
  void SetToolFlag(int value) override { toolFlag = value; }

  // ---- MSelectionMgr ----
  CSelectionRecord* GetSelection() override { return &selection_; }
  int SelectInBox(const SelectBoxRequest&) override { return 0; }
  int SelectAtPoint(const SelectPointRequest&) override { return 0; }
  void OnItemsCopied(int) override {}
  void ResetSelection(int) override {}
  void DrawSelection(CGWnd*, CDC*) override {}
  void OnSelectionDoubleClick() override {}
  void SetSelectionMode(int mode) override { selectionMode = mode; }
  int GetSelectionMode() override { return selectionMode; }

  // ---- MFrameMgr ----
  void* GetFrameObject() override { return nullptr; }
  int SetStatusText(const std::string& text, int pane) override {
    statusTexts.emplace_back(text, pane);
    return 1;
  }

  // ---- MGeometryMgr ----
  int RunUndoableGeometry(const std::string& line, int, int, int*) override { return RunCommandLine(line, nullptr); }
  int RunUndoableForPart(const std::string& line, int) override { return RunCommandLine(line, nullptr); }
  int RunUndoable(const std::string& line, int, int) override { return RunCommandLine(line, nullptr); }
  int RunUndoableRecolor(const std::string& line, int) override { return RunCommandLine(line, nullptr); }
  int RunUndoableLogged(const std::string& line, int, int) override { return RunCommandLine(line, nullptr); }
  int RunUndoableWithItems(const std::string& line, int, int) override { return RunCommandLine(line, nullptr); }
  // The brackets enter the same list as the commands, so a test can check that a command lies
  // between "beginundo" and "endundo".
  int BeginUndoStep(CQNPlotHint*) override { return RunCommandLine("beginundo", nullptr); }
  int EndUndoStep(CQNPlotHint*) override { return RunCommandLine("endundo", nullptr); }
  int LogGeometryCommand(CQNPlotHint*, const std::string& line, int*) override { return RunCommandLine(line, nullptr); }
  int LogItemCommand(std::string*, CQNPlotHint*, const std::string& line, int) override {
    return RunCommandLine(line, nullptr);
  }
  int Execute(CQNPlotHint*, const std::string& line, int, int) override { return RunCommandLine(line, nullptr); }
  int LogGeometryCommandQuoted(CQNPlotHint*, const std::string& line) override { return RunCommandLine(line, nullptr); }
  // Being virtual, this is the single place to override when a derived fake must answer
  // differently for some lines. The int out argument is left unwritten.
  int RunCommandLine(const std::string& line, int*) override {
    commands.push_back(line);
    return commandResult;
  }
  int InertText(const std::string&) override { return 0; }
  int DrawHintItems(CQNPlotHint*, int, int) override { return 0; }
  int RedrawHint(CQNPlotHint*) override { return 0; }
  void Inert() override {}
  int SetDesignSide(int, int, int) override { return 0; }
  int ReverseSide(int, int) override { return 0; }
  int RotateForGrain(int, int, int) override { return 0; }

  // ---- MSnapMgr ----
  void SnapReserved1() override {}
  void SnapReserved2() override {}
  CCoord GetSnapPoint() override { return snap_->point; }
  int GetSnapMode() override { return snap_->kind; }
  std::string GetSnapText() override { return snap_->text; }
  void SetSnapText(const std::string& text) override { snap_->text = text; }

  // ---- MItemMgr (nothing kept unless a test gives the view a keeper) ----
  void SetItems(int, engine::Item*, int) override {}
  engine::Item* GetItems(int, int) override { return nullptr; }
  ColouredItemList* GetColouredLists(int) override { return nullptr; }
  ColouredItemList* GetColouredLists2(int) override { return nullptr; }
  void AddItems(int, engine::Item*, int, int) override {}
  // Only the request is kept, in call order and with repeats. No list is emptied or freed.
  void ClearItems(int kind) override { clearedKinds.push_back(kind); }
  std::vector<std::unique_ptr<CCoord>>* GetPoints(int) override { return nullptr; }
  std::vector<std::unique_ptr<TempText>>* GetTexts() override { return nullptr; }
  PointGroup* GetPointGroups(int) override { return nullptr; }
  void AddPoint(int, const CCoord&, int) override {}
  void ClearPoints(int, CQNPlotHint*) override {}
  CCadView* SetHighlightColour(COLORREF colour) override {
    highlight = colour;
    return this;
  }
  COLORREF GetHighlightColour() override { return highlight; }
  void DrawItems(const CCoord&, CQNPlotHint*) override {}
  std::vector<int> clearedKinds;
  COLORREF highlight = 0;

  // ---- MWndMgr ----
  void InvalidateAll(int) override { ++invalidations; }
  void InvalidateRect(const RECT*, int) override { ++invalidations; }
  void SetFocus() override {}
  void SetCapture() override {}
  CFrameWnd* GetParentFrame() override { return nullptr; }
  // No timer runs and the callback is never called, so a test has to trigger the timer's work
  // itself. Setting one id twice stores it twice.
  UINT_PTR SetTimer(UINT_PTR id, UINT, TIMERPROC) override {
    timers.push_back(id);
    return id;
  }
  // Removes each copy of the id, so one call undoes repeated SetTimer calls. An unknown id changes
  // nothing.
  void KillTimer(UINT_PTR id) override { std::erase(timers, id); }
  void UpdateWindow() override {}
  // The size comes from the same device area that area() exposes: with width 640 and height 480
  // the result is {0, 0, 640, 480}.
  void GetClientRect(RECT* rect) override {
    if (rect) *rect = RECT{0, 0, deviceArea_.width, deviceArea_.height};
  }
  void* UpdateOtherViews(CCadView*, LPARAM, CObject*) override { return nullptr; }
  void UpdateAllViews(CCadView*, LPARAM, CObject*) override { ++updates; }
  void* NotifyDocument(CCadView*, CObject*) override { return nullptr; }
  int IsScreenPointInView(CGWnd**, POINT*) override { return 1; }
  void RefreshCloseUps() override {}
  HWND GetSafeHwnd() override { return nullptr; }
  void ClearPendingFlag() override { ++pendingCleared; }
  int pendingCleared = 0;

  // ---- MViewDataMgr (GetViewValue, GetViewText, GetCursorPoint: the base's) ----
  float GetUnitFactor() override { return unitFactor; }
  // With unitFactor 1 the scale is 25.4, and with 2.54 it is 10.
  float GetUnitScale() override { return 25.4f / unitFactor; }
  // If numbers holds only "w" = 2.5, then "w" gives 2.5 with error 0, while "h" gives 0.0 with
  // error 1. The error is reset on success too, and may be null.
  double EvaluateNumber(const std::string& text, int* error) override {
    const auto it = numbers.find(text);
    if (error) *error = it == numbers.end() ? 1 : 0;
    return it == numbers.end() ? 0.0 : it->second;
  }
  std::string EvaluateText(const std::string&, int* error) override {
    if (error) *error = 1;
    return {};
  }
  // The cast cuts towards zero: a stored 2.9 gives 2 and -2.9 gives -2. The error comes from
  // EvaluateNumber.
  int EvaluateInt(const std::string& text, int* error) override {
    return static_cast<int>(EvaluateNumber(text, error));
  }

  // ---- MEditMgr ----
  int EditQuery1() override { return 0; }
  int EditQuery2() override { return 0; }
  int EditQuery3() override { return 1; }

  // ---- MGraphicMgr ----
  void GraphicReserved1() override {}
  void GraphicReserved2() override {}

  // Gives tests write access to the base's window size and transform.
  engine::DeviceArea& area() { return deviceArea_; }
};
