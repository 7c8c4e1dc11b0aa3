/*
 * Runs the open and save prompts and the preview window beside the open dialog. RunOpenFileDialog
 * and PromptForFileName build a filter text with a parallel list of type codes, start a CFileDlg
 * at the remembered folder and entry, and store both again after OK. While the dialog is up, its
 * handlers keep the preview in step with the selected name and a save name in step with the chosen
 * type. Window positions go to the application when an open dialog is destroyed, whereas folder
 * and entries stay in memory shared by both prompts.
 */
#include "ui/documents/file_dialog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "pal/qt_wnd/monitors.h"
#include "pal/registry.h"
#include "pal/win_error.h"
#include "ui/app/cad_app.h"
#include "ui/app/qn_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/doc_plot_window.h"
#include "ui/documents/doc_support.h"
#include "ui/documents/document_open.h"

namespace documents {

namespace {

constexpr int kDialogKinds = 12;
constexpr int kFirstEntryKind = 9;
constexpr int kLastEntryKind = 10;

struct PromptMemory {
  // Zero-based entries, one for each kind from 0 to 11; they start at 0, the first entry.
  std::array<int, kDialogKinds> filterIndex{};
  std::string folder;
};

PromptMemory& memory() {
  static PromptMemory state;
  return state;
}

// Builds the dialog's filter, entry count and code list.
struct Filter {
  std::string text;
  int count = 0;
  // One code for each filter entry, in the same order: the chosen entry's position is used as the
  // index into this list.
  CFileextList codes;
  std::string defaultExtension;
};

std::vector<std::string> chosenPaths(const CFileDialog& dialog) { return dialog.GetPathNames(); }

// A start entry past the dialog's own entries (a kind's remembered entry
// from a longer list) starts on the first.
DWORD startEntry(int kind, int count) {
  // Remembered entries count from 0 and the dialog's from 1. With 3 entries a remembered 2 starts
  // at 3, while a remembered 5 or -1 starts at 1.
  const int index = GetSavedFilterIndex(kind, count);
  return static_cast<DWORD>(index >= 0 && index < count ? index + 1 : 1);
}

// The work area of the monitor nearest to the rectangle; 640 x 480 at 0, 0
// when no monitor answers.
RECT workAreaNear(const RECT& rect) {
  MONITORINFO info{};
  // GetMonitorInfo requires the structure's size to be filled in before the call.
  info.cbSize = sizeof(info);
  if (HMONITOR monitor = MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST);
      monitor != nullptr && GetMonitorInfoW(monitor, &info))
    return info.rcWork;
  return RECT{0, 0, 640, 480};
}

// The rectangle moved (and, when larger, shrunk) into the work area.
RECT fitInto(const RECT& rect, const RECT& work) {
  // The size is limited before the position, because clamp needs a lower bound that does not
  // exceed the upper one. In a work area from 0 to 1920, a rectangle from 1800 to 2200 keeps its
  // width of 400 and moves to 1520.
  const LONG width = std::min(rect.right - rect.left, work.right - work.left);
  const LONG height = std::min(rect.bottom - rect.top, work.bottom - work.top);
  const LONG left = std::clamp(rect.left, work.left, work.right - width);
  const LONG top = std::clamp(rect.top, work.top, work.bottom - height);
  return RECT{left, top, left + width, top + height};
}

constexpr int kPlainNameEdit = 1152;
constexpr int kNameComboBox = 1148;

void remember(const CFileDialog& dialog, int kind) {
  const std::vector<std::string>& paths = dialog.GetPathNames();
  // The first path stands for the whole selection when the folder is remembered.
  if (!paths.empty()) SetLastFileFolder(GetPathDirectory(paths.front()));
  if (kind >= 0 && kind < kDialogKinds) SetSavedFilterIndex(kind, static_cast<int>(dialog.filterIndex) - 1);
}

}  // namespace

constexpr UINT kStrPathTooLong = 23516;
constexpr size_t kMultiSelectBuffer = 2262;

// The overwrite prompt is added to whatever flags the caller passes, for open and save dialogs
// alike.
CFileDlg::CFileDlg(const CFileextList& types, BOOL open, const std::string& dialogTitle,
                   const std::string& extension, const std::string& name, DWORD dialogFlags)
    : CFileDialog(open, extension, name, dialogFlags | OFN_OVERWRITEPROMPT, std::string()),
      saveDialog(open == FALSE),
      types_(types) {
  title = dialogTitle;
}

void CFileDlg::SetFileBuffer(size_t n) {
  bufferSize_ = n;
  bufferGiven_ = true;
}

// The answer is looked up once and kept; -1 means not yet asked. The name control is the combo box
// unless the user's policy value NoFileMRU is a DWORD equal to 1, in which case it is the plain
// edit field. A missing key, another type or another value leaves the combo box.
int CFileDlg::GetFileNameControlId() {
  if (fileNameControlId_ != -1) return fileNameControlId_;
  fileNameControlId_ = kNameComboBox;
  pal::HKEY policy = nullptr;
  if (pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, kCommonDialogPolicyKey, 0, pal::KEY_READ, &policy) ==
      pal::ERROR_SUCCESS) {
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (pal::RegQueryValueEx(policy, u"NoFileMRU", &type, reinterpret_cast<BYTE*>(&value), &size) ==
            pal::ERROR_SUCCESS &&
        type == pal::REG_DWORD && size == sizeof(value) && value == 1)
      fileNameControlId_ = kPlainNameEdit;
    pal::RegCloseKey(policy);
  }
  return fileNameControlId_;
}

void CFileDlg::OnInitDone() {
  if (!saveDialog) placeOpenDialog();
}

// The dialog keeps its present width and height; the saved ones only tell whether a position was
// stored.
void CFileDlg::placeOpenDialog() {
  const LONG width = windowRect.right - windowRect.left;
  const LONG height = windowRect.bottom - windowRect.top;
  if (CQNApp* app = GetApplication()) {
    int x = -1, y = -1, savedWidth = -1, savedHeight = -1;
    app->GetFileDlgPlacement(x, y, savedWidth, savedHeight);
    int left = -1, top = -1, previewWidth = -1, previewHeight = -1;
    app->GetFileDlgPreviewRect(left, top, previewWidth, previewHeight);
    // If the stored values are still -1, the rectangle's width and height come out as -1, which
    // OnFileNameChange takes as no earlier preview position.
    previewRect = RECT{left, top, left + previewWidth, top + previewHeight};
    if (savedWidth > 0 && savedHeight > 0) {
      const RECT moved{x, y, x + width, y + height};
      // The saved position may lie on a monitor that is gone or smaller now, so the result is
      // fitted into the nearest work area.
      windowRect = fitInto(moved, workAreaNear(moved));
    }
    return;
  }
  const RECT work = workAreaNear(windowRect);
  // Without an application object the dialog moves to the right edge of its work area and keeps
  // its top.
  const RECT moved{work.right - width, windowRect.top, work.right, windowRect.bottom};
  windowRect = fitInto(moved, workAreaNear(moved));
}

// Answers 0 for a name without a dot, 1 when the part after the last dot is empty or not among the
// dialog's types, and otherwise the matching type's code. The name is shortened only in the last
// case.
zfileextcode CFileDlg::StripKnownExtension(std::string& name) const {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return 0;
  if (dot + 1 == name.size()) return 1;
  std::string extension = name.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (zfileextcode code : types_) {
    // Only the typed extension is put into upper case, so the type strings must be in upper case
    // and include the dot to match.
    if (loadString(GetFileTypeStringId(code, false)) == extension) {
      name.resize(dot);
      return code;
    }
  }
  return 1;
}

void CFileDlg::OnTypeChange() {
  if (!saveDialog) return;
  (void)GetFileNameControlId();
  std::string name = typedName;
  // With ".DXF" among the types and ".PDF" chosen, "carton.dxf" and "carton" both become
  // "carton.PDF". "carton.v2" is left alone, since its ending is not a known type and may belong
  // to the name.
  if (StripKnownExtension(name) != 1) name += loadString(GetFileTypeStringId(GetFileTypeCode(), false));
  typedName = name;
  resourceName_ = name;
}

void CFileDlg::OnLBSelChangedNotify() {
  if (!saveDialog) closePreview();
}

CFileDlg::~CFileDlg() { closePreview(); }

zfileextcode CFileDlg::GetFileTypeCode() const {
  // The dialog's entry counts from 1; 0, meaning none, is read as the first, and an entry beyond
  // the list gives code 0.
  const size_t entry = filterIndex >= 1 ? filterIndex - 1 : 0;
  return entry < types_.size() ? types_[entry] : 0;
}

// Runs through a series of early exits, and only a single existing file that can be previewed
// reaches the end. A preview window is made at the first such file and reused for later ones.
void CFileDlg::OnFileNameChange() {
  if (saveDialog) return;
  // Names longer than the buffer: a buffer that holds them, for the next
  // change.
  const size_t typed = GetFileName().size();
  // One more than the name's length leaves room for the terminating zero.
  if (bufferSize_ < typed + 1) {
    SetFileBuffer(typed + 1);
    return;
  }
  const std::string path = GetPathName();
  if (path.empty()) return;
  // Several names (typed or selected) are not previewed.
  if ((flags & OFN_ALLOWMULTISELECT) != 0 && GetFileName().rfind('"', 0) == 0) return;
  std::error_code error;
  const std::filesystem::file_status found = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(found)) return;  // a name typed for nothing: the preview stays
  // The file type is tested first, so a folder is not passed to PreviewRunsInline.
  const bool previewed = std::filesystem::is_regular_file(found) && PreviewRunsInline(path) != 0;
  if (!previewed) {
    // A folder, or a file without a preview: the window shows nothing.
    if (preview_ && IsWindow(preview_->GetSafeHwnd())) {
      // A preview still being made must not come back over the blank.
      preview_->picture.StopPreview();
      FillPreviewBackground(&preview_->picture, std::string());
    }
    return;
  }
  if (preview_ && !IsWindow(preview_->GetSafeHwnd())) {
    // The user closed it: a new one opens where it was.
    previewRect = preview_->storedRect;
    preview_.reset();
  }
  if (!preview_) {
    RECT rect = previewRect;
    if (rect.right - rect.left > 0 && rect.bottom - rect.top > 0) {
      // Where the last one was, shrunk and moved into its monitor's work area.
      rect = fitInto(rect, workAreaNear(rect));
    } else {
      // Beside the dialog, to the right edge of its monitor's work area.
      rect = RECT{windowRect.right + 1, windowRect.top, workAreaNear(windowRect).right, windowRect.bottom};
    }
    preview_ = std::make_unique<CDocplotWindow>(rect, 1, nullptr);
  }
  preview_->SetWindowText(GetFileName());
  const std::array<HWND, CDocPlotWnd::kLabelCount> labels = preview_->LabelHandles();
  // Labels left visible from the previous file are hidden before the new file is set.
  for (HWND label : labels)
    if (CWnd* window = CWnd::FromHandle(label)) window->ShowWindow(SW_HIDE);
  preview_->picture.SetFile(path, labels.data(), 0);
}

// May be called repeatedly: the folder change, OK, destroy and destructor paths all use it, and
// without a preview it does nothing. The window's position is kept in previewRect for the next
// preview and for OnDestroy.
void CFileDlg::closePreview() {
  if (!preview_) return;
  if (IsWindow(preview_->GetSafeHwnd())) {
    preview_->picture.StopPreview();
    // The rectangle has to be read while the window still exists.
    preview_->GetWindowRect(&previewRect);
    preview_->DestroyWindow();
  } else {
    previewRect = preview_->storedRect;
  }
  preview_.reset();
}

void CFileDlg::OnFolderChange() {
  if (!saveDialog) closePreview();
}

// TRUE keeps the dialog open, FALSE lets it close. All selected paths are checked before the
// preview is closed, so a refused choice leaves it showing; a path of exactly kPathLimit
// characters is already refused.
BOOL CFileDlg::OnFileNameOK() {
  for (const std::string& path : GetPathNames()) {
    if (path.size() >= kPathLimit) {
      AppMessageBoxId(kStrPathTooLong, MB_OK);
      return TRUE;
    }
  }
  closePreview();
  return FALSE;
}

void CFileDlg::OnDestroy() {
  // This must come first, because closing the preview updates the previewRect that is stored at
  // the end.
  closePreview();
  if (saveDialog) return;
  CQNApp* app = GetApplication();
  if (app == nullptr) return;
  const RECT& dialog = windowRect;
  if (dialog.right - dialog.left > 0 && dialog.bottom - dialog.top > 0)
    app->SetFileDlgPlacement(dialog.left, dialog.top, dialog.right - dialog.left, dialog.bottom - dialog.top);
  else
    app->SetFileDlgPlacement(-1, -1, -1, -1);
  app->SetFileDlgPreviewRect(previewRect.left, previewRect.top, previewRect.right - previewRect.left,
                             previewRect.bottom - previewRect.top);
}

LRESULT CResViewFileNameEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The dialog manager sends WM_GETDLGCODE to ask whether the control wants a key. That question
  // is used to notice Return; other messages and keys go to the base class.
  if (message != WM_GETDLGCODE || wParam != VK_RETURN) return CWnd::WindowProc(message, wParam, lParam);
  if (CWnd* parent = GetParent()) {
    // The high bit of GetKeyState tells that the key is down. The parent receives the control's id
    // and 1 or 0 for Shift.
    const bool shift = (GetKeyState(static_cast<int>(VK_SHIFT)) & 0x8000) != 0;
    parent->SendMessage(kReturnMessage, GetDlgCtrlID(), shift ? 1 : 0);
  }
  return 0;
}

std::string GetLastFileFolder() { return memory().folder; }
void SetLastFileFolder(const std::string& folder) { memory().folder = folder; }

// Kind 9 starts on the first entry and kind 10 on the last, whatever was saved for them. Other
// kinds give the saved value as it is, so the caller must check it against its own entry count.
int GetSavedFilterIndex(int kind, int count) {
  if (kind == kFirstEntryKind) return 0;
  if (kind == kLastEntryKind) return count > 0 ? count - 1 : 0;
  if (kind >= 0 && kind < kDialogKinds) return memory().filterIndex[static_cast<size_t>(kind)];
  return 0;
}

void SetSavedFilterIndex(int kind, int index) {
  if (kind >= 0 && kind < kDialogKinds) memory().filterIndex[static_cast<size_t>(kind)] = index;
}

void AppendTemplateFilters(std::string& filter, int& count, CFileextList& codes, CDocTemplate* docTemplate,
                           std::string& defaultExtension) {
  constexpr int kFilterName = 3;
  constexpr int kFilterExtension = 4;
  auto append = [&](CDocTemplate* candidate) {
    auto* trvx = dynamic_cast<CTrvxMultiDocTemplate*>(candidate);
    std::string name;
    std::string extension;
    if (trvx == nullptr || !trvx->GetDocString(name, kFilterName) || !trvx->GetDocString(extension, kFilterExtension))
      return;
    // Each entry is a pair of zero-terminated texts, the name and then the pattern, such as
    // "*.XRQ". The embedded zeros are why characters are appended singly.
    filter += name;
    filter += '\0';
    filter += "*" + extension;
    filter += '\0';
    ++count;
    // Template entries have no file type code; the 0 keeps the code list in line with the filter
    // entries.
    codes.push_back(0);
    // Each appended template overwrites this, so the last one's extension remains.
    defaultExtension = extension;
  };
  if (docTemplate != nullptr) {
    append(docTemplate);
    return;
  }
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  for (int i = 0; i < app->GetDocTemplateCount(); ++i) append(app->GetDocTemplate(i));
}

// Entries run in a fixed order: given types, all files, templates. The remembered entry is only a
// position, so a change of order would make it point to another type. A cancelled dialog gives an
// empty list and remembers nothing.
std::vector<std::string> RunOpenFileDialog(const std::string& title, const CFileextList& codes, bool addAllFiles,
                                           int kind, bool multiSelect, bool addTemplates) {
  Filter filter;
  for (zfileextcode code : codes) AppendFileTypeFilter(filter.text, filter.count, filter.codes, code);
  if (addAllFiles) AppendAllFilesFilter(filter.text, filter.count, filter.codes);
  if (addTemplates) AppendTemplateFilters(filter.text, filter.count, filter.codes, nullptr, filter.defaultExtension);
  DWORD flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  if (multiSelect) flags |= OFN_ALLOWMULTISELECT;
  CFileDlg dialog(filter.codes, TRUE, title, std::string(), std::string(), flags);
  dialog.filter = filter.text;
  dialog.filterIndex = startEntry(kind, filter.count);
  dialog.initialFolder = GetLastFileFolder();
  // A multi-select prompt holds many names.
  if (multiSelect) dialog.SetFileBuffer(kMultiSelectBuffer);
  if (dialog.DoModal() != IDOK) return {};
  remember(dialog, kind);
  return chosenPaths(dialog);
}

// The prompt's results are written only after OK; on cancel the caller's structure, folder and
// remembered entry stay as they were. Template entries come before the all-files entry here,
// unlike in RunOpenFileDialog.
bool PromptForFileName(FilePrompt& prompt) {
  Filter filter;
  for (zfileextcode code : prompt.codes) AppendFileTypeFilter(filter.text, filter.count, filter.codes, code);
  if (prompt.addNativeTypes)
    AppendTemplateFilters(filter.text, filter.count, filter.codes, nullptr, filter.defaultExtension);
  if (prompt.addAllFiles) AppendAllFilesFilter(filter.text, filter.count, filter.codes);
  // Turned back to count from 0 so that it can index the codes; the dialog gets it plus 1 below.
  const int startIndex = static_cast<int>(startEntry(prompt.initialTypeKey, filter.count)) - 1;
  std::string name = prompt.fileName;
  if (!prompt.open) {
    const zfileextcode initialCode =
        startIndex >= 0 && startIndex < static_cast<int>(filter.codes.size()) ? filter.codes[static_cast<size_t>(startIndex)]
                                                                                : 0;
    // The proposed name depends on the starting type, so the entry has to be settled before the
    // dialog is built.
    name = ProposedSaveName(name, initialCode, !filter.defaultExtension.empty(), UppercaseDocNames() != 0);
  }
  CFileDlg dialog(filter.codes, prompt.open ? TRUE : FALSE, prompt.title, filter.defaultExtension, name, prompt.flags);
  dialog.filter = filter.text;
  dialog.filterIndex = static_cast<DWORD>(startIndex + 1);
  dialog.initialFolder = GetLastFileFolder();
  if (dialog.DoModal() != IDOK) return false;
  prompt.path = dialog.GetPathName();
  SetLastFileFolder(GetPathDirectory(prompt.path));
  const size_t entry = dialog.filterIndex >= 1 ? dialog.filterIndex - 1 : 0;
  prompt.chosenCode = entry < filter.codes.size() ? filter.codes[entry] : 0;
  SetSavedFilterIndex(prompt.initialTypeKey, static_cast<int>(dialog.filterIndex) - 1);
  if (prompt.multiSelect) {
    prompt.paths = dialog.GetPathNames();
    // With several files the folder of the first path replaces the one stored above.
    if (!prompt.paths.empty()) SetLastFileFolder(GetPathDirectory(prompt.paths.front()));
  }
  return true;
}

}  // namespace documents
