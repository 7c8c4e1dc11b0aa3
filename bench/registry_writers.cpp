// Processes writing the registry at once: each of W writer processes sets V
// values of its own under one shared key of a fresh user hive on disk, as
// programs that save their settings at the same time do. Measured: the wall
// time until every writer is done; afterwards every value must read back.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "pal/registry.h"

namespace {

namespace fs = std::filesystem;

std::u16string valueName(int writer, int value) {
  const std::string text = "W" + std::to_string(writer) + "-" + std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

// One writer: its own values, one call each, as a program saves them.
int writeValues(int writer, int values) {
  pal::HKEY key = nullptr;
  if (pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"Software\\Trevan\\Shared", pal::KEY_ALL_ACCESS, &key) != 0) return 1;
  for (int i = 0; i < values; ++i) {
    const pal::DWORD data = static_cast<pal::DWORD>(writer * 100000 + i);
    if (pal::RegSetValueEx(key, valueName(writer, i), pal::REG_DWORD, reinterpret_cast<const pal::BYTE*>(&data), 4) != 0)
      return 2;
  }
  pal::RegCloseKey(key);
  return 0;
}

int valuesReadBack(int writers, int values) {
  pal::HKEY key = nullptr;
  if (pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, u"Software\\Trevan\\Shared", 0, pal::KEY_READ, &key) != 0) return 0;
  int present = 0;
  for (int w = 0; w < writers; ++w)
    for (int i = 0; i < values; ++i) {
      pal::DWORD data = 0, size = 4;
      if (pal::RegQueryValueEx(key, valueName(w, i), nullptr, reinterpret_cast<pal::BYTE*>(&data), &size) == 0 &&
          data == static_cast<pal::DWORD>(w * 100000 + i))
        ++present;
    }
  pal::RegCloseKey(key);
  return present;
}

void BM_ConcurrentWriters(benchmark::State& state) {
  const int writers = static_cast<int>(state.range(0));
  const int values = static_cast<int>(state.range(1));
  const fs::path dir = fs::temp_directory_path() / ("zoreza-bench-registry-" + std::to_string(::getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string user = (dir / "registry-user.json").string();
    pal::setRegistryFiles(user, (dir / "machine.json").string(), (dir / "overlay.json").string());
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
      const pid_t pid = ::fork();
      if (pid == 0) ::_exit(writeValues(w, values));
      children.push_back(pid);
    }
    bool ok = true;
    for (pid_t pid : children) {
      int status = 0;
      ok = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    state.PauseTiming();
    pal::setRegistryFiles(user, (dir / "machine.json").string(), (dir / "overlay.json").string());
    const int present = valuesReadBack(writers, values);
    if (!ok || present != writers * values) state.SkipWithError("values were lost");
    state.counters["values"] = present;
    state.ResumeTiming();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_ConcurrentWriters)->Args({8, 500})->Args({1, 4000})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
