#pragma once
// The drop target of the main frame and of every view: files dragged from
// the file manager onto the window open through the application's
// open-document path, in the order of the list. Drops are refused while the
// main window is disabled (a modal dialog is open) unless the owner asked
// otherwise.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pal/qt_wnd/afx.h"

// What becomes of a document opened from a virtual file: it keeps no path
// and its workspace takes the file's name (the documents layer installs it).
using VirtualFileOpened = void (*)(CDocument* document, const std::string& fileName);
void SetVirtualFileOpened(VirtualFileOpened handler);

class CFileDropTarget : public COleDropTarget {
  DECLARE_DYNAMIC(CFileDropTarget)
 public:
  using DropHandler = std::function<BOOL(CWnd*, COleDataObject*, DROPEFFECT, CPoint)>;

  // Registers the target on the window with the text that tells what a drop
  // does; with openFiles set a drop opens the dropped files.
  BOOL RegisterTarget(CWnd* window, const std::string& description, bool openFiles, bool acceptWhileDisabled);
  const std::string& Description() const { return description_; }
  // What a drop does from now on (in place of opening the files).
  void SetDropHandler(DropHandler handler) { dropHandler_ = std::move(handler); }
  bool IsRegistered() const { return registered_; }

  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
  void OnDragLeave(CWnd* pWnd) override;

  // Whether a drop would be taken now: the main window is a frame window and
  // enabled (or drops are accepted while it is not), and the drag carries
  // files.
  bool CanAcceptData(COleDataObject* pDataObject) const;

  // The non-empty file names of the drag, in order. A drag without files
  // that carries a virtual file gives that one, written to the temporary
  // folder under its own name (numbered "name(2).ext" and on when taken);
  // only the last part of the source's name is used, so it cannot lead out
  // of the temporary folder. False when neither list holds a path.
  static bool CollectDroppedFiles(COleDataObject* pDataObject, std::vector<std::string>& files,
                                  std::vector<std::string>& virtualFiles);
  static bool CollectDroppedFiles(COleDataObject* pDataObject, std::vector<std::string>& files) {
    std::vector<std::string> virtualFiles;
    return CollectDroppedFiles(pDataObject, files, virtualFiles) && !files.empty();
  }
  // Moves the temporary file to its folder under the name, the first free
  // of "name", "base(2).ext", "base(3).ext"...; answers the final path.
  static std::string MoveToFriendlyName(const std::string& temporaryPath, const std::string& name);
  // The drop handler of an owner that opens files: every dropped file goes
  // through the application's open-document path; a virtual file's
  // document keeps no path and its temporary copy is deleted once opened.
  // False when the drag held no file.
  static BOOL OpenDroppedFiles(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);

 private:
  std::string description_;
  bool registered_ = false;
  bool acceptWhileDisabled_ = false;
  DropHandler dropHandler_;
};
