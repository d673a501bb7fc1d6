#pragma once

#include <span>
#include <string>
#include <string_view>

namespace korval {

// What korval was asked to do: the session, or only a text on standard output.
enum class KorvalAction { kRun, kHelp, kVersion };

// --help or --version anywhere among the arguments (after the program name), the first one
// found; any other argument leaves the session to run (the first argument may keep the colours).
KorvalAction KorvalActionFor(std::span<const std::string_view> arguments);

// The text of korval --help.
std::string KorvalUsageText();

// The text of korval --version (korval-fit's names the same version).
std::string KorvalVersionText();

// Why KORVAL_ADAPTER cannot be used, as korval reports it before it starts (exit status 2).
std::string UnknownAdapterMessage(std::string_view setting);

// Why KORVAL_PRESENTER cannot be used, reported the same way.
std::string UnknownPresenterMessage(std::string_view setting);

}  // namespace korval
