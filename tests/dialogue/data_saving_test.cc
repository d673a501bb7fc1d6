/*
 * Tests saving the session's data set: a three-point set is written under a typed name, shown on
 * the console when the name is empty, and refused with a two-way choice when the name cannot be
 * written or is too long. Each test scripts its keys and typed lines on the fixture's console
 * before calling SaveDataSet, then checks the screen rows, the folder's entries and that every
 * scripted key was read. Two more tests read a saved set back, once through EnterDataSet and once
 * across two runs of the whole program.
 */
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "dialogue/data_actions.h"
#include "dialogue/data_dialogue_fixture.h"

namespace korval {
namespace {

// The prompt spans two screen rows, and the tests match each row exactly as printed.
constexpr const char* kQuestion =
    "WHAT IS THE NAME OF THE OF THE FILE IN WHICH YOU WOULD LIKE TO SAVE THIS";
constexpr const char* kQuestionEnd =
    "DATA?  You may use path designations as well as the file name itself.";

// The exact bytes expected for the fixture's set: a first line "N", then for each point its X, Y
// and weight with a 15-digit mantissa and a four-digit exponent, each line ended by CR LF.
constexpr const char* kThreePointFile =
    "N\r\n"
    " 1.00000000000000E+0000  1.00000000000000E+0001  1.00000000000000E+0000\r\n"
    " 2.00000000000000E+0000  2.00000000000000E+0001  1.00000000000000E+0000\r\n"
    " 3.00000000000000E+0000  3.00000000000000E+0001  1.00000000000000E+0000\r\n";

class DataSavingTest : public DataDialogueTest {
 protected:
  // Every test starts from the fixture's three-point set, which is the set kThreePointFile
  // records.
  void SetUp() override { session_.data = MakeSet(false, 3); }
};

TEST_F(DataSavingTest, WritesTheFileWithoutAsking) {
  // The file already exists, so the save must replace its contents without asking for
  // confirmation. Afterwards the folder holds only "s", so no second file is left beside it.
  const std::string path = folder_.Write("s", "an older file");
  console_.Type(path);
  SaveDataSet(session_);
  ExpectRows(1, {kQuestion, kQuestionEnd, path, ""});
  EXPECT_EQ(TempFolder::Read(path), kThreePointFile);
  EXPECT_EQ(folder_.Entries(), std::set<std::string>{"s"});
  EXPECT_EQ(console_.PendingKeys(), 0u);
}

TEST_F(DataSavingTest, EmptyNameShowsTheFileOnTheConsole) {
  // An empty name sends the listing to the console. The single space answers its key wait, and
  // zero pending keys shows that no other key was read.
  console_.Type("");
  console_.PressKeys(" ");
  SaveDataSet(session_);
  ExpectRows(3, {"", "N", " 1.00000000000000E+0000  1.00000000000000E+0001  1.00000000000000E+0000",
                 " 2.00000000000000E+0000  2.00000000000000E+0001  1.00000000000000E+0000",
                 " 3.00000000000000E+0000  3.00000000000000E+0001  1.00000000000000E+0000",
                 "Press any key to continue..."});
  EXPECT_EQ(console_.PendingKeys(), 0u);
}

TEST_F(DataSavingTest, UnwritableNameOffersAnotherOne) {
  // "no/f" lies in a subfolder that does not exist, so writing it fails with the system's "No such
  // file or directory" text.
  const std::string bad = folder_.Path("no/f");
  const std::string good = folder_.Path("f");
  console_.Type(bad);
  console_.PressKeys("1");
  console_.Type(good);
  SaveDataSet(session_);
  // Rows begin at 3 because rows 1 and 2 hold the question. After choice 1 the question is asked
  // again below, and the good name is then written.
  ExpectRows(
      3, {bad, "", "The file " + bad + " could not be written: No such file or directory.",
          "    1: Enter another file name or", "    2: Return to the main menu without saving?", "",
          "Enter your choice (1 or 2): 1", "", kQuestion, kQuestionEnd, good, ""});
  EXPECT_EQ(TempFolder::Read(good), kThreePointFile);
  EXPECT_EQ(console_.PendingKeys(), 0u);
}

TEST_F(DataSavingTest, NameOfMoreThan80CharactersIsRefused) {
  // The name is padded so the whole path comes to 81 characters, one over the limit. For example,
  // a 20-character folder path from Path("") leaves 61 'n' characters.
  const std::string tooLong = folder_.Path(std::string(81 - folder_.Path("").size(), 'n'));
  const std::string good = folder_.Path("f");
  console_.Type(tooLong);
  console_.PressKeys("1");
  console_.Type(good);
  SaveDataSet(session_);
  // The transcript is searched instead of screen rows because the long path may wrap across rows.
  const std::string transcript = console_.TakeTranscript();
  EXPECT_NE(
      transcript.find(tooLong + "\r\n"
                                "\r\n"
                                "The file name you have entered is longer than 80 characters.\r\n"
                                "    1: Enter another file name or\r\n"
                                "    2: Return to the main menu without saving?\r\n"),
      std::string::npos)
      << transcript;
  // Only "f" exists afterwards, so the refused name created no file.
  EXPECT_EQ(folder_.Entries(), std::set<std::string>{"f"});
  EXPECT_EQ(TempFolder::Read(good), kThreePointFile);
  EXPECT_EQ(console_.PendingKeys(), 0u);
}

TEST_F(DataSavingTest, LeavingAfterAFailureWritesNothing) {
  // A directory named "d" cannot be opened as a file, so each save fails at once.
  std::filesystem::create_directory(folder_.Path("d"));
  const DataSet before = session_.data;
  // Both ways out of the choice are tried, choice 2 and Escape. Each must leave the data and the
  // folder as they were.
  for (const char* leave : {"2", "\x1b"}) {
    console_.Type(folder_.Path("d"));
    console_.PressKeys(leave);
    SaveDataSet(session_);
    EXPECT_EQ(Row(5), "The file " + folder_.Path("d") + " could not be written: Is a directory.");
    EXPECT_EQ(folder_.Entries(), std::set<std::string>{"d"});
    EXPECT_TRUE(session_.data == before);
    EXPECT_EQ(console_.PendingKeys(), 0u);
  }
}

// Typed, saved, and read back in a later entry: the same set.
TEST_F(DataSavingTest, SavedSetLoadsBackUnchanged) {
  const std::string path = folder_.Path("rt");
  // This is the keyboard entry path: three points, then nine values taken as X, Y and weight for
  // each point in turn. y[1] being -7, the fifth value, confirms that order.
  console_.PressKeys("K");
  console_.Type("3");
  console_.PressKeys("Y");
  for (const char* typed :
       {"760.", "-.11019", "1e-3", "1.23456789012345E+200", "-7", "2", "0", "0", "0.5"}) {
    console_.Type(typed);
  }
  EnterDataSet(session_);
  const DataSet typed = session_.data;
  console_.Type(path);
  SaveDataSet(session_);
  // Clearing the set first makes the comparison prove the load rather than a leftover.
  session_.data = DataSet{};
  console_.PressKeys("F");
  console_.Type(path);
  EnterDataSet(session_);
  EXPECT_TRUE(session_.data == typed);
  EXPECT_EQ(session_.data.y[1], -7);
  EXPECT_EQ(console_.PendingKeys(), 0u);
}

// The whole program: a set typed and saved in one run is loaded and listed in the next.
TEST_F(DataSavingTest, SetSurvivesTheEndOfTheProgram) {
  // KORVAL_BINARY_DIR names the build folder at compile time. The program reads its keys from
  // standard input.
  const std::string program = std::string(KORVAL_BINARY_DIR) + "/korval";
  const std::string saved = folder_.Path("e2e.dat");
  const std::string first = folder_.Write("keys1", " K2\rN1.5\r-2\r3\r4e1\r5" + saved + "\r6");
  const std::string second = folder_.Write("keys2", " F" + saved + "\r2SD \r\r6");
  const std::string transcript = folder_.Path("out");
  const std::string environment = "KORVAL_PRINTER=" + printerPath_ + " KORVAL_ADAPTER=none ";
  // The first run's output is thrown away, since only its saved file matters. std::system
  // returning 0 requires the program to exit with status 0.
  ASSERT_EQ(std::system((environment + program + " <" + first + " >/dev/null").c_str()), 0);
  ASSERT_EQ(std::system((environment + program + " <" + second + " >" + transcript).c_str()), 0);
  // The 4e1 typed in the first run is stored as 4.00000000000000E+0001, and each weight is 1.
  EXPECT_EQ(TempFolder::Read(saved),
            "N\r\n"
            " 1.50000000000000E+0000 -2.00000000000000E+0000  1.00000000000000E+0000\r\n"
            " 3.00000000000000E+0000  4.00000000000000E+0001  1.00000000000000E+0000\r\n");
  const std::string listing = TempFolder::Read(transcript);
  // The second run's listing must show both points with their numbers and five decimals, followed
  // by its key wait.
  EXPECT_NE(listing.find("             1           1.50000          -2.00000\n"
                         "             2           3.00000          40.00000\n"
                         "Press any key to continue..."),
            std::string::npos)
      << listing;
}

}  // namespace
}  // namespace korval
