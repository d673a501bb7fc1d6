#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/presenter_picture.h"

namespace korval {

// A desktop window (SDL2) that shows one picture at the 4:3 shape of its screen until a key is
// pressed in it or it is closed.
class SdlPictureWindow {
 public:
  // Opens the window; nullptr when the build has no SDL2 or SDL finds no desktop to open it on
  // (its video driver is not x11 or wayland), so that nobody waits for keys in a window that
  // cannot be seen.
  static std::unique_ptr<SdlPictureWindow> Open(const IndexedPicture& picture,
                                                std::string_view title);
  ~SdlPictureWindow();
  SdlPictureWindow(const SdlPictureWindow&) = delete;
  SdlPictureWindow& operator=(const SdlPictureWindow&) = delete;

  // Handles the window's pending events without waiting: the key pressed in the window (its
  // character, or kNonCharacterKey), also when the window is closed; nullopt when none.
  std::optional<int> PollKey();

 private:
  struct Handles;
  explicit SdlPictureWindow(std::unique_ptr<Handles> handles);
  void Draw();

  std::unique_ptr<Handles> handles_;
};

}  // namespace korval
