/*
 * Turns program arguments into a command record. ParseCommandLine classifies each argument, drops
 * the switch character and calls the virtual ParseParam, which picks the switch or the name
 * handler and then runs ParseLast. Order matters: the printer, driver and port names are taken
 * only once the pt switch has been seen. An empty argument list calls nothing, so the record keeps
 * its defaults.
 */
#include "pal/qt_wnd/command_line.h"

#include <strings.h>

namespace pal {

namespace {

bool same(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

}  // namespace

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) {
  if (bFlag)
    ParseParamFlag(pszParam);
  else
    ParseParamNotFlag(pszParam);
  ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const char* pszParam) {
  if (same(pszParam, "pt")) {
    m_nShellCommand = FilePrintTo;
  } else if (same(pszParam, "p")) {
    m_nShellCommand = FilePrint;
  } else if (same(pszParam, "Register") || same(pszParam, "Regserver")) {
    m_nShellCommand = AppRegister;
  } else if (same(pszParam, "Unregister") || same(pszParam, "Unregserver")) {
    m_nShellCommand = AppUnregister;
  } else if (same(pszParam, "dde")) {
    m_nShellCommand = FileDDE;
  } else if (same(pszParam, "Embedding")) {
    m_bRunEmbedded = TRUE;
    m_bShowSplash = FALSE;
  } else if (same(pszParam, "Automation")) {
    m_bRunAutomated = TRUE;
    m_bShowSplash = FALSE;
  }
}

void CCommandLineInfo::ParseParamNotFlag(const char* pszParam) {
  // The first free slot takes the name. After pt, four names fill file, printer, driver and port
  // in turn; without pt, names after the first are dropped.
  if (m_strFileName.empty())
    m_strFileName = pszParam;
  else if (m_nShellCommand == FilePrintTo && m_strPrinterName.empty())
    m_strPrinterName = pszParam;
  else if (m_nShellCommand == FilePrintTo && m_strDriverName.empty())
    m_strDriverName = pszParam;
  else if (m_nShellCommand == FilePrintTo && m_strPortName.empty())
    m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast) {
  if (!bLast) return;
  // Only the default command becomes FileOpen, so a print or register switch given beside a file
  // name is kept.
  if (m_nShellCommand == FileNew && !m_strFileName.empty()) m_nShellCommand = FileOpen;
  m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

bool IsCommandLineSwitch(const std::string& argument) {
  if (argument.empty()) return false;
  return argument[0] == '-' || (argument[0] == '/' && argument.find('/', 1) == std::string::npos);
}

void ParseCommandLine(CCommandLineInfo& info, const std::vector<std::string>& arguments) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool flag = IsCommandLineSwitch(argument);
    info.ParseParam(argument.c_str() + (flag ? 1 : 0), flag ? TRUE : FALSE, i + 1 == arguments.size() ? TRUE : FALSE);
  }
}

}  // namespace pal
