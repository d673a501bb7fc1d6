/*
 * Checks the search for directory entries, with wildcards allowed only in the last component, and
 * the reading of files through InputFile, including the failure text each gives. Each test works
 * in its own TempFolder. The permission tests run their searches and reads through
 * AsUnprivilegedUser, so the mode bits really refuse access, and they compare the text that comes
 * back with the expected lines.
 */
#include "platform/data_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace korval {
namespace {

class DataFilesTest : public testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(DataFilesTest, ExistenceTestMatchesAnyEntryAndWildcardsInTheLastComponent) {
  folder_.Write("points.dat", "N\r\n");
  folder_.Write(".hidden", "");
  folder_.Write("back\\slash", "");
  folder_.Write("x[2].dat", "");
  std::filesystem::create_directory(folder_.Path("sub"));
  folder_.Write("sub/deep.dat", "");
  // A link whose target does not exist still counts as an entry, so "dangling" must be found.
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
           Case{folder_.Path(".h*"), true},
           Case{folder_.Path("sub/*"), true},
           // The name as it stands first: brackets that would make a class are its own.
           Case{folder_.Path("x[2].dat"), true},
           // Wildcards before the last component are ordinary characters.
           Case{folder_.Path("*/deep.dat"), false},
           Case{folder_.Path("s?b/d*"), false},
           Case{"/*/*/*/*/*/*/*/*", false},
           Case{folder_.Path("*.txt"), false},
           Case{folder_.Path("missing.dat"), false},
           Case{folder_.Path("missing/*"), false},
           Case{folder_.Path("points.dat/*"), false},
           Case{folder_.Path("~"), false},
           Case{"", false},
       }) {
    const EntrySearch search = SearchDirectoryEntry(c.name);
    EXPECT_EQ(search.found, c.exists) << c.name;
    // Every case reports an empty failure, whether found or not: a missing name is not a failure.
    EXPECT_EQ(search.failure, "") << c.name;
  }
}

// The bytes of `file`, read in pieces of `piece` bytes.
std::string ReadAll(ByteSource& file, std::size_t piece) {
  std::string bytes;
  std::vector<char> buffer(piece);
  while (const std::size_t got = file.Read(buffer)) bytes.append(buffer.data(), got);
  return bytes;
}

// A folder that may not be searched or listed: the search says so, instead of finding nothing.
TEST_F(DataFilesTest, ExistenceTestTellsWhyItCouldNotLook) {
  for (const char* folder : {"locked", "unlisted"}) {
    std::filesystem::create_directory(folder_.Path(folder));
    folder_.Write(std::string(folder) + "/x.dat", "N\r\n");
  }
  ::chmod(folder_.Path("").c_str(), 0755);
  ::chmod(folder_.Path("locked").c_str(), 0);
  ::chmod(folder_.Path("unlisted").c_str(), 0311);  // entered, not read
  // After the chmods above, "locked" (mode 0) can be neither entered nor listed, so both of its
  // searches fail with a reason. "unlisted" (0311) lets the exact name be found, but its wildcard
  // search, which needs a listing, is refused.
  const std::string seen = AsUnprivilegedUser([&] {
    std::string text;
    for (const char* name : {"locked/x.dat", "locked/*.dat", "unlisted/x.dat", "unlisted/*"}) {
      const EntrySearch search = SearchDirectoryEntry(folder_.Path(name));
      text += std::string(name) + ": " + (search.found ? "found" : "not found") + ", " +
              search.failure + "\n";
    }
    return text;
  });
  EXPECT_EQ(seen,
            "locked/x.dat: not found, Permission denied\n"
            "locked/*.dat: not found, Permission denied\n"
            "unlisted/x.dat: found, \n"
            "unlisted/*: not found, Permission denied\n");
}

TEST_F(DataFilesTest, ReadsAWholeFileInPieces) {
  // Two hundred thousand spaces are many 4096-byte pieces (about 49), so ReadAll must loop many
  // times before the final line arrives.
  const std::string bytes = "W\r\n" + std::string(200000, ' ') + "1 2 3\r\n";
  InputFile file(folder_.Write("big.dat", bytes));
  EXPECT_EQ(file.failure(), "");
  EXPECT_EQ(ReadAll(file, 4096), bytes);
  // Reaching the end of the file leaves failure empty.
  EXPECT_EQ(file.failure(), "");
}

std::string OpenFailure(const std::string& path) {
  InputFile file(path);
  // A file that could not be opened yields no bytes, whatever the piece size.
  EXPECT_EQ(ReadAll(file, 16), "") << path;
  return std::string(file.failure());
}

TEST_F(DataFilesTest, ReadingTellsWhyAnEntryCannotBeRead) {
  std::filesystem::create_directory(folder_.Path("sub"));
  ASSERT_EQ(::mkfifo(folder_.Path("pipe").c_str(), 0600), 0);
  EXPECT_EQ(OpenFailure(folder_.Path("missing")), "No such file or directory");
  // InputFile takes "*" as a plain name, not a pattern, so it is missing.
  EXPECT_EQ(OpenFailure(folder_.Path("*")), "No such file or directory");
  EXPECT_EQ(OpenFailure(folder_.Path("sub")), "Is a directory");
  // A FIFO is refused before it is read, so the test cannot block on it.
  EXPECT_EQ(OpenFailure(folder_.Path("pipe")), "Not a plain file");
}

TEST_F(DataFilesTest, UnreadableFileIsRefused) {
  const std::string path = folder_.Write("secret.dat", "N\r\n");
  ::chmod(folder_.Path("").c_str(), 0755);
  ::chmod(path.c_str(), 0);
  // Run without privilege, because a privileged user could read past mode 0.
  EXPECT_EQ(AsUnprivilegedUser([&] { return OpenFailure(path); }), "Permission denied");
}

}  // namespace
}  // namespace korval
