#pragma once
// The stage bars: the toolbar of the active view's kind (design, canvas, 3D)
// that shows the state of the view's design and offers the commands that
// change it. Two-state buttons swap their command to show the setting:
//   224 / 227   grain horizontal / vertical (227 when the current part's grain is 1)
//   279 / 280   print side outside / inside (280 when the design's side is 1)
//   2411 / 2412 millimetres / inches (2411 while the unit factor is within 0.005 of 1)
//   13042 / 13043 V-groove blade down / up (13043 for board side code 0)
//   57603 / 57604 save / save as (57604 for a design opened from manufacturing, mode 4)
// and two buttons carry texts: 1007 the current layer, 2410 the print-item
// type. The bar works on the view the main frame last gave it; with none,
// every update and command does nothing.
//
// Everything runs on the user-interface thread.
#include <string>

#include "ui/controls/toolbar_registry.h"

// What a stage bar asks of the view it serves (the views implement it).
class CStageBarView {
 public:
  virtual ~CStageBarView() = default;
  // The grain of the workspace's current part (1 vertical), the design's
  // side code (1 inside), the display unit factor, the board side code of
  // the current part and the workspace mode.
  virtual int StageGrainCode() = 0;
  virtual int StageSideCode() = 0;
  virtual double StageUnitFactor() = 0;
  virtual int StageBoardSideCode() = 0;
  virtual int StageWorkspaceMode() = 0;
  // The layer button's text (the current layer's name, string 22128 for the
  // main design) and the name of the current print-item type ("" for none).
  virtual std::string StageLayerText() = 0;
  virtual std::string StagePrintItemsText() = 0;
  virtual int StagePrintItemTypeCount() = 0;
  // The print items dialog of a design that has print items; its result.
  virtual int StagePrintItemsDialog() { return 0; }
  // The grain change on the view (direction 1 horizontal, 2 vertical): the
  // rotation, the fit after a rotation, the parts' grains, the modified
  // mark and the "Change Grain" feature record.
  virtual void StageChangeGrain(int direction, int rotate, int angle) = 0;
  // The side change (direction +1 to the inside, -1 to the outside): the
  // selection kept across it, the modified mark, the print layers switched,
  // the fit, the "Change Print Side" record and the tool selected again.
  virtual void StageChangePrintSide(int direction, int flag) = 0;
  // The layers dialog (407) with the tool handling around it, and the
  // overlay properties dialog; each answers its dialog's result.
  // Puts the design into inches or millimetres (a view that cannot leaves
  // it as it is).
  virtual void StageSetUnits(bool inch) = 0;
  virtual int StageLayersDialog() = 0;
  virtual int StageOverlayProperties() = 0;
};

inline constexpr UINT kDesignStageBarId = 25410;
inline constexpr UINT kCanvasStageBarId = 25451;
inline constexpr UINT k3DStageBarId = 25456;
// The layers dialog's results: open it again, or the overlay properties.
inline constexpr int kReopenLayersDialog = 7268;
inline constexpr int kOverlayPropertiesResult = 26100;

class CStageBar : public CTrevalnixToolBar {
  DECLARE_DYNAMIC(CStageBar)
 public:
  using CTrevalnixToolBar::CTrevalnixToolBar;

  CStageBarView* GetView() const { return view_; }
  void SetView(CStageBarView* view) { view_ = view; }

  virtual int UpdateSideAndGrainButtons();
  virtual int UpdateUnitsButton();
  virtual int AfterTextChange() { return 1; }
  virtual int UpdateLayerButton();
  virtual int UpdatePrintItemsButton();
  virtual int TogglePrintSideCommand() { return ChangePrintSide(1); }
  virtual int ResetGrainCommand() { return ChangeGrain(0, 0); }
  // Asks the view for the other unit (inches while the button shows
  // millimetres), then shows the unit the view has.
  virtual int ToggleUnits();
  // The layers dialog, opened again while it asks for it (7268), with the
  // overlay properties in between when it asks for them (26100).
  virtual int ShowLayersDialog() { return RunLayersLoop(kReopenLayersDialog); }
  // Without item types: string 23049 in a message box.
  virtual int ShowPrintItemsDialog();
  virtual int ChangeGrain(int rotate, int angle);
  virtual int ChangePrintSide(int flag);
  virtual int UpdateSaveButton();
  virtual int UpdateBladeButton();
  // All buttons from the view (the frame runs it after assigning a view).
  void UpdateAllButtons();
  // The layer loop from a first action: 7268 the layers dialog, 26100 the
  // overlay properties; each answer is the next action, any other ends it.
  int RunLayersLoop(int action);

  // The tips of its own: the blade buttons (strings 20768 and 20769) and the
  // drawing aids (string 26748, with the command's shortcut in the main
  // accelerators in brackets when it has one).
  BOOL OnUserToolTip(UINT nID, std::string& text) const override;

  // The two-state button: the index of either command, -1 when neither.
  int FindEither(UINT first, UINT second) const;
  // Puts `to` in place of whichever of the pair the bar shows; false when
  // the bar has neither or already shows `to`.
  bool ShowCommand(UINT first, UINT second, UINT to);
  // The bottom-left corner on the screen of the button of that command (the
  // place the layers dialogs open at); false when the bar has no such button.
  bool ButtonCornerOnScreen(UINT command, POINT* corner);

 private:
  CStageBarView* view_ = nullptr;
};

class C3DStageBar : public CStageBar {
  DECLARE_DYNAMIC(C3DStageBar)
 public:
  using CStageBar::CStageBar;
  int UpdateLayerButton() override { return 0; }
  // Units and save buttons; answers 1.
  int Update3DButtons();
};

class CCanvasStageBar : public CStageBar {
  DECLARE_DYNAMIC(CCanvasStageBar)
 public:
  using CStageBar::CStageBar;
};
