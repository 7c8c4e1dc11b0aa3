// Machine files are written byte by byte through a file unit; this measures
// that path and line reading back, against a temporary file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/file_unit.h"
#include "platform/file_unit_io.h"

namespace {

// Times the two directions of a file unit, character output and line input, on one temporary path.
// Each benchmark names the unit, opens it, works, closes it and then removes the file.
std::string tempFile() { return (std::filesystem::temp_directory_path() / "zoreza-bench-unit.txt").string(); }

void BM_PutChar(benchmark::State& state) {
  platform::FileUnit unit;
  platform::StatusWord st;
  platform::setFileUnitName(tempFile(), unit, st);
  platform::openFileUnit(false, true, true, false, unit, st);
  for (auto _ : state) {
    // The unit stays open across iterations, so opening and closing are not timed. Letters run A
    // to Z and restart at A with each batch.
    for (int i = 0; i < 4096; ++i) platform::putFileUnitChar(unit, static_cast<char>('A' + i % 26));
  }
  platform::closeFileUnit(unit, st);
  state.SetBytesProcessed(state.iterations() * 4096);
  std::filesystem::remove(tempFile());
}
BENCHMARK(BM_PutChar);

void BM_ReadLines(benchmark::State& state) {
  platform::FileUnit unit;
  platform::StatusWord st;
  platform::setFileUnitName(tempFile(), unit, st);
  platform::openFileUnit(false, true, true, false, unit, st);
  std::string line(60, 'x');
  for (int i = 0; i < 10000; ++i) platform::writeFileUnitLine(unit, line.data(), static_cast<std::int16_t>(line.size()));
  platform::closeFileUnit(unit, st);
  platform::LineField field;
  std::int16_t n;
  for (auto _ : state) {
    // Opening inside the timed loop makes each pass read the 10,000 lines written above again.
    platform::openFileUnit(true, false, false, false, unit, st);
    for (int i = 0; i < 10000; ++i) platform::readFileUnitLine(unit, field, n);
    platform::closeFileUnit(unit, st);
  }
  // 60 characters plus two more bytes a line: 620,000 bytes an iteration.
  state.SetBytesProcessed(state.iterations() * 10000 * 62);
  std::filesystem::remove(tempFile());
}
BENCHMARK(BM_ReadLines);

}  // namespace
