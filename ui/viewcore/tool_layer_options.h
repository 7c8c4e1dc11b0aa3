#pragma once
// The tool-layer options: how tools treat the layer they work on when they
// start and end. The application keeps them (ToolLayerSettings); a tool or
// the tool manager builds a fresh options object and loads it from the
// application for each decision, so a change of the settings counts at once.
// Also the layer check that runs before a drawing tool is selected.

class CCadView;

class CToolLayerOptions {
 public:
  // Fills the options from the application; all off without an application.
  void LoadFromApplication();

  bool switchOnToolStart = false;
  bool switchOnToolExit = false;
  bool promptWhenNotDefault = false;
  bool alwaysPromptForBandV = false;
  bool showOnlyInPrintItem = false;
};

// The layer check before a drawing tool starts: 1 lets the tool be
// selected, 0 refuses (the stage's default tool has then been selected).
// Only the drawing tools of a design view are checked, and only when the
// application asks for a layer warning; this edition keeps no such request,
// so every tool is let through.
int CheckLayerForDrawingTool(CCadView* view, int toolId);
