#pragma once
// Printing a view's design: the print jobs around each plotted sheet, the
// print dialog 9 (`CPrintDlg`) with its sheet layout and plot command
// lines, the plot command dialog 143 and the print preview 188.
//
// Every sheet is printed by one engine command line, "plot prtman", the
// view's display options and the transform and window options of the sheet,
// run through the view's command runner while a print job is open and the
// engine's print switch is on. A job is a PDF of the printer's paper: kept
// in the file printed to, or sent to the printer through the spooler when it
// ends (the print set-up object of pal/qt_print).
//
// The dialogs keep their values in their fields and exchange them with the
// controls of their templates where those exist (ui/controls/
// control_exchange); a test drives the fields and the handlers.
//
// The application keeps one print dialog from its first use to its end; the
// dialog owns its print set-up object, which holds the printer chosen from
// one opening to the next. User-interface thread only.
#include <memory>
#include <string>
#include <vector>

#include "pal/qt_print/print_setup.h"
#include "pal/qt_wnd/afx.h"
#include "pal/registry.h"
#include "ui/app/coord_values.h"
#include "ui/views/plot_wnd.h"

namespace views {

class CQNView;

// Whether a printer is a PDF writer, whose jobs go into a file the user
// names: "Acrobat PDFWriter" (any case) or the platform's PDF file printer.
bool IsPdfWriterPrinter(const std::string& name);
// Starts the job of one sheet: without a set-up object nothing (0). Makes
// the printer device context when the set-up has none and starts the
// document "Trevalnix Plot": into the output file when one is given (the
// PDF writer takes its file the same way), else for the printer; the
// engine's printer driver gets the job. 1 after showing message 1728 (the
// document cannot start) or 22900 (no device context); 0 when the job runs.
int StartWindowsPrintJob(pal::CPrintDialog* setup, const std::string& outputFile, bool pdfWriter);
// Ends the job: the document ends (and goes to its printer or stays in its
// file), the device context goes and the engine's printer driver lets go of
// the job.
void EndWindowsPrintJob(pal::CPrintDialog* setup);

// The data-exchange check of a whole number: a value not greater than the
// minimum shows "Please enter a number bigger than " and the minimum
// (caption "Error", information icon), gives the control the focus and
// fails the exchange. Reading only (save set); writing always passes.
bool DDV_GreaterThan(bool save, CWnd& dialog, UINT id, int value, int minimum);

// The command of the first sheet (static 1019, at most 1028 characters) and
// the command verb (edit 1023), which OK hands back.
class CPrintCmdDlg : public CDialog {
  DECLARE_DYNAMIC(CPrintCmdDlg)
 public:
  static constexpr UINT IDD = 143;
  static constexpr UINT kCommandText = 1019, kVerbEdit = 1023;
  explicit CPrintCmdDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  std::string m_command;
  std::string m_verb;
};

class CPrintDlg;

// The print preview 188: the page list 2460 ("1" to the page count) and the
// picture of the page chosen in the place of placeholder 1167; a selection
// shows the page in column index / down + 1, row index % down + 1.
class CPreviewDlg : public CDialog {
  DECLARE_DYNAMIC(CPreviewDlg)
 public:
  static constexpr UINT IDD = 188;
  static constexpr UINT kPageList = 2460;
  CPreviewDlg() : CDialog(IDD, nullptr) {}
  // Binds the picture to the view's document (starting from the view's own
  // display) with the print dialog as the page source, shows page 1 and
  // runs the dialog with the engine's preview switch on.
  void ShowPreview(CQNView* view, CPrintDlg* source, int pageCount, int across, int down);
  BOOL OnInitDialog() override;
  void OnSelChangePage(int index);
  // CBN_SELCHANGE of the page list: its entry chosen.
  void OnPageListChanged();
  std::vector<std::string> m_pages;
  int m_selected = -1;
  int m_column = 1;
  int m_row = 1;
  CPreviewPlot m_picture;

 private:
  DECLARE_MESSAGE_MAP()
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
  // Controls of dialog 9.
  static constexpr UINT kCommandButton = 1075, kSetupButton = 1138, kPrinterButton = 1139, kPreviewButton = 1188;
  static constexpr UINT kPrintToFileCheck = 1140, kCopiesEdit = 1141, kFirstSheetEdit = 1142, kLastSheetEdit = 1143;
  static constexpr UINT kScaleEdit = 1144, kPrinterText = 1149, kOutputSizeText = 1165, kPrinterLabel = 3507;
  static constexpr UINT kCopiesLabel = 3508, kRangeLabel = 3506;
  // The print set-up object's flags: set-up only, no selection, no page
  // numbers, copies in the printer's settings, no print-to-file box.
  static constexpr DWORD kSetupFlags = 0x14000C;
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
  bool IsViewChoice2() const { return m_viewWindow == 2; }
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
  void OnTilesChoice();
  // A value edit committed (message 1125); for the scale edit 1144 the
  // scaling turns custom with the value entered.
  LRESULT OnValueEntered(WPARAM id, LPARAM);
  // Writes the fields into the controls (save false) or reads them back
  // with the checks of copies, first and last sheet (each above 0); false
  // when a check failed (after its message). A scale typed into its edit
  // since it was last written is taken as entered there. Without controls
  // only the checks run.
  bool UpdateControls(bool save);
  // The checks alone (the exchange without controls).
  bool ValidateValues() { return UpdateControls(true); }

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
  std::unique_ptr<pal::CPrintDialog> m_printSetup;
  // The set-up's printer settings while the dialog holds them.
  pal::DEVMODE* m_printerSettings = nullptr;
  CQNView* m_view = nullptr;
  // The file name the last sheet printed to.
  std::string m_fileName;

 private:
  DECLARE_MESSAGE_MAP()
  double unitFactor();
  CCoord plotSize();
  CCoord printableSize();
  void restoreSection();
  // The set-up object goes (its device context with it), its settings
  // released first.
  void dropPrintSetup();
  void enableRangeEdits();
  // What the scale edit showed when it was last written.
  std::string shownScale_;
};

// The application's one print dialog, made on first use with the settings
// of the profile; null outside the application.
CPrintDlg* GetAppPrintDlg();
// The view's print command: BeforePrint, then the application's print
// dialog runs for the view.
void PrintView(CQNView& view);

}  // namespace views
