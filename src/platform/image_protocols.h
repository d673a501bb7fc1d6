#pragma once

#include <string>
#include <string_view>

namespace korval {

// Base64 (RFC 4648, with padding).
std::string Base64(std::string_view bytes);

// A PNG image shown by the kitty graphics protocol at the cursor, scaled by the terminal to
// fill columns x rows cells, as image `id`; the cursor stays where it is and the terminal sends
// no replies. The data goes in chunks of at most 4096 base64 characters.
std::string KittyImage(std::string_view png, int id, int columns, int rows);

// Removes image `id` of the kitty graphics protocol from the screen and frees its data.
std::string KittyDelete(int id);

// A PNG image shown inline by iTerm2's protocol (OSC 1337 File) at the cursor, stretched to
// columns x rows cells.
std::string ItermImage(std::string_view png, int columns, int rows);

}  // namespace korval
