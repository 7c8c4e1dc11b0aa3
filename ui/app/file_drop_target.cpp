#include "ui/app/file_drop_target.h"

#include <filesystem>
#include <fstream>

#include "pal/file_api.h"

IMPLEMENT_DYNAMIC(CFileDropTarget, COleDropTarget)

BOOL CFileDropTarget::RegisterTarget(CWnd* window, const std::string& description, bool openFiles,
                                     bool acceptWhileDisabled) {
  description_ = description;
  if (openFiles) dropHandler_ = &CFileDropTarget::OpenDroppedFiles;
  acceptWhileDisabled_ = acceptWhileDisabled;
  registered_ = true;
  return Register(window);
}

bool CFileDropTarget::CanAcceptData(COleDataObject* pDataObject) const {
  if (pDataObject == nullptr) return false;
  if (!acceptWhileDisabled_) {
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr || dynamic_cast<CFrameWnd*>(main) == nullptr || !main->IsWindowEnabled()) return false;
  }
  return pDataObject->IsDataAvailable(CF_HDROP) || pDataObject->IsDataAvailable(std::string("FileContents"));
}

DROPEFFECT CFileDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  (void)COleDropTarget::OnDragEnter(pWnd, pDataObject, dwKeyState, point);
  return CanAcceptData(pDataObject) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

DROPEFFECT CFileDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  (void)COleDropTarget::OnDragOver(pWnd, pDataObject, dwKeyState, point);
  return CanAcceptData(pDataObject) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

BOOL CFileDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  // The system asks only after an accepted enter; a drop that comes anyway
  // while the main window is disabled is refused all the same.
  if (!CanAcceptData(pDataObject)) return FALSE;
  if (dropHandler_) return dropHandler_(pWnd, pDataObject, dropEffect, point);
  return COleDropTarget::OnDrop(pWnd, pDataObject, dropEffect, point);
}

void CFileDropTarget::OnDragLeave(CWnd* pWnd) { COleDropTarget::OnDragLeave(pWnd); }

namespace {

VirtualFileOpened& virtualFileOpened() {
  static VirtualFileOpened handler = nullptr;
  return handler;
}

// The last part of a name given by a drag source; empty for a name that is
// no file name.
std::string plainFileName(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  if (last == "." || last == "..") last.clear();
  if (last.find('\0') != std::string::npos) last.clear();
  return last;
}

bool exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(path), error);
}

}  // namespace

void SetVirtualFileOpened(VirtualFileOpened handler) { virtualFileOpened() = handler; }

std::string CFileDropTarget::MoveToFriendlyName(const std::string& temporaryPath, const std::string& name) {
  std::string folder = temporaryPath.substr(0, temporaryPath.find_last_of('/') + 1);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  folder += '/';
  std::string target = folder + name;
  if (exists(target)) {
    const size_t dot = name.find_last_of('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    for (int n = 2; exists(target); ++n) target = folder + base + "(" + std::to_string(n) + ")." + extension;
  }
  std::error_code error;
  std::filesystem::rename(temporaryPath, target, error);
  if (error) {
    std::filesystem::copy_file(temporaryPath, target, std::filesystem::copy_options::overwrite_existing, error);
    std::filesystem::remove(temporaryPath, error);
  }
  return target;
}

bool CFileDropTarget::CollectDroppedFiles(COleDataObject* pDataObject, std::vector<std::string>& files,
                                          std::vector<std::string>& virtualFiles) {
  if (pDataObject == nullptr) return false;
  if (pDataObject->IsDataAvailable(CF_HDROP)) {
    for (const std::string& name : pDataObject->GetFileNames())
      if (!name.empty()) files.push_back(name);
  } else if (pDataObject->IsDataAvailable(std::string("FileContents"))) {
    const std::string name = pDataObject->IsDataAvailable(std::string("FileGroupDescriptorW"))
                                 ? plainFileName(pDataObject->GetVirtualFileName())
                                 : std::string();
    std::vector<char> contents;
    std::string temporary;
    if (pDataObject->GetVirtualFileContents(contents) && GetTempFileName(GetTempPath(), "DRG", temporary) != 0) {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
      out.close();
      if (out)
        virtualFiles.push_back(name.empty() ? temporary : MoveToFriendlyName(temporary, name));
      else
        (void)DeleteFile(temporary);
    }
  }
  return !files.empty() || !virtualFiles.empty();
}

BOOL CFileDropTarget::OpenDroppedFiles(CWnd*, COleDataObject* pDataObject, DROPEFFECT, CPoint) {
  std::vector<std::string> files;
  std::vector<std::string> virtualFiles;
  if (!CollectDroppedFiles(pDataObject, files, virtualFiles)) return FALSE;
  if (CWinApp* app = AfxGetApp()) {
    for (const std::string& file : files) (void)app->OpenDocumentFile(file.c_str());
    for (const std::string& file : virtualFiles) {
      CDocument* document = app->OpenDocumentFile(file.c_str());
      if (document != nullptr)
        if (VirtualFileOpened opened = virtualFileOpened())
          opened(document, std::filesystem::path(file).filename().string());
      (void)DeleteFile(file);
    }
  }
  return TRUE;
}
