// Monkey sessions: many seeded random sessions of the whole interactive program on the in-memory
// console. The keys are random but biased by what the screen shows, so that sessions reach the
// deep dialogues (files that load, fits of every form, graphs) as well as the refusals. Every
// session must end within its key budget without a crash, a sanitizer report or an exception
// the program does not handle, and whenever the main menu waits for its choice the data set
// must be sound. KORVAL_MONKEY_SESSIONS and KORVAL_MONKEY_FIRST_SEED choose other seeds for long
// runs; KORVAL_MONKEY_VERBOSE=1 names each seed before it runs (to find the one that crashed).
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/startup.h"
#include "dataset/data_file.h"
#include "dialogue/session.h"
#include "platform/framebuffer.h"
#include "platform/printer.h"
#include "support/screen_console.h"
#include "support/temp_folder.h"
#include "ui/failures.h"

namespace korval {
namespace {

// The seeds of the normal suite: a few seconds in a Debug build.
constexpr int kFixedSessions = 120;
constexpr int kMenuPromptRow = 21;
constexpr std::string_view kMenuPrompt =
    "               ENTER 1, 2, 3, 4, 5, OR 6 TO INDICATE YOUR CHOICE ";
constexpr std::string_view kMenuRefusalText = "PLEASE TRY AGAIN.  Press any key to continue...";
constexpr std::string_view kReportFirstLine =
    "THE LEAST SQUARES FIT OF THE DATA TO THE FUNCTIONAL FORM";

std::uint64_t Setting(const char* name, std::uint64_t otherwise) {
  const char* value = std::getenv(name);
  return value == nullptr || *value == '\0' ? otherwise : std::strtoull(value, nullptr, 10);
}

// ---------------------------------------------------------------------------------------------
// The files a session can load: the shipped examples and files made for the refusals and the
// limits (too few points, equal X, flat Y, values outside a form's domain, overflow, 100, 101
// and 250 points, bad first lines, malformed numbers, binary bytes).

std::string Points(char weighted, int count, double (*y)(double), double x0 = 1, double dx = 1) {
  std::string text(1, weighted);
  text += "\r\n";
  for (int i = 0; i < count; ++i) {
    const double x = x0 + dx * i;
    char line[96];
    std::snprintf(line, sizeof line, "%.17g %.17g", x, y(x));
    text += line;
    if (weighted == 'W') text += " " + std::to_string(1 + i % 3);
    text += "\r\n";
  }
  return text;
}

const std::map<std::string, std::string>& MadeFiles() {
  static const std::map<std::string, std::string> made = [] {
    std::map<std::string, std::string> files;
    files["two.dat"] = "N\r\n1 2\r\n3 5\r\n";
    files["three.dat"] = Points('W', 3, [](double x) { return 2 * x + 1; });
    files["line.dat"] = Points('N', 12, [](double x) { return 3 - 2 * x; });
    files["curve.dat"] = Points('N', 30, [](double x) { return 1 + 0.5 * x - 0.02 * x * x * x; });
    files["exponential.dat"] = Points('W', 15, [](double x) { return 2 * std::exp(0.3 * x); });
    files["same_x.dat"] = "N\r\n2 1\r\n2 3\r\n2 5\r\n2 7\r\n";
    files["flat.dat"] = Points('N', 6, [](double) { return 5.0; });
    files["signs.dat"] = Points(
        'N', 9, [](double x) { return x * x - 20; }, -4);
    files["huge.dat"] = Points(
        'N', 8, [](double x) { return x * 1e300; }, 1e150, 1e150);
    files["tiny.dat"] = Points(
        'N', 8, [](double x) { return x * 1e-300; }, 1e-300, 1e-300);
    files["hundred.dat"] = Points('N', 100, [](double x) { return std::sin(x); });
    files["hundred_one.dat"] = Points('W', 101, [](double x) { return std::log(x); });
    files["many.dat"] = Points('N', 250, [](double x) { return x; });
    files["bad_first.dat"] = "X\r\n1 2\r\n";
    files["malformed.dat"] = "N\r\n1 2\r\n3 4x\r\n";
    files["empty.dat"] = "";
    files["header_only.dat"] = "W\r\n";
    files["lf_only.dat"] = "n\n1 1\n2 4\n3 9\n4 16\n";
    std::mt19937 bytes(7);
    std::string binary = "N\r\n";
    for (int i = 0; i < 400; ++i) binary += static_cast<char>(bytes() & 0xFF);
    files["binary.dat"] = binary;
    return files;
  }();
  return made;
}

// The made files and the shipped examples (by their full paths), with their bytes.
const std::map<std::string, std::string>& KnownFiles() {
  static const std::map<std::string, std::string> known = [] {
    std::map<std::string, std::string> files = MadeFiles();
    for (const auto& entry :
         std::filesystem::directory_iterator(KORVAL_SOURCE_DIR "/data/examples")) {
      files[entry.path().string()] = TempFolder::Read(entry.path().string());
    }
    return files;
  }();
  return known;
}

// The names of the shipped examples (full paths), or of the made files.
const std::vector<std::string>& Names(bool examples) {
  static const std::array<std::vector<std::string>, 2> names = [] {
    std::array<std::vector<std::string>, 2> split;
    for (const auto& [name, bytes] : KnownFiles())
      split[name.front() == '/' ? 1 : 0].push_back(name);
    return split;
  }();
  return names[examples ? 1 : 0];
}

constexpr std::array<std::string_view, 4> kSaveNames = {"s1.dat", "s2.dat", "s3.dat", "s4.dat"};

// A fresh folder with the support files and the made data files, the current directory while a
// session runs (names typed at the prompts are relative to it).
class SessionFolder {
 public:
  explicit SessionFolder(const std::map<std::string, std::string>& files)
      : previous_(std::filesystem::current_path()) {
    for (const auto& [name, bytes] : files) folder_.Write(name, bytes);
    for (const char* support : {"4x6.fon", "Error.msg"}) {
      std::filesystem::copy_file(std::filesystem::path(KORVAL_SOURCE_DIR "/data") / support,
                                 folder_.Path(support));
    }
    std::filesystem::create_directory(folder_.Path("folder"));
    std::filesystem::current_path(folder_.Path(""));
  }
  ~SessionFolder() { std::filesystem::current_path(previous_); }
  SessionFolder(const SessionFolder&) = delete;
  SessionFolder& operator=(const SessionFolder&) = delete;

  std::string Path(std::string_view name) const { return folder_.Path(name); }

 private:
  TempFolder folder_;
  std::filesystem::path previous_;
};

// ---------------------------------------------------------------------------------------------
// Random moves.

// A finding ends the session at once; it is reported with the session's seed.
struct MonkeyFinding {
  std::string what;
};

// What the next key read must find after a move.
enum class Expect {
  kNothing,
  kSamePrompt,   // a refused answer: the same question again
  kMenuRefusal,  // an invalid menu choice: its message and key wait
  kMainMenu,     // back at the main menu's choice
};

struct Move {
  std::vector<int> keys;
  Expect expect = Expect::kNothing;
};

class Dice {
 public:
  explicit Dice(std::uint64_t seed) : engine_(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <class T>
  const T& Of(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
  }

  // Any key at all: printable, control keys, Escape, Ctrl-C, keys without a character, bytes
  // above 127.
  int AnyKey() {
    switch (Below(8)) {
      case 0:
        return kEscapeKey;
      case 1:
        return kEnterKey;
      case 2:
        return Of(std::vector<int>{kNonCharacterKey, kCtrlCKey, kBackspaceKey, kDeleteKey, 9, 10,
                                   26, 255, 128, 200});
      default:
        return 32 + Below(95);
    }
  }

  std::string Garbage(int longest) {
    std::string text;
    const int length = Below(longest + 1);
    for (int i = 0; i < length; ++i) {
      // No path separators: a garbage file name stays in the session's folder.
      char c = static_cast<char>(33 + Below(94));
      if (c == '/') c = '_';
      text += c;
    }
    return text;
  }

  std::string Real() {
    static const std::vector<std::string> extremes = {"1E308",
                                                      "-1E308",
                                                      "1.7976931348623157E308",
                                                      "1E-308",
                                                      "4.9E-324",
                                                      "-0",
                                                      "2.2250738585072014E-308",
                                                      "1E309",
                                                      "1E-400",
                                                      "0",
                                                      "-1.7E308",
                                                      "123456789012345678901234567890"};
    static const std::vector<std::string> refused = {"",   " ",   "abc", "1,5",  "1.5x", "--1",
                                                     "1e", ".",   "+",   "1..2", "$10",  "1E+",
                                                     "e5", "0x1", "inf", "nan",  "1 2"};
    switch (Below(20)) {
      case 0:
      case 1:
        return Of(extremes);
      case 2:
      case 3:
        return Of(refused);
      case 4:
        return Garbage(100);
      case 5:
        return std::to_string(Below(2001) - 1000) + "E" + std::to_string(Below(41) - 20);
      default: {
        char text[48];
        std::snprintf(text, sizeof text, "%.*g", 1 + Below(10),
                      (Below(2) != 0 ? 1 : -1) * std::ldexp(Below(1 << 20) + 1, Below(30) - 20));
        return text;
      }
    }
  }

  std::string Whole(int usualLow, int usualHigh) {
    static const std::vector<std::string> unusual = {
        "0",     "-1",     "200", "201", "32767", "-32768", "65537", "65737", "$FF",
        "$FFFF", "999999", "",    "x",   "1.5",   "12a",    " 3",    "+4",    "2147483648"};
    if (Chance(15)) return Of(unusual);
    return std::to_string(usualLow + Below(usualHigh - usualLow + 1));
  }

 private:
  std::mt19937_64 engine_;
};

// A typed line and Enter.
std::vector<int> Keys(std::string_view typed) {
  std::vector<int> keys;
  for (const char c : typed) keys.push_back(static_cast<unsigned char>(c));
  keys.push_back(kEnterKey);
  return keys;
}

// A two-way question: mostly one of its answers (either case), sometimes another key, which
// must bring the question again, and rarely Escape.
Move TwoWay(Dice& dice, std::string_view answers, int firstPercent) {
  const int roll = dice.Below(100);
  if (roll < 4) return {{kEscapeKey}};
  if (roll < 10) {
    const int key = dice.AnyKey();
    const int capital = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
    if (key == kEscapeKey || answers.find(static_cast<char>(capital)) != std::string_view::npos) {
      return {{key}};
    }
    return {{key}, Expect::kSamePrompt};
  }
  char answer = dice.Chance(firstPercent) ? answers[0] : answers[1];
  if (dice.Chance(30) && answer >= 'A' && answer <= 'Z') answer = static_cast<char>(answer + 32);
  return {{answer}};
}

// ---------------------------------------------------------------------------------------------
// The console of a monkey session: the scripted screen console whose keys are made on demand,
// one move at a time, from what the screen shows. Before each move it checks what the previous
// move must have led to, and at the main menu the data set.

class MonkeyConsole : public ScreenConsole {
 public:
  MonkeyConsole(std::uint64_t seed, int keyBudget, const std::string& folder,
                std::atomic<std::uint64_t>& progress)
      : dice_(seed), keyBudget_(keyBudget), folder_(folder), progress_(progress) {}

  void Watch(const Session& session) {
    session_ = &session;
    snapshot_ = session.data;
  }

  int keysRead() const { return keysRead_; }
  int menuVisits() const { return menuVisits_; }
  int graphs() const { return graphs_; }
  const std::set<char>& formsReported() const { return formsReported_; }

  // The last moves and the screen, for a finding's report.
  std::string Story() const {
    std::string story = "last moves (prompt -> keys):\n";
    for (const std::string& move : history_) story += "  " + move + "\n";
    story += "screen:\n";
    for (int row = 1; row <= kScreenRows; ++row) {
      story += "  |" + screen().TrimmedRow(row) + "\n";
    }
    return story;
  }

  int ShowPictureUntilKey(const Framebuffer& picture) override {
    ++graphs_;
    bool lit = false;
    for (const std::uint8_t pixel : picture.pixels()) lit = lit || pixel != 0;
    if (!lit) Fail("a graph was shown with nothing drawn on it");
    return ReadKeyboardKey();
  }

 protected:
  int ReadKeyboardKey() override {
    progress_.fetch_add(1, std::memory_order_relaxed);
    if (PendingKeys() == 0) {
      if (keysRead_ >= keyBudget_) throw ScriptExhausted();
      const std::string before = BeforeCursor();
      CheckExpectation(before);
      Move move = NextMove(before);
      // The key that ends an invalid menu choice's key wait leads back to the menu.
      if (expect_ == Expect::kMenuRefusal) move.expect = Expect::kMainMenu;
      expect_ = move.expect;
      refusedPrompt_ = before;
      Remember(before, move.keys);
      for (const int key : move.keys) PressKey(key);
    }
    ++keysRead_;
    return ScreenConsole::ReadKeyboardKey();
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { throw MonkeyFinding{what}; }

  std::string BeforeCursor() const {
    return screen().Row(CursorRow()).substr(0, static_cast<std::size_t>(CursorColumn() - 1));
  }
  std::string RowAbove() const {
    return CursorRow() > 1 ? screen().TrimmedRow(CursorRow() - 1) : std::string();
  }
  bool AtMainMenu(const std::string& before) const {
    return CursorRow() == kMenuPromptRow && before == kMenuPrompt;
  }

  void CheckExpectation(const std::string& before) {
    switch (expect_) {
      case Expect::kNothing:
        break;
      case Expect::kSamePrompt:
        if (before != refusedPrompt_) Fail("a refused answer did not bring the question again");
        break;
      case Expect::kMenuRefusal:
        if (!before.ends_with(kMenuRefusalText)) Fail("an invalid menu choice was not refused");
        break;
      case Expect::kMainMenu:
        if (!AtMainMenu(before)) Fail("leaving the dialogue did not lead back to the main menu");
        break;
    }
  }

  // The data set when the main menu waits for its choice.
  void CheckDataSet() {
    const DataSet& data = session_->data;
    if (data.count < 0 || data.count > kMaxPoints) {
      Fail("the data set holds " + std::to_string(data.count) + " points");
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(data.count); ++i) {
      if (!std::isfinite(data.x[i]) || !std::isfinite(data.y[i]) ||
          !std::isfinite(data.weight[i])) {
        Fail("point " + std::to_string(i + 1) + " holds a value that is not finite");
      }
      if (!data.weighted && !keyboardEntrySeen_ && data.weight[i] != 1) {
        Fail("point " + std::to_string(i + 1) + " of an unweighted set has weight " +
             std::to_string(data.weight[i]));
      }
    }
    switch (lastChoice_) {
      case '2':
      case '4':
      case '5':
        if (!(data == snapshot_)) Fail("listing, fitting or saving changed the data set");
        break;
      case '1':
        CheckLoadedFile();
        break;
      default:
        break;
    }
    if (lastChoice_ == '5') CheckSavedFile();
  }

  // After data entry from one of the made files, the set is what the file holds, or unchanged
  // when the file was refused.
  void CheckLoadedFile() {
    if (lastFileName_.empty()) return;
    const auto known = KnownFiles().find(lastFileName_);
    if (known == KnownFiles().end()) return;
    const DataFileReading reading = ReadDataFile(known->second);
    const DataSet& expected = reading.succeeded() ? reading.data : snapshot_;
    if (!(session_->data == expected)) Fail("the data set is not what " + lastFileName_ + " holds");
  }

  // A save under one of the usual names wrote the set, to 15 significant digits.
  void CheckSavedFile() {
    if (lastSaveName_.empty() || session_->data.count == 0) return;
    const std::string path = folder_ + "/" + lastSaveName_;
    if (!std::filesystem::is_regular_file(path)) return;
    const DataFileReading reading = ReadDataFile(TempFolder::Read(path));
    const DataSet& data = session_->data;
    // Half a unit of the 15th significant digit, and the rounding of the text read back.
    const auto same = [](double a, double b) {
      const double larger = std::fmax(std::fabs(a), std::fabs(b));
      return a == b ||
             std::fabs(a - b) <= 5e-15 * larger + 2 * (larger - std::nextafter(larger, 0.0));
    };
    bool equal = reading.outcome == DataFileOutcome::kComplete &&
                 reading.data.count == data.count && reading.data.weighted == data.weighted;
    for (std::size_t i = 0; equal && i < static_cast<std::size_t>(data.count); ++i) {
      equal = same(reading.data.x[i], data.x[i]) && same(reading.data.y[i], data.y[i]) &&
              (!data.weighted || same(reading.data.weight[i], data.weight[i]));
    }
    if (!equal) Fail("the saved file " + lastSaveName_ + " does not read back as the data set");
  }

  Move NextMove(const std::string& before) {
    if (AtMainMenu(before)) return MainMenuMove();
    const auto endsWith = [&](std::string_view prompt) { return before.ends_with(prompt); };
    if (endsWith("A THROUGH J TO INDICATE YOUR CHOICE. ")) return FormMove();
    if (screen().TrimmedRow(1) == kReportFirstLine && form_ != 0) formsReported_.insert(form_);
    // From the count on, keyboard entry left half-way may leave other weights in an unweighted
    // set.
    if (endsWith("ENTER THE NUMBER OF DATA POINTS: ")) keyboardEntrySeen_ = true;
    // Now and then a key of any kind, whatever the question.
    if (dice_.Chance(3)) return {{dice_.AnyKey()}};
    const std::string above = RowAbove();

    if (endsWith("Press any key to continue...")) return {{dice_.Chance(3) ? kEscapeKey : ' '}};
    if (endsWith("ENTER K OR F TO INDICATE YOUR CHOICE: ")) return TwoWay(dice_, "FK", 70);
    if (endsWith("as well as the name of the file itself.) ")) return FileNameMove();
    if (endsWith("Enter your choice (1 or 2): ")) return OneOrTwo(true);
    if (endsWith("Enter your choice (1 or 2 ): ")) return OneOrTwo(false);
    if (endsWith("ENTER THE NUMBER OF DATA POINTS: ")) return {Keys(dice_.Whole(1, 8))};
    if (endsWith("WITH YOUR DATA (Y/N)? ")) return TwoWay(dice_, "NY", 60);
    if (endsWith("X = ? ") || endsWith("Y = ? ") || endsWith("Wt = ? ")) {
      return {Keys(dice_.Real())};
    }
    if (endsWith("PRINTER (P)?  ENTER S OR P TO INDICATE YOUR CHOICE: ")) {
      return TwoWay(dice_, "SP", 85);
    }
    if (endsWith("ENTER D OR S TO INDICATE YOUR CHOICE: ")) return TwoWay(dice_, "DS", 60);
    if (endsWith("WITHOUT PRESSING Y FIRST.) ")) {
      return {{dice_.Chance(15) ? 'Y' : dice_.Chance(90) ? kEnterKey : dice_.AnyKey()}};
    }
    if (endsWith("ENTER 1, 2, 3, OR 4 TO INDICATE YOUR CHOICE: ")) {
      return {{dice_.Chance(90) ? '1' + dice_.Below(4) : dice_.AnyKey()}};
    }
    if (endsWith("YOU WANT TO CHANGE? ") || endsWith("YOU WANT TO REMOVE? ")) {
      return {Keys(dice_.Whole(1, session_->data.count + 1))};
    }
    if (endsWith("THAN THE NUMBER OF DATA POINTS.  ")) {
      return {{dice_.Chance(85) ? '1' + dice_.Below(5) : dice_.AnyKey()}};
    }
    if (endsWith("ENTER S OR P TO INDICATE YOUR CHOICE ")) return TwoWay(dice_, "SP", 85);
    if (endsWith("EXPERIMENTAL VALUES (Y/N)? ")) return TwoWay(dice_, "YN", 40);
    if (endsWith("Enter Y or N to indicate your choice: ")) return TwoWay(dice_, "YN", 85);
    if (endsWith("Enter Y or N to indicate your choice. ")) return TwoWay(dice_, "NY", 60);
    if (endsWith("ENTER A OR B TO INDICATE YOUR CHOICE ")) return TwoWay(dice_, "AB", 50);
    if (endsWith("RESPOND BY ENTERING Y ")) return {{dice_.Chance(50) ? 'y' : kEnterKey}};
    if (before.empty() && above == "ENTER THE TITLE THAT YOU WANT PLACED ON THE GRAPH.") {
      return {Keys(dice_.Chance(15) ? std::string() : dice_.Garbage(100))};
    }
    if (before.empty() &&
        above == "DATA?  You may use path designations as well as the file name itself.") {
      return SaveNameMove();
    }
    // A picture on show, or a question this monkey does not know: any key.
    return {{dice_.AnyKey()}};
  }

  Move MainMenuMove() {
    ++menuVisits_;
    CheckDataSet();
    snapshot_ = session_->data;
    lastFileName_.clear();
    lastSaveName_.clear();
    const int roll = dice_.Below(100);
    int key = 0;
    if (roll < 1) {
      key = dice_.Chance(50) ? kEscapeKey : '6';
    } else if (roll < 9) {
      do key = dice_.AnyKey();
      while (key == kEscapeKey || (key >= '1' && key <= '6'));
      lastChoice_ = 0;
      return {{key}, Expect::kMenuRefusal};
    } else {
      constexpr std::array<int, 8> kChoices = {'1', '2', '3', '4', '4', '4', '4', '5'};
      key = kChoices[static_cast<std::size_t>(dice_.Below(kChoices.size()))];
    }
    lastChoice_ = static_cast<char>(key);
    return {{key}};
  }

  Move FileNameMove() {
    static const std::vector<std::string> odd = {"",
                                                 "nothing.dat",
                                                 "folder",
                                                 "*.dat",
                                                 "s?.dat",
                                                 "[",
                                                 "..",
                                                 "/",
                                                 "~",
                                                 "two.dat extra",
                                                 std::string(120, 'a')};
    std::string name;
    const int roll = dice_.Below(100);
    if (roll < 45) {
      name = dice_.Of(Names(true));
    } else if (roll < 85) {
      name = dice_.Of(Names(false));
    } else if (roll < 92) {
      name = std::string(kSaveNames[static_cast<std::size_t>(dice_.Below(kSaveNames.size()))]);
    } else {
      name = dice_.Chance(70) ? dice_.Of(odd) : dice_.Garbage(30);
    }
    lastFileName_ = name;
    return {Keys(name)};
  }

  Move SaveNameMove() {
    static const std::vector<std::string> odd = {"", "folder", "nofolder/x.dat", ".",
                                                 std::string(100, 'b')};
    std::string name;
    if (dice_.Chance(80)) {
      name = std::string(kSaveNames[static_cast<std::size_t>(dice_.Below(kSaveNames.size()))]);
      lastSaveName_ = name;
    } else {
      name = dice_.Chance(70) ? dice_.Of(odd) : dice_.Garbage(20);
      lastSaveName_.clear();
    }
    return {Keys(name)};
  }

  // The 1/2 choice: 2 (or Escape where it leaves) goes back to the main menu.
  Move OneOrTwo(bool escapeLeaves) {
    const int roll = dice_.Below(100);
    if (roll < 50) return {{'1'}};
    if (roll < 85) return {{'2'}, Expect::kMainMenu};
    if (roll < 90 && escapeLeaves) return {{kEscapeKey}, Expect::kMainMenu};
    int key = 0;
    do key = dice_.AnyKey();
    while (key == '1' || key == '2' || (key == kEscapeKey && escapeLeaves));
    return {{key}, Expect::kSamePrompt};
  }

  Move FormMove() {
    int key = dice_.Chance(92) ? 'A' + dice_.Below(10) : dice_.AnyKey();
    if (key >= 'A' && key <= 'J' && dice_.Chance(20)) key += 'a' - 'A';
    const int capital = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
    form_ = capital >= 'A' && capital <= 'J' ? static_cast<char>(capital) : 0;
    return {{key}};
  }

  void Remember(const std::string& before, const std::vector<int>& keys) {
    std::string move = "\"" + before.substr(before.size() > 40 ? before.size() - 40 : 0) + "\" ->";
    for (const int key : keys) {
      move += key >= 33 && key < 127 ? std::string(1, static_cast<char>(key))
                                     : " <" + std::to_string(key) + "> ";
    }
    history_.push_back(move);
    if (history_.size() > 40) history_.pop_front();
  }

  Dice dice_;
  int keyBudget_;
  std::string folder_;
  std::atomic<std::uint64_t>& progress_;
  const Session* session_ = nullptr;

  int keysRead_ = 0;
  int menuVisits_ = 0;
  int graphs_ = 0;
  std::set<char> formsReported_;
  std::deque<std::string> history_;

  Expect expect_ = Expect::kNothing;
  std::string refusedPrompt_;
  // The start-up data entry counts as menu choice 1.
  char lastChoice_ = '1';
  char form_ = 0;
  DataSet snapshot_;
  std::string lastFileName_;
  std::string lastSaveName_;
  bool keyboardEntrySeen_ = false;
};

// ---------------------------------------------------------------------------------------------
// A session that stops reading keys hangs: the watch ends the test process and names its seed.

class HangWatch {
 public:
  static constexpr std::chrono::seconds kLimit{60};

  HangWatch() : thread_([this](std::stop_token stop) { Watch(stop); }) {}

  std::atomic<std::uint64_t>& progress() { return progress_; }
  void Begin(std::uint64_t seed) {
    seed_ = seed;
    progress_.fetch_add(1);
  }

 private:
  void Watch(const std::stop_token& stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    std::uint64_t last = progress_;
    while (!wake.wait_for(lock, stop, kLimit, [] { return false; }) && !stop.stop_requested()) {
      const std::uint64_t now = progress_;
      if (now == last) {
        std::fprintf(stderr, "monkey: the session with seed %llu asked for no key in %lld s\n",
                     static_cast<unsigned long long>(seed_.load()),
                     static_cast<long long>(kLimit.count()));
        std::abort();
      }
      last = now;
    }
  }

  std::atomic<std::uint64_t> progress_{0};
  std::atomic<std::uint64_t> seed_{0};
  std::jthread thread_;  // last: it watches the members above
};

// ---------------------------------------------------------------------------------------------

struct Tally {
  int sessions = 0;
  long keys = 0;
  long menuVisits = 0;
  long graphs = 0;
  std::map<std::string, int> ends;
  std::set<char> formsReported;
  std::vector<std::string> findings;
};

void RunMonkeySession(std::uint64_t seed, HangWatch& watch, Tally& tally) {
  static const std::vector<std::string> adapters = {"vga", "vga",      "vga",    "ega",  "cga",
                                                    "att", "hercules", "pc3270", "none", "x"};
  watch.Begin(seed);
  const SessionFolder folder(MadeFiles());
  Dice setup(seed ^ 0x9E3779B97F4A7C15ull);
  const int keyBudget = 100 + setup.Below(900);
  MonkeyConsole console(seed, keyBudget, folder.Path(""), watch.progress());
  // Now and then a printer that refuses every job.
  Printer printer(setup.Chance(85) ? folder.Path("printer.prn") : "/nonexistent/korval.prn");
  Session session(console, printer);
  session.adapterSetting = setup.Of(adapters);
  session.detectedAdapter = DetectAdapter(session.adapterSetting);
  session.keepConsoleColors = setup.Chance(20);
  if (setup.Chance(15)) session.graphPngPath = folder.Path("graph%d.png");
  console.Watch(session);

  std::string end = "finding";
  const auto found = [&](const std::string& what) {
    tally.findings.push_back("seed " + std::to_string(seed) + " (KORVAL_ADAPTER " +
                             session.adapterSetting + "): " + what + "\n" + console.Story());
  };
  try {
    RunSession(session);
    end = "quit at the menu";
  } catch (const ScriptExhausted&) {
    end = "key budget used";
  } catch (const MonkeyFinding& finding) {
    found(finding.what);
  } catch (const ProgramStop& stop) {
    found("the program stopped with status " + std::to_string(stop.status()) +
          " (a kit error or missing hardware)");
  } catch (const RunTimeFailure& failure) {
    found(failure.what());
  } catch (const std::exception& unexpected) {
    found(std::string("an exception the program does not handle: ") + unexpected.what());
  }
  ++tally.sessions;
  tally.keys += console.keysRead();
  tally.menuVisits += console.menuVisits();
  tally.graphs += console.graphs();
  ++tally.ends[end];
  tally.formsReported.insert(console.formsReported().begin(), console.formsReported().end());
}

TEST(Monkey, RandomSessionsKeepTheProgramAndTheDataSetSound) {
  const auto sessions = static_cast<int>(Setting("KORVAL_MONKEY_SESSIONS", kFixedSessions));
  const std::uint64_t firstSeed = Setting("KORVAL_MONKEY_FIRST_SEED", 1);
  const bool verbose = Setting("KORVAL_MONKEY_VERBOSE", 0) != 0;
  HangWatch watch;
  Tally tally;
  for (int i = 0; i < sessions; ++i) {
    const std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(i);
    if (verbose) std::fprintf(stderr, "monkey: seed %llu\n", static_cast<unsigned long long>(seed));
    RunMonkeySession(seed, watch, tally);
  }

  std::string ends;
  for (const auto& [end, count] : tally.ends) ends += " " + end + " " + std::to_string(count) + ";";
  std::printf(
      "monkey: %d sessions from seed %llu, %ld keys, %ld returns to the menu, %ld graphs, "
      "forms reported %s; ends:%s\n",
      tally.sessions, static_cast<unsigned long long>(firstSeed), tally.keys, tally.menuVisits,
      tally.graphs, std::string(tally.formsReported.begin(), tally.formsReported.end()).c_str(),
      ends.c_str());
  for (std::size_t i = 0; i < tally.findings.size(); ++i) {
    const std::string& finding = tally.findings[i];
    // The whole story of the first few; the first line of the others.
    ADD_FAILURE() << (i < 5 ? finding : finding.substr(0, finding.find('\n')));
  }
  EXPECT_EQ(tally.findings.size(), 0u) << "sessions with findings";
  // The bias must keep reaching the deep dialogues: every form reported, graphs shown.
  if (sessions >= kFixedSessions) {
    EXPECT_EQ(tally.formsReported.size(), 10u);
    EXPECT_GT(tally.graphs, 0);
  }
}

}  // namespace
}  // namespace korval
