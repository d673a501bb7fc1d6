#include "platform/sdl_picture_window.h"

#include <string>
#include <vector>

#include "platform/presenter_choice.h"
#include "shell/console.h"

#if KORVAL_HAVE_SDL2
#include <SDL.h>
#endif

namespace korval {

#if KORVAL_HAVE_SDL2

struct SdlPictureWindow::Handles {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;

  ~Handles() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

std::unique_ptr<SdlPictureWindow> SdlPictureWindow::Open(const IndexedPicture& picture,
                                                         std::string_view title) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  auto handles = std::make_unique<Handles>();
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || !IsDesktopVideoDriver(driver)) return nullptr;

  const int shownHeight = static_cast<int>(picture.width / kScreenDisplayAspect + 0.5);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  handles->window =
      SDL_CreateWindow(std::string(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       picture.width, shownHeight, SDL_WINDOW_RESIZABLE);
  if (handles->window == nullptr) return nullptr;
  handles->renderer = SDL_CreateRenderer(handles->window, -1, 0);
  if (handles->renderer == nullptr) return nullptr;
  SDL_RenderSetLogicalSize(handles->renderer, picture.width, shownHeight);
  handles->texture = SDL_CreateTexture(handles->renderer, SDL_PIXELFORMAT_RGB24,
                                       SDL_TEXTUREACCESS_STATIC, picture.width, picture.height);
  if (handles->texture == nullptr) return nullptr;

  std::vector<unsigned char> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  for (const std::uint8_t index : picture.pixels) {
    const Rgb color = picture.palette[index];
    rgb.insert(rgb.end(), {color.red, color.green, color.blue});
  }
  SDL_UpdateTexture(handles->texture, nullptr, rgb.data(), picture.width * 3);

  std::unique_ptr<SdlPictureWindow> window(new SdlPictureWindow(std::move(handles)));
  window->Draw();
  SDL_RaiseWindow(window->handles_->window);
  return window;
}

SdlPictureWindow::SdlPictureWindow(std::unique_ptr<Handles> handles)
    : handles_(std::move(handles)) {}

SdlPictureWindow::~SdlPictureWindow() = default;

void SdlPictureWindow::Draw() {
  SDL_SetRenderDrawColor(handles_->renderer, 0, 0, 0, 255);
  SDL_RenderClear(handles_->renderer);
  SDL_RenderCopy(handles_->renderer, handles_->texture, nullptr, nullptr);
  SDL_RenderPresent(handles_->renderer);
}

std::optional<int> SdlPictureWindow::PollKey() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        return kNonCharacterKey;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) return kNonCharacterKey;
        Draw();
        break;
      case SDL_KEYDOWN: {
        // Shift, Ctrl, Alt and the like alone are no key press of their own.
        const SDL_Scancode scancode = event.key.keysym.scancode;
        if (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) break;
        const SDL_Keycode key = event.key.keysym.sym;
        return key > 0 && key < 256 ? static_cast<int>(key) : kNonCharacterKey;
      }
      default:
        break;
    }
  }
  return std::nullopt;
}

#else

struct SdlPictureWindow::Handles {};

std::unique_ptr<SdlPictureWindow> SdlPictureWindow::Open(const IndexedPicture&, std::string_view) {
  return nullptr;
}

SdlPictureWindow::SdlPictureWindow(std::unique_ptr<Handles> handles)
    : handles_(std::move(handles)) {}

SdlPictureWindow::~SdlPictureWindow() = default;

void SdlPictureWindow::Draw() {}

std::optional<int> SdlPictureWindow::PollKey() {
  return std::nullopt;
}

#endif

}  // namespace korval
