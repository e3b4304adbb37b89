// Files a run creates and reads: links at a file's name are replaced, never written through; only
// the file a run created is removed; inputs that are no regular file are refused without waiting on
// them; one working folder serves one run at a time.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "model/errors.hpp"
#include "model/safe_files.hpp"
#include "model/trace_log.hpp"

namespace tav {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Runs `work` in a child process that is killed if it is still running after ten seconds, so
// that a call blocking on a FIFO fails the test instead of hanging it. Returns the child's exit
// status, or 1000 + the signal that ended it.
int InChild(const std::function<int()>& work) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(10);
    _exit(work());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

class SafeFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("tav_safe_" + std::to_string(getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The IoError's text, or "" when `work` raises none.
  static std::string IoErrorOf(const std::function<void()>& work) {
    try {
      work();
    } catch (const IoError& error) {
      return error.what();
    }
    return "";
  }

  fs::path dir_;
};

// A symbolic link, a dangling one and a hard link at the name: the new file takes the name and
// what the links led to keeps its bytes (or stays absent).
TEST_F(SafeFilesTest, ALinkAtTheNameIsReplacedNotWrittenThrough) {
  const fs::path target = dir_ / "user-file.txt";
  const fs::path name = dir_ / "salida.txt";
  const fs::path absent = dir_ / "created-by-nobody";
  enum class Link { Symbolic, Dangling, Hard };
  for (const Link link : {Link::Symbolic, Link::Dangling, Link::Hard}) {
    SCOPED_TRACE(static_cast<int>(link));
    Write(target, "the user's own bytes");
    fs::remove(name);
    if (link == Link::Symbolic) fs::create_symlink(target, name);
    if (link == Link::Dangling) fs::create_symlink(absent, name);
    if (link == Link::Hard) fs::create_hard_link(target, name);
    {
      TextFile file(name);
      file.WriteLine("línea del cálculo");
      file.Close();
    }
    EXPECT_EQ(Bytes(target), "the user's own bytes");
    EXPECT_FALSE(fs::exists(absent));
    EXPECT_FALSE(fs::is_symlink(name));
    EXPECT_EQ(Bytes(name), "l\xEDnea del c\xE1lculo\r\n");
    EXPECT_EQ(fs::hard_link_count(name), 1u);
  }
}

// A link at the name leading to a FIFO or a device: the link is replaced by the new file, and what
// it led to is neither written (a FIFO opened for writing would wait for a reader for ever) nor
// refused as if it stood at the name itself. In a child, so that a write through the link ends in
// the watchdog rather than hanging the test.
TEST_F(SafeFilesTest, ALinkToAFifoOrDeviceIsReplacedItsTargetUntouched) {
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    fs::path target;
    const char* name;
  } cases[] = {{fifo, "to-fifo.txt"}, {"/dev/null", "to-null.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    if (!fs::exists(c.target)) continue;
    const fs::path name = dir_ / c.name;
    fs::create_symlink(c.target, name);
    const int status = InChild([&] {
      try {
        TextFile file(name);
        file.WriteLine("línea del cálculo");
        file.Close();
      } catch (const IoError& error) {
        std::fprintf(stderr, "refused: %s\n", error.what());
        return 1;
      }
      return 0;
    });
    EXPECT_EQ(status, 0) << "1: refused (above); 1014: it blocked on the target";
    // Read only once it is no link: reading through a link to the FIFO would wait here.
    EXPECT_FALSE(fs::is_symlink(name));
    if (!fs::is_symlink(name) && fs::is_regular_file(name)) {
      EXPECT_EQ(Bytes(name), "l\xEDnea del c\xE1lculo\r\n");
    } else {
      ADD_FAILURE() << name << " is no regular file";
    }
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // The FIFO is still one and nothing was written into it: a read that cannot wait finds it
  // empty, with no writer.
  ASSERT_TRUE(fs::is_fifo(fifo));
  const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  char byte = 0;
  EXPECT_EQ(read(fd, &byte, 1), 0);
  close(fd);
}

// Entries that are no file are somebody else's: a folder, a FIFO, a device are refused and kept.
TEST_F(SafeFilesTest, AFolderFifoOrDeviceAtTheNameIsRefusedAndKept) {
  const fs::path folder = dir_ / "visor.vis";
  fs::create_directories(folder / "inside");
  std::string error = IoErrorOf([&] { TextFile file(folder); });
  EXPECT_NE(error.find(folder.string() + ": create failed: Is a directory"), std::string::npos)
      << error;
  EXPECT_TRUE(fs::is_directory(folder / "inside"));

  const fs::path fifo = dir_ / "mensajes.men";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  error = IoErrorOf([&] { TextFile file(fifo); });
  EXPECT_NE(error.find(fifo.string() + ": create failed: it is a named pipe (FIFO)"),
            std::string::npos)
      << error;
  EXPECT_TRUE(fs::is_fifo(fifo));

  if (fs::is_character_file("/dev/null")) {
    error = IoErrorOf([&] { TextFile file("/dev/null"); });
    EXPECT_NE(error.find("/dev/null: create failed: it is a character device"), std::string::npos)
        << error;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  }
}

// A write the system refuses (here: beyond the file size limit) surfaces at the write or, buffered,
// at the close; never silently.
TEST_F(SafeFilesTest, AFailedWriteIsRaisedNamingTheFile) {
  const fs::path path = dir_ / "salida.txt";
  const int status = InChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    try {
      TextFile file(path);
      for (int i = 0; i < 100; ++i) file.WriteLine("una línea del informe");
      file.Close();
    } catch (const IoError& error) {
      return std::string(error.what()).find(path.string()) != std::string::npos ? 0 : 2;
    }
    return 1;
  });
  EXPECT_EQ(status, 0) << "1: no failure raised, 2: the message does not name the file";
}

TEST_F(SafeFilesTest, OnlyTheFileThisRunCreatedIsRemoved) {
  const fs::path name = dir_ / "salida.txt";
  TextFile file(name);
  file.Close();
  const FileIdentity mine = file.Identity();

  // Someone moved the run's file away and put another at its name meanwhile: that one stays.
  const fs::path moved = dir_ / "moved";
  fs::rename(name, moved);
  Write(name, "another file");
  EXPECT_FALSE(RemoveIfSame(name, mine));
  EXPECT_EQ(Bytes(name), "another file");
  EXPECT_TRUE(fs::exists(moved));

  // A link to the run's file is no longer the run's file at that name.
  const fs::path kept = dir_ / "kept";
  fs::remove(name);
  {
    TextFile again(name);
    again.Close();
    fs::rename(name, kept);
    fs::create_symlink(kept, name);
    EXPECT_FALSE(RemoveIfSame(name, again.Identity()));
    EXPECT_TRUE(fs::exists(kept));
    fs::remove(name);
    fs::rename(kept, name);
    EXPECT_TRUE(RemoveIfSame(name, again.Identity()));
  }
  EXPECT_FALSE(fs::exists(name));
  EXPECT_FALSE(RemoveIfSame(name, mine));  // nothing there: nothing to do
}

// A FIFO, a folder, a device or a socket as an input is refused at once, naming the file.
TEST_F(SafeFilesTest, AnInputThatIsNoRegularFileIsRefusedWithoutWaiting) {
  const fs::path fifo = dir_ / "banco.ban";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    fs::path path;
    const char* says;
  } cases[] = {
      {fifo, "it is a named pipe (FIFO); only a regular file is read"},
      {dir_, "Is a directory"},
      {"/dev/zero", "it is a character device; only a regular file is read"},
      {dir_ / "missing", "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    if (!fs::exists(c.path) && c.path != dir_ / "missing") continue;
    // In a child, so that a blocking open would end in the watchdog rather than hang the test.
    const int status = InChild([&] {
      const std::string error =
          IoErrorOf([&] { ReadRegularFile(c.path, "the problem file", 1000); });
      const std::string expected = c.path.string() + ": cannot open the problem file: " + c.says;
      if (error.find(expected) != std::string::npos) return 0;
      std::fprintf(stderr, "got: %s\n", error.c_str());
      return 1;
    });
    EXPECT_EQ(status, 0) << "1: another message (above); 1014: it blocked";
  }
}

TEST_F(SafeFilesTest, AnInputLargerThanItsLimitIsRefused) {
  const fs::path path = dir_ / "problem.json";
  Write(path, std::string(1000, 'x'));
  EXPECT_EQ(ReadRegularFile(path, "the problem file", 1000), std::string(1000, 'x'));
  Write(path, std::string(1001, 'x'));
  const std::string error = IoErrorOf([&] { ReadRegularFile(path, "the problem file", 1000); });
  EXPECT_NE(error.find(path.string() + ": cannot read the problem file: it is larger than 1000 "
                                       "bytes"),
            std::string::npos)
      << error;
}

// A file whose size as the system reports it understates what reading it gives (a file under
// /proc reports 0 bytes), or that grows after its size was looked at: the limit holds on the
// bytes actually read.
TEST_F(SafeFilesTest, AFileLargerThanItsReportedSizeIsRefusedByTheLimit) {
  const fs::path path = "/proc/self/status";
  if (!fs::is_regular_file(path)) GTEST_SKIP() << "no " << path;
  std::error_code error;
  const std::uintmax_t reported = fs::file_size(path, error);
  const std::string content = Bytes(path);
  ASSERT_GT(content.size(), 64u);
  ASSERT_LT(reported, 64u) << "the size is not understated here";
  const std::string refused = IoErrorOf([&] { ReadRegularFile(path, "the problem file", 64); });
  EXPECT_NE(refused.find(path.string() + ": cannot read the problem file: it is larger than 64 "
                                         "bytes"),
            std::string::npos)
      << refused;
  // With room enough it is read whole.
  EXPECT_GT(ReadRegularFile(path, "the problem file", 1 << 20).size(), 64u);
}

TEST_F(SafeFilesTest, AWorkingFolderServesOneRunAtATime) {
  {
    const FolderLock first(dir_, 0ms);
    const std::string error = IoErrorOf([&] { FolderLock second(dir_, 50ms); });
    EXPECT_NE(error.find(dir_.string() +
                         ": another calculation is running in this working folder; try again "
                         "when it has ended"),
              std::string::npos)
        << error;
    // Another folder is free.
    fs::create_directories(dir_ / "other");
    EXPECT_EQ(IoErrorOf([&] { FolderLock elsewhere(dir_ / "other", 0ms); }), "");
  }
  // Released with its holder; a waiting run gets the folder once the holder ends.
  EXPECT_EQ(IoErrorOf([&] { FolderLock again(dir_, 0ms); }), "");
  auto holder = std::make_unique<FolderLock>(dir_, 0ms);
  std::thread release([&] {
    std::this_thread::sleep_for(100ms);
    holder.reset();
  });
  EXPECT_EQ(IoErrorOf([&] { FolderLock waiting(dir_, 60s); }), "");
  release.join();

  const std::string missing = IoErrorOf([&] { FolderLock none(dir_ / "nowhere", 0ms); });
  EXPECT_NE(missing.find("nowhere: cannot use the working folder: No such file or directory"),
            std::string::npos)
      << missing;
}

}  // namespace
}  // namespace tav
