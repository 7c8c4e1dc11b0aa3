#include "pal/qt_print/paper_forms.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include <algorithm>
#include <cctype>

namespace pal {

namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

PaperForm formOf(const QPageSize& size) {
  const QSizeF mm = size.size(QPageSize::Millimeter);
  return PaperForm{size.key().toStdString(), mm.width(), mm.height()};
}

// The print system's record of the printer; null when it does not know it.
QPrinterInfo knownPrinter(const std::string& printer) {
  if (printer.empty()) return QPrinterInfo();
  return QPrinterInfo::printerInfo(QString::fromStdString(printer));
}

}  // namespace

const std::vector<PaperForm>& StandardPaperForms() {
  static const std::vector<PaperForm> forms = [] {
    std::vector<PaperForm> list;
    for (int id = 0; id <= static_cast<int>(QPageSize::LastPageSize); ++id) {
      const auto pageId = static_cast<QPageSize::PageSizeId>(id);
      if (pageId == QPageSize::Custom) continue;
      const QPageSize size(pageId);
      if (size.isValid()) list.push_back(formOf(size));
    }
    return list;
  }();
  return forms;
}

std::vector<PaperForm> PrinterForms(const std::string& printer) {
  const QPrinterInfo info = knownPrinter(printer);
  if (info.isNull()) return StandardPaperForms();
  std::vector<PaperForm> forms;
  for (const QPageSize& size : info.supportedPageSizes())
    if (size.isValid()) forms.push_back(formOf(size));
  return forms.empty() ? StandardPaperForms() : forms;
}

bool FindPaperForm(const std::string& name, PaperForm& form) {
  const std::string wanted = lower(name);
  for (const PaperForm& candidate : StandardPaperForms()) {
    if (lower(candidate.name) == wanted) {
      form = candidate;
      return true;
    }
  }
  return false;
}

PrinterPaper PrinterPaperLayout(const std::string& printer, const std::string& formName, int orientation) {
  PrinterPaper paper;
  if (!FindPaperForm(formName, paper.form)) (void)FindPaperForm("A4", paper.form);
  const bool landscape = orientation == 2;
  paper.widthMm = landscape ? paper.form.heightMm : paper.form.widthMm;
  paper.heightMm = landscape ? paper.form.widthMm : paper.form.heightMm;
  const QPrinterInfo info = knownPrinter(printer);
  if (info.isNull()) return paper;
  // The margins the printer cannot print on, for this form as it lies.
  QPrinter device(info, QPrinter::HighResolution);
  QPageLayout layout(QPageSize(QSizeF(paper.form.widthMm, paper.form.heightMm), QPageSize::Millimeter),
                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
  (void)device.setPageLayout(layout);
  QPageLayout used = device.pageLayout();
  used.setUnits(QPageLayout::Millimeter);
  const QMarginsF margins = used.minimumMargins();
  paper.marginLeftMm = margins.left();
  paper.marginTopMm = margins.top();
  paper.marginRightMm = margins.right();
  paper.marginBottomMm = margins.bottom();
  return paper;
}

}  // namespace pal
