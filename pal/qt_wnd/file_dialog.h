#pragma once
// The common file dialog: an open (one or several existing files) or a save
// prompt with a title, a filter of description and pattern pairs, a filter
// index, a first folder and a proposed name. DoModal runs through runModal
// (kind FileDialog), so a test answers it from its script by filling the
// chosen paths and returning IDOK.
//
// While it runs the dialog tells the object what the user does, on the
// interface thread: that it is about to show (OnInitDone, with windowRect
// its rectangle; a rectangle the object changes there is where it shows), a
// new selection (OnFileNameChange, with GetPathName the selected path), a
// new folder (OnFolderChange), another filter entry (OnTypeChange, with
// filterIndex the entry and typedName the name box's text, which the object
// may change), the OK press (OnFileNameOK, which may refuse the choice and
// keep the dialog open), and the dialog's end (OnDestroy). A test plays the
// user through initDone, selectionChanged, folderChanged and typeChanged
// from its script.
#include <string>
#include <vector>

#include "pal/win_types.h"

namespace pal {

class CWnd;

inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

class CFileDialog {
 public:
  // filter: pairs of texts, each ended by a NUL ("Designs\0*.XRQ\0...").
  CFileDialog(BOOL openFileDialog, const std::string& defaultExtension, const std::string& fileName, DWORD flags,
              const std::string& filter, CWnd* parent = nullptr);
  virtual ~CFileDialog() = default;

  virtual INT_PTR DoModal();

  // The filter's entries as (description, pattern) pairs.
  std::vector<std::pair<std::string, std::string>> FilterEntries() const;
  // The first chosen path (while the dialog runs, the selected one), and
  // every chosen path in order.
  std::string GetPathName() const { return paths.empty() ? selection_ : paths.front(); }
  // The name part of GetPathName.
  std::string GetFileName() const;
  const std::vector<std::string>& GetPathNames() const { return paths; }

  // Notifications while the dialog runs.
  virtual void OnInitDone() {}
  virtual void OnFileNameChange() {}
  virtual void OnFolderChange() {}
  virtual void OnTypeChange() {}
  // On OK, with the chosen paths filled: TRUE refuses them and the dialog
  // stays open.
  virtual BOOL OnFileNameOK() { return FALSE; }
  // The dialog's window goes, whatever the end.
  virtual void OnDestroy() {}

  // What the user did (the platform dialog's signals; a test's script):
  // the selection moved to the path (a file or a folder), or the dialog now
  // shows that folder.
  void initDone();
  void selectionChanged(const std::string& path);
  void folderChanged(const std::string& folder);
  // The user picked the filter entry (1-based) with this text in the name box.
  void typeChanged(DWORD entry, const std::string& nameText);
  // OK pressed with these paths: true when OnFileNameOK accepts them.
  bool acceptChosen(const std::vector<std::string>& chosen);

  BOOL openFileDialog;
  std::string title;
  std::string defaultExtension;
  std::string fileName;
  DWORD flags;
  std::string filter;
  DWORD filterIndex = 1;  // 1-based; after OK the entry chosen
  std::string initialFolder;
  CWnd* parent;
  // Filled when the dialog ends with OK.
  std::vector<std::string> paths;
  // The dialog's screen rectangle while it runs (all 0 when not known).
  RECT windowRect{0, 0, 0, 0};
  // The text of the name box while the dialog runs.
  std::string typedName;

 private:
  std::string selection_;
  bool accepted_ = false;  // OnFileNameOK has accepted the chosen paths
};

}  // namespace pal
