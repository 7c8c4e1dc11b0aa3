#pragma once
// The toolbar appearance the user chose: the size of the toolbar images,
// the tool labels and whether the display zoom is honoured, kept as integers
// in the application profile's section "AppApearance". Start-up and the
// frame's appearance command each keep one as a local record: constructed,
// loaded, then applied.
//
// Applying sets the process-wide toolbar look (ToolbarLookState): the large
// images and their ratio, the tool-label setting in force and the image
// scaling. The toolbars of this platform draw their buttons as text, so the
// image size and scaling are kept for the bars' layout rather than drawn.
#include "ui/controls/toolbar_registry.h"

class CToolbarRegistry;

// The look in force for the whole process.
struct ToolbarLook {
  bool largeIcons = false;
  double largeImageRatio = 1.0;
  // The tool-label setting recorded as the current one (0 off, 1 on).
  int toolLabels = 0;
  // Whether the images follow the display zoom; only start-up sets it.
  bool imageScaling = true;
};
ToolbarLook& ToolbarLookState();

struct ToolbarAppearanceSettings {
  // 0 normal images; 1, 2, 3 and more larger ones.
  int largeToolbars = 0;
  int toolLabels = 0;        // 0 off, 1 on
  int honorDisplayZoom = 1;  // 0 off, 1 on

  // "LargeToolbars" (default 0) as stored, "ToolbarToolLabels" (default 0)
  // and "HonorWindowsDisplayZoom" (default 1) as 0 or 1; nothing without an
  // application object.
  void Load();
  // Writes the three as they stand; nothing without an application object.
  void Save() const;
  // Before any toolbar exists (beforeWindows): a size above 0 sets the
  // large-image ratio (1.33 for 1, 1.66 for 2, 2 for 3 and more) and the
  // large images; the tool labels are recorded as the current setting
  // without touching a toolbar; the image scaling follows the display-zoom
  // setting (only here). Later (under the wait cursor): size 0 turns the
  // large images off; another size sets its ratio (1 below 1), turning the
  // large images off first when the ratio changes by more than 0.005, and
  // on; then, only when the tool labels differ from the current setting,
  // they are recorded and every toolbar of the registry that has a window
  // shows or hides its text labels.
  void Apply(bool beforeWindows, CToolbarRegistry* toolbars = nullptr) const;
};
