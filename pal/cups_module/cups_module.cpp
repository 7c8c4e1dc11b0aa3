// The spooler library's module: the CUPS calls that pal/printing.cpp makes
// through CupsEntries once the module is loaded.
#include <cups/cups.h>
#include <sys/socket.h>

#include "pal/cups_module/cups_entries.h"

namespace pal::cups_module {

namespace {

bool listPrinters(std::vector<std::string>& names) {
  names.clear();
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  // No destinations with an error: the spooler could not be asked.
  const bool listed = count > 0 || cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
  for (int i = 0; i < count; ++i)
    if (dests[i].instance == nullptr) names.emplace_back(dests[i].name);
  cupsFreeDests(count, dests);
  return listed;
}

std::string defaultPrinter() {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::string name;
  for (int i = 0; i < count && name.empty(); ++i)
    if (dests[i].is_default && dests[i].instance == nullptr) name = dests[i].name;
  cupsFreeDests(count, dests);
  return name;
}

bool hasPrinter(const std::string& server, const std::string& printer, int timeoutMs) {
  http_t* http = CUPS_HTTP_DEFAULT;
  if (!server.empty()) {
    http = httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, timeoutMs, nullptr);
    if (http == nullptr) return false;
  }
  cups_dest_t* dest = cupsGetNamedDest(http, printer.c_str(), nullptr);
  const bool found = dest != nullptr;
  if (found) cupsFreeDests(1, dest);
  if (http != CUPS_HTTP_DEFAULT) httpClose(http);
  return found;
}

constexpr CupsEntries kEntries{kEntriesVersion, &listPrinters, &defaultPrinter, &hasPrinter};

}  // namespace

}  // namespace pal::cups_module

extern "C" __attribute__((visibility("default"))) const pal::cups_module::CupsEntries* zorezaCupsEntries() {
  return &pal::cups_module::kEntries;
}
