#pragma once
// The entries of the print support's module (libzoreza_print_support.so),
// the one part of the program linked to Qt's print support. pal/qt_print
// loads the module the first time it asks what a printer offers, so a run
// that asks nothing of a printer never loads the print support (nor the
// spooler library it brings). What the entries answer are QtGui's page
// types, which the program and the module share.
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

#include <string>

namespace pal::print_support_module {

struct PrintSupportEntries {
  int version = 0;  // kEntriesVersion of the module
  // The page sizes the print system's printer offers, or its default one;
  // false when the print system does not know the printer.
  bool (*pageSizes)(const std::string& printer, QList<QPageSize>& sizes) = nullptr;
  bool (*defaultPageSize)(const std::string& printer, QPageSize& size) = nullptr;
  // The margins the printer cannot print on with the page laid out so (in
  // the layout's units); false when the print system does not know it.
  bool (*minimumMargins)(const std::string& printer, const QPageLayout& layout, QMarginsF& margins) = nullptr;
};

inline constexpr int kEntriesVersion = 1;
// The module's one exported function and its file, found beside the library
// that loads it.
inline constexpr const char* kEntriesSymbol = "zorezaPrintSupportEntries";
inline constexpr const char* kModuleFile = "libzoreza_print_support.so";

}  // namespace pal::print_support_module
