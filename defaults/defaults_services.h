#pragma once
// Services of the defaults framework: where the defaults files are (the
// registry values "SYSTEMDFLT" and "USERDFLT" under the machine key
// "Software\Trevan\Zoreza", and the package of the cloud repository), the
// file of a container by origin kind, the last load error, path parts, file
// names of parameter sets, and the engine variables of legacy names.
//
// Process-wide state, used from the user-interface thread only: the resolved
// paths of the shared and user files (filled on first success), the last
// defaults error text (overwritten by each failed load, never cleared).
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "defaults/adf_file.h"
#include "defaults/defaults_tree.h"

namespace engine {
struct EngineContext;
}

namespace defaults {

inline constexpr char16_t kDefaultsRegistryKey[] = u"Software\\Trevan\\Zoreza";

// The one exception of the framework, thrown only while resolving the paths
// of the defaults files.
class CDefaultsException : public std::exception {
 public:
  CDefaultsException(std::int32_t messageId, WText argument)
      : messageId_(messageId), argument_(std::move(argument)) {}
  std::int32_t messageId() const { return messageId_; }
  const WText& argument() const { return argument_; }
  // The message of the id with the argument put in (literally, never read
  // as a format); the argument alone without an id.
  WText GetMessage() const { return formatMessage(messageId_, argument_); }
  const char* what() const noexcept override { return "defaults file cannot be located"; }

 private:
  std::int32_t messageId_;
  WText argument_;
};

// 1: the shared defaults' origin kind (no package flag is ever set).
std::int32_t sharedDefaultsOrigin();
// The path of the defaults file of kind 1, 2 or 8; throws CDefaultsException
// when a registry key or value is missing or empty (kinds 1 and 2).
WText resolveDefaultsFile(std::int32_t kind);
// Why the defaults file of kind 1 or 2 cannot be located: the message the
// lookup throws; empty when it can be (a load that answers 2 drops it).
WText defaultsFileFaultText(std::int32_t kind);
// Forgets the resolved paths (start-up and tests).
void resetResolvedDefaultsPaths();
// 0 and the path, or 13 when it is empty. Kinds 1, 2, 8 through
// resolveDefaultsFile (which may throw); any other the container's own file.
std::int32_t resolveContainerFile(CDefaultContainer& container, WText& path, std::int32_t kind);

const WText& lastDefaultsErrorText();
void setDefaultsErrorText(std::int32_t stringId, const WText& path);
// Stores a message that has no string id of its own.
void setDefaultsErrorMessage(const WText& text);

// The cloud repository's folder of global structural resources ("eri://",
// the connection's root and "/EC:Resources/Structural/Global/"); empty
// without a connection. The repository client is not part of this build, so
// there is no connection.
WText getRepoRootFolder();
// That folder with "Defaults" or "Resources" appended; empty without it.
WText getRepoDefaultsFolder();
WText getRepoResourcesFolder();

// Path parts ("\" separated; "/" for repository paths, those beginning
// "eri://").
// The text after the last separator (the whole path without one), blanks
// trimmed at both ends.
WText fileNameOfPath(const WText& path);
// The text before the last separator, trimmed; empty without one.
WText folderOfPath(const WText& path);
// From the last "." to the end, trimmed; empty without a ".".
WText extensionOfPath(const WText& path);
// Up to and including the last "\", else the last "/", else the last ":";
// without any, ".\" (or empty with noDefault).
WText directoryOfPath(const WText& path, bool noDefault = false);
// After the last "\", else "/", else ":" (a path beginning "@": after the last
// ":", else "/", else "\"); the whole path without any.
WText nameAfterSeparator(const WText& path);
WText withoutTrailingSeparators(const WText& path);
WText withoutExtension(const WText& path);
// Every "/" made "_" (names that become repository path components).
WText slashesToUnderscores(const WText& name);
inline constexpr char16_t adfExtension[] = u".adf";
inline constexpr char16_t xmlExtension[] = u".xml";
inline constexpr char16_t zipExtension[] = u".zip";
bool hasZipExtension(const WText& path);
bool hasADFExtension(const WText& path);
bool fileHasZipExtension(const CDefaultsFileBase& file);
bool fileHasADFExtension(const CDefaultsFileBase& file);
bool isRepoPath(const WText& path);
// "SYSTEMDFLT" for kind 1, "USERDFLT" for 2, else empty.
WText registryValueName(std::int32_t kind);
// The program's registry key; the same for every release.
WText programRegistryKey(const WText& release = {});
// The higher of two dotted version texts, compared part by part as numbers
// (a part that is not a number counts 0); the first on a tie.
WText pickHigherVersion(const WText& first, const WText& second);
// Major, minor and build from the first three "."-separated parts (16-bit,
// stopping at the first part missing or not a number; all 0 first). True
// when the first part was read.
bool parseVersionTriple(const WText& text, std::uint16_t& major, std::uint16_t& minor, std::uint16_t& build);
// Within 0.005 of 1 (millimetres); either unit factor.
bool isMillimetreUnitScale(float unitFactor);
bool isKnownUnitScale(float unitFactor);
// A label id with bit 31 set when flag is true.
std::int32_t markLabelId(bool flag, std::int32_t labelId);

// Defaults warnings: the application installs the handler that shows a
// task-modal box without owner, captioned "Warning" (string 22101), with
// the information icon. Without one nothing is shown.
using DefaultsWarningHandler = std::function<void(const WText& text, const WText& caption)>;
void setDefaultsWarningHandler(DefaultsWarningHandler handler);
void showDefaultsWarning(const WText& text);
// The message of id with the argument put in literally, as a warning.
void showDefaultsMessage(std::int32_t messageId, const WText& argument);

WText UserDefaultsFolder(CDefaultContainer& container);
// A file setting's path with its extension matched to the file being written.
WText MatchDefaultsFileExtension(const WText& writtenFile, const WText& path);
// Every item followed by a zero character, then one more.
std::u16string ToMultiString(const CStringArrayDefault& list);
WText GetSetFileNameForKind(CParameterSetTableData& set, std::int32_t kind);
WText MakeSetFileNameWithCount(CParameterSetTableData& set, const WText& name, int count);
// Whether path (trailing "@"s removed) is the container's path or lies below
// it; rest is what follows the container's path and "\".
bool StripOwnPath(CDefaultContainer& container, const WText& path, WText& rest);
WText GetSecondChildText(CDefaultContainer& group);

// Creates the engine variables of a dotted legacy name: every prefix that ends
// at a dot (from the shortest), then the whole name. Entries that exist
// already are left as they are.
void createEngineVariable(engine::EngineContext* workspace, const std::string& name);

}  // namespace defaults
