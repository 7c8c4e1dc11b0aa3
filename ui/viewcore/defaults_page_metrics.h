#pragma once
// The sizes of the controls that the generic defaults page stacks for each
// setting of a group: a label and an editor per setting, each rectangle the
// control's size and its offset inside the setting's own area. Fixed once,
// for the display scale of the desktop at the first use, and not changed by
// a later change of scale; the file setting's three rectangles are measured
// again when a file setting first makes its controls.
// (defaults_page_metrics.cpp)
#include "pal/qt_wnd/afx.h"

struct DefaultsPageMetrics {
  RECT textLabel;
  RECT textEditor;
  RECT numberLabel;
  RECT numberEditor;
  RECT checkBox;
  RECT optionFrame;
  RECT optionButton;
  RECT fileFrame;
  RECT filePathEditor;
  RECT fileBrowseButton;
};

// Every rectangle for a display scale (1 at 96 DPI): each coordinate of its
// 96-DPI value taken through ScaleByDpi.
DefaultsPageMetrics MakeDefaultsPageMetrics(double scale);
// The process-wide set, made for the desktop's display scale at its first use.
DefaultsPageMetrics& GenericDefaultsPageMetrics();
// The file rectangles made again from their 96-DPI values at the scale the
// set was made for, then fitted to an edit of the given outer height h
// (pixels; nothing is fitted for 0 or less): the path edit h high, the frame
// ending ScaleByDpi(12) below it, the browse button an h by h square at its
// top-left corner.
void MeasureFileControlMetrics(int editHeight);
// The frame of the option buttons of a setting with optionCount options:
// the option frame with its bottom at top + button height x (count + 1) +
// ScaleByDpi(2).
RECT OptionFrameRect(const DefaultsPageMetrics& metrics, double scale, int optionCount);
// The scale the process-wide set was made for.
double GenericDefaultsPageScale();
