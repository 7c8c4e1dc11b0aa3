// The numbers of a design listing (--dump) of a million line items: the
// item's number in hundredths and its two end points, as %6.2f and %g write
// them. BM_ListingNumbers writes them with the listing's writers;
// BM_ListingNumbersToChars with std::to_chars at printf's precision (the
// listing's former way, the same text); BM_ListingNumbersPrintf with
// snprintf. The anchor BM_ListingNumbersShortest writes each float in the
// shortest form that reads back (std::to_chars without a precision), the
// fastest formatting the standard library has, though not the same text.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <random>
#include <vector>

#include "platform/number_text.h"

namespace {

constexpr int kItems = 1000000;

struct LineNumbers {
  int number;
  float x1, y1, x2, y2;
};

// Coordinates as a design holds them: millimetres with a few decimals.
const std::vector<LineNumbers>& lines() {
  static const std::vector<LineNumbers> made = [] {
    std::mt19937 random(143);
    std::uniform_int_distribution<int> at(-200000, 200000);
    std::vector<LineNumbers> out;
    for (int i = 0; i < kItems; ++i) {
      const auto coordinate = [&] { return static_cast<float>(at(random)) / 40.0f; };
      out.push_back({i % 32767 + 1, coordinate(), coordinate(), coordinate(), coordinate()});
    }
    return out;
  }();
  return made;
}

template <typename Write>
void listing(benchmark::State& state, Write write) {
  const std::vector<LineNumbers>& items = lines();
  char text[5 * 48];
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const LineNumbers& line : items) bytes += static_cast<size_t>(write(line, text) - text);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kItems);
  state.counters["bytes/item"] = static_cast<double>(bytes) / kItems;
}

void BM_ListingNumbers(benchmark::State& state) {
  listing(state, [](const LineNumbers& l, char* p) {
    p = platform::writeHundredths(l.number, p);
    for (const float v : {l.x1, l.y1, l.x2, l.y2}) p = platform::writeGeneralNumber(v, p);
    return p;
  });
}
BENCHMARK(BM_ListingNumbers)->Unit(benchmark::kMillisecond);

void BM_ListingNumbersToChars(benchmark::State& state) {
  listing(state, [](const LineNumbers& l, char* p) {
    p = std::to_chars(p, p + 48, l.number / 100.0, std::chars_format::fixed, 2).ptr;
    for (const float v : {l.x1, l.y1, l.x2, l.y2}) p = std::to_chars(p, p + 48, v, std::chars_format::general, 6).ptr;
    return p;
  });
}
BENCHMARK(BM_ListingNumbersToChars)->Unit(benchmark::kMillisecond);

void BM_ListingNumbersPrintf(benchmark::State& state) {
  listing(state, [](const LineNumbers& l, char* p) {
    p += std::snprintf(p, 48, "%.2f", l.number / 100.0);
    for (const float v : {l.x1, l.y1, l.x2, l.y2}) p += std::snprintf(p, 48, "%g", static_cast<double>(v));
    return p;
  });
}
BENCHMARK(BM_ListingNumbersPrintf)->Unit(benchmark::kMillisecond);

void BM_ListingNumbersShortest(benchmark::State& state) {
  listing(state, [](const LineNumbers& l, char* p) {
    p = std::to_chars(p, p + 48, l.number).ptr;
    for (const float v : {l.x1, l.y1, l.x2, l.y2}) p = std::to_chars(p, p + 48, v).ptr;
    return p;
  });
}
BENCHMARK(BM_ListingNumbersShortest)->Unit(benchmark::kMillisecond);

}  // namespace
