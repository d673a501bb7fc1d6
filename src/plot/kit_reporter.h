#pragma once

#include <string>
#include <vector>

#include "ui/console.h"

namespace korval {

// Something the plotting kit has to tell the person at the screen, in lines of text.
struct KitReport {
  enum class Kind {
    kErrorGoingOn,   // a kit error while a graph opens (a support file missing); the kit goes on
    kErrorEnding,    // a kit error once a graph is open; the program ends after it
    kNoHardware,     // no adapter that can draw; the program ends after it
    kDeviceFailure,  // the device cannot enter the graphics mode; the program ends after it
  };
  Kind kind;
  std::vector<std::string> lines;
};

// Where the kit's reports go.
class KitReporter {
 public:
  virtual ~KitReporter() = default;
  // Tells `report`. For kErrorGoingOn: false when the person asks to end the program instead.
  virtual bool Tell(const KitReport& report) = 0;
};

// The interactive program's reports, on the text console: an error on rows 24 and 25, then
// ".  Hit enter: " and a wait for Enter (Ctrl-C ends the program) when the kit goes on; no
// hardware on a cleared screen at row 2; a device failure at the cursor, then "Press any key
// to Halt:" and a key.
class ConsoleKitReporter final : public KitReporter {
 public:
  explicit ConsoleKitReporter(Console& console) : console_(console) {}
  bool Tell(const KitReport& report) override;

 private:
  Console& console_;
};

// The reports of work without a user, kept line by line; the kit always goes on.
class KitReportLog final : public KitReporter {
 public:
  bool Tell(const KitReport& report) override;
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace korval
