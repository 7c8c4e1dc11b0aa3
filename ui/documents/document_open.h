#pragma once
// Document templates and the open-document path. Every open (File > Open,
// the recent-file list, the command line, a drop) goes through OpenDocument:
// a document already open for the path is returned; otherwise the template is
// chosen by the file name, and for a file no template claims natively by its
// content, and the template opens the document.
//
// The three templates are registered in this order: 3D (12680, ".X3Q"),
// design (12678, ".XRQ"), canvas (152, ".XCQ"). Each template's document
// string (same id) has seven fields separated by "\n": window title, document
// name, new-file name, filter name, filter extension, registry file-type id,
// registry file-type name.
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"

namespace documents {

// Match confidence of a template for a path.
enum Confidence {
  noAttempt = 0,
  maybeAttemptForeign = 1,
  maybeAttemptNative = 2,
  yesAttemptForeign = 3,
  yesAttemptNative = 4,
  yesAlreadyOpen = 5,
};

inline constexpr UINT k3DTemplateId = 12680;
inline constexpr UINT kDesignTemplateId = 12678;
inline constexpr UINT kCanvasTemplateId = 152;
// Document kinds a template-type value can name beside the three above.
inline constexpr UINT kManufacturingTemplateId = 12681;
inline constexpr UINT kCounterPlateTemplateId = 12682;

// The document kind the installation's template-type library value names:
// the value rounded (integer part of value + 0.5): 1 design, 2
// manufacturing, 3 3D, 4 counter-plate layout, 5 and above design; 0 (no
// choice) for 0 and below or a value that is not a number.
UINT TemplateIdForTypeValue(float value);
inline constexpr UINT kManufacturingDocString = 12681;
inline constexpr UINT kCounterLayoutDocString = 12682;

class CTrvxMultiDocTemplate : public CMultiDocTemplate {
  DECLARE_DYNAMIC(CTrvxMultiDocTemplate)
 public:
  using CMultiDocTemplate::CMultiDocTemplate;

  // Field 0..6 of the document string; false when it is missing or empty.
  bool GetDocString(std::string& text, int field) const;
  // 5 with the document when the path is open in one of this template's
  // documents (paths compared without regard to case), 4 when its extension
  // is this template's filter extension, else 3 (any file may be tried).
  Confidence MatchDocType(const std::string& path, CDocument*& rpDocMatch) const;
};

// The run-time classes the templates make; a null document class leaves the
// kind unopenable.
struct TemplateClasses {
  const CRuntimeClass* frame = nullptr;
  const CRuntimeClass* view3D = nullptr;
  const CRuntimeClass* doc3D = nullptr;
  const CRuntimeClass* designView = nullptr;
  const CRuntimeClass* canvasView = nullptr;
  const CRuntimeClass* canvasDoc = nullptr;
};
// Registers the three templates with the application, in order.
void RegisterDocumentTemplates(CWinApp& app, const TemplateClasses& classes);

// The already open document for the path (its first view's frame and the
// main window activated), or null with the best template and confidence: a
// template wins only with a confidence above the best so far.
CDocument* FindOpenDocumentOrTemplate(CWinApp& app, const std::string& path, int& confidence,
                                      CDocTemplate*& bestTemplate);
// The first template whose registry file-type id occurs in the text; when
// none does, the template examined last. Null without templates.
CDocTemplate* FindTemplateByTypeString(CWinApp* app, const std::string& text);
// The template for a file by its content (for a file no template claims
// natively); null when there is no choice.
CDocTemplate* MatchTemplateByContent(CWinApp& app, const std::string& path);

// Opens the path: the open document, or the new one, or null (after string
// 29803 with the path when no template fits).
CDocument* OpenDocument(CWinApp& app, const std::string& path);

// After an open: when the user's dimension-format defaults ask for the
// warning and the document is a design with a view, the view's check of
// rounded dimensions runs (a defaults load that fails is reported and the
// built-in values apply).
void CheckRoundedDimensions(CDocument* doc);
// The view's part of the check: fit, warn and restore the view. The views
// install it; without it nothing is checked.
using RoundedDimensionsWarning = void (*)(CDocument& doc, CView& firstView);
void SetRoundedDimensionsWarning(RoundedDimensionsWarning warning);

// The check before files are opened. Drawing objects and windows are not
// drawn from a per-process quota on this platform, so no count comes near
// one: the check always passes (string 20488 is never needed).
bool CheckHandleQuota();

// The recent-file list: most recent first, at most `size` entries.
class RecentFileList {
 public:
  explicit RecentFileList(size_t size) : size_(size) {}
  // The path goes to the top; an entry equal to it without regard to case
  // (among the first size - 1) is removed, the last one falls off.
  void Add(const std::string& path);
  // Takes the entry out of the list; false for an index outside it.
  bool Take(size_t index, std::string& path);
  // A new length; entries beyond it fall off.
  void SetSize(size_t size);
  size_t Size() const { return size_; }
  const std::vector<std::string>& entries() const { return entries_; }

  // The list kept in the user's profile: the values "File1" to "File<size>"
  // of the key "Recent File List" below the profile key. Reading replaces the
  // entries (empty values end the list); writing stores every entry and
  // removes the values beyond them.
  void ReadProfile(const std::string& profileKey);
  void WriteProfile(const std::string& profileKey) const;

  // The menu entries of the list ("&1 name" ...): a path longer than 30
  // characters shows as its first folder, "...", and its file name, or the
  // file name alone when that is still too long; an "&" of it is doubled.
  static std::string MenuText(size_t index, const std::string& path);

 private:
  size_t size_;
  std::vector<std::string> entries_;
};

// Recent-file command 57616 + index: the entry leaves the list and is opened
// (a successful open puts it back at the top). False for an id outside it.
inline constexpr UINT kFirstRecentFileCommand = 57616;
inline constexpr UINT kLastRecentFileCommand = 57631;
bool OpenRecentFile(CWinApp& app, RecentFileList& list, UINT id, CDocument*& opened);
// The update of a recent-file menu item: the item of the first command shows
// the first entry and the others follow it as new items (the items of the
// entries no longer there are removed); with an empty list the first item
// keeps its text and is disabled.
void UpdateRecentFileMenu(const RecentFileList& list, CCmdUI* pCmdUI);

// A shell command that arrived by DDE after start-up completed (the
// application queues one that comes earlier): the text between its first and
// last double quote is taken as a path (FALSE without two quotes); when the
// file exists the command becomes [open("<folder>\<the file's own name>")]
// with the folder as given up to its last separator and the name as the file
// system spells it. The framework's DDE open then decides (FALSE for anything
// but its strict open command).
BOOL RunDdeCommand(CWinApp& app, const std::string& command);

}  // namespace documents
