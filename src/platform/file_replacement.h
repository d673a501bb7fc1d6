#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korval {

// Puts `bytes` into the file `path`, creating it or replacing what it holds, so that the file
// is never left half-written. The name is used as given: never expanded, never passed to a
// shell.
//
// - A symbolic link is followed to the file it names (a link to nothing creates that file);
//   the link stays a link.
// - A new file, or a plain file with a single name in a folder the user may write, is replaced
//   at once: the bytes go to a new file beside it, which takes the old file's mode and owner
//   and then, complete, its place (rename). This is atomic: the name holds either the old
//   text or the new one, whatever happens meanwhile; a signal that ends the program removes
//   the new file.
// - Where a rename would change what the user did not ask to change, the file is written in
//   place: a file with more than one name (hard links), a folder the user may not write, an
//   owner or group the user cannot give a new file. Room for the whole text is taken first,
//   so a full disk or the file size limit refuses the save with the old text untouched, and
//   signals that end the program wait until the text is written. Not atomic against the
//   machine failing meanwhile.
// - A device or named pipe is written straight through.
//
// A plain file whose mode bits do not let the user write it (read-only) is refused, also to
// the superuser, who is refused a file without any write bit.
// Returns the reason of a failure (e.g. "Permission denied", "File too large"), nothing when
// the file was saved.
std::optional<std::string> ReplaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace korval
