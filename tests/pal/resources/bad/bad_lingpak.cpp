// A resource library whose embedded blob is cut short.
#include "pal/resources/resource_chain.h"

namespace {
const unsigned char kBlob[] = {'L', 'P', 'A', 'K', 1, 0, 0, 0, 1, 0, 0, 0, 1, 5};
struct LinkIntoChain {
  LinkIntoChain() { pal::res::registerResourceLibrary("libLingpak_bad.so", kBlob, sizeof kBlob); }
} linkIntoChain;
}  // namespace
