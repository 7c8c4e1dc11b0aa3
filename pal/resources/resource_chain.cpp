/*
 * Keeps one process-wide chain of resource modules and answers lookups by number from it.
 * Registration decodes a blob into a separate module and changes the chain's resources only once
 * that has succeeded. The lookups share one template, which searches the program's module and then
 * the libraries in link order. The pointers they return lead into the stored modules, so they must
 * not be used after the library they came from is unregistered.
 */
#include "pal/resources/resource_chain.h"

#include "pal/resources/resource_blob.h"

namespace pal::res {

// Built on the first call, so a library's static object can register while it is being loaded,
// whatever was initialised before it.
ResourceChain& resourceChain() {
  static ResourceChain chain;
  return chain;
}

bool registerResourceLibrary(const char* name, const std::uint8_t* blob, std::size_t size) {
  auto& chain = resourceChain();
  chain.lastRegistrationError.clear();
  std::string libName = name ? name : "";
  // A name already linked answers true before its blob is even decoded, so the new data is
  // ignored.
  for (const auto& lib : chain.libraries)
    if (lib->name == libName) return true;
  auto module = std::make_unique<ResourceModule>();
  module->name = libName;
  std::string error;
  if (!decodeResourceBlob(blob, size, *module, error)) {
    chain.lastRegistrationError = libName + ": " + error;
    return false;
  }
  chain.libraries.push_back(std::move(module));
  return true;
}

namespace {

template <typename Map>
void mergeInto(Map& to, const Map& from) {
  // An entry with the same key is replaced whole; entries that only the target holds stay.
  for (const auto& [key, value] : from) to[key] = value;
}

}  // namespace

bool registerProgramResources(const std::uint8_t* blob, std::size_t size) {
  auto& chain = resourceChain();
  chain.lastRegistrationError.clear();
  ResourceModule own;
  std::string error;
  if (!decodeResourceBlob(blob, size, own, error)) {
    chain.lastRegistrationError = "program: " + error;
    return false;
  }
  ResourceModule& program = chain.program;
  mergeInto(program.strings, own.strings);
  mergeInto(program.menus, own.menus);
  mergeInto(program.accelerators, own.accelerators);
  mergeInto(program.toolbars, own.toolbars);
  mergeInto(program.namedToolbars, own.namedToolbars);
  mergeInto(program.dialogs, own.dialogs);
  mergeInto(program.namedDialogs, own.namedDialogs);
  mergeInto(program.dlgInit, own.dlgInit);
  mergeInto(program.bitmaps, own.bitmaps);
  mergeInto(program.namedBitmaps, own.namedBitmaps);
  mergeInto(program.pngs, own.pngs);
  mergeInto(program.icons, own.icons);
  mergeInto(program.cursors, own.cursors);
  // A blob without a version block must not wipe one merged earlier.
  if (own.version.present) program.version = own.version;
  return true;
}

void unregisterResourceLibrary(const char* name) {
  auto& libs = resourceChain().libraries;
  for (auto it = libs.begin(); it != libs.end(); ++it) {
    // A null name stands for the empty one, as it does at registration.
    if ((*it)->name == (name ? name : "")) {
      libs.erase(it);
      return;
    }
  }
}

namespace {

// The first module of the chain whose map (member) holds the id.
template <typename Map>
const typename Map::mapped_type* find(Map ResourceModule::*member, const typename Map::key_type& id) {
  // With id 100 in both the program and a library, the program's entry wins. An entry that is
  // present but empty still ends the search.
  auto& chain = resourceChain();
  auto it = (chain.program.*member).find(id);
  if (it != (chain.program.*member).end()) return &it->second;
  for (const auto& lib : chain.libraries) {
    auto jt = ((*lib).*member).find(id);
    if (jt != ((*lib).*member).end()) return &jt->second;
  }
  return nullptr;
}

}  // namespace

const std::string* findString(UINT id) { return find(&ResourceModule::strings, id); }
const std::vector<MenuNode>* findMenu(UINT id) { return find(&ResourceModule::menus, id); }
const std::vector<AccelEntry>* findAccelerators(UINT id) { return find(&ResourceModule::accelerators, id); }
const ToolbarResource* findToolbar(UINT id) { return find(&ResourceModule::toolbars, id); }
const DialogTemplate* findDialog(UINT id) { return find(&ResourceModule::dialogs, id); }
const std::vector<DlgInitRecord>* findDlgInit(UINT id) { return find(&ResourceModule::dlgInit, id); }
const Bytes* findBitmap(UINT id) { return find(&ResourceModule::bitmaps, id); }
const Bytes* findIcon(UINT id) { return find(&ResourceModule::icons, id); }
const Bytes* findCursor(UINT id) { return find(&ResourceModule::cursors, id); }

const Bytes* findPng(UINT id) { return find(&ResourceModule::pngs, id); }

const Bytes* findButtonPicture(UINT id) {
  // Each lookup runs through the whole chain, so a bitmap in the last library comes before a PNG
  // of the program itself.
  if (const Bytes* b = findBitmap(id)) return b;
  return findPng(id);
}

std::string loadResourceString(UINT id) {
  if (id == 0) return {};
  const std::string* s = findString(id);
  // The text is copied, so it stays valid after its library is unlinked.
  return s ? *s : std::string();
}

}  // namespace pal::res
