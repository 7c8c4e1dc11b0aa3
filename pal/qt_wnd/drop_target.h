#pragma once
// Drag and drop onto a window: a drop target registered on a window is asked
// about every drag that enters, moves over, leaves or drops on it. What a
// drag offers is seen as a data object; on this platform that is a list of
// local files (a uri list of file: addresses). Nothing else is offered: no
// virtual file contents and no drag-image descriptions.
#include <string>
#include <vector>

#include "pal/qt_wnd/cmdtarget.h"
#include "pal/qt_wnd/win_defs.h"

namespace pal {

class CWnd;

using DROPEFFECT = DWORD;
inline constexpr DROPEFFECT DROPEFFECT_NONE = 0;
inline constexpr DROPEFFECT DROPEFFECT_COPY = 1;
inline constexpr UINT CF_HDROP = 15;

// What a drag offers: the plain file list (CF_HDROP) when it carries files.
class COleDataObject {
 public:
  COleDataObject() = default;
  explicit COleDataObject(std::vector<std::string> files) : files_(std::move(files)) {}
  // CF_HDROP when the drag carries at least one file. Of the registered
  // formats by name, a virtual file (one that exists only inside the
  // dragging program) offers "FileContents", and "FileGroupDescriptorW"
  // when it has a name.
  BOOL IsDataAvailable(UINT format) const { return format == CF_HDROP && !files_.empty(); }
  BOOL IsDataAvailable(const std::string& formatName) const {
    if (formatName == "FileContents") return hasVirtualFile_;
    if (formatName == "FileGroupDescriptorW") return hasVirtualFile_ && !virtualName_.empty();
    return FALSE;
  }
  // The dropped files in the order of the list (a name may be empty).
  const std::vector<std::string>& GetFileNames() const { return files_; }
  // A virtual file: its name as the source gives it, and its contents
  // (false when the source cannot give them).
  void SetVirtualFile(std::string name, std::vector<char> contents, bool readable = true) {
    hasVirtualFile_ = true;
    virtualName_ = std::move(name);
    virtualContents_ = std::move(contents);
    virtualReadable_ = readable;
  }
  const std::string& GetVirtualFileName() const { return virtualName_; }
  bool GetVirtualFileContents(std::vector<char>& contents) const {
    if (!hasVirtualFile_ || !virtualReadable_) return false;
    contents = virtualContents_;
    return true;
  }

 private:
  std::vector<std::string> files_;
  bool hasVirtualFile_ = false;
  bool virtualReadable_ = true;
  std::string virtualName_;
  std::vector<char> virtualContents_;
};

class COleDropTarget : public CCmdTarget {
  DECLARE_DYNAMIC(COleDropTarget)
 public:
  COleDropTarget() = default;
  ~COleDropTarget() override;
  COleDropTarget(const COleDropTarget&) = delete;
  COleDropTarget& operator=(const COleDropTarget&) = delete;

  // Makes the target the window's; false without a window or when the
  // window already has another target.
  BOOL Register(CWnd* pWnd);
  void Revoke();
  CWnd* window() const { return window_; }

  virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  virtual void OnDragLeave(CWnd* pWnd);

 private:
  CWnd* window_ = nullptr;
};

// Drags the files onto the window as the desktop would (enter, then a drop
// when the target accepted the enter), through the same event path as a
// real drag; for tests. Answers the effect of the enter and whether the drop
// succeeded.
struct FileDropResult {
  DROPEFFECT entered = DROPEFFECT_NONE;
  bool dropped = false;
};
FileDropResult inputFileDrop(CWnd* wnd, const std::vector<std::string>& files, CPoint point = CPoint(10, 10));

}  // namespace pal
