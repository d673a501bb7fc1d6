/*
 * Drives EnterDataSet through keyboard entry and file loading, then checks the dialogue rows and
 * the resulting set. Where entry is refused, it checks that the weighted three-point set put in by
 * SetUp is left exactly as it was. Keyboard cases cover the K/F question, the point count with its
 * limits, the weighting question, and the X, Y and Wt prompts at columns 1, 30 and 55. File cases
 * cover the W/N first line, line endings, names, open failures, malformed numbers, files over the
 * point limit and files far larger than memory. Some cases run in a child process or inside
 * AsUnprivilegedUser.
 */
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "dialogue/data_actions.h"
#include "dialogue/data_dialogue_fixture.h"
#include "support/child_process.h"
#include "support/limited_child.h"

namespace korval {
namespace {

constexpr const char* kSourceQuestion =
    "DO YOU WANT TO ENTER THE DATA FROM THE KEYBOARD (K) OR FROM A DISK FILE (F)?";
constexpr const char* kNameQuestion =
    "WHAT IS THE NAME OF THE FILE CONTAINING THE DATA?  (This name may contain";
constexpr const char* kNamePrompt = "a path designation as well as the name of the file itself.) ";

class DataEntryTest : public DataDialogueTest {
 protected:
  // before_ is already built when SetUp runs, so every test starts from the same three points and
  // ExpectUnchanged compares against them.
  void SetUp() override { session_.data = before_; }

  // Answers F and types the name of the file.
  void ChooseFile(const std::string& path) {
    console_.PressKeys("F");
    console_.Type(path);
  }

  void ExpectUnchanged() {
    EXPECT_TRUE(session_.data == before_);
    EXPECT_EQ(console_.PendingKeys(), 0u);
  }

  // The set is weighted, with weights 0.25, 0.5 and 0.75. A load that resets the weights to 1 or
  // clears weighting therefore shows up as a change.
  const DataSet before_ = MakeSet(true, 3);
};

TEST_F(DataEntryTest, EscapeAtTheSourceQuestionChangesNothing) {
  // Escape at the first question returns before anything is written below the choice line.
  console_.PressKeys("\x1b");
  EnterDataSet(session_);
  ExpectRows(1, {kSourceQuestion, "ENTER K OR F TO INDICATE YOUR CHOICE:", ""});
  ExpectUnchanged();
}

TEST_F(DataEntryTest, WrongSourceAnswerRepeatsBothLines) {
  console_.PressKeys("x\x1b");
  EnterDataSet(session_);
  ExpectRows(1, {kSourceQuestion, "ENTER K OR F TO INDICATE YOUR CHOICE: x", "",
                 "YOU DID NOT ENTER EITHER K or F.  These are the only two valid",
                 "responses.  PLEASE TRY AGAIN.", "", kSourceQuestion,
                 "ENTER K OR F TO INDICATE YOUR CHOICE:"});
  ExpectUnchanged();
}

TEST_F(DataEntryTest, TypesAWeightedSetWithPromptsBesideEachOther) {
  // Lowercase k and y are accepted. Each point's three values share one row, and "4e1" reads as
  // 40.
  console_.PressKeys("k");
  console_.Type("2");
  console_.PressKeys("y");
  for (const char* value : {"1.5", "2.5", "0.5", "-3", "4e1", "2"}) console_.Type(value);
  EnterDataSet(session_);
  ExpectRows(
      2, {"ENTER K OR F TO INDICATE YOUR CHOICE: k", "", "ENTER THE NUMBER OF DATA POINTS: 2", "",
          "DO YOU WANT TO INCLUDE WEIGHTING FACTORS WITH YOUR DATA (Y/N)? y", "",
          Placed({{1, "Pt  1   X = ? 1.5"}, {30, "   Y = ? 2.5"}, {55, "   Wt = ? 0.5"}}),
          Placed({{1, "Pt  2   X = ? -3"}, {30, "   Y = ? 4e1"}, {55, "   Wt = ? 2"}}), ""});
  const DataSet& set = session_.data;
  EXPECT_TRUE(set.weighted);
  ASSERT_EQ(set.count, 2);
  EXPECT_EQ(set.x[0], 1.5);
  EXPECT_EQ(set.y[0], 2.5);
  EXPECT_EQ(set.weight[0], 0.5);
  EXPECT_EQ(set.x[1], -3);
  EXPECT_EQ(set.y[1], 40);
  EXPECT_EQ(set.weight[1], 2);
}

TEST_F(DataEntryTest, YPromptStaysBesideXAfterTheScreenScrolls) {
  console_.PressKeys("K");
  console_.Type("20");
  console_.PressKeys("N");
  // Twenty points after the questions run past the 25-row screen. The last two points end up on
  // rows 23 and 24, and row 25 is left for the cursor.
  for (int i = 1; i <= 20; ++i) {
    console_.Type(std::to_string(i));
    console_.Type(std::to_string(i * i));
  }
  EnterDataSet(session_);
  EXPECT_EQ(Row(23), Placed({{1, "Pt 19   X = ? 19"}, {30, "   Y = ? 361"}}));
  EXPECT_EQ(Row(24), Placed({{1, "Pt 20   X = ? 20"}, {30, "   Y = ? 400"}}));
  EXPECT_EQ(Row(25), "");
  const DataSet& set = session_.data;
  // Answering N clears weighting and sets each weight to 1.
  EXPECT_FALSE(set.weighted);
  ASSERT_EQ(set.count, 20);
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(set.y[i], static_cast<double>((i + 1) * (i + 1)));
    EXPECT_EQ(set.weight[i], 1);  // the previous weights were 0.25, 0.5, 0.75
  }
}

TEST_F(DataEntryTest, InvalidYAsksAgainAtColumn30OfAnEmptyRow) {
  console_.PressKeys("K");
  console_.Type("1");
  console_.PressKeys("N");
  console_.Type("5");
  // "1,5" fails at its second character, the comma, and 1 chooses to retry. Only the Y prompt is
  // written again, at column 30 of a new row.
  console_.Type("1,5");
  console_.PressKeys("1");
  console_.Type("6");
  EnterDataSet(session_);
  ExpectRows(8, {Placed({{1, "Pt  1   X = ? 5"}, {30, "   Y = ? 1,5"}}), "",
                 "A \",\" was detected at position 2 in the entered value.  This character is not",
                 "valid in a decimal number, at least in this position.  Do you want to",
                 "    1: Try entering the number again or",
                 "    2: Exit the current module and return to the main menu?", "",
                 "Enter your choice (1 or 2 ): 1", "", Placed({{30, "   Y = ? 6"}})});
  EXPECT_EQ(session_.data.y[0], 6);
}

// One refused point count. The name labels the instantiated test, typed is what is entered, and
// message holds the rows that explain the refusal before the two choices.
struct RefusedCount {
  const char* name;
  const char* typed;
  std::vector<std::string> message;
};

class RefusedCountTest : public DataEntryTest, public testing::WithParamInterface<RefusedCount> {};

// A count above the maximum or below zero never reaches the set: leaving keeps the old points.
TEST_P(RefusedCountTest, LeavingKeepsThePreviousSet) {
  // Both 2 and Escape leave at the choice question. With Escape, nothing is echoed after "Enter
  // your choice (1 or 2):".
  for (const char* leave : {"2", "\x1b"}) {
    SCOPED_TRACE(leave);
    console_.PressKeys("K");
    console_.Type(GetParam().typed);
    console_.PressKeys(leave);
    EnterDataSet(session_);
    std::vector<std::string> rows = {
        std::string("ENTER THE NUMBER OF DATA POINTS: ") + GetParam().typed, ""};
    rows.insert(rows.end(), GetParam().message.begin(), GetParam().message.end());
    rows.insert(rows.end(),
                {"    1: Enter a new number of data points or",
                 "    2: Leave the data entry module and go to the main menu?", "",
                 std::string("Enter your choice (1 or 2): ") + (leave[0] == '2' ? "2" : "")});
    ExpectRows(4, rows);
    ExpectUnchanged();
  }
}

// 65737 read in 16 bits is 65737 − 65536 = 201, so it is refused with the same message as a typed
// 201.
INSTANTIATE_TEST_SUITE_P(
    DataEntry, RefusedCountTest,
    testing::Values(
        RefusedCount{"AboveMaximum",
                     "201",
                     {"The Maximum number of data points the program can handle is 200.",
                      "The number you have entered, 201, exceeds this number. Do you want to"}},
        RefusedCount{"AboveMaximumIn16Bits",
                     "65737",
                     {"The Maximum number of data points the program can handle is 200.",
                      "The number you have entered, 201, exceeds this number. Do you want to"}},
        RefusedCount{"BelowZero",
                     "-3",
                     {"The number you have entered, -3, is less than zero.  Do you want to"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(DataEntryTest, NewCountAfterARefusedOneAndZeroPoints) {
  console_.PressKeys("K");
  // -1 is refused, 1 asks for a new count, and 0 is accepted. N then ends entry with an empty
  // unweighted set.
  console_.Type("-1");
  console_.PressKeys("1");
  console_.Type("0");
  console_.PressKeys("N");
  EnterDataSet(session_);
  ExpectRows(10, {"Enter your choice (1 or 2): 1", "ENTER THE NUMBER OF DATA POINTS: 0", "",
                  "DO YOU WANT TO INCLUDE WEIGHTING FACTORS WITH YOUR DATA (Y/N)? N", "", ""});
  EXPECT_EQ(session_.data.count, 0);
  EXPECT_FALSE(session_.data.weighted);
}

TEST_F(DataEntryTest, InvalidCountThenLeavingEmptiesTheSet) {
  console_.PressKeys("K");
  // After a count that is not a number, the exit choice leaves the count at 0, while the weighted
  // flag keeps its old value.
  console_.Type("many");
  console_.PressKeys("2");
  EnterDataSet(session_);
  EXPECT_EQ(session_.data.count, 0);
  EXPECT_TRUE(session_.data.weighted);
}

TEST_F(DataEntryTest, LoadsAFile) {
  // "n  values" is accepted as the N line. On this unweighted file the third value on a line is
  // ignored, and each weight is 1.
  const std::string path = folder_.Write("f", "n  values\r\n1 2\r\n3 4 5\r\n");
  ChooseFile(path);
  EnterDataSet(session_);
  ExpectRows(
      2, {"ENTER K OR F TO INDICATE YOUR CHOICE: F", "", kNameQuestion, kNamePrompt + path, ""});
  DataSet expected;
  expected.weighted = false;
  expected.count = 2;
  expected.x[0] = 1;
  expected.y[0] = 2;
  expected.x[1] = 3;
  expected.y[1] = 4;
  expected.weight[0] = expected.weight[1] = 1;
  EXPECT_TRUE(session_.data == expected);
  EXPECT_EQ(console_.PendingKeys(), 0u);
}

TEST_F(DataEntryTest, LoadsAFileWithLineFeedsOnly) {
  // Lines ended by a bare line feed load the same way, and W makes the third value of each line
  // its weight.
  ChooseFile(folder_.Write("f", "W\n1 2 3\n4 5 6\n"));
  EnterDataSet(session_);
  EXPECT_EQ(session_.data.count, 2);
  EXPECT_EQ(session_.data.weight[1], 6);
}

TEST_F(DataEntryTest, NameNotFoundOffersToTypeItAgain) {
  const std::string missing = folder_.Path("no");
  ChooseFile(missing);
  // 1 asks for the name again, the empty name also fails its search, and 2 leaves. The empty name
  // leaves two spaces together in the message.
  console_.PressKeys("1");
  console_.Type("");
  console_.PressKeys("2");
  EnterDataSet(session_);
  ExpectRows(5,
             {kNamePrompt + missing, "", "The search for file " + missing + " was not successful.",
              "Do you want to", "    1: Re-enter the file name or",
              "    2: Leave the data entry module and go to the main menu?", "",
              "Enter your choice (1 or 2): 1", "", kNameQuestion, kNamePrompt, "",
              "The search for file  was not successful."});
  ExpectUnchanged();
}

// A name is used whole or not at all: cut short, it would name another file.
TEST_F(DataEntryTest, NameOfMoreThan80CharactersIsRefused) {
  // 79 ASCII letters plus one two-byte letter make 80 characters in 81 bytes. That name is
  // searched for, but the same name with "b" added, 81 characters, is refused before any search,
  // so the limit counts characters rather than bytes.
  const std::string eighty = std::string(79, 'a') + "\u00e9";  // two bytes, one character
  console_.PressKeys("F");
  console_.TypeCharacters(eighty);
  console_.PressKeys("1");
  console_.TypeCharacters(eighty + "b");
  console_.PressKeys("2");
  EnterDataSet(session_);
  const std::string transcript = console_.TakeTranscript();
  EXPECT_NE(transcript.find("The search for file " + eighty + " was not successful."),
            std::string::npos);
  EXPECT_NE(
      transcript.find(eighty + "b\r\n"
                               "\r\n"
                               "The file name you have entered is longer than 80 characters.\r\n"
                               "Do you want to\r\n"
                               "    1: Re-enter the file name or\r\n"),
      std::string::npos)
      << transcript;
  ExpectUnchanged();
}

TEST_F(DataEntryTest, EntryThatCannotBeReadIsReportedAndNothingChanges) {
  std::filesystem::create_directory(folder_.Path("d"));
  folder_.Write("a", "N\r\n1 2\r\n");
  // Each name fails to open, and the message gives the system's reason; Escape at the choice then
  // leaves.
  for (const auto& [name, reason] : {std::pair{folder_.Path("d"), "Is a directory"},
                                     std::pair{folder_.Path("?"), "No such file or directory"}}) {
    SCOPED_TRACE(name);
    ChooseFile(name);
    console_.PressKeys("\x1b");
    EnterDataSet(session_);
    ExpectRows(6, {"", "The file " + name + " could not be opened: " + reason + ".",
                   "Do you want to", "    1: Re-enter the file name or",
                   "    2: Leave the data entry module and go to the main menu?", "",
                   "Enter your choice (1 or 2):"});
    ExpectUnchanged();
  }
}

// A file in a folder that the user may not search is not missing: the reason is given.
TEST_F(DataEntryTest, FileInAFolderThatCannotBeSearchedIsReportedWithTheReason) {
  std::filesystem::create_directory(folder_.Path("locked"));
  const std::string name = folder_.Write("locked/a.dat", "N\r\n1 2\r\n");
  ::chmod(folder_.Path("").c_str(), 0755);
  ::chmod(folder_.Path("locked").c_str(), 0);
  // The temp folder is opened to mode 0755 so another user can reach it, while locked has mode 0
  // and cannot be searched. The entry runs inside AsUnprivilegedUser so that these modes take
  // effect.
  ChooseFile(name);
  console_.PressKeys("\x1b");
  const std::string transcript = AsUnprivilegedUser([&] {
    EnterDataSet(session_);
    return console_.TakeTranscript();
  });
  EXPECT_NE(transcript.find("The file " + name + " could not be opened: Permission denied."),
            std::string::npos)
      << transcript;
  // The open failure must not be reported as a search that failed.
  EXPECT_EQ(transcript.find("was not successful"), std::string::npos);
}

TEST_F(DataEntryTest, BadFirstLineIsReportedAndNothingChanges) {
  // A blank before the W makes the first line invalid. The space answers the message, and the set
  // is kept.
  ChooseFile(folder_.Write("f", " W\r\n1 2 3\r\n"));
  console_.PressKeys(" ");
  EnterDataSet(session_);
  ExpectRows(1, {"THE FIRST LINE OF THE FILE MUST CONSIST OF EITHER A W, IF WEIGHTING FACTORS",
                 "ARE INCLUDED, OR AN N, IF THEY ARE NOT.  THIS REQUIREMENT WAS NOT MET IN THIS",
                 "FILE, AND HENCE DATA ENTRY IS BEING TERMINATED.  Please alter the file so as to",
                 "make the first line a W or an N as appropriate.", "",
                 "Press any key to continue...", ""});
  ExpectUnchanged();
}

TEST_F(DataEntryTest, MalformedNumberIsReportedWithItsLineAndNothingChanges) {
  ChooseFile(folder_.Write("f", "N\r\n1 2\r\n3 4\r\n\r\n1,5 6\r\n"));
  console_.PressKeys(" ");
  EnterDataSet(session_);
  ExpectRows(5, {kNamePrompt + folder_.Path("f"), "",
                 "Data entry stopped because of invalid characters found while reading",
                 "numeric values from your file data.  Check your data file.",
                 "Line 5: \"1,5\" is not a valid number.", "", "Press any key to continue..."});
  ExpectUnchanged();
}

TEST_F(DataEntryTest, FileWithMoreThanMaxPointsLoadsTheFirst) {
  std::string text = "W\r\n";
  // The file holds 201 weighted points, one more than the limit. The first 200 are kept, so x[199]
  // is 200, and a single space answers the notice.
  for (int i = 1; i <= 201; ++i) text += std::to_string(i) + " 0 1\r\n";
  ChooseFile(folder_.Write("f", text));
  console_.PressKeys(" ");
  EnterDataSet(session_);
  ExpectRows(6, {"", "The Maximum number of data points the program can handle is 200.",
                 "Your data file has more than this number of points.  Data entry has ceased",
                 "After the entry of the first 200 points.", "", "Press any key to continue..."});
  EXPECT_EQ(session_.data.count, 200);
  EXPECT_EQ(session_.data.x[199], 200);
  EXPECT_EQ(console_.PendingKeys(), 0u);
}

// Files far larger than the memory korval may take are read in pieces: a file whose points are
// followed by 128 MB of nothing (a sparse file's zero bytes, blanks to the
// reader) loads, under an address-space limit of 64 MB more than the process has.
TEST_F(DataEntryTest, FilesLargerThanMemoryLoadInPieces) {
  // 1 << 27 bytes is 128 MiB, and 64 << 20 is 64 MiB.
  constexpr std::uintmax_t kLarge = std::uintmax_t{1} << 27;
  constexpr std::size_t kHeadroom = std::size_t{64} << 20;
  std::string points = "N\r\n1 2\r\n2 3\r\n3 5\r\n";
  std::string tooMany = "W\r\n";
  for (int i = 1; i <= 201; ++i) tooMany += std::to_string(i) + " 0 1\r\n";
  struct Case {
    std::string path;
    int count;
  };
  for (const Case& c : {Case{folder_.Write("points.dat", points), 3},
                        Case{folder_.Write("many.dat", tooMany), 200}}) {
    // Resizing pads each file with zero bytes after its points, up to 128 MiB. Both cases have 2
    // as the second X, which the child checks together with the count.
    std::filesystem::resize_file(c.path, kLarge);
    EXPECT_TRUE(PassesInLimitedChild(kHeadroom, [&] {
      ChooseFile(c.path);
      console_.PressKeys(" ");
      EnterDataSet(session_);
      return session_.data.count == c.count && session_.data.x[1] == 2;
    })) << c.path;
  }
}

TEST_F(DataEntryTest, NumberLongerThan64CharactersIsRefusedNotCut) {
  ChooseFile(folder_.Write("f", "N\r\n1 2\r\n" + std::string(10'000'000, '1') + " 4\r\n"));
  console_.PressKeys(" ");
  EnterDataSet(session_);
  EXPECT_NE(console_.TakeTranscript().find("Line 3: \"" + std::string(64, '1') +
                                           "...\" is not a valid number."),
            std::string::npos);
  ExpectUnchanged();
}

}  // namespace
}  // namespace korval
