// The log's transcript files: a plain one made fresh, and a player's kept one that rotates.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Log.h"
#include "support/RunProgram.h"

namespace {
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct QuietLog {
  QuietLog() { engine::Log::SetEcho(false); }
  ~QuietLog() {
    engine::Log::OpenTranscript("");
    engine::Log::SetEcho(true);
  }
};
}  // namespace

TEST(Log, APlainTranscriptStartsFreshWithItsHeader) {
  QuietLog quiet;
  testrun::TempDir dir;
  testrun::WriteFile(dir / "t.log", "an older run\n");
  ASSERT_TRUE(engine::Log::OpenTranscript(dir / "t.log", "ringfall 1.2.3"));
  engine::Log::Warning("low stamina");
  engine::Log::Transcript("shown only on screen");
  engine::Log::OpenTranscript("");
  EXPECT_EQ(readFile(dir / "t.log"), "ringfall 1.2.3\nwarning: low stamina\ngame: shown only on screen\n");
}

TEST(Log, AKeptTranscriptAppendsStaysPrivateAndRotatesBeforeItsLimit) {
  QuietLog quiet;
  testrun::TempDir dir;
  const std::string path = dir / "ringfall.log";
  // A file some other tool made readable to all: the log makes it private all the same.
  testrun::WriteFile(path, "earlier\n");
  ::chmod(path.c_str(), 0644);
  const size_t limit = 100;
  ASSERT_TRUE(engine::Log::OpenRotatingTranscript(path, "ringfall 1.2.3", limit));
  const std::string line(30, 'x');  // "info: " + 30 + newline = 37 bytes
  for (int i = 0; i < 5; ++i) engine::Log::Info(line);
  engine::Log::OpenTranscript("");

  // 8 + 15 + 37 + 37 bytes fill the first file; the third line begins a second, the fifth a third,
  // and the second replaces the first as ".1".
  const std::string info = "info: " + line + "\n";
  EXPECT_EQ(readFile(path + ".1"), "ringfall 1.2.3\n" + info + info);
  EXPECT_EQ(readFile(path), "ringfall 1.2.3\n" + info);
  EXPECT_FALSE(std::filesystem::exists(path + ".2"));
  for (const std::string& p : {path, path + ".1"}) {
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << p;
    EXPECT_LE(size_t(st.st_size), limit) << p;
  }

  // The next run appends to what is there.
  ASSERT_TRUE(engine::Log::OpenRotatingTranscript(path, "ringfall 1.2.4", 1000));
  engine::Log::Error("oops");
  engine::Log::OpenTranscript("");
  EXPECT_EQ(readFile(path), "ringfall 1.2.3\n" + info + "ringfall 1.2.4\nerror: oops\n");
}
