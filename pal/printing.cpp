/*
 * Carries Windows-style printer calls through to a print back end by way of a temporary file.
 * OpenPrinter splits the name, asks the back end for the queue and registers a PrinterObject
 * behind the handle; the later calls find that object again through the handle. StartDocPrinter
 * gives it a spool file, WritePrinter fills it, and EndDocPrinter, or ClosePrinter with a document
 * still open, submits the file and unlinks it. Calls out of this order fail with a last error. The
 * current back end is one process-wide pointer behind a mutex, while an open printer keeps the one
 * it was opened with.
 */
#include "pal/printing.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "pal/cups_module/cups_entries.h"
#include "pal/file_api.h"
#include "pal/handles.h"
#include "pal/native_path.h"
#include "pal/process.h"
#include "pal/shared_module.h"
#include "pal/win_error.h"

namespace pal {

namespace {

// How long a printer server named in a printer's path may take to answer.
constexpr int kServerTimeoutMs = 5000;

// The spooler library's calls, its module loaded at the first question to
// the spooler (for the rest of the process); null when it cannot be loaded,
// which answers as a spooler that cannot be reached.
const cups_module::CupsEntries* cups() {
  // Beside the library that holds this code (or the program it is linked
  // into), else where the build made it.
  static std::string error;
  // A local static is initialised once, even when several threads ask at the same time. A null
  // result is kept as well, so a load that failed is not tried again.
  static const auto* const entries = static_cast<const cups_module::CupsEntries*>(
      loadModuleEntriesBeside(reinterpret_cast<const void*>(&makeCupsPrintBackend), ZOREZA_CUPS_MODULE_DIR,
                              cups_module::kModuleFile, cups_module::kEntriesSymbol, cups_module::kEntriesVersion, error));
  return entries;
}

// The printer queries go to the spooler through its library, so that no
// program is started to ask (opening a file asks whether its name is a
// printer's); jobs are handed to "lp".
class CupsPrintBackend : public PrintBackend {
 public:
  bool listPrinters(std::vector<PrinterInfo>& out) override {
    out.clear();
    std::vector<std::string> names;
    // The list was cleared first, so a failure leaves it empty rather than holding the caller's
    // old entries.
    if (cups() == nullptr || !cups()->listPrinters(names)) return false;
    for (std::string& name : names) out.push_back({"", std::move(name), ""});
    return true;
  }
  // The spooler's default destination, else the first printer.
  std::string defaultPrinter() override {
    std::string name = cups() != nullptr ? cups()->defaultPrinter() : std::string();
    // The qualified call runs the base class body, which calls this class's listPrinters and takes
    // the first entry.
    return name.empty() ? PrintBackend::defaultPrinter() : name;
  }
  bool hasPrinter(const std::string& server, const std::string& printer) override {
    return cups() != nullptr && cups()->hasPrinter(server, printer, kServerTimeoutMs);
  }
  // The spooler lists its local queues by name alone, and a queue's name
  // holds no slash of either kind: a path is no printer's, and the library
  // is not loaded to say so.
  bool mayNamePrinter(std::string_view text) const override {
    return text.find_first_of("/\\") == std::string_view::npos;
  }
  bool submit(const RawJob& job) override {
    std::vector<std::string> argv{"lp"};
    if (!job.server.empty()) argv.insert(argv.end(), {"-h", job.server});
    argv.insert(argv.end(), {"-d", job.printer});
    if (!sameNameNoCase(job.dataType, "PDF")) argv.insert(argv.end(), {"-o", "raw"});
    argv.insert(argv.end(), {"-t", job.documentName, "--", job.spoolFile});
    return runProcess(argv) == 0;
  }
};

// Empty names are dropped and blanks are kept: "A;;B" gives "A" (0 to 1), nothing at 2, then "B"
// (3 to 4), and start becomes 5, past the size of 4, which ends the loop. A null list gives no
// printers.
std::vector<PrinterInfo> printersFromList(const char* list) {
  std::vector<PrinterInfo> out;
  std::string s = list ? list : "";
  size_t start = 0;
  while (start <= s.size()) {
    size_t semi = s.find(';', start);
    if (semi == std::string::npos) semi = s.size();
    std::string name = s.substr(start, semi - start);
    if (!name.empty()) out.push_back({"", name, ""});
    start = semi + 1;
  }
  return out;
}

// Guards the pointer g_backend only; calls on the back end itself run after the lock is released.
std::mutex g_backendMutex;
std::shared_ptr<PrintBackend> g_backend;

// The state behind a printer handle. While inDoc is true, spoolFd is open and spoolPath names its
// file; inPage is set only within a document.
struct PrinterObject : HandleObject {
  std::shared_ptr<PrintBackend> backend;
  std::string server, printer;
  std::string docName, dataType;
  std::string spoolPath;
  int spoolFd = -1;
  bool inDoc = false, inPage = false;

  // Destruction drops an open document without printing it; only endDoc submits.
  ~PrinterObject() override { discard(); }

  // Each member is reset once it is released, so a second call, as from the destructor after
  // close, finds nothing to do.
  void discard() {
    if (spoolFd >= 0) ::close(spoolFd);
    spoolFd = -1;
    if (!spoolPath.empty()) ::unlink(spoolPath.c_str());
    spoolPath.clear();
    inDoc = inPage = false;
  }

  // Needs an open document. The flags are cleared first, so a later close does not submit the job
  // again, whatever the outcome here.
  bool endDoc() {
    inPage = false;
    inDoc = false;
    // The file is closed before the job is handed over: an error reported only at close then stops
    // a damaged job from being submitted.
    bool ok = ::close(spoolFd) == 0;
    spoolFd = -1;
    if (ok) ok = backend->submit({server, printer, docName, dataType, spoolPath});
    ::unlink(spoolPath.c_str());
    spoolPath.clear();
    // Replaces whatever error the back end set, so callers see this one code for a failed close
    // and for a refused job.
    if (!ok) SetLastError(ERROR_IO_DEVICE);
    return ok;
  }

  bool close() override {
    bool ok = !inDoc || endDoc();
    discard();
    return ok;
  }
};

// The returned shared pointer keeps the object alive for the length of the call, even if the
// handle is closed meanwhile.
std::shared_ptr<PrinterObject> printerOf(HANDLE h) {
  auto p = lookupHandleAs<PrinterObject>(h);
  if (!p) SetLastError(ERROR_INVALID_HANDLE);
  return p;
}

bool sameNoCase(const std::string& a, const std::string& b) { return sameNameNoCase(a, b); }

}  // namespace

std::string PrintBackend::defaultPrinter() {
  std::vector<PrinterInfo> printers;
  if (!listPrinters(printers) || printers.empty()) return std::string();
  return printers.front().printerName;
}

bool PrintBackend::mayNamePrinter(std::string_view) const { return true; }

std::shared_ptr<PrintBackend> makeCupsPrintBackend() { return std::make_shared<CupsPrintBackend>(); }

bool IsPdfFilePrinter(std::string_view name) { return sameNameNoCase(name, kPdfFilePrinter); }

// The spooler must not be null: the methods below use it unchecked.
PlatformPrintBackend::PlatformPrintBackend(std::shared_ptr<PrintBackend> spooler) : spooler_(std::move(spooler)) {}

// Only entries without a server are hidden; a printer of that name on a server stays listed, since
// hasPrinter and submit pass such a name to the spooler too.
bool PlatformPrintBackend::listPrinters(std::vector<PrinterInfo>& out) {
  if (!spooler_->listPrinters(out)) out.clear();
  // A spooler queue of the same name is hidden behind the platform's printer.
  std::erase_if(out, [](const PrinterInfo& p) { return p.serverName.empty() && IsPdfFilePrinter(p.printerName); });
  out.push_back({"", std::string(kPdfFilePrinter), ""});
  return true;
}

std::string PlatformPrintBackend::defaultPrinter() {
  std::string name = spooler_->defaultPrinter();
  // A spooler default that matches in another case is returned in the platform's own spelling.
  return name.empty() || IsPdfFilePrinter(name) ? std::string(kPdfFilePrinter) : name;
}

bool PlatformPrintBackend::hasPrinter(const std::string& server, const std::string& printer) {
  if (server.empty() && IsPdfFilePrinter(printer)) return true;
  return spooler_->hasPrinter(server, printer);
}

bool PlatformPrintBackend::mayNamePrinter(std::string_view text) const {
  return IsPdfFilePrinter(text) || spooler_->mayNamePrinter(text);
}

bool PlatformPrintBackend::submit(const RawJob& job) {
  if (job.server.empty() && IsPdfFilePrinter(job.printer)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
  }
  return spooler_->submit(job);
}

FileSinkPrintBackend::FileSinkPrintBackend(std::string folder, std::vector<PrinterInfo> printers)
    : folder_(std::move(folder)), printers_(std::move(printers)) {}

// The failure switch affects listing alone; hasPrinter and submit go on working with the
// configured printers.
bool FileSinkPrintBackend::listPrinters(std::vector<PrinterInfo>& out) {
  std::lock_guard lock(mutex_);
  if (listFails_) {
    out.clear();
    return false;
  }
  out = printers_;
  return true;
}

bool FileSinkPrintBackend::hasPrinter(const std::string& server, const std::string& printer) {
  std::lock_guard lock(mutex_);
  for (const auto& p : printers_) {
    // Configured entries carry the server as "\\srv", while OpenPrinter passes "srv", so leading
    // backslashes are taken off before comparing.
    std::string_view ps = p.serverName;
    while (!ps.empty() && ps.front() == '\\') ps.remove_prefix(1);
    if (!sameNoCase(std::string(ps), server)) continue;
    // An empty share name is skipped, or it would match an empty printer name.
    if (sameNoCase(p.printerName, printer) || (!p.shareName.empty() && sameNoCase(p.shareName, printer))) return true;
  }
  return false;
}

bool FileSinkPrintBackend::submit(const RawJob& job) {
  std::lock_guard lock(mutex_);
  // The number comes from the jobs already kept, so a failed copy uses none up. The lock is held
  // through the copy, so two submits cannot pick the same name.
  std::string kept = folder_ + "/job-" + std::to_string(jobs_.size() + 1) + ".prn";
  if (!CopyFile(job.spoolFile, kept, FALSE)) return false;
  Record r{job};
  // The record must name the kept copy, because endDoc unlinks the original spool file after
  // submit returns.
  r.job.spoolFile = kept;
  jobs_.push_back(std::move(r));
  return true;
}

std::vector<FileSinkPrintBackend::Record> FileSinkPrintBackend::jobs() const {
  std::lock_guard lock(mutex_);
  return jobs_;
}

void FileSinkPrintBackend::setListFails(bool fails) {
  std::lock_guard lock(mutex_);
  listFails_ = fails;
}

std::shared_ptr<PrintBackend> printBackend() {
  std::lock_guard lock(g_backendMutex);
  // The choice is made under the lock, so threads calling first together share one back end. An
  // empty ZOREZA_PRINT_SINK counts as unset.
  if (!g_backend) {
    const char* sink = std::getenv("ZOREZA_PRINT_SINK");
    std::shared_ptr<PrintBackend> spooler;
    if (sink && *sink) {
      spooler = std::make_shared<FileSinkPrintBackend>(sink, printersFromList(std::getenv("ZOREZA_PRINTERS")));
    } else {
      spooler = makeCupsPrintBackend();
    }
    g_backend = std::make_shared<PlatformPrintBackend>(std::move(spooler));
  }
  return g_backend;
}

// The back end is used as given, without the PDF file printer added. Setting null makes the next
// printBackend call choose from the environment again.
void setPrintBackend(std::shared_ptr<PrintBackend> backend) {
  std::lock_guard lock(g_backendMutex);
  g_backend = std::move(backend);
}

bool MayNamePrinter(std::string_view text) { return printBackend()->mayNamePrinter(text); }

BOOL OpenPrinter(std::string_view name, HANDLE* printer) {
  if (printer) *printer = nullptr;
  std::string server, queue(name);
  if (name.size() > 2 && name[0] == '\\' && name[1] == '\\') {
    // For "\\srv\lab" the search from index 2 finds the backslash at 5, giving server "srv" and
    // queue "lab". Without that backslash there is no queue, and the name is refused.
    size_t slash = name.find('\\', 2);
    if (slash == std::string_view::npos) {
      SetLastError(ERROR_INVALID_PRINTER_NAME);
      return FALSE;
    }
    server = std::string(name.substr(2, slash - 2));
    queue = std::string(name.substr(slash + 1));
  }
  auto backend = printBackend();
  if (queue.empty() || !printer || !backend->hasPrinter(server, queue)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  auto obj = std::make_shared<PrinterObject>();
  // Kept with the printer so that its jobs go to the back end that confirmed the queue, even if
  // setPrintBackend is called before they end.
  obj->backend = std::move(backend);
  obj->server = std::move(server);
  obj->printer = std::move(queue);
  *printer = registerHandle(std::move(obj));
  return TRUE;
}

DWORD StartDocPrinter(HANDLE printer, const DOC_INFO_1& doc) {
  // Shared by all printers and counted from 1, because 0 means failure. It is this process's own
  // number, not one given by the spooler.
  static std::atomic<DWORD> nextJob{1};
  auto p = printerOf(printer);
  if (!p) return 0;
  if (p->inDoc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The PDF file printer's documents are written to the file they name.
  if (!doc.outputFile.empty() || (p->server.empty() && IsPdfFilePrinter(p->printer))) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  if (!doc.datatype.empty() && !sameNoCase(doc.datatype, "RAW") && !sameNoCase(doc.datatype, "PDF")) {
    SetLastError(ERROR_INVALID_DATATYPE);
    return 0;
  }
  std::string dir = GetTempPath();
  if (dir.empty()) return 0;
  // No separator is added, so the folder text must end with one. mkostemp writes the chosen name
  // over the six X's in place, so tmpl holds the real path afterwards.
  std::string tmpl = dir + "zoreza-spool-XXXXXX";
  int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) {
    setLastErrorFromErrno(errno);
    return 0;
  }
  // State changes only once the file exists, so a failed start leaves the printer ready for
  // another try.
  p->spoolFd = fd;
  p->spoolPath = tmpl;
  p->docName = doc.docName;
  p->dataType = doc.datatype.empty() ? "RAW" : doc.datatype;
  p->inDoc = true;
  return nextJob++;
}

BOOL StartPagePrinter(HANDLE printer) {
  auto p = printerOf(printer);
  if (!p) return FALSE;
  if (!p->inDoc) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    return FALSE;
  }
  // Pages are only tracked by this flag: nothing is written to the spool file for them, and
  // WritePrinter asks for a document, not a page.
  p->inPage = true;
  return TRUE;
}

BOOL WritePrinter(HANDLE printer, const void* data, DWORD count, DWORD* written) {
  if (written) *written = 0;
  auto p = printerOf(printer);
  if (!p) return FALSE;
  if (!p->inDoc) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    return FALSE;
  }
  return writeFully(p->spoolFd, data, count, written);
}

BOOL EndPagePrinter(HANDLE printer) {
  auto p = printerOf(printer);
  if (!p) return FALSE;
  if (!p->inPage) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    return FALSE;
  }
  p->inPage = false;
  return TRUE;
}

BOOL EndDocPrinter(HANDLE printer) {
  auto p = printerOf(printer);
  if (!p) return FALSE;
  if (!p->inDoc) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    return FALSE;
  }
  // The document is over even when this fails: its spool file is gone, so a retry has to begin
  // with StartDocPrinter.
  return p->endDoc() ? TRUE : FALSE;
}

BOOL ClosePrinter(HANDLE printer) {
  // The type is checked first, so a handle of another kind is refused instead of being closed.
  if (!printerOf(printer)) return FALSE;
  return CloseHandle(printer);
}

BOOL GetDefaultPrinter(std::string& name) {
  name = printBackend()->defaultPrinter();
  if (name.empty()) SetLastError(ERROR_FILE_NOT_FOUND);
  return name.empty() ? FALSE : TRUE;
}

BOOL GetPrinterQueueName(HANDLE printer, std::string& name) {
  auto p = printerOf(printer);
  if (!p) return FALSE;
  // The name as the caller gave it to OpenPrinter, without the server: "lab" for "\\srv\lab".
  name = p->printer;
  return TRUE;
}

BOOL EnumPrinters(std::vector<PrinterInfo>& printers) {
  if (!printBackend()->listPrinters(printers)) {
    printers.clear();
    SetLastError(ERROR_NOT_READY);
    return FALSE;
  }
  return TRUE;
}

}  // namespace pal
