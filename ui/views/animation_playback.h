#pragma once
// Playing the 3D scene's animation (command 25801).
//
// CPlaybackAnimationTool shows its control pane, CAnimationControls, in the
// frame's control bar: play and stop, a position bar between first-frame and
// last-frame buttons, a frame counter, the duration of the current frame with
// its spin, a fit-to-window toggle and the frame properties button. The tool
// reaches the scene only through the front end's animation entries, with the
// workspace and plot context of its view.
//
// Play starts one worker thread per playback (RunPlayback). The worker
// advances the animation by real time, draws each state through the locked
// draw entry into a picture of its own and posts it to the pane, which puts
// it on the view's window on the user-interface thread; the worker touches no
// window. It ends at the last frame or when the stop flag is set, then posts
// kPlaybackEndedMessage, whose handler shows the final frame. The worker and
// the pane share one PlaybackRequest.
//
// Ownership: the tool owns its pane; the pane owns the worker thread and the
// request, and joins the worker before it goes, so no worker outlives the
// tool, its view or its document.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/context/device_area.h"
#include "pal/qt_wnd/afx.h"
#include "pal/qt_wnd/button.h"
#include "pal/qt_wnd/controls.h"
#include "ui/controls/dialog_bar.h"
#include "ui/controls/trvx_buttons.h"
#include "ui/tools/drag_tool.h"

namespace pal {
class RasterDc;
}

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace views {

class CAnimationControls;
class CPlaybackAnimationTool;

inline constexpr int k3DPlaybackAnimationToolId = 25801;
// The worker's last message to the pane, and its message for each frame drawn.
inline constexpr UINT kPlaybackEndedMessage = WM_USER + 149;
inline constexpr UINT kPlaybackFrameMessage = WM_USER + 150;

// The frame counter's text: "position/count".
std::string FrameCounterText(int position, int count);
// The duration box's text of a frame's duration: "%4.2f".
std::string DurationText(float seconds);
// The page step of the position bar: the larger of 1 and
// ceil((last - first) / 15).
int PositionPageStep(int first, int last);
// The position a scroll request of the bar asks for, clamped to first..last
// (SB_THUMBPOSITION and SB_THUMBTRACK take the thumb's position).
int PositionForRequest(UINT code, int current, int thumb, int first, int last);

// The pane's controls in creation order, and their places.
enum AnimationPaneSlot : int {
  kSlotPlay,
  kSlotStop,
  kSlotPositionLabel,
  kSlotFirst,
  kSlotBar,
  kSlotLast,
  kSlotCounter,
  kSlotDurationLabel,
  kSlotDurationBox,
  kSlotSpin,
  kSlotSecondsLabel,
  kSlotFit,
  kSlotProperties,
  kAnimationPaneSlots
};
struct AnimationPaneLayout {
  std::array<CRect, kAnimationPaneSlots> rects;
  int width = 0;  // the pane's width: the last right edge + 4
};
// The places from the widths of the position label, the frame counter
// ("999/999"), the duration label and the seconds label.
AnimationPaneLayout LayoutAnimationPane(int positionLabel, int counter, int durationLabel, int secondsLabel);

// The record the worker and the user-interface thread share. The
// user-interface thread fills it before the worker starts and clears it in
// the end message's handler; the worker writes only the position, the
// drawn picture (under pictureLock), the failure mark and what the pane
// shows of the step being played, and reads the stop flag once per frame.
// The frame message's handler takes what it shows from here: it makes no
// engine call, which would wait for the engine lock behind the worker's
// draws (the worker takes it again at once, so the wait could last several
// frames, and the pictures of a short step were replaced before any was
// shown).
struct PlaybackRequest {
  HWND viewWindow = nullptr;
  HWND pane = nullptr;
  bool eventOpen = false;                  // a playback runs (the stop event's handle)
  std::atomic<int32_t> eventSignalled{0};  // set by the worker as it ends
  std::atomic<int32_t> stopFlag{0};
  int32_t frameCount = 0;
  std::atomic<float> position{0.0f};
  // What the worker draws with: the scene, the view's engine view and a copy
  // of its draw state.
  engine::EngineContext* workspace = nullptr;
  engine::EngineView* engineView = nullptr;
  engine::DeviceArea area{};
  COLORREF background = 0xFFFFFF;
  std::mutex pictureLock;
  std::unique_ptr<pal::RasterDc> picture;  // the newest frame not yet shown
  std::atomic<int32_t> edgeFailure{0};
  std::atomic<float> stepDuration{0.0f};  // of the step being played, in seconds
  std::atomic<int32_t> fitOn{0};          // the fit flag of the frame reached
};

// One playback: what the worker thread runs. Without a running marker it
// returns at once; with at most one frame it ends at once (the end message
// still goes).
void RunPlayback(PlaybackRequest* request);

// A bitmap button with a tool tip, a plain bitmap button and a push button
// of the pane.
class CTemplateButton : public CToolTipBitmapButton {
  DECLARE_DYNAMIC(CTemplateButton)
};
class CCtlBitmapButton : public CBitmapButton {
  DECLARE_DYNAMIC(CCtlBitmapButton)
};
class CCtlButton : public CButton {
  DECLARE_DYNAMIC(CCtlButton)
};
class CCtlStatic : public CStatic {
  DECLARE_DYNAMIC(CCtlStatic)
};

class CAnimationControls : public CControlsWindow {
  DECLARE_DYNAMIC(CAnimationControls)
 public:
  static constexpr UINT kPlayButton = 7072;
  static constexpr UINT kStopButton = 7073;
  static constexpr UINT kFitButton = 7074;
  static constexpr UINT kPropertiesButton = 7075;
  static constexpr UINT kPositionLabel = 3632;
  static constexpr UINT kFirstButton = 3633;
  static constexpr UINT kLastButton = 3634;
  static constexpr UINT kPositionBar = 3635;
  static constexpr UINT kCounter = 3780;
  static constexpr UINT kDurationLabel = 3781;
  static constexpr UINT kDurationBox = 4193;
  static constexpr UINT kSecondsLabel = 4194;
  static constexpr UINT kDurationSpin = 4195;

  CAnimationControls() = default;
  ~CAnimationControls() override;
  CAnimationControls(const CAnimationControls&) = delete;
  CAnimationControls& operator=(const CAnimationControls&) = delete;

  int CreateControls() override;
  virtual void SetPosition(int position, int frameCount);
  virtual void SetRange(int first, int frameCount, int position);
  virtual void EnableControls(bool on);
  virtual void SetTool(CPlaybackAnimationTool* tool) { tool_ = tool; }
  void SetView(CCadView* view) { view_ = view; }

  // The duration field from a frame's duration (spin range 0..60 on frame
  // 1, else 1..60), and the toggle pushed for the current frame's fit flag.
  void ShowDuration(float seconds);
  void ShowFitState();
  // Whether a playback runs; asks it to stop; waits for its worker.
  bool IsPlaying() const { return playing_ != 0; }
  void RequestStop();
  void JoinWorker();
  // The tool is going: the worker is stopped and joined, and a playback that
  // has not had its end message is ended here.
  void Shutdown();

  // ---- the controls' handlers (the tests drive them too) ----
  void OnPlay();
  void OnStop();
  void OnFirstFrame();
  void OnLastFrame();
  void OnFitToScreen();
  void OnFrameProperties();
  void OnDurationChange();
  void OnDurationSpin(NMHDR* header, LRESULT* result);
  void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  void OnLButtonUp(UINT flags, CPoint point);
  LRESULT OnPlaybackEnded(WPARAM, LPARAM);
  LRESULT OnPlaybackFrame(WPARAM, LPARAM);

  float Duration() const { return duration_; }
  int Playing() const { return playing_; }
  PlaybackRequest& Request() { return request_; }
  CScrollBar& PositionBar() { return bar_; }
  CStatic& Counter() { return counter_; }
  CEdit& DurationBox() { return durationBox_; }
  CSpinButtonCtrl& DurationSpin() { return spin_; }
  CTemplateButton& FitButton() { return fitButton_; }
  CWnd* ControlOf(UINT id);
  // Test hook: the worker runs on the calling thread in place of a thread.
  void SetInlineWorker(bool inlineWorker) { inlineWorker_ = inlineWorker; }

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void applyDuration(float value, bool showBound);
  void refreshScenePartsBar();
  int currentFrame();
  engine::EngineContext* workspace();
  engine::EngineView* engineView();

  CPlaybackAnimationTool* tool_ = nullptr;
  CTemplateButton playButton_;
  CTemplateButton stopButton_;
  CTemplateButton fitButton_;
  CCtlButton propertiesButton_;
  CCtlStatic positionLabel_;
  CScrollBar bar_;
  CCtlBitmapButton firstButton_;
  CCtlBitmapButton lastButton_;
  CCtlStatic counter_;
  CCtlStatic durationLabel_;
  CEdit durationBox_;
  CSpinButtonCtrl spin_;
  CCtlStatic secondsLabel_;
  float duration_ = 0.0f;
  std::thread worker_;
  int playing_ = 0;
  PlaybackRequest request_;
  CCadView* view_ = nullptr;
  bool inlineWorker_ = false;
  bool settingDuration_ = false;
};

// What to do with unrecorded changes of the current frame: 0 insert them as
// a new frame, 1 update the current frame, 2 discard them.
class CPlaybackWarning : public CDialog {
  DECLARE_DYNAMIC(CPlaybackWarning)
 public:
  static constexpr UINT IDD = 960;
  static constexpr UINT kInsertRadio = 5859;
  explicit CPlaybackWarning(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  void DoDataExchange(CDataExchange* pDX) override;
  int choice = 0;
};

// The warning shown before an operation on an animated scene, with a check
// box that stops further warnings for the rest of the session.
class CWarnIfAnimationDlg : public CDialog {
  DECLARE_DYNAMIC(CWarnIfAnimationDlg)
 public:
  static constexpr UINT IDD = 12797;
  static constexpr UINT kDontWarnCheck = 2456;
  static constexpr int kMateAllCommand = 25881;
  static constexpr UINT kMateAllText = 25300;
  explicit CWarnIfAnimationDlg(int command, CWnd* parent = nullptr)
      : CDialog(IDD, parent), contextCommand(command) {}
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  int dontWarn = 0;
  int contextCommand = 0;
};
// Whether the warning is due: no one asked not to be warned again and the
// scene's animation has more than one frame.
bool AnimationWarningDue(engine::EngineContext* workspace);
// The session's don't-warn flag (tests clear it).
bool AnimationWarningsOff();
void SetAnimationWarningsOff(bool off);

class CPlaybackAnimationTool : public CDragTool {
 public:
  CPlaybackAnimationTool();
  ~CPlaybackAnimationTool() override;
  CPlaybackAnimationTool(const CPlaybackAnimationTool&) = delete;
  CPlaybackAnimationTool& operator=(const CPlaybackAnimationTool&) = delete;

  int GetCommandId() override { return k3DPlaybackAnimationToolId; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return finished_; }
  int Start(CCadView* view) override;
  void End() override;
  void Refresh() override;
  void OnViewClosing(CCadView* view) override;
  // The framework covers the tool (non-zero) or makes it current again.
  void Suspend(int flag) override;
  void SetActive(int flag) { Suspend(flag); }
  void UpdateStatusText() override;
  void ShowControls(int show) override;
  int PrepareDrag() override;
  void DrawToolFeedback(CDC*) override {}
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }

  // Shows the frame; with fullRedraw the view drops its cached pictures and
  // redraws at once, else every view's are dropped and all views updated.
  void GoToFrame(int frame, bool fullRedraw);
  // Fills the view's client area once with its background after a frame
  // change (while the position thumb is dragged).
  void ClearBackgroundOnce();
  CAnimationControls& Controls() { return controls_; }
  CCadView* ToolView() { return viewBase_; }

 private:
  CAnimationControls controls_;
  int finished_ = 0;
  int clearBackground_ = 0;
};

}  // namespace views
