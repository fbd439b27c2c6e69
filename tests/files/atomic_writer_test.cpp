// Every file either program writes goes through one writer: whole or not at all, never through
// anything planted beside the target, links written through to where they point, and anything
// but a regular file refused before a byte is written.
#include "files/atomic_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quillmere {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writePlain(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class AtomicWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/atomic-writer-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_folder = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }
  fs::path m_folder;
};

TEST_F(AtomicWriterTest, AFileAtAnyNameBesideTheTargetIsNeitherFollowedNorTouched) {
  // A user's own file and links planted at the names a writer might pick for its temporary file.
  const fs::path target = m_folder / "runs.csv";
  const fs::path victim = m_folder / "victim.txt";
  writePlain(victim, "not yours\n");
  writePlain(m_folder / "runs.csv.part", "the user's own file\n");
  fs::create_symlink(victim, m_folder / ".runs.csv.part");
  fs::create_symlink(victim, m_folder / "runs.csv.tmp");

  const WriteOutcome outcome = WriteFileAtomically(target.string(), "start,learnt\n");
  ASSERT_TRUE(outcome.written()) << outcome.problem;
  EXPECT_EQ(readAll(target), "start,learnt\n");
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(readAll(victim), "not yours\n");
  EXPECT_EQ(readAll(m_folder / "runs.csv.part"), "the user's own file\n");
  EXPECT_EQ(namesIn(m_folder), (std::set<std::string>{".runs.csv.part", "runs.csv", "runs.csv.part",
                                                      "runs.csv.tmp", "victim.txt"}));
}

TEST_F(AtomicWriterTest, ALinkIsWrittenThroughLiveOrDanglingAndStaysALink) {
  const fs::path live = m_folder / "live.csv", dangling = m_folder / "dangling.csv";
  fs::create_directory(m_folder / "real");
  writePlain(m_folder / "real/old.csv", "old\n");
  fs::create_symlink("real/old.csv", live);
  // Two links in a row, the last one pointing at a file not made yet.
  fs::create_symlink("middle", dangling);
  fs::create_symlink("real/new.csv", m_folder / "middle");

  for (const fs::path& link : {live, dangling}) {
    const WriteOutcome outcome = WriteFileAtomically(link.string(), "written\n");
    ASSERT_TRUE(outcome.written()) << link << ": " << outcome.problem;
    EXPECT_TRUE(fs::is_symlink(link)) << link;
  }
  EXPECT_EQ(readAll(m_folder / "real/old.csv"), "written\n");
  EXPECT_EQ(readAll(m_folder / "real/new.csv"), "written\n");
  EXPECT_EQ(namesIn(m_folder / "real"), (std::set<std::string>{"new.csv", "old.csv"}));
}

TEST_F(AtomicWriterTest, WhatIsNotARegularFileIsRefusedBeforeAnythingIsMade) {
  const fs::path fifo = m_folder / "fifo", folder = m_folder / "folder";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder);
  fs::create_symlink("/dev/null", m_folder / "null-link");
  fs::create_symlink("fifo", m_folder / "fifo-link");
  fs::create_symlink("loop", m_folder / "loop");
  const std::set<std::string> before = namesIn(m_folder);

  const struct {
    std::string path;
    std::string words;
  } cases[] = {
      {fifo.string(), "is a FIFO (named pipe), not a regular file"},
      {(m_folder / "fifo-link").string(), "is a FIFO (named pipe), not a regular file"},
      {"/dev/null", "is a character device, not a regular file"},
      {(m_folder / "null-link").string(), "is a character device, not a regular file"},
      {folder.string(), "is a folder, not a regular file"},
      {(m_folder / "loop").string(), std::generic_category().message(ELOOP)},
      {(m_folder / "no-folder/file").string(), std::generic_category().message(ENOENT)},
  };
  for (const auto& c : cases) {
    AtomicWriter writer(c.path);
    EXPECT_FALSE(writer.ok()) << c.path;
    EXPECT_EQ(writer.problem(), c.words) << c.path;
    writer.write("bytes");
    EXPECT_FALSE(writer.finish().written()) << c.path;
  }
  EXPECT_EQ(namesIn(m_folder), before);
  struct stat info {};
  ASSERT_EQ(::stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST_F(AtomicWriterTest, AFifoPutInTheFilesPlaceWhileItIsWrittenStays) {
  const fs::path target = m_folder / "plot.svg";
  writePlain(target, "old\n");
  AtomicWriter writer(target.string());
  writer.write("new\n");
  fs::remove(target);
  ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
  const WriteOutcome outcome = writer.finish();
  EXPECT_EQ(outcome.problem, "is a FIFO (named pipe), not a regular file");
  EXPECT_TRUE(fs::is_fifo(target));
  EXPECT_EQ(namesIn(m_folder), std::set<std::string>{"plot.svg"});
}

TEST_F(AtomicWriterTest, ReplacingAFileKeepsItsModeAndANewFileGetsTheUsualOne) {
  const fs::path kept = m_folder / "private.csv", fresh = m_folder / "fresh.csv";
  writePlain(kept, "old\n");
  ASSERT_EQ(::chmod(kept.c_str(), 0600), 0);
  const mode_t mask = ::umask(027);
  const WriteOutcome first = WriteFileAtomically(kept.string(), "new\n");
  const WriteOutcome second = WriteFileAtomically(fresh.string(), "new\n");
  ::umask(mask);
  ASSERT_TRUE(first.written() && second.written()) << first.problem << second.problem;
  struct stat info {};
  ASSERT_EQ(::stat(kept.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(AtomicWriterTest, AWriterDroppedUnfinishedLeavesTheOldFileAndNoTemporaryOne) {
  const fs::path target = m_folder / "runs.csv";
  writePlain(target, "old\n");
  {
    AtomicWriter writer(target.string());
    // More than the writer buffers, so that some of it reaches the temporary file.
    writer.write(std::string(300'000, 'x'));
    ASSERT_TRUE(writer.ok());
  }
  EXPECT_EQ(readAll(target), "old\n");
  EXPECT_EQ(namesIn(m_folder), std::set<std::string>{"runs.csv"});
}

TEST_F(AtomicWriterTest, ManyPiecesAndWritersAtOnceEachLeaveOneWholeFile) {
  const fs::path target = m_folder / "shared.csv";
  std::vector<std::thread> writers;
  for (int w = 0; w < 8; ++w) {
    writers.emplace_back([&target, w] {
      AtomicWriter writer(target.string());
      for (int line = 0; line < 20'000; ++line) writer.write(std::to_string(w) + ",line\n");
      EXPECT_TRUE(writer.finish().written());
    });
  }
  for (std::thread& t : writers) t.join();
  const std::string bytes = readAll(target);
  ASSERT_EQ(bytes.size(), 20'000u * 7);
  EXPECT_EQ(bytes.find_first_not_of(bytes.substr(0, 7)), std::string::npos)
      << "the file mixes two writers";
  EXPECT_EQ(namesIn(m_folder), std::set<std::string>{"shared.csv"});
}

// The standard output is written as it stands, and a write it refuses is a failure.
TEST_F(AtomicWriterTest, TheStandardOutputIsWrittenAndItsFailureReported) {
  const fs::path out = m_folder / "out.txt";
  for (const std::string name : {"-", "/dev/stdout"}) {
    for (const char* device : {out.c_str(), "/dev/full"}) {
      const pid_t child = ::fork();
      if (child == 0) {
        const int fd = ::open(device, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) ::_exit(3);
        const WriteOutcome outcome = WriteFileAtomically(name, "to standard output\n", true);
        ::_exit(outcome.written()                                            ? 0
                : outcome.problem == std::generic_category().message(ENOSPC) ? 1
                                                                             : 2);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), device == out.c_str() ? 0 : 1) << name << " to " << device;
    }
    EXPECT_EQ(readAll(out), "to standard output\n") << name;
  }
  // Without the standard output allowed, /dev/stdout is judged as the path it is.
  EXPECT_FALSE(AtomicWriter("-").ok() && AtomicWriter("/dev/stdout").ok());
}

}  // namespace
}  // namespace quillmere
