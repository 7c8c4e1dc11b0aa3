#pragma once
// CStage: the tool stage of a view. Each view owns one for its kind (the
// design stage CDesStage, ui/views; the 3D stage C3DStage below). It decides
// which toolbar set of the main frame goes with the view, which tool the
// view starts with and returns to, and which side bars of the main frame
// are bound to the view; and it keeps a few saved records of the view
// between uses (a display record, a filter and two pairs of numbers, whose
// meaning lies with their callers).
//
// Activation (only while ready): the main frame shows the stage bar of the
// view's kind; the stage's toolbars are laid out again unless the frame's
// last stage bar is this stage's and no reload is asked for (the bottom
// pane is then only resized); a remembered tool whose command is disabled,
// or the forgotten id 25599, gives way to the default tool; a current tool
// that works across views stays (and is resumed), any other is selected
// again, and without one the default tool is selected; the side bars are
// bound. Deactivation hides the toolbars (while ready) and remembers the
// current tool's command.
//
// Ownership: the stage owns its saved records. Everything runs on the
// user-interface thread.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/item_filter.h"
#include "engine/context/view.h"
#include "pal/qt_wnd/afx.h"

class CCadView;

// The command that never stays remembered: the stage's default takes over.
inline constexpr int kForgottenToolId = 25599;

// Tool commands that stay current across an activation: they are resumed
// when suspended rather than selected again (dimensioning and the tools
// that work on several views, among them the 24898..24999 and 17500..17999
// ranges).
bool StaysCurrentOnActivation(int commandId);

// The main frame's stage services a stage uses: the application window
// implements them (CMainFrame through StageFrame below); tests give their
// own. Null when there is no main frame.
class CStageFrame {
 public:
  virtual ~CStageFrame() = default;
  // Shows the stage bar of the view's kind (bar id: the document resource).
  virtual void ShowStageBarFor(CCadView* view, int barId) = 0;
  // The application's last stage bar id.
  virtual int GetLastStageBarId() = 0;
  virtual void SetLastStageBarId(int barId) = 0;
  // Resizes the bottom pane to 30 pixels times the display scale.
  virtual void ResizeBottomPane() = 0;
  // Loads and shows (stores and hides) the toolbar set of the stage.
  virtual void ShowStageToolbars(const std::string& section, int toolbarSet) = 0;
  virtual void HideStageToolbars(const std::string& section) = 0;
  // Unbinds the canvas control bar or the 3D scene parts bar from any view
  // and hides it; binds the scene parts bar to a view (null: none) leaving
  // its visibility.
  virtual void ReleaseCanvasBar() = 0;
  virtual void ReleaseScenePartsBar() = 0;
  virtual void BindScenePartsBar(CCadView* view) = 0;
};
// The main frame's services; tests install their own (null puts the main
// frame's back).
CStageFrame* GetStageFrame();
void SetStageFrame(CStageFrame* frame);

class CStage : public CObject {
 public:
  explicit CStage(CCadView* view) : view_(view) {}
  ~CStage() override;
  CStage(const CStage&) = delete;
  CStage& operator=(const CStage&) = delete;

  virtual void Deactivate();
  virtual void Activate();
  // The toolbar set of the kind (1 design, 8 3D, 16 canvas).
  virtual int GetToolbarSetId() const = 0;
  // The tool the view returns to, and where it is kept.
  virtual int GetToolId() const = 0;
  // The resource id of the stage's document kind (its toolbar set).
  virtual int GetBarId() const = 0;
  virtual void SetToolId(int id) = 0;
  virtual int GetDefaultToolId() const = 0;
  virtual std::string GetDefaultLayoutName() const = 0;
  virtual std::string GetToolbarSection() const = 0;
  virtual void ShowBar();
  // Only while ready (not during Activate).
  virtual void HideBar();
  virtual const engine::ItemFilter* GetSavedFilter() const { return savedFilter_.get(); }
  virtual void SaveFilter(const engine::ItemFilter& filter);
  virtual const engine::DisplaySettings* GetSavedViewState() const { return savedViewState_.get(); }
  virtual void SaveViewState(const engine::DisplaySettings& record);
  virtual const std::array<int32_t, 2>* GetSavedPair1() const { return savedPair1_.get(); }
  virtual void SavePair1(const std::array<int32_t, 2>& pair);
  virtual const std::array<int32_t, 2>* GetSavedPair2() const { return savedPair2_.get(); }
  virtual void SavePair2(const std::array<int32_t, 2>& pair);
  virtual void UpdateCanvasBar();
  virtual void ReservedStageOperation() {}
  virtual void UpdateScenePartsBar();
  // What binds the main frame's scene parts bar to a view (null: none).
  using ScenePartsBinder = void (*)(CCadView* view);
  static void SetScenePartsBinder(ScenePartsBinder binder);
  static ScenePartsBinder GetScenePartsBinder();
  virtual int* GetToolIdCell() = 0;
  // Whether the tool command is enabled for the view now (the main frame's
  // command state); the stage falls back to its default tool for a
  // remembered command that is not.
  virtual bool IsCommandEnabled(int commandId) { return commandId > 0; }

  CCadView* GetView() const { return view_; }
  void SetView(CCadView* view) { view_ = view; }
  bool IsReady() const { return ready_ != 0; }
  // The next activation lays the stage's toolbars out again.
  void SetReloadBar() { reloadBar_ = 1; }
  bool ReloadsBar() const { return reloadBar_ != 0; }

 private:
  struct DisplayRecordDeleter {
    void operator()(engine::DisplaySettings* record) const;
  };
  struct FilterDeleter {
    void operator()(engine::ItemFilter* filter) const;
  };

  CCadView* view_;
  std::unique_ptr<engine::DisplaySettings, DisplayRecordDeleter> savedViewState_;
  std::unique_ptr<engine::ItemFilter, FilterDeleter> savedFilter_;
  std::unique_ptr<std::array<int32_t, 2>> savedPair1_;
  std::unique_ptr<std::array<int32_t, 2>> savedPair2_;
  int32_t ready_ = 1;
  int32_t reloadBar_ = 0;
};

// The stage of 3D views. The last 3D tool id is one value for every 3D stage
// of the process (25570 at start).
class C3DStage : public CStage {
 public:
  explicit C3DStage(CCadView* view) : CStage(view) {}
  // Only while the deactivation switch is on; the switch is then set again.
  void Deactivate() override;
  int GetToolbarSetId() const override { return 8; }
  int GetToolId() const override { return lastToolId_; }
  int GetBarId() const override { return 12680; }
  void SetToolId(int id) override { lastToolId_ = id; }
  int GetDefaultToolId() const override { return 25570; }
  std::string GetDefaultLayoutName() const override { return "Toolbars 3D\\Toolbars 3D"; }
  std::string GetToolbarSection() const override { return "Toolbars 3D"; }
  // Binds the scene parts bar to the view when it is a 3D view (else to
  // none), leaving its visibility.
  void UpdateScenePartsBar() override;
  int* GetToolIdCell() override { return &lastToolId_; }
  virtual int GetDeactivateSwitch() { return deactivateSwitch_; }
  virtual void SetDeactivateSwitch(int value) { deactivateSwitch_ = value; }

 private:
  int32_t deactivateSwitch_ = 1;
  static inline int lastToolId_ = 25570;
};
