#pragma once
// The framework's command-line record and its parsing: the shell command
// (open, print, print to, DDE, register, unregister), the file, printer,
// driver and port names, and the splash, embedding and automation flags.
// ParseCommandLine hands every argument to the record's ParseParam, which
// a program overrides to read switches of its own and passes the rest on.
//
// A parameter beginning with "-" is a switch. So is one beginning with "/"
// whose rest holds no further "/": "/nosplash" is a switch, while an
// absolute path such as "/home/designs/BOX.XRQ" stays a file name.
#include <string>
#include <vector>

#include "pal/win_types.h"

namespace pal {

class CCommandLineInfo {
 public:
  enum ShellCommand {
    FileNew,
    FileOpen,
    FilePrint,
    FilePrintTo,
    FileDDE,
    AppRegister,
    AppUnregister,
    FileNothing = -1,
  };

  CCommandLineInfo() = default;
  virtual ~CCommandLineInfo() = default;

  // One parameter without its switch character; flag when it had one, last
  // for the command line's last parameter.
  virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

  BOOL m_bShowSplash = TRUE;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  ShellCommand m_nShellCommand = FileNew;
  std::string m_strFileName;
  std::string m_strPrinterName;
  std::string m_strDriverName;
  std::string m_strPortName;

 protected:
  // Switches: "p", "pt", "dde", "Embedding", "Automation", "Register" or
  // "Regserver", "Unregister" or "Unregserver" (case ignored); others are
  // ignored.
  void ParseParamFlag(const char* pszParam);
  // The file name, then for print-to the printer, driver and port.
  void ParseParamNotFlag(const char* pszParam);
  // After the last parameter: a named file with no other command opens it,
  // and the splash shows unless the program runs embedded or automated.
  void ParseLast(BOOL bLast);
};

// Whether the argument is a switch (by the rule above).
bool IsCommandLineSwitch(const std::string& argument);
// Hands each argument (the program's name not included) to the record.
void ParseCommandLine(CCommandLineInfo& info, const std::vector<std::string>& arguments);

}  // namespace pal
