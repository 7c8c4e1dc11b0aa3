// The print support's module: the questions to Qt's print support that
// pal/qt_print asks through PrintSupportEntries once the module is loaded.
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include "pal/qt_print/print_support_module/print_support_entries.h"

namespace pal::print_support_module {

namespace {

// The print system's record of the printer; null when it does not know it.
QPrinterInfo knownPrinter(const std::string& printer) {
  if (printer.empty()) return QPrinterInfo();
  return QPrinterInfo::printerInfo(QString::fromStdString(printer));
}

bool pageSizes(const std::string& printer, QList<QPageSize>& sizes) {
  const QPrinterInfo info = knownPrinter(printer);
  if (info.isNull()) return false;
  sizes = info.supportedPageSizes();
  return true;
}

bool defaultPageSize(const std::string& printer, QPageSize& size) {
  const QPrinterInfo info = knownPrinter(printer);
  if (info.isNull()) return false;
  size = info.defaultPageSize();
  return true;
}

bool minimumMargins(const std::string& printer, const QPageLayout& layout, QMarginsF& margins) {
  const QPrinterInfo info = knownPrinter(printer);
  if (info.isNull()) return false;
  QPrinter device(info, QPrinter::HighResolution);
  (void)device.setPageLayout(layout);
  QPageLayout used = device.pageLayout();
  used.setUnits(layout.units());
  margins = used.minimumMargins();
  return true;
}

constexpr PrintSupportEntries kEntries{kEntriesVersion, &pageSizes, &defaultPageSize, &minimumMargins};

}  // namespace

}  // namespace pal::print_support_module

extern "C" __attribute__((visibility("default"))) const pal::print_support_module::PrintSupportEntries*
zorezaPrintSupportEntries() {
  return &pal::print_support_module::kEntries;
}
