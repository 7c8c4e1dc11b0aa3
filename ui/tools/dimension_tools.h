#pragma once
// The dimension tools: they edit the dimensions selected in a design view.
// The adjust-alignment tool (25613) moves the dimension lines of the
// selected dimensions through a picked point; the text-position tool
// (25614) moves their texts to it. While the cursor moves both show the
// changed dimensions as a preview; the pick sends one engine command line,
// "change <selection> level 0 to extend|position|dn position <point>",
// through the view's geometry manager inside an undo step. A tool resumed
// in a view without a selection finishes at once.
//
// CDimTool is their second interface: the checks before a dimension tool
// works (the canvas layout of a part, the marker size that scaled texts
// need). 3D views and canvas views are not part of this edition: the tools
// act as in a 2D design view.
//
// Ownership: a tool owns its preview items (an engine item list) and the
// text-position tool its control pane.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/controls/dialog_bar.h"
#include "ui/tools/drag_tool.h"

inline constexpr int kAdjustDimAlignToolId = 25613;
inline constexpr int kChangeDimTextPosToolId = 25614;

// The canvas layout check of the tools that work on canvas parts.
class CCanvasLayoutTool {
 public:
  virtual ~CCanvasLayoutTool() = default;
  virtual CCadView* GetOwnerView() = 0;
  // On a canvas part of type 4 the layout dialog would run first; a design
  // view has no parts, and the check passes.
  virtual void CheckCanvasLayout() {}
};

class CDimTool : public CCanvasLayoutTool {
 public:
  virtual int GetCheckState() { return checkState_; }
  virtual void SetCheckState(int state) { checkState_ = state; }
  // Clears the cancelled flag; texts that scale with the marker size need
  // one: without, the warning 24878 asks, and Cancel cancels. When the check
  // passes: the canvas layout check, then, while the check state and the
  // flag are set and no engine run is active, CanStart (the flag cleared;
  // cancelled when it answers 0).
  virtual void CheckDimensionSizes();
  virtual int CanStart() { return 1; }

  bool IsCancelled() const { return cancelled_ != 0; }

 protected:
  int32_t cancelled_ = 0;
  int32_t checkState_ = 1;
  int32_t flag_ = 1;
};

class CAdjustDimAlignTool : public CDragTool, public CDimTool {
 public:
  CAdjustDimAlignTool();
  ~CAdjustDimAlignTool() override;

  // ---- CTool ----
  int GetCommandId() override { return kAdjustDimAlignToolId; }
  int GetLevel() override { return 2; }
  int IsFinished() override { return stage_ == 2 ? 1 : 0; }
  int Start(CCadView* view) override;
  void End() override;
  void Refresh() override;
  int GetInitialMode(CCadView* view) override;
  void Suspend(int flag) override;
  void UpdateStatusText() override;
  void ShowControls(int show) override { (void)show; }

  // ---- CDragTool ----
  void DrawToolFeedback(CDC* dc) override;
  int PrepareDrag() override { return 1; }
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 1; }
  void AfterSnap() override;
  int GetSnapFlags() override;
  int IsCoordinateAlignmentOn() override { return 0; }

  // ---- CDimTool ----
  CCadView* GetOwnerView() override { return viewBase_; }

  // ---- the tool's own ----
  // 0 waiting for a point (the coordinates snap mode), 1 point accepted
  // (the change runs at once), 2 finished.
  virtual void SetStage(int stage);
  // Builds and runs the change of the selected dimensions.
  virtual void ApplyChange();
  // The engine's preview mode and the middle part of the command for the
  // tool's state.
  virtual int PreviewMode() { return 2; }

  int GetStage() const { return stage_; }
  const std::string& GetLevelText() const { return levelText_; }
  const std::string& GetCommandText() const { return lastCommand_; }
  const engine::Item* GetPreviewItems() const { return previewItems_; }

 protected:
  std::string pointText_;
  CCoord acceptedPoint_;
  std::string promptText_;
  std::string levelText_ = " level 0 to extend ";
  CCoord lastPreviewPoint_{1e30, 1e30};
  engine::Item* previewItems_ = nullptr;
  int32_t stage_ = 0;
  int32_t ended3D_ = 0;
  std::string lastCommand_;

 private:
  void freePreview();
};

class CChangeDimTextPosTool;

// The text-position tool's pane: two radio buttons, change (1004) and extend
// (1198) the text position, bound to the tool's text mode.
class CChangeDimTextPosCtrl : public CControlsWindow {
 public:
  static constexpr int kChangeButtonId = 1004;
  static constexpr int kExtendButtonId = 1198;

  CChangeDimTextPosCtrl() = default;
  ~CChangeDimTextPosCtrl() override;
  CChangeDimTextPosCtrl(const CChangeDimTextPosCtrl&) = delete;
  CChangeDimTextPosCtrl& operator=(const CChangeDimTextPosCtrl&) = delete;

  void SetView(CCadView* view) { view_ = view; }
  void SetTool(CChangeDimTextPosTool* tool) { tool_ = tool; }
  // The two buttons laid out in the pane's font, from x = 12 times the
  // display scale; answers the pane's width (the second button's right edge
  // and 4 times the scale).
  int CreateControls() override;
  CButton* Button(int id);
  // Dialog-data exchange of the radio index with the tool's text mode.
  void ExchangeMode(bool toTool);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CCadView* view_ = nullptr;
  CChangeDimTextPosTool* tool_ = nullptr;
  CButton changeButton_;
  CButton extendButton_;
};

class CChangeDimTextPosTool : public CAdjustDimAlignTool {
 public:
  CChangeDimTextPosTool();
  ~CChangeDimTextPosTool() override;

  int GetCommandId() override { return kChangeDimTextPosToolId; }
  void ShowControls(int show) override;
  int PrepareDrag() override;
  int PreviewMode() override;

  int16_t GetTextMode() const { return textMode_; }
  // The mode from the pane: stored as the document's dimension-text mode.
  void SetTextMode(int16_t mode);
  bool IsPaneWanted() const { return paneWanted_ != 0; }
  CChangeDimTextPosCtrl* GetControls() { return controls_.get(); }

 private:
  std::unique_ptr<CChangeDimTextPosCtrl> controls_;
  int16_t textMode_ = 0;
  uint8_t paneWanted_ = 0;
};
