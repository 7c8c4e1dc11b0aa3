#pragma once
// Print jobs, shaped like the Windows spooler calls: a printer is opened by
// name ("name" or "\\server\name"), a document is started, bytes are
// written unchanged and the job goes to the printer when the document ends.
// The bytes are spooled to a temporary file meanwhile. A document of data
// type "RAW" holds the printer's own language and reaches it as it is; one
// of data type "PDF" is a PDF document that the print system turns into
// the printer's language.
//
// Where jobs go is a PrintBackend: the product's back end hands them to CUPS
// ("lp -o raw"; the printers are asked of the spooler through the CUPS
// library, without starting a program); tests use a FileSinkPrintBackend
// with a configured printer list. Setting ZOREZA_PRINT_SINK (a folder) and
// ZOREZA_PRINTERS (names separated by ';') selects the file sink for a run.
//
// Whichever back end a run selects, its list ends with the platform's own
// printer, kPdfFilePrinter, always there: its jobs are PDF files that the
// print dialog asks the user to name (a printed document started with an
// output file). It is the default printer only where no other is listed.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "pal/win_types.h"

namespace pal {

// The part of the Windows level-2 printer information that callers use.
struct PrinterInfo {
  std::string serverName;   // "\\server" for a printer connection, empty for a local printer
  std::string printerName;
  std::string shareName;    // empty when not shared
};

// A finished raw job handed to a back end.
struct RawJob {
  std::string server;        // empty for a local printer
  std::string printer;
  std::string documentName;
  std::string dataType;
  std::string spoolFile;     // native path of the job's bytes
};

class PrintBackend {
 public:
  virtual ~PrintBackend() = default;
  // The installed printers; false when they cannot be listed.
  virtual bool listPrinters(std::vector<PrinterInfo>& out) = 0;
  // The default printer's name: the first one listed unless the back end
  // knows its own default; empty when there is no printer.
  virtual std::string defaultPrinter();
  // Whether a printer of that name can be opened (on server, when not empty).
  virtual bool hasPrinter(const std::string& server, const std::string& printer) = 0;
  // Whether the text could be the name of one of the listed printers (its
  // printer name, or its "server\share" text): false only where the back
  // end's printers cannot be named so, and then nobody needs to be asked.
  // A back end that does not know the form of its names answers true.
  virtual bool mayNamePrinter(std::string_view text) const;
  // Delivers a job; the spool file belongs to the caller, who removes it.
  virtual bool submit(const RawJob& job) = 0;
};

// Sends jobs with "lp [-h server] -d printer -o raw -t document -- file"
// ("-o raw" left out for a PDF document, which CUPS converts), run directly,
// never through a shell. Lists the spooler's destinations, finds the default
// one and looks a printer up (on its server, when one is named) through the
// CUPS library; the list fails when the spooler cannot be reached.
std::shared_ptr<PrintBackend> makeCupsPrintBackend();

// Keeps each job as folder/job-N.prn (N from 1) and records it; knows only
// the configured printers.
class FileSinkPrintBackend : public PrintBackend {
 public:
  struct Record {
    RawJob job;          // spoolFile here is the kept file
  };
  FileSinkPrintBackend(std::string folder, std::vector<PrinterInfo> printers);
  bool listPrinters(std::vector<PrinterInfo>& out) override;
  bool hasPrinter(const std::string& server, const std::string& printer) override;
  bool submit(const RawJob& job) override;
  std::vector<Record> jobs() const;
  // Makes listPrinters fail, as when the spooler cannot be reached.
  void setListFails(bool fails);

 private:
  mutable std::mutex mutex_;
  std::string folder_;
  std::vector<PrinterInfo> printers_;
  std::vector<Record> jobs_;
  bool listFails_ = false;
};

// The platform's printer that writes each job into a PDF file the user names.
inline constexpr std::string_view kPdfFilePrinter = "Print to PDF File";
// Whether the name (any case, no server) is the PDF file printer's.
bool IsPdfFilePrinter(std::string_view name);

// A spooler back end with the PDF file printer last in its list: listing
// always succeeds (a spooler that cannot be asked adds no printers), the
// default is the spooler's own unless it has none, and a job without its
// own file is refused for the PDF file printer (ERROR_NOT_SUPPORTED).
class PlatformPrintBackend : public PrintBackend {
 public:
  explicit PlatformPrintBackend(std::shared_ptr<PrintBackend> spooler);
  bool listPrinters(std::vector<PrinterInfo>& out) override;
  std::string defaultPrinter() override;
  bool hasPrinter(const std::string& server, const std::string& printer) override;
  bool mayNamePrinter(std::string_view text) const override;
  bool submit(const RawJob& job) override;

 private:
  std::shared_ptr<PrintBackend> spooler_;
};

// The back end used by the calls below; set it at start-up or in a test.
// Unless one was set, the first call chooses it from the environment (the
// file sink or CUPS) with the PDF file printer added.
std::shared_ptr<PrintBackend> printBackend();
void setPrintBackend(std::shared_ptr<PrintBackend> backend);

struct DOC_INFO_1 {
  std::string docName;
  std::string outputFile;  // must be empty: printing to a file is not offered
  std::string datatype;    // "RAW" (or empty for it), or "PDF"
};

// Whether the text could name a printer of the run's back end
// (PrintBackend::mayNamePrinter): a path with a slash names no queue of the
// spooler, so a file's name is told apart without loading its library.
bool MayNamePrinter(std::string_view text);

BOOL OpenPrinter(std::string_view name, HANDLE* printer);
// The job's number (> 0), or 0 on failure; the PDF file printer takes no
// spooled job (ERROR_NOT_SUPPORTED): its documents are written to a file.
DWORD StartDocPrinter(HANDLE printer, const DOC_INFO_1& doc);
BOOL StartPagePrinter(HANDLE printer);
BOOL WritePrinter(HANDLE printer, const void* data, DWORD count, DWORD* written);
BOOL EndPagePrinter(HANDLE printer);
// Hands the job to the back end; FALSE when it refused it.
BOOL EndDocPrinter(HANDLE printer);
// Closes the printer; a document still open is ended (and sent) first.
BOOL ClosePrinter(HANDLE printer);
BOOL EnumPrinters(std::vector<PrinterInfo>& printers);
// The default printer's name (GetDefaultPrinter); FALSE when there is none.
BOOL GetDefaultPrinter(std::string& name);
// The queue name of an open printer ("name" of "\\server\name"); FALSE for
// a handle that is no printer.
BOOL GetPrinterQueueName(HANDLE printer, std::string& name);

}  // namespace pal
