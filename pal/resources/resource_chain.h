#pragma once
// The resource chain: the program's own resources first, then every linked
// resource library in the order it was linked. A lookup by number answers
// the first module that holds the number. A resource library links itself
// when it is loaded: a static object in the library decodes its embedded
// blob and calls registerResourceLibrary; its destructor unlinks it.
// The chain lives on the user-interface thread and takes no lock.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pal/resources/resource_module.h"

namespace pal::res {

struct ResourceChain {
  ResourceModule program;  // the program's own resources (its icon, version block)
  std::vector<std::unique_ptr<ResourceModule>> libraries;
  std::string lastRegistrationError;  // set when a library's blob was refused
};

ResourceChain& resourceChain();

// Called by a resource library as it is loaded: decodes the blob and links the
// module under the name. False (and the reason in lastRegistrationError) when
// the blob is refused; nothing is linked then. A name already linked is not
// linked twice.
bool registerResourceLibrary(const char* name, const std::uint8_t* blob, std::size_t size);
// Called once at start-up with the program's own compiled resources (its
// icon and version block): they join the program's module, which the chain
// searches before every library. False (and the reason in
// lastRegistrationError) when the blob is refused; nothing changes then.
bool registerProgramResources(const std::uint8_t* blob, std::size_t size);
// Called by a resource library as it is unloaded.
void unregisterResourceLibrary(const char* name);

// Lookups through the chain; null or false when no module holds the number.
const std::string* findString(UINT id);
const std::vector<MenuNode>* findMenu(UINT id);
const std::vector<AccelEntry>* findAccelerators(UINT id);
const ToolbarResource* findToolbar(UINT id);
const DialogTemplate* findDialog(UINT id);
const std::vector<DlgInitRecord>* findDlgInit(UINT id);
const Bytes* findBitmap(UINT id);
const Bytes* findIcon(UINT id);
const Bytes* findCursor(UINT id);
const Bytes* findPng(UINT id);
// The picture of an image button: the bitmap of that number, else the "PNG" picture.
const Bytes* findButtonPicture(UINT id);

// The text of a string resource; id 0 and a missing id give an empty text
// (id 0 without a lookup).
std::string loadResourceString(UINT id);

}  // namespace pal::res
