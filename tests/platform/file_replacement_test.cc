#include "platform/file_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace korval {
namespace {

class FileReplacementTest : public testing::Test {
 protected:
  struct stat Stat(const std::string& path) const {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
  }

  // Saves under `path` in a child process whose files may not grow beyond `limit` bytes, with
  // SIGXFSZ ignored as the program has it (a write beyond the limit fails with EFBIG) or, with
  // `ignoreSignal` false, left to end the process.
  ChildOutcome SaveUnderSizeLimit(const std::string& path, std::string_view bytes, rlim_t limit,
                                  bool ignoreSignal = true) const {
    return InChildProcess([&] {
      if (ignoreSignal) std::signal(SIGXFSZ, SIG_IGN);
      const rlimit small{limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &small);
      return ReplaceFileContents(path, bytes).value_or("saved");
    });
  }

  std::set<std::string> Entries(const std::string& subfolder) const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path(subfolder))) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  TempFolder folder_;
};

TEST_F(FileReplacementTest, CreatesAndReplacesLeavingNoOtherFile) {
  const std::string path = folder_.Path("out.dat");
  EXPECT_EQ(ReplaceFileContents(path, "N\r\n"), std::nullopt);
  EXPECT_EQ(TempFolder::Read(path), "N\r\n");
  ::chmod(path.c_str(), 0640);
  EXPECT_EQ(ReplaceFileContents(path, "W\r\n1 2 3\r\n"), std::nullopt);
  EXPECT_EQ(TempFolder::Read(path), "W\r\n1 2 3\r\n");
  EXPECT_EQ(Stat(path).st_mode & 07777, 0640u);
  EXPECT_EQ(folder_.Entries(), std::set<std::string>{"out.dat"});
}

TEST_F(FileReplacementTest, NamesAreNotExpanded) {
  folder_.Write("a.dat", "old");
  EXPECT_EQ(ReplaceFileContents(folder_.Path("*.dat"), "x"), std::nullopt);
  EXPECT_EQ(ReplaceFileContents(folder_.Path("$HOME"), "y"), std::nullopt);
  EXPECT_EQ(TempFolder::Read(folder_.Path("a.dat")), "old");
  EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"a.dat", "*.dat", "$HOME"}));
}

TEST_F(FileReplacementTest, TellsWhyItFailedAndLeavesTheOldFile) {
  std::filesystem::create_directory(folder_.Path("sub"));
  const std::string plain = folder_.Write("plain", "old");
  EXPECT_EQ(ReplaceFileContents(folder_.Path("none/out.dat"), "x"), "No such file or directory");
  EXPECT_EQ(ReplaceFileContents(plain + "/out.dat", "x"), "Not a directory");
  EXPECT_EQ(ReplaceFileContents(folder_.Path("sub"), "x"), "Is a directory");
  EXPECT_EQ(TempFolder::Read(plain), "old");
  EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"plain", "sub"}));
}

// Decided by the mode bits, so also for the superuser, whom permissions do not bind.
TEST_F(FileReplacementTest, ReadOnlyFileIsNotReplaced) {
  const std::string path = folder_.Write("kept.dat", "old");
  ::chmod(path.c_str(), 0444);
  EXPECT_EQ(ReplaceFileContents(path, "new"), "Permission denied");
  EXPECT_EQ(TempFolder::Read(path), "old");
  EXPECT_EQ(folder_.Entries(), std::set<std::string>{"kept.dat"});
}

TEST_F(FileReplacementTest, IntoANamedPipeWritesThroughIt) {
  const std::string path = folder_.Path("pipe");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(ReplaceFileContents(path, "N\r\n"), std::nullopt);
  char buffer[16] = {};
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "N\r\n");
  ::close(reader);
  EXPECT_TRUE(std::filesystem::is_fifo(path));
}

TEST_F(FileReplacementTest, SymbolicLinksAreFollowedAndStayLinks) {
  std::filesystem::create_directory(folder_.Path("sub"));
  const std::string target = folder_.Write("sub/target.dat", "old");
  // A chain of two links, the second relative to its own folder.
  std::filesystem::create_symlink("target.dat", folder_.Path("sub/near"));
  std::filesystem::create_symlink(folder_.Path("sub/near"), folder_.Path("far"));
  EXPECT_EQ(ReplaceFileContents(folder_.Path("far"), "new"), std::nullopt);
  EXPECT_EQ(TempFolder::Read(target), "new");
  // A link to nothing: the file it names is created.
  std::filesystem::create_symlink("sub/made.dat", folder_.Path("dangling"));
  EXPECT_EQ(ReplaceFileContents(folder_.Path("dangling"), "made"), std::nullopt);
  EXPECT_EQ(TempFolder::Read(folder_.Path("sub/made.dat")), "made");
  // Links in a loop name no file: refused.
  std::filesystem::create_symlink("loop2", folder_.Path("loop1"));
  std::filesystem::create_symlink("loop1", folder_.Path("loop2"));
  EXPECT_EQ(ReplaceFileContents(folder_.Path("loop1"), "x"), "Too many levels of symbolic links");
  for (const char* link : {"far", "sub/near", "dangling", "loop1", "loop2"}) {
    EXPECT_TRUE(std::filesystem::is_symlink(folder_.Path(link))) << link;
  }
  EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"sub", "far", "dangling", "loop1", "loop2"}));
}

TEST_F(FileReplacementTest, HardLinkedFileChangesUnderEveryName) {
  const std::string first = folder_.Write("first.dat", "old text");
  const std::string second = folder_.Path("second.dat");
  ASSERT_EQ(::link(first.c_str(), second.c_str()), 0);
  const ino_t inode = Stat(first).st_ino;
  EXPECT_EQ(ReplaceFileContents(second, "new"), std::nullopt);
  EXPECT_EQ(TempFolder::Read(first), "new");
  EXPECT_EQ(Stat(first).st_ino, inode);
  EXPECT_EQ(Stat(second).st_nlink, 2u);
  EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"first.dat", "second.dat"}));
}

TEST_F(FileReplacementTest, OwnerAndModeAreKept) {
  const std::string path = folder_.Write("owned.dat", "old");
  // Another owner is given only by the superuser.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(path.c_str(), kNobodyUser, kNobodyGroup), 0);
  }
  ::chmod(path.c_str(), 0604);
  EXPECT_EQ(ReplaceFileContents(path, "new"), std::nullopt);
  const struct stat after = Stat(path);
  EXPECT_EQ(after.st_mode & 07777, 0604u);
  EXPECT_EQ(after.st_uid, root ? kNobodyUser : ::geteuid());
  EXPECT_EQ(after.st_gid, root ? kNobodyGroup : ::getegid());
  EXPECT_EQ(TempFolder::Read(path), "new");
}

// What a rename cannot do without changing what the user did not ask to change: the file is
// written in place.
TEST_F(FileReplacementTest, WritableFileIsWrittenInPlaceWhereItCannotBeReplaced) {
  std::filesystem::create_directory(folder_.Path("closed"));
  std::filesystem::create_directory(folder_.Path("open"));
  const std::string inClosedFolder = folder_.Write("closed/f.dat", "old");
  const std::string ownedByAnother = folder_.Write("open/g.dat", "old");
  const std::string readOnly = folder_.Write("open/h.dat", "old");
  ::chmod(folder_.Path("").c_str(), 0755);
  ::chmod(folder_.Path("closed").c_str(), 0755);
  ::chmod(folder_.Path("open").c_str(), 0777);
  ::chmod(inClosedFolder.c_str(), 0666);
  ::chmod(ownedByAnother.c_str(), 0666);
  ::chmod(readOnly.c_str(), 0644);
  const bool root = ::geteuid() == 0;
  const std::string outcome = AsUnprivilegedUser([&] {
    return ReplaceFileContents(inClosedFolder, "new").value_or("saved") + ", " +
           ReplaceFileContents(ownedByAnother, "new").value_or("saved") + ", " +
           ReplaceFileContents(readOnly, "new").value_or("saved");
  });
  // The third is written by its owner when the test does not run as root.
  EXPECT_EQ(outcome, root ? "saved, saved, Permission denied" : "saved, saved, saved");
  EXPECT_EQ(TempFolder::Read(inClosedFolder), "new");
  EXPECT_EQ(TempFolder::Read(ownedByAnother), "new");
  EXPECT_EQ(TempFolder::Read(readOnly), root ? "old" : "new");
  EXPECT_EQ(Stat(ownedByAnother).st_uid, ::geteuid());
  EXPECT_EQ(Entries("closed"), std::set<std::string>{"f.dat"});
  EXPECT_EQ(Entries("open"), (std::set<std::string>{"g.dat", "h.dat"}));
}

// Beyond the file size limit: the save is refused and the old text stays, however the file is
// written.
TEST_F(FileReplacementTest, FileTooLargeLeavesTheOldText) {
  const std::string renamed = folder_.Write("renamed.dat", "old");
  const std::string inPlace = folder_.Write("in-place.dat", "old");
  ASSERT_EQ(::link(inPlace.c_str(), folder_.Path("other-name.dat").c_str()), 0);
  const std::string large(5000, 'x');
  for (const std::string& path : {renamed, inPlace}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(SaveUnderSizeLimit(path, large, 1000).text, "File too large");
    EXPECT_EQ(TempFolder::Read(path), "old");
  }
  EXPECT_EQ(folder_.Entries(),
            (std::set<std::string>{"renamed.dat", "in-place.dat", "other-name.dat"}));
}

// A signal that ends the program while the new file is written (here the one a write beyond
// the size limit raises) removes it; the old file stays whole.
TEST_F(FileReplacementTest, SignalDuringTheSaveRemovesTheNewFile) {
  const std::string path = folder_.Write("kept.dat", "old");
  const ChildOutcome outcome = SaveUnderSizeLimit(path, std::string(5000, 'x'), 1000, false);
  EXPECT_EQ(outcome.signal, SIGXFSZ);
  EXPECT_EQ(TempFolder::Read(path), "old");
  EXPECT_EQ(folder_.Entries(), std::set<std::string>{"kept.dat"});
}

}  // namespace
}  // namespace korval
