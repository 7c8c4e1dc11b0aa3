#pragma once
// The common file dialog: an open (one or several existing files) or a save
// prompt with a title, a filter of description and pattern pairs, a filter
// index, a first folder and a proposed name. DoModal runs through runModal
// (kind FileDialog), so a test answers it from its script by filling the
// chosen paths and returning IDOK.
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
  // The first chosen path, and every chosen path in order.
  std::string GetPathName() const { return paths.empty() ? std::string() : paths.front(); }
  const std::vector<std::string>& GetPathNames() const { return paths; }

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
};

}  // namespace pal
