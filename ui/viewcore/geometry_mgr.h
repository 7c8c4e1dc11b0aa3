#pragma once
// CGeometryMgr: the base of a view's geometry manager, through which every
// change the user interface makes to a design reaches the engine as one
// logged command line inside one undo step of its own. A view owns one
// manager and sets itself as its owner before every call; the manager of
// design (and canvas) views is CDesGeometryMgr (ui/views), whose
// operations the view's MGeometryMgr operations call.
//
// Also here: the quoting of a line for "loggeom " and the workspace-level
// side and grain changes, which need no view (the documents call them on
// their own workspaces too). Everything runs on the user-interface thread;
// the engine calls take the engine lock themselves.
#include <string>
#include <vector>

class CCadView;
class CQNPlotHint;

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

class CGeometryMgr {
 public:
  explicit CGeometryMgr(CCadView* owner) : owner_(owner) {}
  virtual ~CGeometryMgr() = default;
  CGeometryMgr(const CGeometryMgr&) = delete;
  CGeometryMgr& operator=(const CGeometryMgr&) = delete;

  // Creates new geometry from the line with the current line parameters;
  // 1 when the line ran.
  virtual int Execute(CQNPlotHint* hint, const std::string& line, int forPart, int partFromLine) = 0;
  // What an edit redraws besides its hint.
  virtual void RedrawHint(CQNPlotHint* hint) = 0;
  // The layer new items go to.
  virtual int GetCurrentLayer() = 0;
  // Whether the user is asked before a parameter's type is changed.
  virtual int AsksBeforeTypeChange() = 0;

  CCadView* GetOwner() const { return owner_; }
  void SetOwner(CCadView* owner) { owner_ = owner; }

 protected:
  CCadView* owner_;
};

// The line as "loggeom " takes it: apostrophes round it and every
// apostrophe inside doubled; an empty line stays empty. False (and nothing
// quoted) for a line with control characters, which could split the
// command.
[[nodiscard]] bool QuoteGeometryLine(const std::string& line, std::string& quoted);

// The workspace-level side and grain changes. Each is one undo step of its
// own, run line by line through the application's command runner without an
// error flag, so a failing line shows the command error and the next line
// still runs. A change that would leave the design as it is runs nothing,
// unless the NEGATE (or ROTATE) form asks for it regardless.
//   SetWorkspaceSide     "SIDE side backside [NEGATE]"
//   ReverseWorkspaceSide "SIDE side [NEGATE]"
//   RotateDesignForGrain "GRAIN grain [part] [ROTATE [angle]]"
// The lines of each change (empty when nothing is to run).
std::vector<std::string> SideLines(engine::EngineContext* workspace, int side, int backSide, bool negate);
std::vector<std::string> ReverseSideLines(engine::EngineContext* workspace, int side, bool negate);
std::vector<std::string> GrainLines(engine::EngineContext* workspace, int grain, bool rotate, int angle);
// One line on the workspace and output object: 1 when it ran; on failure
// the error flag becomes 1, or, without one, the command error shows.
int RunWorkspaceCommand(engine::EngineContext* workspace, engine::EngineView* view, const std::string& line,
                        int* error);
void SetWorkspaceSide(engine::EngineContext* workspace, engine::EngineView* view, int side, int backSide,
                      bool negate);
// True when the lines ran (the caller marks its document modified).
bool ReverseWorkspaceSide(engine::EngineContext* workspace, engine::EngineView* view, int side, bool negate);
bool RotateDesignForGrain(engine::EngineContext* workspace, engine::EngineView* view, int grain, bool rotate,
                          int angle);
