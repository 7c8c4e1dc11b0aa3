#pragma once
// The application's file prompts: the open prompt of File > Open, the
// general prompt of the other commands, the entries of the document
// templates, and what the prompts remember for the whole run (the filter
// entry last chosen for each of the twelve dialog kinds, and one folder).
#include <memory>
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"
#include "ui/documents/file_types.h"

namespace documents {

// The folder the prompts open in: the last folder a prompt chose from, at
// first the folder the program started in.
std::string GetLastFileFolder();
void SetLastFileFolder(const std::string& folder);

// The 0-based filter entry a prompt of that kind starts with: kind 9 the
// first, kind 10 the last (0 without entries), kinds 0-8 and 11 the one
// remembered, any other the first.
int GetSavedFilterIndex(int kind, int count);
// Remembers the entry for kinds 0-11; other kinds are ignored.
void SetSavedFilterIndex(int kind, int index);

// Appends the entry of the template (or of every registered template, in
// order, when none is given) whose filter name and extension are both set:
// name, NUL, "*" and the extension, NUL; code 0; the extension becomes the
// default extension.
void AppendTemplateFilters(std::string& filter, int& count, CFileextList& codes, CDocTemplate* docTemplate,
                           std::string& defaultExtension);

class CDocplotWindow;

// The application's file dialog: the platform dialog with the file-type code
// of every filter entry, and in open dialogs a preview window beside it that
// shows the selected design (it opens on the first file that has a preview
// and closes when the folder changes, the names are accepted or the dialog
// ends; its rectangle is kept for the next one). Paths of 255 characters or
// more are refused with message 23516.
class CFileDlg : public CFileDialog {
 public:
  static constexpr size_t kPathLimit = 255;
  CFileDlg(const CFileextList& types, BOOL open, const std::string& title, const std::string& defaultExtension,
           const std::string& fileName, DWORD flags);
  ~CFileDlg() override;
  CFileDlg(const CFileDlg&) = delete;
  CFileDlg& operator=(const CFileDlg&) = delete;

  // The code of the filter entry chosen (the start entry until then).
  zfileextcode GetFileTypeCode() const;
  // The preview window while it is open, else null.
  CDocplotWindow* PreviewWindow() const { return preview_.get(); }
  // Gives the dialog a name buffer of n wide characters (empty): names of
  // n - 1 characters fit. Until one is given the platform's own holds 260.
  void SetFileBuffer(size_t n);
  size_t FileBufferSize() const { return bufferSize_; }
  // The id of the name control: 1152 (the plain edit) where the policy
  // value "NoFileMRU" of the common dialogs is the DWORD 1, else 1148 (the
  // name combo box). Asked once per dialog.
  int GetFileNameControlId();
  // The rest of the name control's text: the hidden resource-name edit of
  // the child template (3148), which gets the same text.
  const std::string& ResourceNameText() const { return resourceName_; }

  // An open dialog goes where the application last had one (kept on its
  // monitor), or without the application to the right edge of its
  // monitor's work area, and takes the last preview rectangle.
  void OnInitDone() override;
  void OnFileNameChange() override;
  void OnFolderChange() override;
  // In a save dialog the typed name takes the new type's extension.
  void OnTypeChange() override;
  BOOL OnFileNameOK() override;
  // An open dialog gives its own and its preview's rectangles to the
  // application, which keeps them with the defaults.
  void OnDestroy() override;
  // A selection in the platform's list: the preview closes.
  void OnLBSelChangedNotify();

  // The preview window's screen rectangle: -1 each until a preview window
  // closed, then the rectangle it last had.
  RECT previewRect{-1, -1, -1, -1};
  bool saveDialog;

  // The name's extension against the dialog's types: 0 for a name without a
  // point, 1 for a name ending in its last point or whose extension (put in
  // capitals) is no type's pattern text; else the first such type's code,
  // and the extension is cut off the name.
  zfileextcode StripKnownExtension(std::string& name) const;

 private:
  void closePreview();
  void placeOpenDialog();
  CFileextList types_;
  std::unique_ptr<CDocplotWindow> preview_;
  size_t bufferSize_ = 260;
  bool bufferGiven_ = false;
  int fileNameControlId_ = -1;
  std::string resourceName_;
};

// The resource-name edit of the dialog's child template: asked for its
// dialog code for the Return key it tells its parent (kReturnMessage with
// its id, and 1 when Shift is down, else 0) and takes no key itself; every
// other message is the edit's.
class CResViewFileNameEditCtrl : public CWnd {
 public:
  static constexpr UINT kReturnMessage = 0x0469;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The policy value that makes the common dialogs keep no list of recent
// names: HKEY_CURRENT_USER, this key, DWORD "NoFileMRU".
inline constexpr const char16_t* kCommonDialogPolicyKey =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Comdlg32\\";

// The open prompt: the entries of the codes, then the all-files entry when
// asked, then with addTemplates the entries of the registered templates (so
// the designs can be listed by type while the prompt starts, as without
// them, on the entries before); existing files only, several when asked.
// Answers the chosen paths in order, empty when cancelled. The first path's
// folder becomes the last folder and the chosen entry the kind's remembered
// one.
std::vector<std::string> RunOpenFileDialog(const std::string& title, const CFileextList& codes, bool addAllFiles,
                                           int kind, bool multiSelect, bool addTemplates = false);

// The general prompt. Entries: the codes, the templates' entries when asked,
// the all-files entry when asked. In save mode a proposed name loses an
// extension one of the first codes names, and gets the initial type's
// pattern without a default extension. On OK: the path, the chosen code,
// the last folder, the kind's remembered entry and (with a list) every
// chosen path. Answers whether OK was pressed.
struct FilePrompt {
  std::string fileName;  // in: the proposed name
  std::string title;
  DWORD flags = 0;
  bool open = true;
  CFileextList codes;
  bool addNativeTypes = false;
  int initialTypeKey = 0;
  bool multiSelect = false;
  bool addAllFiles = false;
  // Out:
  std::string path;
  zfileextcode chosenCode = 0;
  std::vector<std::string> paths;
};
bool PromptForFileName(FilePrompt& prompt);

}  // namespace documents
