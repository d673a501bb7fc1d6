/*
 * Drives EditDataSet with scripted keys on the in-memory console, then checks the rows left on
 * screen and the points left in session_.data. Each test starts from a weighted five-point set
 * with x = i, y = 10 i and weight i / 4, and replaces it where a case needs another set. Tests
 * that need to see a waiting screen let the keys run out. Tests that check the final data supply
 * enough keys to leave the editor, so PendingKeys can show that every key was consumed.
 */
#include <string>
#include <vector>

#include "dialogue/data_actions.h"
#include "dialogue/data_dialogue_fixture.h"

namespace korval {
namespace {

class DataEditingTest : public DataDialogueTest {
 protected:
  void SetUp() override { session_.data = MakeSet(true, 5); }

  // Only the first count entries belong to the set; entries past it can hold leftovers and are not
  // compared.
  std::vector<double> Xs() const {
    const DataSet& set = session_.data;
    return {set.x.begin(), set.x.begin() + set.count};
  }
  std::vector<double> Weights() const {
    const DataSet& set = session_.data;
    return {set.weight.begin(), set.weight.begin() + set.count};
  }
};

TEST_F(DataEditingTest, MenuAndAWrongChoice) {
  // 9 is outside 1 to 4, and no key is left for the wait after the message, so the screen is
  // caught while it shows the refusal.
  console_.PressKeys("9");
  RunUntilKeysRunOut(EditDataSet);
  ExpectRows(1, {"                                 DO YOU WANT TO:",
                 "",
                 "",
                 "",
                 "        1. CHANGE A DATA POINT?",
                 "",
                 "",
                 "        2. REMOVE A DATA POINT?",
                 "           (Be aware of the fact that removing a data point will reduce by one",
                 "           the number of each point follwing the delted one.)",
                 "",
                 "",
                 "        3. ADD A DATA POINT?",
                 "",
                 "",
                 "        4. LEAVE THIS EDITING MODULE?",
                 "",
                 "",
                 "",
                 "                 ENTER 1, 2, 3, OR 4 TO INDICATE YOUR CHOICE: 9",
                 "",
                 "",
                 "YOU DID NOT ENTER 1, 2, 3, OR 4, WHICH ARE THE ONLY VALID RESPONSES.",
                 "PLEASE TRY AGAIN.  Press any key to continue..."});
}

TEST_F(DataEditingTest, FourAndEscapeLeave) {
  const DataSet before = session_.data;
  console_.PressKeys(" x4");  // a wrong choice, its key wait, then 4
  EditDataSet(session_);
  console_.PressKeys("\x1b");
  EditDataSet(session_);
  // Neither the wrong choice nor the two ways out change any point.
  EXPECT_TRUE(session_.data == before);
  EXPECT_EQ(console_.PendingKeys(), 0u);
}

TEST_F(DataEditingTest, ChangesAWeightedPoint) {
  console_.PressKeys("1");
  // Point 2 of the starting set is x = 2, y = 20, w = 0.5. The scientific row below shows these
  // values before they are replaced by 7, 8 and 0.125.
  for (const char* typed : {"2", "7", "8", "0.125"}) console_.Type(typed);
  RunUntilKeysRunOut(EditDataSet);
  ExpectRows(1, {"WHAT IS THE NUMBER OF THE DATA POINT YOU WANT TO CHANGE? 2", "", "",
                 "THE CURRENT VALUES FOR POINT 2 ARE",
                 "X =  2.0000E+0000    Y =  2.0000E+0001    W =  5.0000E-0001", "",
                 Placed({{1, "New X = ? 7"}, {30, "New Y = ? 8"}, {55, "New Wt = ? 0.125"}}), "",
                 "Your changes to Point 2 have been made.  Press any key to continue..."});
  EXPECT_EQ(session_.data.x[1], 7);
  EXPECT_EQ(session_.data.y[1], 8);
  EXPECT_EQ(session_.data.weight[1], 0.125);
}

TEST_F(DataEditingTest, ChangesAnUnweightedPointAndReturnsToTheMenu) {
  session_.data = MakeSet(false, 2);
  console_.PressKeys("1");
  for (const char* typed : {"1", "-1", "-2"}) console_.Type(typed);
  // The space answers the key wait after the change, so the editor goes back to its menu, which is
  // on row 1 when the keys run out.
  console_.PressKeys(" ");
  RunUntilKeysRunOut(EditDataSet);
  EXPECT_EQ(session_.data.x[0], -1);
  EXPECT_EQ(session_.data.y[0], -2);
  EXPECT_EQ(session_.data.weight[0], 1);
  EXPECT_EQ(Row(1), "                                 DO YOU WANT TO:");
  // In an unweighted set the values line has no W, and a blank line comes before the New X prompt.
  const std::string transcript = console_.TakeTranscript();
  EXPECT_NE(transcript.find("THE CURRENT VALUES FOR POINT 1 ARE X =  1.0000E+0000    Y =  "
                            "1.0000E+0001\r\n\r\nNew X = ? "),
            std::string::npos);
}

TEST_F(DataEditingTest, NewYAfterAnInvalidLineGoesToColumn30OfAnEmptyRow) {
  console_.PressKeys("1");
  console_.Type("1");
  console_.Type("5");
  // "zz" fails at its first character and 1 chooses to retry. The new Y prompt then starts at
  // column 30 of a fresh row, and the X prompt stays above it.
  console_.Type("zz");
  console_.PressKeys("1");
  console_.Type("6");
  console_.Type("1");
  RunUntilKeysRunOut(EditDataSet);
  ExpectRows(7, {Placed({{1, "New X = ? 5"}, {30, "New Y = ? zz"}}), "",
                 "A \"z\" was detected at position 1 in the entered value.  This character is not",
                 "valid in a decimal number, at least in this position.  Do you want to",
                 "    1: Try entering the number again or",
                 "    2: Exit the current module and return to the main menu?", "",
                 "Enter your choice (1 or 2 ): 1", "",
                 Placed({{30, "New Y = ? 6"}, {55, "New Wt = ? 1"}})});
  EXPECT_EQ(session_.data.y[0], 6);
}

TEST_F(DataEditingTest, PromptsStayBesideEachOtherAfterTheScreenScrolls) {
  console_.PressKeys("1");
  // Five requests for point 6, outside the five-point set, scroll the screen so the final prompts
  // land near the bottom. Point 3 then shows x = 3, y = 30, w = 0.75, and rows 20 to 25 hold the
  // change.
  for (int i = 0; i < 5; ++i) console_.Type("6");
  for (const char* typed : {"3", "7", "8", "9"}) console_.Type(typed);
  RunUntilKeysRunOut(EditDataSet);
  ExpectRows(20, {"THE CURRENT VALUES FOR POINT 3 ARE",
                  "X =  3.0000E+0000    Y =  3.0000E+0001    W =  7.5000E-0001", "",
                  Placed({{1, "New X = ? 7"}, {30, "New Y = ? 8"}, {55, "New Wt = ? 9"}}), "",
                  "Your changes to Point 3 have been made.  Press any key to continue..."});
  EXPECT_EQ(session_.data.weight[2], 9);
}

TEST_F(DataEditingTest, LeavingAfterAnInvalidNewXKeepsWhatWasTyped) {
  console_.PressKeys("1");
  console_.Type("4");
  console_.Type("abc");
  // Choosing 2 after the invalid X leaves the editor at once. Afterwards point 4's X reads 0,
  // while its Y keeps 40.
  console_.PressKeys("2");
  EditDataSet(session_);
  EXPECT_EQ(session_.data.x[3], 0);
  EXPECT_EQ(session_.data.y[3], 40);
  EXPECT_EQ(console_.PendingKeys(), 0u);
}

TEST_F(DataEditingTest, RemovingPoint3Of5MovesTheLaterPointsDown) {
  console_.PressKeys("2");
  console_.Type("3");
  RunUntilKeysRunOut(EditDataSet);
  ExpectRows(1, {"WHAT IS THE NUMBER OF THE DATA POINT YOU WANT TO REMOVE? 3", "",
                 "Point 3 removed.  Press any key to continue..."});
  // Points 4 and 5 move down to indexes 2 and 3, so y[2] now holds the old y of point 4, which is
  // 40, and the weight 0.75 is gone.
  EXPECT_EQ(session_.data.count, 4);
  EXPECT_EQ(Xs(), (std::vector<double>{1, 2, 4, 5}));
  EXPECT_EQ(Weights(), (std::vector<double>{0.25, 0.5, 1, 1.25}));
  EXPECT_EQ(session_.data.y[2], 40);
}

TEST_F(DataEditingTest, RemovingTheOnlyPointLeavesAnEmptySet) {
  session_.data = MakeSet(false, 1);
  console_.PressKeys("2");
  console_.Type("1");
  // The space answers the removal message and 4 leaves, so EditDataSet returns with an empty set.
  console_.PressKeys(" 4");
  EditDataSet(session_);
  EXPECT_EQ(session_.data.count, 0);
}

TEST_F(DataEditingTest, PointNumbersOutsideTheSetAreRefused) {
  session_.data = MakeSet(true, 10);
  const DataSet before = session_.data;
  // Each number is refused against the range 1 to 10. "x" then fails as a number, and 2 takes the
  // exit choice without removing anything.
  for (const char* typed : {"0", "-1", "11", "257"}) {
    SCOPED_TRACE(typed);
    console_.PressKeys("2");
    console_.Type(typed);
    console_.Type("x");
    console_.PressKeys("2");
    EditDataSet(session_);
    ExpectRows(1, {std::string("WHAT IS THE NUMBER OF THE DATA POINT YOU WANT TO REMOVE? ") + typed,
                   "", "THE VALUE YOU GAVE FOR THE NUMBER OF THE DATA POINT YOU WANT TO REMOVE IS",
                   "NOT IN THE RANGE (1 to 10) OF POINTS IN YOUR DATA SET.  PLEASE TRY AGAIN.", "",
                   "WHAT IS THE NUMBER OF THE DATA POINT YOU WANT TO REMOVE? x"});
    EXPECT_TRUE(session_.data == before);
    EXPECT_EQ(console_.PendingKeys(), 0u);
  }
}

TEST_F(DataEditingTest, NumberReadIn16BitsChoosesPoint1) {
  console_.PressKeys("2");
  // 65537 held in 16 bits is 65537 − 65536 = 1, so point 1 is removed and x then runs from 2 to 5.
  console_.Type("65537");
  console_.PressKeys(" 4");
  EditDataSet(session_);
  EXPECT_EQ(Xs(), (std::vector<double>{2, 3, 4, 5}));
}

TEST_F(DataEditingTest, EveryNumberIsOutOfRangeForAnEmptySet) {
  // With count 0 the range message reads 1 to 0. The empty line typed next is refused, and 2
  // leaves.
  session_.data = DataSet{};
  console_.PressKeys("1");
  console_.Type("1");
  console_.Type("");
  console_.PressKeys("2");
  EditDataSet(session_);
  EXPECT_EQ(Row(4), "NOT IN THE RANGE (1 to 0) OF POINTS IN YOUR DATA SET.  PLEASE TRY AGAIN.");
  EXPECT_EQ(session_.data.count, 0);
}

TEST_F(DataEditingTest, AddsToAnUnweightedSetWithWeight1) {
  session_.data = MakeSet(false, 3);
  session_.data.weight[3] = 7;  // left from an earlier set
  console_.PressKeys("3");
  console_.Type("9");
  console_.Type("-1");
  RunUntilKeysRunOut(EditDataSet);
  ExpectRows(1, {Placed({{1, "Pt # 4    X = ? 9"}, {33, "Y = ? -1"}}), "",
                 "Point 4 has been entered.  Press any key to continue..."});
  // Adding to an unweighted set asks only for X and Y. It writes weight 1, which replaces the
  // leftover 7 in that slot.
  EXPECT_EQ(session_.data.count, 4);
  EXPECT_EQ(session_.data.x[3], 9);
  EXPECT_EQ(session_.data.y[3], -1);
  EXPECT_EQ(session_.data.weight[3], 1);
}

TEST_F(DataEditingTest, AddsToAWeightedSet) {
  console_.PressKeys("3");
  for (const char* typed : {"6", "60", "1.5"}) console_.Type(typed);
  RunUntilKeysRunOut(EditDataSet);
  // In a weighted set the Wt prompt follows at column 55 on the same row, and the new point gets
  // number 6.
  EXPECT_EQ(Row(1), Placed({{1, "Pt # 6    X = ? 6"}, {33, "Y = ? 60"}, {55, "Wt = ? 1.5"}}));
  EXPECT_EQ(session_.data.count, 6);
  EXPECT_EQ(session_.data.weight[5], 1.5);
}

TEST_F(DataEditingTest, AddingToAFullSetReturnsToTheMainMenu) {
  session_.data = MakeSet(false, kMaxPoints);
  const DataSet before = session_.data;
  // "3" asks to add to a set that already holds kMaxPoints. The space answers the refusal, and
  // EditDataSet returns straight to its caller rather than to its own menu.
  console_.PressKeys("3 ");
  EditDataSet(session_);
  ExpectRows(1, {"", "You already have the maximum number of data points, 200.",
                 "You cannot add any more.", "", "Press any key to continue..."});
  EXPECT_TRUE(session_.data == before);
  EXPECT_EQ(console_.PendingKeys(), 0u);
}

}  // namespace
}  // namespace korval
