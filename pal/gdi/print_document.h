#pragma once
// A printed document: the device context of a printer together with the
// document and page calls of a Windows printer context (StartDoc, StartPage,
// EndPage, EndDoc). The engine's printer driver draws one plot page through
// it; which printer it reaches and how the pages get there (a PDF sent
// through the spooler) is the concern of the object behind it.
//
// Ownership: whoever made the document owns it; the driver either borrows
// the one the user interface handed over or owns one it asked for.
#include <string_view>

#include "pal/gdi/dc.h"

namespace pal {

// Flags of the print dialog (PRINTDLG).
inline constexpr DWORD PD_NOSELECTION = 0x00000004;
inline constexpr DWORD PD_NOPAGENUMS = 0x00000008;
inline constexpr DWORD PD_RETURNDC = 0x00000100;
inline constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;

// What a print dialog is asked to show: its flags, the page range and the
// number of copies.
struct PrintDialogRequest {
  DWORD flags = 0;
  WORD fromPage = 1;
  WORD toPage = 1;
  WORD minPage = 1;
  WORD maxPage = 1;
  WORD copies = 1;
};

class PrintDocument {
 public:
  virtual ~PrintDocument() = default;
  virtual Dc& dc() = 0;
  // Starts the document named docName; a non-empty outputFile keeps the
  // document in that file instead of sending it to the printer. > 0 on success.
  virtual int StartDoc(std::string_view docName, std::string_view outputFile) = 0;
  virtual int StartPage() = 0;
  virtual int EndPage() = 0;
  // Ends the document and delivers it; > 0 on success.
  virtual int EndDoc() = 0;
};

}  // namespace pal
