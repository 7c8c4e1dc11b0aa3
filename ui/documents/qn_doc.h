#pragma once
// CQNDoc: the common base of the program's documents. It holds one complete
// engine workspace by value, makes the engine output object on first use,
// reports every load problem through its message handler, and is the one
// road by which a file enters the engine: OnOpenDocument and Serialize hand
// the file to the engine's load entry, read the status it leaves, show the
// load notices and let the derived document finish the load (AfterLoad).
//
// The document also makes the private folder into which a design's embedded
// files are written (below the temporary folder, mode 0700; only a folder
// this document made is ever removed, without recursion and without following
// links) and composes the names under which documents appear (GetDisplayName).
//
// This edition writes no files: OnSaveDocument refuses, the save commands do
// nothing, and OnNewDocument creates no document.
#include <memory>
#include <string>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "pal/private_folder.h"
#include "pal/qt_wnd/afx.h"
#include "ui/app/coord_values.h"
#include "ui/documents/doc_support.h"

namespace documents {

// The per-document working settings of the 3D tools and the 3D view, as the
// document sets them (the 3D side adds its own fields).
struct DocumentToolSettings {
  float firstMarker = -1.0f;
  float stripGridSpacing = 60.0f;
  int16_t autoRepeatMirrorOption = 2;
  int16_t autoRepeatOn = 1;
  int16_t intersectionChoice = 0;
  int16_t roundCorners = 0;
  float hatchCutOffset = 1.5875f;
  float hatchCreaseOffset = 1.5875f;
  float hatchSelectionOption = 0.0f;
  int16_t hatchPromptForLayerChange = 1;
  int16_t hatchRestoreLayerOnExit = 1;
  float mateCutOffset = 1.5875f;
  float mateCreaseOffset = 1.5875f;
  float mateSelectionOption = 0.0f;
  int16_t dimensionDirection = 1;
  int16_t panelMateMode = 0;  // the panel-mate tool's choice: 0 panel mate, 1 edge mate
  int16_t viewModeSwitch = 0;
  int16_t viewIndex = -1;
};


// The document's save options. It carries nothing in this edition, which
// saves no documents.
class CQNDocSaveConfiguration {
 public:
  virtual ~CQNDocSaveConfiguration() = default;
};

// How the decisions of a grain and side check are carried out; the views
// install it. With a view (the main frame's active CAD view) the view applies
// them; without one (a document made with no running application) the grain
// command (the other grain code, with rotation) runs when rotating, else the
// side command (the negated side and die side, with negation) when flipping,
// on the document's own workspace and output object.
class CQNDoc;
using GrainSideApplier = void (*)(CQNDoc& doc, CView* view, bool rotate, bool flip);
void SetGrainSideApplier(GrainSideApplier applier);

// Whether the workspace is a layout of several parts: "STDR.NPARTS" above 0
// and no linked canvas ("STDR.CANV$").
bool IsPartsLayoutWorkspace(engine::EngineContext* workspace);

// Workspace modes the documents use.
inline constexpr int kDesignWorkspaceMode = 1;
inline constexpr int kForeignContentsMode = 4;  // the contents belong to another document

class CQNDoc : public CDocument {
  DECLARE_DYNCREATE(CQNDoc)
 public:
  CQNDoc();
  ~CQNDoc() override;
  CQNDoc(const CQNDoc&) = delete;
  CQNDoc& operator=(const CQNDoc&) = delete;

  // ---- the framework's operations ----
  void Serialize(CArchive& ar) override;
  void SetPathName(const char* lpszPathName, BOOL bAddToMRU = TRUE) override;
  void SetModifiedFlag(BOOL bModified = TRUE) override;
  BOOL OnNewDocument() override;
  BOOL OnOpenDocument(const char* lpszPathName) override;
  BOOL OnSaveDocument(const char* lpszPathName) override;
  // Closing never asks to save: nothing could be saved, and a Yes that
  // failed to save would keep the frame from closing.
  BOOL SaveModified() override { return TRUE; }

  // ---- own operations, in slot order ----
  virtual int SaveDocument() { return 0; }
  virtual void ApplyCurrentDrawingParameters() {}
  virtual void SetWorkspaceMode(int mode) { workspace.mode = mode; }
  virtual int GetWorkspaceMode() const { return workspace.mode; }
  virtual int SaveDocumentAs(const std::string&) { return 0; }
  virtual void NotifyChanged(CView* sender, LPARAM hint);
  virtual double GetUnitFactor() const { return workspace.unitFactor; }
  // Switches the document to millimetres (metric non-zero) or inches: the
  // unit factor, the tolerance, "UNI$" and the board variables; a design's
  // distance, radius and diameter dimensions are measured again; then a
  // redraw of the document's views. 0 when the document already has those units (a
  // factor within 0.005 of 1 counts as metric), else 1.
  virtual int SetMetricUnits(int metric);
  virtual int IsDesignReversed();
  virtual int IsGrainHorizontal();
  // The four display margins: x1 left, y1 top, x2 right, y2 bottom.
  virtual CFRect GetDisplayMargins() const { return CFRect(10.0f, 10.0f, 10.0f, 10.0f); }
  virtual int GetCurrentLayer() const { return workspace.currentLayer; }
  // The dimension-text mode the text-position tool keeps: 0 change, 1
  // extend the text position.
  int16_t dimensionTextMode = 0;
  // How the selection pane treats groups (0 normal, 1 groups ignored, 2
  // connected lines stopping at junctions, 3 through them).
  int16_t selectionScope = 0;
  // fileType by the table of detector results; 0 (unchanged) for an unknown kind.
  virtual int SetFileTypeFromKind(int kind);
  // The detector on the file's first 1500 bytes; the file goes back to its start.
  virtual int DetectFileType(CFile& file);
  virtual int InsertDesignFile(const std::string&, const std::string&) { return 1; }
  virtual int BeforeOpen(const std::string&) { return 1; }
  // Units, tolerance, current layer, tool settings and the file name.
  virtual int AfterLoad(const std::string& path);
  virtual int SaveForeignFormat() { return 0; }

  // ---- services ----
  // The document's output object, made and attached on first use.
  engine::EngineView* GetPlotContext();
  // The document's name: 0 full, 1 short title, 2 full without extension,
  // 3 title and folder.
  std::string GetDisplayName(int type);
  // One engine command line on the workspace; without a flag a failure
  // shows the command error box.
  bool RunDocumentCommand(const std::string& text, int* errorFlag);
  // An engine expression evaluated in the workspace; without a flag a
  // failure is shown. 0 on failure.
  double EvaluateDocumentExpression(const std::string& text, int* errorFlag);
  // A new embedded-file folder (a requested one is taken as it stands);
  // answers it, empty when none could be made.
  std::string SelectEmbeddedFolder(const std::string& requested);
  // Takes the folder off the search path and removes it when this document made it.
  void ReleaseEmbeddedFolder();
  void SetEmbeddedFolderOnSearchPath(bool on);
  void SyncCurrentLayerAndItemType();
  void InitToolSettings();
  // Compares the design's grain and side with the defaults, warns (unless
  // quiet) and answers whether the design is to be turned and flipped. The
  // decisions go to the main frame's active CAD view when the application
  // runs; a document without the application applies them itself; otherwise
  // nothing is applied.
  struct GrainSideDecision {
    bool rotate = false;
    bool flip = false;
    std::string message;  // the warning shown, empty when none
  };
  GrainSideDecision CheckGrainAndSide(bool quiet, bool useDesignParameterSet);

  // The reports' target; the document owns its default handler.
  void SetMessageHandler(CMessageHandler* handler) { messageHandler = handler ? handler : ownedHandler.get(); }

  engine::EngineContext workspace{engine::engineServices()};
  int storeFileType = 0;
  int fileType = 0;
  int loadNoticeKind = 0;
  std::string embeddedFolder;
  int readOnly = 0;
  bool standalone = false;
  std::string localTempFolder;
  CQNDocSaveConfiguration saveConfiguration;
  DocumentToolSettings toolSettings;
  // A design or canvas document: the 3D document that shows its design
  // (borrowed; the 3D document clears it as it closes), or null.
  CDocument* linked3DDocument = nullptr;

  // The engine status the last failed load left ("" when none).
  const std::string& lastLoadStatus() const { return lastLoadStatus_; }

 protected:
  // Whether this is a design (or canvas) document: the design's own steps.
  virtual bool isDesignDocument() const { return false; }
  virtual bool is3DDocument() const { return false; }
  // Whether AfterLoad applies the unit factor to the application.
  virtual bool suppressesImportCheck() const { return false; }
  void report(const std::string& text, int severity);
  void showLoadNotice(int answer, const std::string& notice);
  [[noreturn]] void failLoad(const std::string& status, int16_t instruction, int16_t savedVersion);

  CMessageHandler* messageHandler = nullptr;
  std::unique_ptr<CMessageHandler> ownedHandler;
  engine::EngineViewPtr plotContext;
  pal::PrivateFolder madeFolder;  // the embedded folder when this document made it
  std::string lastLoadStatus_;

  friend std::string DocumentSourceKind(CQNDoc* document);

  DECLARE_MESSAGE_MAP()
  // Save, Save As and Save a Copy As: this edition writes no native file,
  // and says so (the engine's text of "UICSYS").
  void OnFileSave();
  void OnUpdateFileSave(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

 private:
  void applyGrainAndSide(bool rotate, bool flip);
  bool settleTempFolder();
  std::string kindExtension();
  std::string shortTitle();
  std::string nativeDisplayName(const std::string& fileName);
};

}  // namespace documents
