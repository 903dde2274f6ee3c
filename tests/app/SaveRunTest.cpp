// The save as a player meets it: one that can't be written still plays with its progress, and
// a second game on the same save stops rather than play an empty profile beside the first.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/RunProgram.h"

namespace {
namespace fs = std::filesystem;
using testrun::RunRingfall;
using testrun::StoredValue;
using testrun::TempDir;

// Reads in binary mode so that two reads of a save can be compared byte for byte. A file that
// cannot be opened comes back as an empty string, without an error.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Looks only at the folder's direct entries and at their file names, not their paths, so a parent
// folder's name can't match. The folder must exist, or the iterator throws.
bool anyAside(const std::string& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
  return false;
}

std::vector<std::string> runArgs(const TempDir& dir, const std::string& save) {
  return {"--headless", "--frames", "120", "--store", save, "--dump", dir / "D", "--clock", testrun::kClock};
}
}  // namespace

TEST(SaveRun, AReadOnlySavePlaysWithItsProgressAndIsNeverMoved) {
  // Tries out the same user and mount namespace the run below needs. Where the system refuses one,
  // the command exits non-zero and the test is skipped instead of failing for a reason outside the
  // game.
  if (std::system("unshare -rm true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespace to be had here";
  TempDir dir;
  const std::string folder = dir / "save";
  fs::create_directories(folder);
  const std::string save = folder + "/prefs.db";
  ASSERT_TRUE(testrun::Seed(save, {testrun::CountedToday(), {"currentLevel", "int", "7"}}));
  const std::string before = readFile(save);

  // The save's folder mounted read-only for this run alone, as a read-only medium would be.
  const std::string readOnly =
      "unshare -rm sh -c 'mount --bind -o ro \"$1\" \"$1\" && shift && exec \"$@\"' sh " + testrun::Quote(folder);
  // In the prefix, the folder is the inner shell's $1: it is bind-mounted on itself read-only,
  // shift drops it, and exec runs what is left, the game's command. The mount lives in that
  // namespace only, so this process still sees a writable folder.
  auto r = RunRingfall(runArgs(dir, save), readOnly);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("cannot be written"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("progress will not be saved"), std::string::npos) << "said plainly: " << r.output;
  // The dump can be written because it lies in the temp dir itself, beside the read-only folder
  // and not in it.
  auto dump = testrun::ReadJson(dir / "D");
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["Base"]["currentLevel"], 7) << "played with its progress";
  EXPECT_EQ(readFile(save), before);
  EXPECT_FALSE(anyAside(folder));

  // Writable again: the next run plays on from it and saves.
  r = RunRingfall(runArgs(dir, save));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(StoredValue(save, "currentLevel"), "7");
  EXPECT_TRUE(StoredValue(save, "loginDays").has_value());
}

TEST(SaveRun, ASecondGameOnTheSaveStopsWithAMessage) {
  TempDir dir;
  const std::string save = dir / "prefs.db";
  ASSERT_TRUE(testrun::Seed(save, {testrun::CountedToday(), {"currentLevel", "int", "7"}}));
  // This run also creates the lock file, which the open below relies on: it passes no O_CREAT.
  ASSERT_EQ(RunRingfall(runArgs(dir, save)).exitCode, 0) << "a first game leaves its lock file";
  // The first game's dump has to go, or its presence would hide whether the second game got as far
  // as writing one.
  fs::remove(dir / "D");
  const std::string before = readFile(save);

  // Held as a running game holds it.
  const int lock = open((save + ".lock").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  // LOCK_NB makes a lock held elsewhere fail at once instead of hanging the test. Since the
  // descriptor was opened with O_CLOEXEC, the launched program doesn't inherit it and so can't
  // keep the lock alive.
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  auto r = RunRingfall(runArgs(dir, save));
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("in use by another Ringfall game"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(dir / "D")) << "it stops before playing";
  EXPECT_EQ(readFile(save), before) << "the save is left to the first game";
  // Closing the only descriptor releases the flock, though the lock file itself stays on disk.
  close(lock);

  r = RunRingfall(runArgs(dir, save));
  EXPECT_EQ(r.exitCode, 0) << "the save is free once the first game is gone: " << r.output;
}

TEST(SaveRun, TheSaveAndEverythingBesideItArePrivate) {
  TempDir dir;
  const std::string folder = dir / "new";
  const std::string save = folder + "/prefs.db";
  auto r = RunRingfall(runArgs(dir, save));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The mask keeps the nine read, write and execute bits and drops set-id and sticky bits, so a
  // folder at 02700 compares equal to 0700.
  auto mode = [](const std::string& p) { return fs::status(p).permissions() & fs::perms::all; };
  EXPECT_EQ(mode(folder), fs::perms::owner_all);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(mode(entry.path().string()), fs::perms::owner_read | fs::perms::owner_write);
    ++files;
  }
  EXPECT_GE(files, 3) << "the save, its lock and the purchases' record";

  // The default save's folder is the game's, however it was made.
  const std::string data = dir / "data";
  fs::create_directories(data + "/ringfall");
  // 0744 is wider than private, so the check for owner_all below passes only if the run narrowed
  // an existing folder.
  fs::permissions(data + "/ringfall", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  const fs::perms above = mode(data);
  r = RunRingfall({"--headless", "--frames", "10"}, "XDG_DATA_HOME=" + testrun::Quote(data));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(mode(data + "/ringfall"), fs::perms::owner_all);
  EXPECT_EQ(mode(data + "/ringfall/prefs.db"), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(mode(data), above) << "above it, nothing changes";
}
