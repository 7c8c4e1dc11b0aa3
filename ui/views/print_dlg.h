#pragma once
// Printing a view's design: the print set-up object (the printer chosen,
// its orientation and paper), the print jobs around each plotted sheet, the
// print dialog 9 (`CPrintDlg`) with its sheet layout and plot command
// lines, the plot command dialog 143 and the page list of the print preview
// 188.
//
// Every sheet is printed by one engine command line, "plot prtman", the
// view's display options and the transform and window options of the sheet,
// run through the view's command runner while a print job is open. A job is
// a PDF of the printer's paper: kept in the file printed to, or sent to the
// printer through the spooler when it ends.
#include <memory>
#include <string>

#include "pal/gdi/print_document.h"
#include "pal/qt_print/paper_forms.h"
#include "pal/qt_wnd/afx.h"
#include "pal/registry.h"
#include "ui/app/coord_values.h"
#include "ui/views/plot_wnd.h"

namespace views {

class CQNView;

// The part of a printer's DEVMODE the dialog reads: dmOrientation (1
// portrait, 2 landscape) and dmFormName (one of the printer's forms).
struct PrinterDevMode {
  int16_t dmOrientation = 1;
  std::string dmFormName = "A4";
};

// The framework's print set-up object: the printer's name, its settings and
// its device context (a printed document). Its modal run is the printer
// choice; a test's script answers it by setting m_deviceName.
class CPrintDialog : public CDialog {
  DECLARE_DYNAMIC(CPrintDialog)
 public:
  explicit CPrintDialog(DWORD flags);
  ~CPrintDialog() override;
  // The default printer, unless one was chosen before: the first printer
  // the spooler lists; false when there is none.
  BOOL GetDefaults();
  const std::string& GetDeviceName() const { return m_deviceName; }
  PrinterDevMode* GetDevMode() { return &m_devMode; }
  // Makes the printer device context (a PDF document of the paper); false
  // without a printer.
  bool CreatePrinterDC();
  void DeletePrinterDC() { m_dc.reset(); }
  pal::PrintDocument* GetPrinterDC() const { return m_dc.get(); }
  // The printer's paper of the chosen form as it lies, with the margins it
  // cannot print on (millimetres).
  pal::PrinterPaper GetPaper() const;
  // The paper of the device context in millimetres (HORZSIZE, VERTSIZE).
  double PaperWidthMm() const;
  double PaperHeightMm() const;

  DWORD m_flags;
  std::string m_deviceName;
  PrinterDevMode m_devMode;

 private:
  std::unique_ptr<pal::PrintDocument> m_dc;
  std::string workPath_;
};

// Whether a printer is the PDF writer ("Acrobat PDFWriter", any case).
bool IsPdfWriterPrinter(const std::string& name);
// Starts the job of one sheet: without a set-up object nothing (0). Makes
// the printer device context and starts the document "Trevalnix Plot" in
// the output file when one is given (else for the printer) and hands it to
// the engine's printer driver. 1 after showing message 1728 (the document
// cannot start) or 22900 (no device context); 0 when the job runs.
int StartWindowsPrintJob(CPrintDialog* setup, const std::string& outputFile, bool pdfWriter);
// Ends the job: the document ends (and goes to its printer or stays in its
// file) and the engine's printer driver lets go of it.
void EndWindowsPrintJob(CPrintDialog* setup);

// The command of the first sheet (static 1019) and the command verb (edit
// 1023), which OK hands back.
class CPrintCmdDlg : public CDialog {
  DECLARE_DYNAMIC(CPrintCmdDlg)
 public:
  static constexpr UINT IDD = 143;
  explicit CPrintCmdDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  std::string m_command;
  std::string m_verb;
};

class CPrintDlg;

// The print preview 188: the page list ("1" to the page count) and the
// picture of the page chosen (control 1167); a selection shows the page in
// column index / down + 1, row index % down + 1.
class CPreviewDlg : public CDialog {
  DECLARE_DYNAMIC(CPreviewDlg)
 public:
  static constexpr UINT IDD = 188;
  CPreviewDlg() : CDialog(IDD, nullptr) {}
  // Binds the picture to the view's document (starting from the view's own
  // display) with the print dialog as the page source, shows page 1 and
  // runs the dialog.
  void ShowPreview(CQNView* view, CPrintDlg* source, int pageCount, int across, int down);
  BOOL OnInitDialog() override;
  void OnSelChangePage(int index);
  std::vector<std::string> m_pages;
  int m_selected = -1;
  int m_column = 1;
  int m_row = 1;
  CPreviewPlot m_picture;

 private:
  void showPage();
  int pageCount_ = 0;
  int across_ = 1;
  int down_ = 1;
};

class CPrintDlg : public CDialog {
  DECLARE_DYNAMIC(CPrintDlg)
 public:
  static constexpr UINT IDD = 9;
  static constexpr int kInsideUp = 21535;
  static constexpr int kOutsideUp = 21536;
  static constexpr UINT kPrintSetupCaption = 21864;
  CPrintDlg();
  ~CPrintDlg() override;

  // ---- operations ----
  virtual void Run(CQNView* view);
  // Reads (write 0) or writes (1) the settings under "Print" below the key.
  virtual void ExchangeProfile(pal::HKEY key, int write);
  virtual double GetScale() const { return m_scale; }
  virtual void SetScale(double value) { m_scale = value; }
  virtual std::string BuildTransformOptions();
  virtual std::string BuildWindowOptions(int column, int row);
  virtual CFRect GetPrintableRect();
  virtual CFRect GetPageRect(int column, int row, CFRect* tileWindow, bool flag);
  virtual std::string BuildPlotCommand(int column, int row);
  virtual std::string GetFileCommandVerb(int phase, int printToFile, const std::string& fileName);
  virtual int CountTiles(const CCoord& plot, const CCoord& printable, int* across, int* down);
  virtual double FitScale(const CCoord& plot, const CCoord& printable);
  virtual CFRect GetTileWindow(int column, int row);
  virtual CCoord GetTilePosition(const CCoord& origin, int horizontal, int vertical);
  virtual CFRect GetDesignRect();
  virtual CFRect TransformDesignRect(const CCoord& origin, bool rotate, bool mirror, double scale, double h,
                                     double v);
  virtual CFRect GetPlotRect();
  virtual std::string BuildTileCommand(int column, int row);
  virtual void UpdateScale();
  virtual void Refresh();
  virtual void ResetForView();
  virtual bool UseWindowsPrinter();
  virtual bool UseMachineDevice() { return false; }
  virtual void ChoosePrinter();
  bool IsWholeWorkspace() const { return m_viewWindow == 0; }
  bool IsZoomedView() const { return m_viewWindow == 1; }
  bool IsFitToPage() const { return m_scaling == 0; }
  bool IsFullSize() const { return m_scaling == 1; }
  bool IsCustomScale() const { return m_scaling == 2; }
  virtual int GetSideUp();
  bool IsWindowsPrinter() const { return m_printerType == 0; }
  virtual std::string FormatWindow(const CFRect& window);
  virtual bool PrintAll(int mode);
  virtual int SendPlotCommand(const std::string& command, const std::string& fileName, bool pdfWriter);
  virtual bool IsRotated();
  virtual bool IsMirrored();
  bool GetOutputFileName(std::string& name, int sheet);

  // ---- the dialog ----
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnPrinter();
  void OnPreview();
  // The setup button 1138: the paper page in the print setup sheet; OK takes
  // its values and refreshes the sheet layout.
  void OnSetup();
  void OnCommandDlg();
  // A radio button of the view window, scaling or orientation changed.
  void OnChoiceChanged() { Refresh(); }
  void OnTilesChoice() { m_rangeEditsEnabled = m_sheetChoice == 1; }
  // A value edit committed (message 1125); for the scale edit 1144 the
  // scaling turns custom with the value entered.
  LRESULT OnValueEntered(WPARAM id, LPARAM);
  // Checks copies, first and last sheet (each above 0); false after the
  // message box.
  bool ValidateValues();

  // ---- fields (the controls' values) ----
  double m_scale = 1.0;       // edit 1144
  int m_copies = 0;           // edit 1141
  int m_firstSheet = 0;       // edit 1142
  int m_lastSheet = 0;        // edit 1143
  std::string m_printerText;  // static 1149
  int m_viewWindow = -1;      // radios 1146, 1038
  int m_scaling = -1;         // radios 1152, 1153, 1154
  std::string m_outputSize;   // static 1165
  int m_printToFile = 0;      // check box 1140
  int m_orientation = -1;     // radios 1150, 1151
  std::string m_printerLabel; // static 3507
  int m_sheetChoice = 0;      // radios 2050, 1039
  bool m_rangeEditsEnabled = false;
  int m_printerType = 0;
  std::string m_printerName;
  std::string m_camTuneDescription, m_camTuneFile, m_camDriver, m_camDevice, m_camDriverOptions;
  int m_camDeviceType = 1;
  int m_camOutToFile = 1;
  CCoord m_paperSize{0.0, 0.0};
  float m_marginLeft = 0.0f, m_marginRight = 0.0f, m_marginTop = 0.0f, m_marginBottom = 0.0f;
  CCoord m_paperStart{0.0, 0.0};
  std::string m_commandVerb;
  int m_horizontalJustification = 1;
  int m_verticalJustification = 1;
  float m_horizontalStretch = 1.0f;
  float m_verticalStretch = 1.0f;
  std::string m_plottingStyle;
  int m_sideUp = -1;
  int m_constructionLines = 0;
  int m_sheetCount = 0;
  std::string m_savedSection;
  CFRect m_zoomWindow;
  std::unique_ptr<CPrintDialog> m_printSetup;
  CQNView* m_view = nullptr;
  // The file name the last sheet printed to.
  std::string m_fileName;

 private:
  DECLARE_MESSAGE_MAP()
  double unitFactor();
  CCoord plotSize();
  CCoord printableSize();
  void restoreSection();
};

// The application's one print dialog, made on first use; null outside the
// application.
CPrintDlg* GetAppPrintDlg();
// The view's print command: BeforePrint, then the application's print
// dialog runs for the view.
void PrintView(CQNView& view);

}  // namespace views
