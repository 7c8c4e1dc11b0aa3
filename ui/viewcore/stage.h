#pragma once
// CStage: the tool stage of a view. Each view owns one for its kind; it
// decides which tool the view starts with and returns to, and it is
// activated and deactivated with its view. On deactivation it remembers the
// current tool's command; on activation a tool that works across views stays
// (and is resumed), any other current tool is selected again so that it
// refreshes for the view, and without a current tool the stage's default
// tool is selected. The main frame's toolbar sets that the stages of the
// full product show and hide belong to the frame's stage bars, which this
// edition does not create: those steps are left to the frame.
//
// Everything runs on the user-interface thread.
#include <string>

class CCadView;

// Tool commands that stay current across an activation: they are resumed
// when suspended rather than selected again (dimensioning and the tools
// that work on several views, among them the 24898..24999 and 17500..17999
// ranges).
bool StaysCurrentOnActivation(int commandId);

class CStage {
 public:
  explicit CStage(CCadView* view) : view_(view) {}
  virtual ~CStage() = default;
  CStage(const CStage&) = delete;
  CStage& operator=(const CStage&) = delete;

  // Remembers the current tool's command (the bar is the frame's).
  virtual void Deactivate();
  // Runs only while ready; see the file comment.
  virtual void Activate();

  // The kind's bit among the toolbar sets (1 design, 8 3D, 16 canvas).
  virtual int GetViewKindBit() const = 0;
  // The tool the view returns to, and where it is kept.
  virtual int GetSavedToolId() const = 0;
  virtual void SetSavedToolId(int id) = 0;
  virtual int* GetSavedToolIdCell() = 0;
  // The resource id of the stage's document kind (its toolbar set).
  virtual int GetStageResourceId() const = 0;
  virtual int GetDefaultToolId() const = 0;
  virtual std::string GetToolbarStateKey() const = 0;
  virtual std::string GetToolbarStateName() const = 0;
  // Whether the tool command is enabled for the view now; the stage falls
  // back to its default tool for a remembered command that is not.
  virtual bool IsCommandEnabled(int commandId) { return commandId > 0; }

  CCadView* GetView() const { return view_; }
  void SetView(CCadView* view) { view_ = view; }
  bool IsReady() const { return ready_ != 0; }
  // The next activation lays the stage's bars out again.
  void SetReloadBar() { reloadBar_ = 1; }
  bool ReloadsBar() const { return reloadBar_ != 0; }

 private:
  CCadView* view_;
  int ready_ = 1;
  int reloadBar_ = 0;
};
