#pragma once
// The entries of the spooler library's module (libzoreza_cups.so), the one
// part of the program linked to the CUPS library. pal/printing.cpp loads the
// module the first time the spooler is asked about its printers, so a run
// that asks nothing of it never loads the library (nor the TLS, Kerberos and
// service-discovery libraries it brings).
#include <string>
#include <vector>

namespace pal::cups_module {

struct CupsEntries {
  int version = 0;  // kEntriesVersion of the module
  // The names of the spooler's destinations (no instances); false when the
  // spooler could not be asked.
  bool (*listPrinters)(std::vector<std::string>& names) = nullptr;
  // The spooler's default destination; empty when it has none.
  std::string (*defaultPrinter)() = nullptr;
  // Whether the printer is known to the server (the local spooler for an
  // empty name), which may take timeoutMs to answer.
  bool (*hasPrinter)(const std::string& server, const std::string& printer, int timeoutMs) = nullptr;
};

inline constexpr int kEntriesVersion = 1;
// The module's one exported function and its file, found beside the library
// that loads it.
inline constexpr const char* kEntriesSymbol = "zorezaCupsEntries";
inline constexpr const char* kModuleFile = "libzoreza_cups.so";

}  // namespace pal::cups_module
