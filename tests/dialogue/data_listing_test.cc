/*
 * Drives ListDataSet through its device, notation and follow-up questions, then checks the screen
 * pages, the text sent to the printer file or command, and the printer error path. A screen page
 * holds a header, a blank row and up to 22 points, with a key wait below. A printed page holds up
 * to 58 points and ends with a form feed. After a screen listing the dialogue asks about redisplay
 * and then about another format; after printing it asks only about another format.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include "dialogue/data_actions.h"
#include "dialogue/data_dialogue_fixture.h"

namespace korval {
namespace {

constexpr const char* kHeader = "           Pt #       X Value           Y Value";
constexpr const char* kWeightedHeader =
    "           Pt #       X Value           Y Value           Weight";
constexpr const char* kRedisplay =
    "IF YOU WANT TO REDISPLAY THE DATA ON THE SCREEN IN THE CURRENT FORMAT, ENTER Y";
constexpr const char* kAnother =
    "IF YOU WANT TO DISPLAY THE DATA IN ANOTHER FORMAT OR ON ANOTHER DEVICE, ENTER Y";
constexpr const char* kAtTheCursor =
    "AT THE CURSOR.  (OTHERWISE, PRESS THE ENTER KEY WITHOUT PRESSING Y FIRST.)";

class DataListingTest : public DataDialogueTest {
 protected:
  // The listing's row for point i of a set made by MakeSet, in notation D.
  static std::string DecimalRow(int i, bool weighted) {
    // The widths 4 and 13 with 5 decimals match notation D. For point 3 of a MakeSet set this
    // gives 3.00000 and 30.00000, each right-aligned in 13 columns, and a weighted set adds
    // 0.75000.
    char row[80];
    std::snprintf(row, sizeof row, "          %4d     %13.5f     %13.5f", i, i * 1.0, i * 10.0);
    std::string text = row;
    if (weighted) {
      std::snprintf(row, sizeof row, "     %13.5f", i / 4.0);
      text += row;
    }
    return text;
  }

  static int Count(const std::string& text, const std::string& part) {
    int count = 0;
    // Searching again from at + 1 also counts matches that overlap.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++count;
    }
    return count;
  }
};

TEST_F(DataListingTest, QuestionsAndAWrongNotationAnswer) {
  // Lowercase s is accepted for screen and x is refused as a notation. Escape at the repeated
  // question then leaves.
  console_.PressKeys("sx\x1b");
  ListDataSet(session_);
  ExpectRows(1, {"DO YOU WANT TO DISPLAY THE DATA ON THE SCREEN (S) OR PRINT IT ON THE",
                 "PRINTER (P)?  ENTER S OR P TO INDICATE YOUR CHOICE: s", "", "",
                 "DO YOU WANT the DATA DISPLAYED in NORMAL DECIMAL notation (D), in which case",
                 "it will have 5 digits after the decimal point an a maximum of 6 digits before",
                 "the decimal point, OR DO YOU WANT IT DISPLAYED in SCIENTIFIC NOTATION (S), in",
                 "in which case it will have 6 significant figures?",
                 "ENTER D OR S TO INDICATE YOUR CHOICE: x", "",
                 "YOU DID NOT ENTER EITHER D or S.  These are the only two valid",
                 "responses.  PLEASE TRY AGAIN.", "", "", "",
                 "DO YOU WANT the DATA DISPLAYED in NORMAL DECIMAL notation (D), in which case"});
  EXPECT_EQ(console_.PendingKeys(), 0u);
}

TEST_F(DataListingTest, ScreenListingThenTheTwoQuestions) {
  session_.data = MakeSet(false, 3);
  session_.data.x[1] = -2.5;
  // S and D choose screen and decimal, and the space answers the key wait. Each Enter then
  // declines one follow-up question.
  console_.PressKeys("SD \r\r");
  ListDataSet(session_);
  ExpectRows(
      1, {kHeader, "", DecimalRow(1, false), "             2          -2.50000          20.00000",
          DecimalRow(3, false), "Press any key to continue...", "", kRedisplay, kAtTheCursor, "",
          kAnother, kAtTheCursor, "", ""});
  EXPECT_EQ(console_.PendingKeys(), 0u);
}

TEST_F(DataListingTest, WeightedScientificRowsAre68Wide) {
  session_.data = MakeSet(true, 2);
  session_.data.y[1] = -123456.789;
  console_.PressKeys("SS");
  RunUntilKeysRunOut(ListDataSet);
  ExpectRows(1, {kWeightedHeader, "",
                 "             1      1.0000E+0000      1.0000E+0001      2.5000E-0001",
                 "             2      2.0000E+0000     -1.2346E+0005      5.0000E-0001",
                 "Press any key to continue..."});
  // The last non-blank character is at index 67, so the weighted scientific row is 68 columns
  // wide; -123456.789 shows as -1.2346E+0005.
  EXPECT_EQ(console_.screen().Row(4).find_last_not_of(' '), 67u);
}

TEST_F(DataListingTest, TwentyTwoPointsFillOneScreenPage) {
  session_.data = MakeSet(false, 22);
  console_.PressKeys("SD");
  RunUntilKeysRunOut(ListDataSet);
  EXPECT_EQ(Row(1), kHeader);
  // The 22 points take rows 3 to 24 below the header and blank row, which leaves row 25 for the
  // key wait.
  EXPECT_EQ(Row(24), DecimalRow(22, false));
  EXPECT_EQ(Row(25), "Press any key to continue...");
}

TEST_F(DataListingTest, TwentyThreePointsGiveASecondScreenPage) {
  session_.data = MakeSet(true, 23);
  console_.PressKeys("SD ");
  RunUntilKeysRunOut(ListDataSet);
  // After the space, the second page holds only point 23.
  ExpectRows(1, {kWeightedHeader, "", DecimalRow(23, true), "Press any key to continue...", ""});
}

TEST_F(DataListingTest, EmptySetGivesAPageWithTheHeaderOnly) {
  session_.data = DataSet{};
  console_.PressKeys("SD");
  RunUntilKeysRunOut(ListDataSet);
  // With no points, the page still has the header and the key wait.
  ExpectRows(1, {kHeader, "", "Press any key to continue...", ""});
}

TEST_F(DataListingTest, RedisplayListsAgainAndEscapeLeaves) {
  session_.data = MakeSet(false, 1);
  console_.PressKeys("SD y \x1b");
  ListDataSet(session_);
  // "y" redisplays the listing, so the header is written twice; Escape at the redisplay question
  // then leaves.
  EXPECT_EQ(Count(console_.TakeTranscript(), kHeader), 2);
  ExpectRows(1, {kHeader, "", DecimalRow(1, false), "Press any key to continue...", "", kRedisplay,
                 kAtTheCursor, ""});
  EXPECT_EQ(console_.PendingKeys(), 0u);
}

TEST_F(DataListingTest, AnotherFormatAsksTheQuestionsAgainBelow) {
  session_.data = MakeSet(false, 1);
  console_.PressKeys("SD \rY\x1b");
  ListDataSet(session_);
  // Answering Y to another format brings the S/P question back below the answered questions, not
  // on a cleared screen.
  ExpectRows(7, {kAtTheCursor, "", kAnother, kAtTheCursor + std::string(" Y"), "",
                 "DO YOU WANT TO DISPLAY THE DATA ON THE SCREEN (S) OR PRINT IT ON THE"});
  EXPECT_EQ(console_.PendingKeys(), 0u);
}

TEST_F(DataListingTest, PrinterPagesHold58Rows) {
  for (const int count : {58, 59}) {
    SCOPED_TRACE(count);
    std::filesystem::remove(printerPath_);
    session_.data = MakeSet(false, count);
    console_.PressKeys("PD \r");
    ListDataSet(session_);
    const std::string job = TempFolder::Read(printerPath_);
    // 58 points fit on one printed page with one form feed. 59 points need a second page with its
    // own header and form feed, and in both cases the job ends with form feed, CR, LF.
    EXPECT_EQ(Count(job, "\f"), count == 58 ? 1 : 2);
    EXPECT_EQ(Count(job, kHeader), count == 58 ? 1 : 2);
    EXPECT_EQ(job.substr(job.size() - 3), "\f\r\n");
  }
}

TEST_F(DataListingTest, PrintedTwoPageListingIsOneJobWithFormFeeds) {
  session_.data = MakeSet(true, 59);
  console_.PressKeys("PD \r");
  ListDataSet(session_);
  std::string expected = std::string(kWeightedHeader) + "\r\n\r\n";
  for (int i = 1; i <= 58; ++i) expected += DecimalRow(i, true) + "\r\n";
  expected +=
      "\f\r\n" + std::string(kWeightedHeader) + "\r\n\r\n" + DecimalRow(59, true) + "\r\n\f\r\n";
  EXPECT_EQ(TempFolder::Read(printerPath_), expected);
  // No redisplay question after printing: the question about another format comes at once.
  ExpectRows(9, {"ENTER D OR S TO INDICATE YOUR CHOICE: D", "", "",
                 "Be sure your printer is ready.  Press any key to continue...", "", kAnother,
                 kAtTheCursor, "", ""});
  EXPECT_EQ(console_.PendingKeys(), 0u);
}

TEST_F(DataListingTest, EachPrintedListingIsItsOwnJob) {
  const std::string jobs = folder_.Path("jobs");
  // A destination starting with "|" is run as a command that receives the job, and this command
  // appends END after each job's text.
  Printer counting("|{ cat; echo END; } >> " + jobs);
  Session session(console_, counting);
  session.data = MakeSet(false, 1);
  // After the first printed listing, Y asks for another format. The second listing prints in
  // notation S, and the Enter declines any further format.
  console_.PressKeys("PD Y");
  console_.PressKeys("PS \r");
  ListDataSet(session);
  const std::string text = TempFolder::Read(jobs);
  // Each END comes right after a form feed, which shows that the two listings went out as separate
  // jobs.
  EXPECT_EQ(Count(text, "\f\r\nEND\n"), 2);
  EXPECT_EQ(Count(text, "END"), 2);
}

TEST_F(DataListingTest, RefusedPrintingIsReportedAndTheSetStaysAsItWas) {
  session_.data = MakeSet(true, 5);
  const DataSet before = session_.data;
  // A command that fails and a file in a missing folder are both refused as printers. The first
  // space answers the ready prompt and the second answers the error message.
  for (const std::string& destination : {std::string("|false"), folder_.Path("no/prn")}) {
    SCOPED_TRACE(destination);
    Printer broken(destination);
    Session session(console_, broken);
    session.data = before;
    console_.PressKeys("PD  ");
    ListDataSet(session);
    ExpectRows(12, {"Be sure your printer is ready.  Press any key to continue...", "",
                    "Printing stopped because of Write Device Error, probably printer not",
                    "turned on.", "Press any key to continue...", ""});
    EXPECT_TRUE(session.data == before);
    EXPECT_EQ(console_.PendingKeys(), 0u);
  }
}

}  // namespace
}  // namespace korval
