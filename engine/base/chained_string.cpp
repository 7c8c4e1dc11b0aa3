/*
 * Splits texts into node chains and joins them again. Reading goes through one walker that hands
 * each node's share to a callback, so the split between head and continuation nodes is known only
 * there and in packString. Copies are made by flattening a chain and packing it anew.
 */
#include "engine/base/chained_string.h"

#include <algorithm>
#include <cstring>

namespace engine {

void packString(const char* chars, int16_t length, ChainedString* out) {
  if (length <= 0) {
    *out = nullptr;
    return;
  }
  auto* head = new StringNode;
  head->length = length;
  int copied = std::min<int>(length, kHeadChars);
  std::memcpy(head->chars, chars, copied);
  StringNode* last = head;
  // A text of 25 characters becomes three nodes holding 8, 10 and 7.
  while (copied < length) {
    auto* node = new StringNode;
    int n = std::min<int>(length - copied, kNodeChars);
    std::memcpy(node->chars, chars + copied, n);
    copied += n;
    last->next = node;
    last = node;
  }
  *out = head;
}

void packStdString(const std::string& text, ChainedString* out) {
  // The cut comes before the cast, because a larger size could wrap to a negative int16_t and be
  // packed as empty.
  packString(text.data(), static_cast<int16_t>(std::min<size_t>(text.size(), 32767)), out);
}

void replaceString(ChainedString* text, const char* chars, int16_t length) {
  // The old chain is gone before the new characters are read, so chars must not point into it.
  freeString(text);
  packString(chars, length, text);
}

void replaceStringStd(ChainedString* text, const std::string& value) {
  freeString(text);
  packStdString(value, text);
}

ChainedString copyString(ChainedString text) {
  if (!text) return nullptr;
  std::string flat;
  stringToStd(text, flat);
  ChainedString copy = nullptr;
  packStdString(flat, &copy);
  return copy;
}

void freeString(ChainedString* text) {
  StringNode* node = *text;
  while (node) {
    // The link is read first, since the node may not be touched after delete.
    StringNode* next = node->next;
    delete node;
    node = next;
  }
  *text = nullptr;
}

int16_t stringLength(ChainedString text) { return text ? text->length : 0; }

namespace {
// Calls sink(chars, count) for each node's share of the first limit characters.
template <typename Sink>
void walkChars(ChainedString text, int limit, Sink sink) {
  if (!text) return;
  int total = std::min<int>(text->length, limit);
  int copied = std::min(total, kHeadChars);
  sink(text->chars, copied);
  // The node test ends the walk even if the chain holds fewer characters than its head states.
  for (StringNode* node = text->next; node && copied < total; node = node->next) {
    int n = std::min(total - copied, kNodeChars);
    sink(node->chars, n);
    copied += n;
  }
}
}  // namespace

void unpackString(ChainedString text, char* dest, int capacity, int16_t* outLength) {
  int copied = 0;
  // A negative capacity becomes 0; otherwise it would reach memcpy as a huge size.
  walkChars(text, std::max(capacity, 0), [&](const char* chars, int n) {
    std::memcpy(dest + copied, chars, n);
    copied += n;
  });
  *outLength = static_cast<int16_t>(copied);
}

void stringToStd(ChainedString text, std::string& out) {
  out.clear();
  out.reserve(stringLength(text));
  walkChars(text, 32767, [&](const char* chars, int n) { out.append(chars, n); });
}

std::string stringToStd(ChainedString text) {
  std::string out;
  stringToStd(text, out);
  return out;
}

int stringNodeCount(ChainedString text) {
  int count = 0;
  for (StringNode* node = text; node; node = node->next) ++count;
  return count;
}

void newTextLineNode(TextLineNode** out) { *out = new TextLineNode; }

}  // namespace engine
