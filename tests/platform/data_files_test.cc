#include "platform/data_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <vector>

#include "support/temp_folder.h"

namespace korval {
namespace {

class DataFilesTest : public testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(DataFilesTest, ExistenceTestMatchesAnyEntryAndWildcards) {
  folder_.Write("points.dat", "N\r\n");
  folder_.Write(".hidden", "");
  folder_.Write("back\\slash", "");
  std::filesystem::create_directory(folder_.Path("sub"));
  std::filesystem::create_symlink(folder_.Path("nowhere"), folder_.Path("dangling"));
  struct Case {
    std::string name;
    bool exists;
  };
  for (const Case& c : {
           Case{folder_.Path("points.dat"), true},
           Case{folder_.Path("sub"), true},
           Case{folder_.Path(".hidden"), true},
           Case{folder_.Path("dangling"), true},
           Case{folder_.Path("back\\slash"), true},
           Case{folder_.Path("*.dat"), true},
           Case{folder_.Path("p?ints.[cd]at"), true},
           Case{folder_.Path("*.txt"), false},
           Case{folder_.Path("missing.dat"), false},
           Case{folder_.Path("~"), false},
           Case{"", false},
       }) {
    EXPECT_EQ(DirectoryEntryExists(c.name), c.exists) << c.name;
  }
}

// The bytes of `file`, read in pieces of `piece` bytes.
std::string ReadAll(ByteSource& file, std::size_t piece) {
  std::string bytes;
  std::vector<char> buffer(piece);
  while (const std::size_t got = file.Read(buffer)) bytes.append(buffer.data(), got);
  return bytes;
}

TEST_F(DataFilesTest, ReadsAWholeFileInPieces) {
  const std::string bytes = "W\r\n" + std::string(200000, ' ') + "1 2 3\r\n";
  InputFile file(folder_.Write("big.dat", bytes));
  EXPECT_EQ(file.failure(), "");
  EXPECT_EQ(ReadAll(file, 4096), bytes);
  EXPECT_EQ(file.failure(), "");
}

std::string OpenFailure(const std::string& path) {
  InputFile file(path);
  EXPECT_EQ(ReadAll(file, 16), "") << path;
  return std::string(file.failure());
}

TEST_F(DataFilesTest, ReadingTellsWhyAnEntryCannotBeRead) {
  std::filesystem::create_directory(folder_.Path("sub"));
  ASSERT_EQ(::mkfifo(folder_.Path("pipe").c_str(), 0600), 0);
  EXPECT_EQ(OpenFailure(folder_.Path("missing")), "No such file or directory");
  EXPECT_EQ(OpenFailure(folder_.Path("*")), "No such file or directory");
  EXPECT_EQ(OpenFailure(folder_.Path("sub")), "Is a directory");
  EXPECT_EQ(OpenFailure(folder_.Path("pipe")), "Not a plain file");
}

TEST_F(DataFilesTest, UnreadableFileIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const std::string path = folder_.Write("secret.dat", "N\r\n");
  ::chmod(path.c_str(), 0);
  EXPECT_EQ(OpenFailure(path), "Permission denied");
}

TEST_F(DataFilesTest, SavingCreatesAndReplacesLeavingNoOtherFile) {
  const std::string path = folder_.Path("out.dat");
  EXPECT_EQ(ReplaceFileContents(path, "N\r\n"), std::nullopt);
  EXPECT_EQ(TempFolder::Read(path), "N\r\n");
  ::chmod(path.c_str(), 0640);
  EXPECT_EQ(ReplaceFileContents(path, "W\r\n1 2 3\r\n"), std::nullopt);
  EXPECT_EQ(TempFolder::Read(path), "W\r\n1 2 3\r\n");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(folder_.Entries(), std::set<std::string>{"out.dat"});
}

TEST_F(DataFilesTest, SavingThroughALinkKeepsTheLink) {
  const std::string target = folder_.Write("target.dat", "old");
  std::filesystem::create_symlink(target, folder_.Path("link.dat"));
  EXPECT_EQ(ReplaceFileContents(folder_.Path("link.dat"), "new"), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_symlink(folder_.Path("link.dat")));
  EXPECT_EQ(TempFolder::Read(target), "new");
}

TEST_F(DataFilesTest, NamesAreNotExpandedWhenSaving) {
  folder_.Write("a.dat", "old");
  EXPECT_EQ(ReplaceFileContents(folder_.Path("*.dat"), "x"), std::nullopt);
  EXPECT_EQ(ReplaceFileContents(folder_.Path("$HOME"), "y"), std::nullopt);
  EXPECT_EQ(TempFolder::Read(folder_.Path("a.dat")), "old");
  EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"a.dat", "*.dat", "$HOME"}));
}

TEST_F(DataFilesTest, SavingTellsWhyItFailedAndLeavesTheOldFile) {
  std::filesystem::create_directory(folder_.Path("sub"));
  const std::string plain = folder_.Write("plain", "old");
  EXPECT_EQ(ReplaceFileContents(folder_.Path("none/out.dat"), "x"), "No such file or directory");
  EXPECT_EQ(ReplaceFileContents(plain + "/out.dat", "x"), "Not a directory");
  EXPECT_EQ(ReplaceFileContents(folder_.Path("sub"), "x"), "Is a directory");
  EXPECT_EQ(TempFolder::Read(plain), "old");
  EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"plain", "sub"}));
}

TEST_F(DataFilesTest, ReadOnlyFileIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const std::string path = folder_.Write("kept.dat", "old");
  ::chmod(path.c_str(), 0444);
  EXPECT_EQ(ReplaceFileContents(path, "new"), "Permission denied");
  EXPECT_EQ(TempFolder::Read(path), "old");
}

TEST_F(DataFilesTest, SavingIntoANamedPipeWritesThroughIt) {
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

}  // namespace
}  // namespace korval
