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
// The view applies its own rule (CCadView::CheckLayerForTool): a design view
// warns about a current layer that does not suit the current line type when
// one of its drawing tools is about to start; other views let every tool in.
int CheckLayerForDrawingTool(CCadView* view, int toolId);
