// Window and world operations, their errors, and the state InitGraphic leaves.
#include <gtest/gtest.h>

#include <functional>

#include "plot/kernel_fixture.h"
#include "ui/failures.h"

namespace korval::testing {
namespace {

class WindowsTest : public KernelTest {};

TEST_F(WindowsTest, OnlyIndexOneIsDefinedAfterStartUp) {
  Start();
  // Only index 1 counts as defined, yet every record holds full-screen values. Worlds span pixels
  // 0..639 by 0..479, and windows span byte columns 0..79.
  EXPECT_EQ(state().maxWorldDefined, 1);
  EXPECT_EQ(state().maxWindowDefined, 1);
  for (int i = 1; i <= kMaxWorlds; ++i) {
    const WorldRecord& w = state().World(i);
    EXPECT_EQ((std::array<double, 4>{w.x1, w.y1, w.x2, w.y2}),
              (std::array<double, 4>{0, 0, 639, 479}));
  }
  for (int i = 1; i <= kMaxWindows; ++i) {
    const WindowRecord& w = state().Window(i);
    EXPECT_EQ((std::array<int, 4>{w.x1, w.y1, w.x2, w.y2}), (std::array<int, 4>{0, 0, 79, 479}));
    EXPECT_EQ(w.headerText, "");
    EXPECT_FALSE(w.headerDrawn);
  }
  EXPECT_EQ(state().currentWorld, 1);
  EXPECT_EQ(state().currentWindow, 1);
  EXPECT_EQ(state().scaleX, 1.0);
  EXPECT_EQ(state().scaleY, 1.0);
  EXPECT_EQ(state().lastKitError, -1);

  // Defining a higher index makes every index up to it selectable.
  kernel().SetWorldRect(3, 0, 0, 1, 1);
  kernel().UseWorld(2);
  EXPECT_EQ(state().currentWorld, 2);
  kernel().SetWindowRect(4, 0, 0, 0, 0);  // one byte column wide, one row high
  kernel().UseWindow(3);
  EXPECT_EQ(state().currentWindow, 3);
}

// Once InitGraphic has completed, every failure closes graphics, reports on rows 24 and 25 of
// the text screen with the texts of the message file, and ends the program with status 0.
TEST_F(WindowsTest, FailuresReportTheirProcedureAndCode) {
  struct Case {
    const char* what;
    std::function<void(PlotKernel&)> call;
    const char* row24;
    const char* row25;
  };
  // A bad index is reported as error 2 even when the rectangle is also flat, so the index is
  // checked first. Title errors are reported under procedure 3, SetWindowRect. The inverted window
  // has y1 = 9 above y2 = 8.
  const Case cases[] = {
      {"world index", [](PlotKernel& k) { k.SetWorldRect(5, 0, 0, 1, 1); },
       "Vexlor Error #2 in procedure #1", "(Window or world number out of range in SetWorldRect)"},
      {"degenerate world index", [](PlotKernel& k) { k.SetWorldRect(5, 0, 0, 0, 0); },
       "Vexlor Error #2 in procedure #1", "(Window or world number out of range in SetWorldRect)"},
      {"flat world", [](PlotKernel& k) { k.SetWorldRect(1, 0, 5, 10, 5); },
       "Vexlor Error #3 in procedure #1",
       "(Empty world, or window inverted or off screen in SetWorldRect)"},
      {"undefined world", [](PlotKernel& k) { k.UseWorld(2); }, "Vexlor Error #2 in procedure #2",
       "(Window or world number out of range in UseWorld)"},
      {"window index", [](PlotKernel& k) { k.SetWindowRect(17, 0, 0, 1, 1); },
       "Vexlor Error #2 in procedure #3", "(Window or world number out of range in SetWindowRect)"},
      {"window off the screen", [](PlotKernel& k) { k.SetWindowRect(1, 0, 0, 80, 479); },
       "Vexlor Error #3 in procedure #3",
       "(Empty world, or window inverted or off screen in SetWindowRect)"},
      {"inverted window", [](PlotKernel& k) { k.SetWindowRectUntitled(2, 0, 9, 5, 8); },
       "Vexlor Error #3 in procedure #3",
       "(Empty world, or window inverted or off screen in SetWindowRect)"},
      {"title index", [](PlotKernel& k) { k.SetWindowTitle(0, "T"); },
       "Vexlor Error #2 in procedure #3", "(Window or world number out of range in SetWindowRect)"},
      {"undefined window", [](PlotKernel& k) { k.UseWindow(2); }, "Vexlor Error #2 in procedure #4",
       "(Window or world number out of range in UseWindow)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console().ClearScreen();
    Start();
    // The worlds are copied before the call so the checks afterwards can show that world 1 is
    // untouched by the failure.
    const std::array<WorldRecord, kMaxWorlds> worlds = state().worlds;
    try {
      c.call(kernel());
      ADD_FAILURE() << "the program went on";
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.status(), 0);
    }
    EXPECT_EQ(console().screen().TrimmedRow(24), c.row24);
    EXPECT_EQ(console().screen().TrimmedRow(25), c.row25);
    EXPECT_FALSE(state().graphicsActive);
    EXPECT_FALSE(device().InGraphicsMode());
    EXPECT_EQ(state().World(1).y1, worlds[0].y1);
    // No failing call left a higher window index defined.
    EXPECT_EQ(state().maxWindowDefined, 1);
  }
}

TEST_F(WindowsTest, BeforeStartUpAFailureIsOnlyRecorded) {
  // Open without InitGraphic leaves the kernel not ready, so the out-of-range failure only sets
  // lastKitError to 2 and prints nothing.
  Open({kVgaDriver, 2});
  kernel().SetWorldRect(5, 0, 0, 1, 1);
  EXPECT_EQ(state().lastKitError, 2);
  EXPECT_EQ(console().TakeTranscript(), "");
}

// Before the first InitGraphic no world or window is selected: the operations that work on the
// selected ones leave every record as it was.
TEST_F(WindowsTest, BeforeStartUpNothingIsSelectedToDrawIn) {
  Open({kVgaDriver, 2});
  // World records are still stored before start-up. The loop below checks that the drawing calls
  // left them as they were.
  for (int i = 1; i <= kMaxWorlds; ++i) kernel().SetWorldRect(i, -i, -i, i, i);
  const std::array<WorldRecord, kMaxWorlds> worlds = state().worlds;
  const std::array<PolygonPoint, 3> points = {{{0, 0}, {1, 1}, {2, 0}}};
  kernel().EnableWindowHeaders();
  kernel().DrawWindowFrame();
  kernel().DrawScaledAxes({.leftInset = 1, .frame = true});
  kernel().DrawPolygon(points, {.marker = Marker::kPlus});
  for (int i = 0; i < kMaxWorlds; ++i) {
    const WorldRecord& w = state().worlds[static_cast<std::size_t>(i)];
    const WorldRecord& before = worlds[static_cast<std::size_t>(i)];
    EXPECT_EQ((std::array<double, 4>{w.x1, w.y1, w.x2, w.y2}),
              (std::array<double, 4>{before.x1, before.y1, before.x2, before.y2}));
  }
  for (const WindowRecord& w : state().windows) {
    // Window records stay all zero, since none was set before start-up.
    EXPECT_EQ((std::array<int, 4>{w.x1, w.y1, w.x2, w.y2}), (std::array<int, 4>{}));
    EXPECT_FALSE(w.headerDrawn);
  }
  EXPECT_EQ(console().TakeTranscript(), "");
}

TEST_F(WindowsTest, TitlesAndTheUntitledWindow) {
  Start();
  // A title longer than 80 characters is kept as its first 80. SetWindowRect keeps the title, and
  // SetWindowRectUntitled clears it.
  kernel().SetWindowTitle(2, std::string(100, 'T'));
  EXPECT_EQ(state().Window(2).headerText, std::string(80, 'T'));
  kernel().SetWindowRect(2, 1, 1, 5, 5);
  EXPECT_EQ(state().Window(2).headerText, std::string(80, 'T'));
  kernel().SetWindowRectUntitled(2, 1, 1, 5, 5);
  EXPECT_EQ(state().Window(2).headerText, "");
}

TEST_F(WindowsTest, UseWindowClearsTheAxesMargins) {
  Start();
  // Drawing axes sets the axes state and margins. Selecting a window clears them, even when it is
  // the window already in use.
  kernel().DrawScaledAxes({.leftInset = 3, .bottomInset = 20});
  ASSERT_TRUE(state().axesDrawn);
  kernel().UseWindow(1);
  EXPECT_FALSE(state().axesDrawn);
  EXPECT_EQ(state().axisMarginLeft, 0);
  EXPECT_EQ(state().axisMarginBottom, 0);
}

}  // namespace
}  // namespace korval::testing
