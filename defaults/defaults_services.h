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
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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
  // The message of the id formatted with the argument.
  WText text() const { return formatMessage(messageId_, argument_); }
  const char* what() const noexcept override { return "defaults file cannot be located"; }

 private:
  std::int32_t messageId_;
  WText argument_;
};

// 1: the shared defaults' origin kind (no package flag is ever set).
std::int32_t GetSharedDefaultsOriginKind();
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

// The cloud repository's shared resources root; empty without a connection.
// The repository client is not part of this build, so there is no connection.
WText CloudResourcesRoot();
WText CloudDefaultsFolder();

// Path parts ("\" separated; "/" for repository paths).
WText fileNamePart(const WText& path);
WText folderPart(const WText& path);
WText extensionPart(const WText& path);
WText parentFolderPart(const WText& path);
WText lastPathPart(const WText& path);
WText stripTrailingSeparators(const WText& path);
WText stripExtension(const WText& path);
WText replaceSlashes(const WText& path);
bool isZipPath(const WText& path);
bool isAdfPath(const WText& path);
bool isRepoPath(const WText& path);
// The higher of two dotted version texts (the first on a tie).
WText pickHigherVersion(const WText& first, const WText& second);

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
