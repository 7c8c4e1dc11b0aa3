#pragma once
// Online help: the help commands open pages of the maker's web services in
// the desktop's web browser once a connection to their address can be made;
// the user guide falls back to its English edition and then to the support
// page, the other pages show their message. Each use records a "Help" event.
#include <string>
#include <vector>

namespace help {

// The services' addresses (settings: the hosts are the installation's).
struct HelpAddresses {
  std::string documentation = "https://docs.trevalnix.com";  // its path starts "/docs/"
  std::string website = "https://www.trevalnix.com";
  std::string helpSite = "https://help.trevalnix.com";
  std::string portal = "https://portal.trevalnix.com";
  std::string productNews =
      "https://www.trevalnix.com/news?utm_source=application&utm_medium=menu&utm_campaign=product-news";
  // Seconds a connection may take before the page counts as unreachable.
  long connectTimeoutSeconds = 10;
};
// The defaults with the settings "HELPDOCSURL", "HELPWEBURL", "HELPSITEURL",
// "HELPPORTALURL" and "HELPNEWSURL" in place of the addresses they name.
HelpAddresses ConfiguredHelpAddresses();

// Whether a connection to the http or https address can be made (the
// server's certificate checked, nothing requested); false for any other
// scheme.
bool IsUrlReachable(const std::string& address, long connectTimeoutSeconds);
// The help language of a user-interface language code ("de" gives "de-de",
// unknown ones "en-us").
std::string GetHelpLanguageCode(const std::string& interfaceLanguage);
std::string GetHelpLanguageCode();
// The first three pieces of the version text at its points (empty when
// missing).
std::vector<std::string> GetVersionParts(const std::string& version);
// The pieces between separators, empty pieces dropped.
std::vector<std::string> SplitText(const std::string& text, const std::string& separator);
std::string BuildHelpUrl(const HelpAddresses& addresses, const std::string& version, const std::string& page,
                         const std::string& language, const std::string& product);
std::string SupportPageUrl(const HelpAddresses& addresses);
std::string KnowledgeBaseUrl(const HelpAddresses& addresses);
std::string ELearningUrl(const HelpAddresses& addresses);

// The commands: 57670 and 28174 the user guide, 28365 the knowledge base,
// 29712 the product news, 29777 e-learning. versionText is string 22907.
// False for another command.
bool RunHelpCommand(int commandId, const HelpAddresses& addresses, const std::string& versionText,
                    const std::string& interfaceLanguage);

}  // namespace help
