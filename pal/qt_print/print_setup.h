#pragma once
// The print set-up object of the class library (CPrintDialog) and the forms
// of a printer (GetForm).
//
// The set-up object holds the printer chosen, the part of its settings
// (DEVMODE) that the program reads and changes (orientation, form, copies)
// and its device context: a printed document of the chosen paper that is
// written as a PDF and, when it ends, sent to the printer through the
// spooler calls or kept in the file it was started with (PdfPrintDocument).
//
// DoModal shows the platform's print set-up dialog through the modal runner
// (run-time class "CPrintDialog"): the installed printers, the forms of the
// printer chosen and the orientation; OK keeps the choice in the object,
// Cancel leaves it as it was. A test's script chooses through SelectPrinter
// and the DEVMODE and answers with the end code.
//
// The object owns its device context; deleting the object deletes it.
// User-interface thread only.
#include <memory>
#include <string>

#include "pal/gdi/print_document.h"
#include "pal/qt_wnd/dialog.h"

namespace pal {

inline constexpr DWORD PD_PRINTTOFILE = 0x00000020;
inline constexpr DWORD PD_PRINTSETUP = 0x00000040;
inline constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;
inline constexpr short DMORIENT_PORTRAIT = 1;
inline constexpr short DMORIENT_LANDSCAPE = 2;
inline constexpr DWORD ERROR_INVALID_FORM_NAME = 1902;

// The printer settings the program uses.
struct DEVMODE {
  short dmOrientation = DMORIENT_PORTRAIT;
  short dmCopies = 1;
  std::string dmFormName = "A4";
};

// A form of a printer (level 1): its name, its size and the part of it the
// printer can print on, in thousandths of a millimetre, portrait.
struct FORM_INFO_1 {
  std::string pName;
  SIZE Size{0, 0};
  RECT ImageableArea{0, 0, 0, 0};
};

// The form of that name (any case) on an open printer; FALSE (with
// ERROR_INVALID_FORM_NAME) when the printer has no such form, or for a
// handle that is no printer.
BOOL GetForm(HANDLE printer, const std::string& formName, DWORD level, FORM_INFO_1* form);

class CPrintDialog : public CDialog {
  DECLARE_DYNAMIC(CPrintDialog)
 public:
  // The dialog's flags (PRINTDLG's Flags).
  struct PrintDlgRecord {
    DWORD Flags = 0;
  };

  // printSetupOnly: the set-up dialog (the only one this object shows).
  explicit CPrintDialog(BOOL printSetupOnly, DWORD flags = 0, CWnd* parent = nullptr);
  ~CPrintDialog() override;
  CPrintDialog(const CPrintDialog&) = delete;
  CPrintDialog& operator=(const CPrintDialog&) = delete;

  // The default printer with its own settings, unless a printer was chosen
  // before; FALSE when there is none.
  BOOL GetDefaults();
  const std::string& GetDeviceName() const { return deviceName_; }
  // The chosen printer's settings; null while no printer is chosen.
  DEVMODE* GetDevMode() { return deviceName_.empty() ? nullptr : &devMode_; }
  // Chooses the printer with its own settings (its default form, portrait,
  // one copy); an empty name leaves none chosen.
  void SelectPrinter(const std::string& name);

  // The printer's device context: a printed document of the chosen form as
  // it lies in the chosen orientation. False without a printer.
  bool CreatePrinterDC();
  PrintDocument* GetPrinterDC() const { return dc_.get(); }
  void DeletePrinterDC() { dc_.reset(); }

  // The platform dialog: the printers, their forms and the orientation; OK
  // takes what is shown.
  BOOL OnInitDialog() override;
  void OnOK() override;

  PrintDlgRecord m_pd;
  // The resolution of the device context (dots per inch).
  int m_dotsPerInch = 300;

 private:
  struct Form;
  std::string deviceName_;
  DEVMODE devMode_;
  std::unique_ptr<PrintDocument> dc_;
  std::unique_ptr<Form> form_;
};

}  // namespace pal
