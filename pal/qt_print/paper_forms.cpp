/*
 * Lists paper forms and works out a page's size and margins, asking a separately loaded print
 * support module about named printers. Whenever the printer is unnamed, the module missing or its
 * answer unusable, the functions fall back on Qt's standard sizes, on A4 or on the margins
 * PrinterPaper starts with, so callers get no error.
 */
#include "pal/qt_print/paper_forms.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

#include <algorithm>
#include <cctype>

#include "pal/qt_print/print_support_module/print_support_entries.h"
#include "pal/shared_module.h"

namespace pal {

namespace {

// Taking unsigned char keeps bytes above 127 from reaching tolower as negative values, which it
// does not allow.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

PaperForm formOf(const QPageSize& size) {
  const QSizeF mm = size.size(QPageSize::Millimeter);
  return PaperForm{size.key().toStdString(), mm.width(), mm.height()};
}

// The print support's questions, its module loaded at the first (for the
// rest of the process); null when it cannot be loaded, which answers as a
// printer the print system does not know.
const print_support_module::PrintSupportEntries* printSupport() {
  namespace module = print_support_module;
  // Beside the library that holds this code (or the program it is linked
  // into), else where the build made it.
  static std::string error;
  // Initialised once, so a failed load is remembered too and not tried again.
  static const auto* const entries = static_cast<const module::PrintSupportEntries*>(
      loadModuleEntriesBeside(reinterpret_cast<const void*>(&StandardPaperForms), ZOREZA_PRINT_SUPPORT_MODULE_DIR,
                              module::kModuleFile, module::kEntriesSymbol, module::kEntriesVersion, error));
  return entries;
}

}  // namespace

// Built at the first call and kept for the rest of the process, so the reference stays valid.
// Custom is skipped because it has no size of its own.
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
  QList<QPageSize> sizes;
  if (printer.empty() || printSupport() == nullptr || !printSupport()->pageSizes(printer, sizes))
    return StandardPaperForms();
  std::vector<PaperForm> forms;
  for (const QPageSize& size : sizes)
    if (size.isValid()) forms.push_back(formOf(size));
  // A printer whose sizes are all invalid also gets the standard list, so the result is not left
  // empty by its answer.
  return forms.empty() ? StandardPaperForms() : forms;
}

std::string PrinterDefaultForm(const std::string& printer) {
  QPageSize size;
  if (!printer.empty() && printSupport() != nullptr && printSupport()->defaultPageSize(printer, size) &&
      size.isValid())
    return size.key().toStdString();
  return "A4";
}

// Case is ignored, so "a4" finds "A4"; form is written only on a match.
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
  // Searched among the standard forms only, so a name known just to the printer gives A4, as an
  // unknown one does.
  if (!FindPaperForm(formName, paper.form)) (void)FindPaperForm("A4", paper.form);
  // Any orientation other than 2 counts as portrait. A4, 210 by 297 mm, becomes 297 wide and 210
  // high in landscape, while paper.form keeps its upright sides.
  const bool landscape = orientation == 2;
  paper.widthMm = landscape ? paper.form.heightMm : paper.form.widthMm;
  paper.heightMm = landscape ? paper.form.widthMm : paper.form.heightMm;
  if (printer.empty() || printSupport() == nullptr) return paper;
  // The margins the printer cannot print on, for this form as it lies.
  const QPageLayout layout(QPageSize(QSizeF(paper.form.widthMm, paper.form.heightMm), QPageSize::Millimeter),
                           landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                           QPageLayout::Millimeter);
  QMarginsF margins;
  // On failure the page size found above is still returned.
  if (!printSupport()->minimumMargins(printer, layout, margins)) return paper;
  paper.marginLeftMm = margins.left();
  paper.marginTopMm = margins.top();
  paper.marginRightMm = margins.right();
  paper.marginBottomMm = margins.bottom();
  return paper;
}

}  // namespace pal
