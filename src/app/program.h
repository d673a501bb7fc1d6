#pragma once

namespace korval {

// The interactive program from start-up to its end; returns the exit status.
int RunKorval(int argc, char** argv);

}  // namespace korval
