#pragma once
// The base of the program's resizable dialogs: the controls registered with
// AddAnchor follow the dialog's size by fixed proportions of the change
// since the layout reference size (computed from their registered
// rectangles every time, so that resizing gathers no error); a dialog with
// a sizing border shows a size grip in its lower-right corner; the user
// cannot make it smaller than its minimum tracking size; its placement and
// the positions of its vertical splitters are kept in the application
// profile, in the section "<program>_WndPlacements" under the value names
// "TRVXDLG_<template id, 8 digits>" (+ a key suffix for the placement,
// + the splitter's control id for a splitter).
//
// A derived dialog calls the base's OnInitDialog first, may then set the
// reference or minimum size, registers its controls and ends with its own
// ApplySavedPlacement, which answers RestorePlacement. DestroyWindow (also
// at the end of a modal run) saves the placement.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"

// One registered control: the fractions of the size change by which it
// moves and grows, and its rectangle (dialog client coordinates) when it
// was registered.
struct ResizeAnchor {
  HWND window = nullptr;
  double moveX = 0.0;
  double moveY = 0.0;
  double growWidth = 0.0;
  double growHeight = 0.0;
  CRect rect;
};

class CResizeBaseDlg : public CDialog {
  DECLARE_DYNAMIC(CResizeBaseDlg)
 public:
  CResizeBaseDlg(UINT templateId, CWnd* parent);
  ~CResizeBaseDlg() override;

  BOOL DestroyWindow() override;
  BOOL OnInitDialog() override;
  // The derived dialog's restore of its placement (RestorePlacement).
  virtual BOOL ApplySavedPlacement() { return TRUE; }

  // Registers the dialog item (a missing one gives an anchor that layout
  // skips) or the window; the factors are percentages of the change of the
  // client width (move x, grow width) and height. A window whose class name
  // holds "VerSplitter" also enters the splitter position map.
  void AddAnchor(UINT controlId, int moveX, int moveY, int growWidth, int growHeight);
  void AddAnchor(CWnd* window, int moveX, int moveY, int growWidth, int growHeight);
  // Creates the grip (once) at the lower-right corner of the rectangle and
  // registers it there.
  void CreateSizeGrip(const CRect& client);
  // Forgets every anchor and splitter and takes the present client size as
  // the reference.
  void ResetLayout();
  void SetLayoutSize(int width, int height) { layoutSize_ = CSize(width, height); }
  void SetMinTrackSize(int width, int height) { minTrackSize_ = CSize(width, height); }
  // Changes the position of a registered splitter; other keys are ignored.
  void SetSplitterPosition(const std::string& key, int position);
  std::string GetPlacementKey() const;
  // Reads the splitter positions and the placement (centred without one),
  // then keeps the dialog on its monitor; answers that last step.
  BOOL RestorePlacement();

  void SetPlacementKeySuffix(const std::string& suffix) { keySuffix_ = suffix; }
  const std::vector<ResizeAnchor>& Anchors() const { return anchors_; }
  const std::map<std::string, int>& SplitterPositions() const { return splitters_; }
  CSize LayoutSize() const { return layoutSize_; }
  CSize MinTrackSize() const { return minTrackSize_; }
  CWnd* SizeGrip() const { return grip_.get(); }

 protected:
  void OnSize(UINT type, int cx, int cy);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  DECLARE_MESSAGE_MAP()

  // The client size at initialisation; derived dialogs update it.
  CSize clientSize_;

 private:
  void addAnchor(HWND window, int moveX, int moveY, int growWidth, int growHeight);
  // The grip at the corner of the rectangle: made when there is none,
  // registered, shown.
  void placeGrip(const CRect& client);
  bool LoadPlacement(const std::string& suffix);
  void SavePlacement(const std::string& suffix);
  // The profile section of the placements; empty without the program's file name.
  std::string placementSection() const;

  std::string sectionName_ = "_WndPlacements";
  UINT templateId_;
  std::vector<ResizeAnchor> anchors_;
  CSize layoutSize_;
  CSize minTrackSize_;
  std::unique_ptr<CScrollBar> grip_;
  std::string keySuffix_;
  std::map<std::string, int> splitters_;
};
