#pragma once
// The application's file prompts: the open prompt of File > Open, the
// general prompt of the other commands, the entries of the document
// templates, and what the prompts remember for the whole run (the filter
// entry last chosen for each of the twelve dialog kinds, and one folder).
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

// The open prompt: the entries of the codes, then the all-files entry when
// asked; existing files only, several when asked. Answers the chosen paths
// in order, empty when cancelled. The first path's folder becomes the last
// folder and the chosen entry the kind's remembered one.
std::vector<std::string> RunOpenFileDialog(const std::string& title, const CFileextList& codes, bool addAllFiles,
                                           int kind, bool multiSelect);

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
