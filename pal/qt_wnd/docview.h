#pragma once
// Documents, views and document templates. A template makes a document, a
// child frame and a view from their run-time classes, opens the document and
// gives the view its first update. The view draws through the platform's
// device context (OnDraw); the document serialises through an archive over a
// file. Commands reach the view first, then its document, then the template.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "pal/qt_wnd/frame.h"
#include "pal/qt_wnd/menu.h"

namespace pal {

using POSITION = void*;

// Exceptions of document loading and saving. The framework reports them
// (ReportSaveLoadException); a user exception means the message was shown.
class CException : public CObject {
  DECLARE_DYNAMIC(CException)
};
class CUserException : public CException {
  DECLARE_DYNAMIC(CUserException)
};
class CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)
 public:
  enum { none = 0, genericException = 1, badIndex, endOfFile };
  explicit CArchiveException(int cause = genericException) : m_cause(cause) {}
  int m_cause;
};
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowArchiveException(int cause = CArchiveException::genericException);

class CFile {
 public:
  enum OpenFlags : UINT { modeRead = 0x0000, modeWrite = 0x0001, modeReadWrite = 0x0002, modeCreate = 0x1000,
                          shareDenyWrite = 0x0020, typeBinary = 0x8000 };
  enum SeekPosition { begin = 0, current = 1, end = 2 };
  CFile() = default;
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  BOOL Open(const std::string& path, UINT nOpenFlags);
  void Close();
  UINT Read(void* buf, UINT count);
  void Write(const void* buf, UINT count);
  ULONGLONG Seek(LONGLONG off, UINT from);
  ULONGLONG GetLength() const;
  void SeekToBegin() { Seek(0, begin); }
  std::string GetFilePath() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
};

class CArchive {
 public:
  enum Mode { store = 0, load = 1 };
  CArchive(CFile* pFile, UINT nMode) : file_(pFile), mode_(nMode) {}
  BOOL IsLoading() const { return (mode_ & load) != 0; }
  BOOL IsStoring() const { return !IsLoading(); }
  CFile* GetFile() const { return file_; }
  void Close() {}
  class CDocument* m_pDocument = nullptr;

 private:
  CFile* file_;
  UINT mode_;
};

class CView;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  CDocument();
  ~CDocument() override;

  BOOL m_bAutoDelete = TRUE;
  BOOL m_bEmbedded = FALSE;

  virtual BOOL OnNewDocument();
  // Reads the file through Serialize; exceptions are reported and answer FALSE.
  virtual BOOL OnOpenDocument(const char* lpszPathName);
  virtual BOOL OnSaveDocument(const char* lpszPathName);
  // Closes every frame of the document's views, then deletes the document.
  virtual void OnCloseDocument();
  virtual void DeleteContents() {}
  virtual void Serialize(CArchive& ar) { (void)ar; }
  virtual void ReportSaveLoadException(const char* lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);
  virtual BOOL SaveModified();
  virtual BOOL CanCloseFrame(CFrameWnd* pFrame);

  virtual void SetPathName(const char* lpszPathName, BOOL bAddToMRU = TRUE);
  const std::string& GetPathName() const { return m_strPathName; }
  // The document keeps no path (its title stays).
  void ClearPathName() { m_strPathName.clear(); }
  virtual void SetTitle(const std::string& title);
  const std::string& GetTitle() const { return m_strTitle; }
  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

  void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
  void AddView(CView* pView);
  void RemoveView(CView* pView);
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& rPosition) const;
  const std::vector<CView*>& views() const { return views_; }
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // File > Close (ID_FILE_CLOSE): closes the document when its frames may close.
  void OnFileClose();

  CDocTemplate* m_pDocTemplate = nullptr;

 protected:
  std::string m_strTitle;
  std::string m_strPathName;
  BOOL m_bModified = FALSE;
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<CView*> views_;
};

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  CView();
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }
  BOOL Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd, UINT nID, void* pContext = nullptr) override;

  virtual void OnInitialUpdate();
  virtual void OnDraw(CDC* pDC) = 0;
  virtual void OnPrepareDC(CDC* pDC, void* pInfo = nullptr) { (void)pDC; (void)pInfo; }
  virtual void OnPrint(CDC* pDC, void* pInfo) { (void)pInfo; OnDraw(pDC); }
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
  virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) { (void)nState; (void)pFrameWnd; }
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void PostNcDestroy() override;
  // Paints the view: OnPrepareDC and OnDraw on a raster device context of the
  // client area, which then goes to the screen.
  void paintWindow() override;

 protected:
  void OnPaint();
  void OnDestroy();
  LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

  CDocument* m_pDocument = nullptr;
  friend class CDocument;
  friend class CFrameWnd;
  DECLARE_MESSAGE_MAP()
};

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)
 public:
  CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
               const CRuntimeClass* pViewClass);
  ~CDocTemplate() override;

  // Opens the file in a new document, frame and view (a new empty document for
  // null); null when the document could not be opened.
  virtual CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) = 0;
  virtual CDocument* CreateNewDocument();
  virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
  virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
  virtual void AddDocument(CDocument* pDoc);
  virtual void RemoveDocument(CDocument* pDoc);
  POSITION GetFirstDocPosition() const;
  CDocument* GetNextDoc(POSITION& rPos) const;
  const std::vector<CDocument*>& documents() const { return docs_; }
  void CloseAllDocuments(BOOL bEndSession);
  UINT GetResourceId() const { return m_nIDResource; }
  // The menu and accelerator table of the template's resource id that its
  // documents' child frames share, loaded on first use (null when the
  // resource library has none); the main frame shows the active child's menu.
  HMENU SharedMenu();
  HACCEL SharedAccelerators();

  UINT m_nIDResource;
  HMENU m_hMenuShared = nullptr;
  HACCEL m_hAccelTable = nullptr;
  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;

 private:
  std::vector<CDocument*> docs_;
  std::unique_ptr<CMenu> sharedMenu_;
  bool sharedLoaded_ = false;
};

class CMultiDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CMultiDocTemplate)
 public:
  using CDocTemplate::CDocTemplate;
  CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) override;
};

}  // namespace pal
