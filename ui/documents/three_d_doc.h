#pragma once
// C3DDoc: the document of a 3D scene (native .X3Q files), shown in one 3D
// view (views::C3DView). On top of the common base it settles the units of
// the loaded scene ("UNI$": "M" metric, "I" inches, case ignored), rebuilds
// the workspace's 3D scene from what the load read, marks the workspace as a
// 3D one (mode 2), names it after the file and brings its view to the
// select-designs tool. Before storing it writes the scene's fold state into
// the workspace's "FOLD." variables. As it closes it writes the fold states
// of its designs back into the open design documents they came from, which
// are updated and marked modified.
//
// This edition writes no files: a new document is refused, Save answers 0
// (showing message 18497 first for a read-only document) and Save As writes
// nothing. The scene belongs to the workspace, which the common base owns
// and frees under the engine lock.
#include <cstdint>
#include <string>

#include "engine/base/tolerances.h"
#include "ui/documents/qn_doc.h"

namespace documents {

// The workspace mode of a 3D scene.
inline constexpr int k3DWorkspaceMode = 2;
// The unit factor and tolerance "UNI$" gives.
struct SceneUnits {
  double factor = 1.0;
  double tolerance = engine::kPointToleranceD;
};
// "I" in any case is inches (25.4, 0.005 / 25.4), anything else millimetres.
SceneUnits SceneUnitsOf(const std::string& units);
// The "UNI$" text of a unit factor: "M" when factor - 1 is below 0.005.
std::string SceneUnitsText(double factor);

// The tool a loaded scene starts with (select designs).
inline constexpr int kSelectDesignsTool = 25570;

// What the 3D document asks of its 3D view (the views install it; without
// it the document asks nothing): select a tool, clear the scene's selection
// (with a redraw when asked), and the view's plot context.
struct SceneViewServices {
  void (*selectTool)(CView& view, int toolId) = nullptr;
  void (*clearSelection)(CView& view, bool redraw) = nullptr;
  engine::EngineView* (*plotContext)(CView& view) = nullptr;
  // The view-mode defaults applied to a 3D view, its camera included.
  void (*applyViewModeDefaults)(CView& view) = nullptr;
};

// The least 3D dimension text height a loaded scene keeps; a lower one
// takes the application's dimension text height.
inline constexpr float kLeast3DDimensionTextHeight = 0.05f;
// The text height a loaded scene's 3D dimensions get: the stored one, or
// the application's when the stored one is below the least height (and the
// application's is not).
float Loaded3DDimensionTextHeight(float stored, float applicationHeight);
void SetSceneViewServices(const SceneViewServices& services);

// The size of a shelf display the scene's shelves are laid out for: the
// "3D Fill Display Options" defaults, 800 x 160 x 100 when they cannot be
// read.
struct ShelfDisplaySize {
  float length = 800.0f;
  float width = 160.0f;
  float height = 100.0f;
};
ShelfDisplaySize ShelfDisplayDefaults();

// Every live 3D document's scene forgets a workspace that is going away
// (the designs it gave lose their source); documents call it as they are
// destroyed.
void ForgetSourceWorkspaceInScenes(engine::EngineContext* closing);

class C3DDoc : public CQNDoc {
  DECLARE_DYNCREATE(C3DDoc)
 public:
  C3DDoc();
  ~C3DDoc() override;

  void Serialize(CArchive& ar) override;
  void DeleteContents() override;
  BOOL OnNewDocument() override;
  void OnCloseDocument() override;

  int SaveDocument() override;
  // Loaded: units from the units default and "UNI$", the scene rebuilt (a
  // failure shows the engine error and answers 0), a 3D dimension text
  // height below the least one replaced by the application's, the view-mode
  // defaults with the camera in the 3D view, workspace mode 2, the file
  // name, the select-designs tool in the active view and the scene's
  // shelves set up. A foreign solid model answers 0.
  int AfterLoad(const std::string& path) override;

  // Renders the scene as the document's 3D view shows it, with that view's
  // plotting style, into a picture file of width x height (quality 80).
  // Answers 0 whether or not a picture was written; the first text is not
  // used.
  virtual int SavePicture(const std::string& text, const std::string& path, int width, int height);

  // Opens the file as the document, then updates the workspace from it by
  // name ("restore <name> update", the name after the last "\", "/" or ":"
  // quoted for the command; a name that cannot be quoted is refused with the
  // engine error). The open's result when it fails, else TRUE.
  virtual BOOL OpenAndUpdate(const std::string& path);
  // Every open design and canvas document whose 3D-document link names
  // this document loses the link.
  void DetachFromDesignDocuments();
  // Whether closing writes the scene's fold states back into the open
  // design documents its designs came from (on from construction).
  int writeBackFoldStates = 1;
  // The render-quality step (0..4) the user last chose in the view's
  // quality popup; -1 until then.
  int16_t renderQualityLevel = -1;
  // 1 while View Options sets the quality by its lists rather than its
  // slider.
  int16_t renderQualityAdvanced = 0;

  // Answers of AddDesignFromDocument.
  static constexpr int kDesignAddedBaseFailed = 0;
  static constexpr int kNoDesignAdded = 1;
  static constexpr int kDesignAdded = 2;
  // Adds the flat design of the source workspace to this document's scene
  // (through the front end's guarded add), then brings back the saved fold
  // state of the new designs: the base face it gives (else the design's
  // own, else its first face) is set, its first face only when
  // allowDefaultBase is set and nothing was saved; the new designs' faces
  // are then placed at their folds' angles. With constructionOnly the source's items are first selected
  // through the source view's layer filter (construction classes switched on), and the
  // source's selection is put back afterwards.
  [[nodiscard]] virtual int AddDesignFromDocument(engine::EngineContext* source,
                                                  engine::EngineView* sourceView, bool constructionOnly,
                                                  bool allowDefaultBase);

  // Writes a copy of the scene to the path: this edition writes nothing
  // and answers 0 (no copy made), so the recent-file list stays as it was.
  int SaveCopy(const std::string& path);
  // What refreshes the scene parts list after Save As (given the main
  // frame's active view when it is one of this document's): the views'
  // library installs it with the bar; none installed, nothing is refreshed.
  using ScenePartsRefresher = void (*)(CView* activeView);
  static void SetScenePartsRefresher(ScenePartsRefresher refresher);
  // The file type the Save Copy prompt offers: the native 3D workspace.
  static constexpr int kSaveCopyFileType = 12;

 protected:
  bool is3DDocument() const override { return true; }
  bool suppressesImportCheck() const override { return true; }

  DECLARE_MESSAGE_MAP()
  // Save As: nothing is written; then the scene parts list is refreshed.
  void OnFileSaveAs();
  // Save Copy: the save prompt for a 3D workspace (".X3Q") proposing the
  // document's display name, then SaveCopy with the chosen path.
  void OnFileSaveCopyAs();
  // The scene's shelves set up with the view, the number format of the
  // document's units and the shelf display size.
  void setUpShelves(CView& view);
};

}  // namespace documents
