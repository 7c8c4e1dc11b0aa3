#include "ui/app/file_drop_target.h"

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

bool CFileDropTarget::CollectDroppedFiles(COleDataObject* pDataObject, std::vector<std::string>& files) {
  if (pDataObject == nullptr || !pDataObject->IsDataAvailable(CF_HDROP)) return false;
  for (const std::string& name : pDataObject->GetFileNames())
    if (!name.empty()) files.push_back(name);
  return !files.empty();
}

BOOL CFileDropTarget::OpenDroppedFiles(CWnd*, COleDataObject* pDataObject, DROPEFFECT, CPoint) {
  std::vector<std::string> files;
  if (!CollectDroppedFiles(pDataObject, files)) return FALSE;
  if (CWinApp* app = AfxGetApp())
    for (const std::string& file : files) (void)app->OpenDocumentFile(file.c_str());
  return TRUE;
}
