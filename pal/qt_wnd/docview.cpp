/*
 * Connects files, documents, views and document templates: a template creates a document and its
 * frame, each view attaches itself to the document, and the document loads or saves through a
 * CFile and a CArchive. Views and documents hold plain pointers to each other, as do documents and
 * templates, so each destructor unhooks itself from the other side. Lifetime follows the views:
 * when the last one detaches, an auto-deleting document closes and deletes itself. A command not
 * handled by a view goes to its document and then to the document's template.
 */
#include "pal/qt_wnd/docview.h"

#include <algorithm>

#include "pal/qt_wnd/app.h"
#include "pal/qt_wnd/qt_impl.h"
#include "pal/qt_wnd/resource_table.h"

namespace pal {

// These macros supply the runtime class records that IsKindOf reads; ReportSaveLoadException
// relies on them to recognise a CUserException.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

void AfxThrowUserException() { throw new CUserException; }
// Exceptions are thrown as heap pointers, so whoever catches one and doesn't rethrow it must
// delete it, as OnOpenDocument and OnSaveDocument do.
void AfxThrowArchiveException(int cause) { throw new CArchiveException(cause); }

// ---- files ----

CFile::~CFile() { Close(); }

// Any file already open is closed first, even if the new open then fails. modeCreate with
// modeWrite gives "wb", which empties an existing file; modeWrite alone gives "r+b", which keeps
// the contents but needs the file to exist. Share flags play no part in choosing the mode.
BOOL CFile::Open(const std::string& path, UINT nOpenFlags) {
  Close();
  const char* mode = (nOpenFlags & modeCreate) ? ((nOpenFlags & modeReadWrite) ? "w+b" : "wb")
                     : (nOpenFlags & (modeWrite | modeReadWrite)) ? "r+b"
                                                                   : "rb";
  file_ = std::fopen(path.c_str(), mode);
  if (file_ == nullptr) return FALSE;
  path_ = path;
  return TRUE;
}

// Resetting the pointer makes a second Close harmless, which matters because the destructor closes
// again after an explicit Close.
void CFile::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

UINT CFile::Read(void* buf, UINT count) {
  return file_ ? static_cast<UINT>(std::fread(buf, 1, count, file_)) : 0;
}

// A short write throws instead of returning a count, so a failure inside Serialize reaches the
// catch block in OnSaveDocument.
void CFile::Write(const void* buf, UINT count) {
  if (file_ == nullptr || std::fwrite(buf, 1, count, file_) != count) AfxThrowArchiveException();
}

ULONGLONG CFile::Seek(LONGLONG off, UINT from) {
  if (file_ == nullptr) return 0;
  int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
  std::fseek(file_, static_cast<long>(off), whence);
  return static_cast<ULONGLONG>(std::ftell(file_));
}

// The size is found by seeking to the end, so the current position is saved and put back for the
// next Read or Write.
ULONGLONG CFile::GetLength() const {
  if (file_ == nullptr) return 0;
  long at = std::ftell(file_);
  std::fseek(file_, 0, SEEK_END);
  long size = std::ftell(file_);
  std::fseek(file_, at, SEEK_SET);
  return static_cast<ULONGLONG>(size);
}

// ---- documents ----

CDocument::CDocument() = default;

// Views may outlive the document. Clearing their back pointers keeps ~CView from calling
// RemoveView on a deleted object.
CDocument::~CDocument() {
  for (CView* view : views_) view->m_pDocument = nullptr;
  if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.clear();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* lpszPathName) {
  CFile file;
  if (lpszPathName == nullptr || !file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite)) {
    ReportSaveLoadException(lpszPathName, nullptr, FALSE, 0);
    return FALSE;
  }
  DeleteContents();
  // The document counts as modified while it loads; the flag is cleared only once Serialize has
  // returned without throwing.
  SetModifiedFlag(TRUE);
  CArchive archive(&file, CArchive::load);
  archive.m_pDocument = this;
  try {
    Serialize(archive);
  } catch (CException* e) {
    file.Close();
    // Serialize may have stopped halfway, so whatever it had already loaded is dropped.
    DeleteContents();
    ReportSaveLoadException(lpszPathName, e, FALSE, 0);
    delete e;
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* lpszPathName) {
  CFile file;
  if (lpszPathName == nullptr || !file.Open(lpszPathName, CFile::modeCreate | CFile::modeWrite)) {
    ReportSaveLoadException(lpszPathName, nullptr, TRUE, 0);
    return FALSE;
  }
  CArchive archive(&file, CArchive::store);
  archive.m_pDocument = this;
  try {
    Serialize(archive);
  } catch (CException* e) {
    ReportSaveLoadException(lpszPathName, e, TRUE, 0);
    delete e;
    return FALSE;
  }
  // Reached only after a complete Serialize, so a failed save leaves the modified flag as it was.
  SetModifiedFlag(FALSE);
  return TRUE;
}

// A user exception was reported by whoever threw it; anything else gets the
// generic message (the prompt string when given).
void CDocument::ReportSaveLoadException(const char*, CException* e, BOOL bSaving, UINT nIDPDefault) {
  if (e != nullptr && e->IsKindOf(RUNTIME_CLASS(CUserException))) return;
  std::string text;
  if (nIDPDefault == 0 || !LoadStringResource(nIDPDefault, text)) {
    text = bSaving ? "Failed to save document." : "Failed to open document.";
  }
  AfxMessageBox(text, MB_ICONEXCLAMATION);
}

// TRUE means the caller may go on closing. No discards the changes and returns TRUE, Cancel
// returns FALSE, and Yes returns the result of the save, so a failed save also stops the close.
BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  std::string name = m_strTitle.empty() ? std::string("Untitled") : m_strTitle;
  switch (AfxMessageBox("Save changes to " + name + "?", MB_YESNOCANCEL)) {
    case IDCANCEL: return FALSE;
    case IDYES: return OnSaveDocument(m_strPathName.c_str());
    default: return TRUE;
  }
}

// The user is asked to save only when every view sits in pFrame, because closing one of several
// frames loses no data.
BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame) {
  for (CView* view : views_) {
    if (view->GetParentFrame() != pFrame) return TRUE;  // another frame still shows the document
  }
  return SaveModified();
}

void CDocument::OnCloseDocument() {
  BOOL autoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;  // the document outlives its views while they close
  // Destroying a frame destroys its views, and each ~CView calls RemoveView, which shortens
  // views_. The front is therefore read afresh on every pass instead of iterating. A view without
  // a live frame window is only detached.
  while (!views_.empty()) {
    CView* view = views_.front();
    CFrameWnd* frame = view->GetParentFrame();
    if (frame != nullptr && IsWindow(frame->m_hWnd)) {
      frame->DestroyWindow();
    } else {
      RemoveView(view);
    }
  }
  m_bAutoDelete = autoDelete;
  DeleteContents();
  // Nothing may touch the document after this call when it is auto-deleting; RemoveView and
  // OnFileClose both return straight after it.
  if (m_bAutoDelete) delete this;
}

void CDocument::SetPathName(const char* lpszPathName, BOOL bAddToMRU) {
  m_strPathName = lpszPathName ? lpszPathName : "";
  // Both separators count, so "docs/a\b.txt" gives the title "b.txt"; a path with no separator is
  // used whole.
  size_t slash = m_strPathName.find_last_of("/\\");
  SetTitle(slash == std::string::npos ? m_strPathName : m_strPathName.substr(slash + 1));
  if (bAddToMRU && AfxGetApp() != nullptr && !m_strPathName.empty()) AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::SetTitle(const std::string& title) {
  m_strTitle = title;
  for (CView* view : views_) {
    if (CFrameWnd* frame = view->GetParentFrame()) frame->OnUpdateFrameTitle(TRUE);
  }
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  // Iterates over a copy, so an OnUpdate that adds or removes views can't invalidate the loop.
  for (CView* view : std::vector<CView*>(views_)) {
    if (view != pSender) view->OnUpdate(pSender, lHint, pHint);
  }
}

void CDocument::AddView(CView* pView) {
  // Adding the same view twice is ignored; a duplicate entry would survive the single erase in
  // RemoveView.
  if (std::find(views_.begin(), views_.end(), pView) != views_.end()) return;
  views_.push_back(pView);
  pView->m_pDocument = this;
}

// The last view gone closes an auto-deleting document.
void CDocument::RemoveView(CView* pView) {
  auto it = std::find(views_.begin(), views_.end(), pView);
  if (it == views_.end()) return;
  views_.erase(it);
  pView->m_pDocument = nullptr;
  if (views_.empty() && m_bAutoDelete) OnCloseDocument();
}

POSITION CDocument::GetFirstViewPosition() const {
  // A position is a one-based index cast to a pointer, which leaves null free to mean the end.
  return views_.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

// With two views, position 1 returns views_[0] and moves to 2; position 2 returns views_[1] and
// becomes null. An index beyond the list, as after views were removed, returns null and ends the
// walk.
CView* CDocument::GetNextView(POSITION& rPosition) const {
  auto index = reinterpret_cast<std::uintptr_t>(rPosition);
  if (index == 0 || index > views_.size()) {
    rPosition = nullptr;
    return nullptr;
  }
  CView* view = views_[index - 1];
  rPosition = index < views_.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
  return view;
}

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
  ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
END_MESSAGE_MAP()

void CDocument::OnFileClose() {
  if (!SaveModified()) return;
  OnCloseDocument();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- views ----

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView() {
  if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

BOOL CView::Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                   CWnd* pParentWnd, UINT nID, void* pContext) {
  auto* context = static_cast<CCreateContext*>(pContext);
  // The view joins its document before the window exists, so message handlers that run during
  // creation can already reach m_pDocument.
  if (context != nullptr && context->m_pCurrentDoc != nullptr) context->m_pCurrentDoc->AddView(this);
  return CWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

// The first update has no sender and no hint, so by default the whole view is repainted.
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
  if (bActivate && pActivateView == this) SetFocus();
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

void CView::OnPaint() { Default(); }

void CView::OnDestroy() {
  CFrameWnd* frame = GetParentFrame();
  // The frame must let go of its active view here, since the view deletes itself in PostNcDestroy.
  if (frame != nullptr && frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
  Default();
}

// Views must be allocated with new, because the end of their window deletes them.
void CView::PostNcDestroy() { delete this; }

// A view's command goes to the view, then to its document.
BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- templates ----

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {}

CDocTemplate::~CDocTemplate() {
  // Documents still open (their windows already gone) go with their template.
  while (!docs_.empty()) {
    CDocument* doc = docs_.back();
    docs_.pop_back();
    // With the link cleared, ~CDocument doesn't call RemoveDocument on a template that is being
    // destroyed.
    doc->m_pDocTemplate = nullptr;
    delete doc;
  }
}

HMENU CDocTemplate::SharedMenu() {
  if (!sharedLoaded_) {
    // Set before loading, so a missing menu is not looked up again on each call. sharedMenu_ owns
    // the menu and m_hMenuShared only borrows its handle.
    sharedLoaded_ = true;
    auto menu = std::make_unique<CMenu>();
    if (menu->LoadMenu(m_nIDResource)) sharedMenu_ = std::move(menu);
    m_hMenuShared = sharedMenu_ ? sharedMenu_->m_hMenu : nullptr;
    m_hAccelTable = LoadAccelerators(m_nIDResource);
  }
  return m_hMenuShared;
}

HACCEL CDocTemplate::SharedAccelerators() {
  (void)SharedMenu();
  return m_hAccelTable;
}

CDocument* CDocTemplate::CreateNewDocument() {
  CObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
  // The cast rejects a class that isn't a document; the object made is then deleted and the caller
  // gets null.
  auto* doc = dynamic_cast<CDocument*>(object);
  if (doc == nullptr) {
    delete object;
    return nullptr;
  }
  AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  // The context carries the document and the view class through LoadFrame; CView::Create takes the
  // document from it to attach the view.
  CCreateContext context;
  context.m_pCurrentFrame = pOther;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
  auto* frame = dynamic_cast<CFrameWnd*>(object);
  if (frame == nullptr) {
    delete object;
    return nullptr;
  }
  // A frame that fails to load has deleted itself (PostNcDestroy).
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
  docs_.push_back(pDoc);
  pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
  std::erase(docs_, pDoc);
  pDoc->m_pDocTemplate = nullptr;
}

POSITION CDocTemplate::GetFirstDocPosition() const {
  return docs_.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

CDocument* CDocTemplate::GetNextDoc(POSITION& rPos) const {
  auto index = reinterpret_cast<std::uintptr_t>(rPos);
  if (index == 0 || index > docs_.size()) {
    rPos = nullptr;
    return nullptr;
  }
  CDocument* doc = docs_[index - 1];
  rPos = index < docs_.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
  return doc;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  while (!docs_.empty()) docs_.back()->OnCloseDocument();
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible) {
  CDocument* doc = CreateNewDocument();
  if (doc == nullptr) return nullptr;
  BOOL autoDelete = doc->m_bAutoDelete;
  doc->m_bAutoDelete = FALSE;  // a failed frame must not take the document with it
  CFrameWnd* frame = CreateNewFrame(doc, nullptr);
  // Restored before loading, because the failure path below relies on auto-deletion to free the
  // document along with its last view.
  doc->m_bAutoDelete = autoDelete;
  if (frame == nullptr) {
    delete doc;
    return nullptr;
  }
  // The frame and views already exist while the document loads. InitialUpdateFrame comes last, so
  // the views' first update sees the loaded contents and the final title.
  BOOL opened = lpszPathName == nullptr ? doc->OnNewDocument() : doc->OnOpenDocument(lpszPathName);
  if (!opened) {
    frame->DestroyWindow();  // its view goes, and with the last view the document
    return nullptr;
  }
  if (lpszPathName != nullptr) doc->SetPathName(lpszPathName);
  InitialUpdateFrame(frame, doc, bMakeVisible);
  return doc;
}

}  // namespace pal
