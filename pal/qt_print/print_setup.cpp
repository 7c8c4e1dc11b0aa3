/*
 * Looks up a printer's forms and holds the chosen printer with its settings and the document made
 * from them. SelectPrinter is the only place that changes the printer: it drops the device context
 * and starts the settings afresh, so form and orientation are set after it and CreatePrinterDC
 * comes last. The dialog fills its widgets from this state in OnInitDialog and writes them back
 * only in OnOK, through the same SelectPrinter.
 */
#include "pal/qt_print/print_setup.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPageSize>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "pal/printing.h"
#include "pal/qt_print/paper_forms.h"
#include "pal/qt_print/pdf_print_document.h"
#include "pal/win_error.h"

namespace pal {

namespace {

// The lambda takes unsigned char because tolower is undefined for negative values, which bytes
// above 127 are where char is signed.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// A working file for a document that goes to a printer.
std::string workingPdfPath() {
  // The process id keeps two running programs apart and the counter keeps apart the documents
  // within one.
  static std::atomic<int> counter{0};
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  return (folder / ("zoreza-print-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".pdf"))
      .string();
}

// A4's 210 mm becomes 210000; rounding keeps a product just under a whole number from losing a
// unit.
LONG thousandths(double mm) { return static_cast<LONG>(std::lround(mm * 1000.0)); }

}  // namespace

BOOL GetForm(HANDLE printer, const std::string& formName, DWORD level, FORM_INFO_1* form) {
  std::string queue;
  // form is written only on a match, so a refusal leaves the caller's record as it was.
  if (form == nullptr || level != 1 || !GetPrinterQueueName(printer, queue)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string wanted = lower(formName);
  for (const PaperForm& offered : PrinterForms(queue)) {
    if (lower(offered.name) != wanted) continue;
    // The part the printer cannot print on, for the form upright.
    const PrinterPaper paper = PrinterPaperLayout(queue, offered.name, DMORIENT_PORTRAIT);
    form->pName = offered.name;
    form->Size = SIZE{thousandths(offered.widthMm), thousandths(offered.heightMm)};
    // The area holds edges, not widths: A4 with 5 mm margins gives 5000, 5000, 205000, 292000.
    form->ImageableArea = RECT{thousandths(paper.marginLeftMm), thousandths(paper.marginTopMm),
                               thousandths(offered.widthMm - paper.marginRightMm),
                               thousandths(offered.heightMm - paper.marginBottomMm)};
    return TRUE;
  }
  SetLastError(ERROR_INVALID_FORM_NAME);
  return FALSE;
}

// ---- the set-up object ----

// The widgets of the platform dialog, inside the dialog's window.
struct CPrintDialog::Form {
  // Qt parents own the widgets and this record can outlive them; a QPointer turns null when its
  // widget is deleted, so later uses test it first.
  QPointer<QComboBox> printers;
  QPointer<QComboBox> forms;
  QPointer<QRadioButton> portrait;
  QPointer<QRadioButton> landscape;

  void fillForms(const std::string& printer, const std::string& selected) {
    if (forms.isNull()) return;
    forms->clear();
    int index = 0;
    for (const PaperForm& form : PrinterForms(printer)) {
      // count() before addItem is the index this form is about to get: the third form finds 2.
      // With no match the index stays 0, the first form.
      if (lower(form.name) == lower(selected)) index = forms->count();
      forms->addItem(QString::fromStdString(form.name), QString::fromStdString(form.name));
    }
    forms->setCurrentIndex(index);
  }
};

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) : CDialog(0, parent) {
  m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : 0);
}

// Defaulted here, where Form is complete, because unique_ptr needs the whole type to delete it.
CPrintDialog::~CPrintDialog() = default;

BOOL CPrintDialog::GetDefaults() {
  if (!deviceName_.empty()) return TRUE;
  std::string name;
  if (!GetDefaultPrinter(name)) return FALSE;
  SelectPrinter(name);
  return TRUE;
}

void CPrintDialog::SelectPrinter(const std::string& name) {
  // A device context is of the printer it was made for.
  dc_.reset();
  deviceName_ = name;
  // Choosing the same printer again also resets orientation and copies. With an empty name the
  // form stays at DEVMODE's own default.
  devMode_ = DEVMODE{};
  if (!name.empty()) devMode_.dmFormName = PrinterDefaultForm(name);
}

bool CPrintDialog::CreatePrinterDC() {
  if (deviceName_.empty()) return false;
  // The size is taken from the settings as they are now; later changes to the DEVMODE reach the
  // context only through another call. A4 landscape gives 297 by 210 mm.
  const PrinterPaper paper = PrinterPaperLayout(deviceName_, devMode_.dmFormName, devMode_.dmOrientation);
  dc_ = std::make_unique<PdfPrintDocument>(deviceName_, workingPdfPath(), m_dotsPerInch, paper.widthMm,
                                           paper.heightMm);
  return true;
}

BOOL CPrintDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText("Print Setup");
  auto* window = static_cast<QWidget*>(nativeWidget());
  if (window == nullptr) return TRUE;
  form_ = std::make_unique<Form>();
  // An opaque page over the whole window, laid out by Qt.
  auto* page = new QWidget(window);
  page->setAutoFillBackground(true);
  auto* outer = new QVBoxLayout(window);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(page);
  auto* fields = new QFormLayout;
  form_->printers = new QComboBox(page);
  std::vector<PrinterInfo> printers;
  (void)EnumPrinters(printers);
  int current = 0;
  for (const PrinterInfo& printer : printers) {
    if (printer.printerName == deviceName_) current = form_->printers->count();
    form_->printers->addItem(QString::fromStdString(printer.printerName));
  }
  form_->printers->setCurrentIndex(current);
  form_->forms = new QComboBox(page);
  // The list shows its first entry when the chosen printer is not in it; the kept form belongs to
  // another printer then, so the shown one's default is used.
  const std::string shown = form_->printers->currentText().toStdString();
  form_->fillForms(shown, shown == deviceName_ ? devMode_.dmFormName : PrinterDefaultForm(shown));
  Form* widgets = form_.get();
  // Connected only after the first fill, so that selecting the current printer above does not
  // replace the kept form with a default.
  QObject::connect(form_->printers, &QComboBox::currentTextChanged, page, [widgets](const QString& printer) {
    widgets->fillForms(printer.toStdString(), PrinterDefaultForm(printer.toStdString()));
  });
  auto* orientation = new QWidget(page);
  auto* turns = new QHBoxLayout(orientation);
  turns->setContentsMargins(0, 0, 0, 0);
  form_->portrait = new QRadioButton("Portrait", orientation);
  form_->landscape = new QRadioButton("Landscape", orientation);
  auto* group = new QButtonGroup(orientation);
  group->addButton(form_->portrait);
  group->addButton(form_->landscape);
  (devMode_.dmOrientation == DMORIENT_LANDSCAPE ? form_->landscape : form_->portrait)->setChecked(true);
  turns->addWidget(form_->portrait);
  turns->addWidget(form_->landscape);
  fields->addRow("Printer", form_->printers);
  fields->addRow("Paper", form_->forms);
  fields->addRow("Orientation", orientation);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, page);
  // The buttons end the dialog as its own OK and Cancel do.
  HWND hwnd = m_hWnd;
  QObject::connect(buttons, &QDialogButtonBox::accepted, page, [hwnd] { (void)pal::SendMessage(hwnd, WM_COMMAND, IDOK, 0); });
  QObject::connect(buttons, &QDialogButtonBox::rejected, page,
                   [hwnd] { (void)pal::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0); });
  auto* column = new QVBoxLayout(page);
  column->addLayout(fields);
  column->addWidget(buttons);
  form_->printers->setEnabled(!printers.empty());
  buttons->button(QDialogButtonBox::Ok)->setEnabled(!printers.empty());
  window->adjustSize();
  return TRUE;
}

void CPrintDialog::OnOK() {
  if (form_ != nullptr && !form_->printers.isNull() && form_->printers->count() > 0) {
    const std::string printer = form_->printers->currentText().toStdString();
    // This resets the settings even for an unchanged printer, so form and orientation must be
    // stored after it. Portrait needs no branch because the fresh DEVMODE starts with it.
    SelectPrinter(printer);
    if (!form_->forms.isNull() && form_->forms->count() > 0)
      devMode_.dmFormName = form_->forms->currentData().toString().toStdString();
    if (!form_->landscape.isNull() && form_->landscape->isChecked()) devMode_.dmOrientation = DMORIENT_LANDSCAPE;
  }
  CDialog::OnOK();
}

}  // namespace pal
