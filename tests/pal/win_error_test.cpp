/*
 * Checks that errno values turn into the Windows error numbers and that the last error is kept per
 * thread. A table drives the first check; the second sets an error on one thread and reads it from
 * another.
 */
#include "pal/win_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

namespace {
namespace win_error_test {

struct ErrnoCase {
  int err;
  pal::DWORD win;
};

TEST(WinError, ErrnoMapsToTheWindowsNumbersCallersTest) {
  const ErrnoCase cases[] = {
      {0, 0},        {ENOENT, 2},   {ENOTDIR, 3},   {EMFILE, 4},     {EACCES, 5},
      {EPERM, 5},    {EISDIR, 5},   {EBADF, 6},     {ENOMEM, 8},     {EROFS, 19},
      {ENOSPC, 39},  {EINVAL, 87},  {EPIPE, 109},   {ENOTEMPTY, 145}, {EBUSY, 170},
      {EEXIST, 183}, {ENAMETOOLONG, 206},           {EIO, 1117},     {ETIMEDOUT, 1460},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pal::winErrorFromErrno(c.err), c.win) << "errno " << c.err;
  }
  // An errno with no Windows counterpart still reports a failure, never success.
  EXPECT_NE(pal::winErrorFromErrno(EXDEV), pal::ERROR_SUCCESS);
}

TEST(WinError, LastErrorIsPerThread) {
  pal::SetLastError(0);
  EXPECT_EQ(pal::setLastErrorFromErrno(ENOENT), pal::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(pal::GetLastError(), 2u);
  // The start value is no expected result, so the zero checked below must come from the new
  // thread's own read.
  pal::DWORD seenByOther = 99;
  std::thread([&] { seenByOther = pal::GetLastError(); }).join();
  EXPECT_EQ(seenByOther, pal::ERROR_SUCCESS);
  EXPECT_EQ(pal::GetLastError(), 2u);
}

}  // namespace win_error_test
}  // namespace
