/*
 * Shows an indexed picture in a desktop window through SDL2, which is loaded with dlopen only when
 * Open runs and is called through a table of function pointers. Open loads the table, starts the
 * video subsystem, and creates the window, the renderer and a static texture. It converts the
 * palette-indexed pixels to RGB once and uploads them, and the Handles object owns everything SDL
 * made. After that, Draw only repaints the stored texture, and PollKey drains pending events,
 * repainting on window events and returning the first real key. Without KORVAL_HAVE_SDL2 the class
 * compiles to stubs.
 */
#include "platform/sdl_picture_window.h"

#include <string>
#include <type_traits>
#include <vector>

#include "platform/presenter_choice.h"
#include "ui/console.h"

#if KORVAL_HAVE_SDL2
#include <SDL.h>
#include <dlfcn.h>
#endif

namespace korval {

#if KORVAL_HAVE_SDL2

namespace {

// SDL2 is loaded when a window is first opened, not when the program starts: with the
// libraries it needs (X11, Wayland, sound) it would otherwise take most of the start-up time.
struct SdlFunctions {
  // Each member has the exact type of the SDL function of the same name, so calls through it are
  // checked against SDL.h although the address comes from dlsym.
  decltype(&SDL_InitSubSystem) InitSubSystem;
  decltype(&SDL_QuitSubSystem) QuitSubSystem;
  decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver;
  decltype(&SDL_SetHint) SetHint;
  decltype(&SDL_CreateWindow) CreateWindow;
  decltype(&SDL_DestroyWindow) DestroyWindow;
  decltype(&SDL_RaiseWindow) RaiseWindow;
  decltype(&SDL_CreateRenderer) CreateRenderer;
  decltype(&SDL_DestroyRenderer) DestroyRenderer;
  decltype(&SDL_RenderSetLogicalSize) RenderSetLogicalSize;
  decltype(&SDL_SetRenderDrawColor) SetRenderDrawColor;
  decltype(&SDL_RenderClear) RenderClear;
  decltype(&SDL_RenderCopy) RenderCopy;
  decltype(&SDL_RenderPresent) RenderPresent;
  decltype(&SDL_CreateTexture) CreateTexture;
  decltype(&SDL_DestroyTexture) DestroyTexture;
  decltype(&SDL_UpdateTexture) UpdateTexture;
  decltype(&SDL_PollEvent) PollEvent;
};

// The functions of the installed SDL2; nullopt when it cannot be loaded. The library stays
// loaded for the rest of the run (unloading it and its dependencies is not safe).
std::optional<SdlFunctions> LoadSdl() {
  // RTLD_NOW resolves all symbols at once, RTLD_LOCAL keeps them out of the global namespace, and
  // RTLD_NODELETE keeps the code mapped after dlclose so the stored pointers stay valid.
  void* library = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (library == nullptr) return std::nullopt;
  SdlFunctions sdl{};
  bool complete = true;
  // Stores the symbol under the member's own pointer type; a missing one clears complete but
  // loading goes on, so one check afterwards covers them all.
  const auto load = [&](auto& function, const char* name) {
    function =
        reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
    complete = complete && function != nullptr;
  };
  load(sdl.InitSubSystem, "SDL_InitSubSystem");
  load(sdl.QuitSubSystem, "SDL_QuitSubSystem");
  load(sdl.GetCurrentVideoDriver, "SDL_GetCurrentVideoDriver");
  load(sdl.SetHint, "SDL_SetHint");
  load(sdl.CreateWindow, "SDL_CreateWindow");
  load(sdl.DestroyWindow, "SDL_DestroyWindow");
  load(sdl.RaiseWindow, "SDL_RaiseWindow");
  load(sdl.CreateRenderer, "SDL_CreateRenderer");
  load(sdl.DestroyRenderer, "SDL_DestroyRenderer");
  load(sdl.RenderSetLogicalSize, "SDL_RenderSetLogicalSize");
  load(sdl.SetRenderDrawColor, "SDL_SetRenderDrawColor");
  load(sdl.RenderClear, "SDL_RenderClear");
  load(sdl.RenderCopy, "SDL_RenderCopy");
  load(sdl.RenderPresent, "SDL_RenderPresent");
  load(sdl.CreateTexture, "SDL_CreateTexture");
  load(sdl.DestroyTexture, "SDL_DestroyTexture");
  load(sdl.UpdateTexture, "SDL_UpdateTexture");
  load(sdl.PollEvent, "SDL_PollEvent");
  ::dlclose(library);  // RTLD_NODELETE keeps it loaded
  // A library lacking any of the symbols yields nothing, so no call goes through a null pointer.
  if (!complete) return std::nullopt;
  return sdl;
}

}  // namespace

// Owns what SDL made for one window, with its own copy of the function table; not copyable, so
// each object is destroyed once.
struct SdlPictureWindow::Handles {
  explicit Handles(const SdlFunctions& functions) : sdl(functions) {}
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;

  SdlFunctions sdl;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;

  // Destroys the texture, then the renderer, then the window, the reverse of creation, and then
  // quits the video subsystem that Open started; null members left by a failed Open are skipped.
  ~Handles() {
    if (texture != nullptr) sdl.DestroyTexture(texture);
    if (renderer != nullptr) sdl.DestroyRenderer(renderer);
    if (window != nullptr) sdl.DestroyWindow(window);
    sdl.QuitSubSystem(SDL_INIT_VIDEO);
  }
};

std::unique_ptr<SdlPictureWindow> SdlPictureWindow::Open(const IndexedPicture& picture,
                                                         std::string_view title) {
  const std::optional<SdlFunctions> loaded = LoadSdl();
  if (!loaded) return nullptr;
  const SdlFunctions& sdl = *loaded;
  if (sdl.InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  // Made right after the subsystem starts, so every later nullptr return still quits it and
  // destroys whatever was already created.
  auto handles = std::make_unique<Handles>(sdl);
  const char* driver = sdl.GetCurrentVideoDriver();
  // An unknown driver, or one that IsDesktopVideoDriver rejects, gives no window.
  if (driver == nullptr || !IsDesktopVideoDriver(driver)) return nullptr;

  // Rounds width / kScreenDisplayAspect to the nearest integer; the window and the logical size
  // use it while the texture keeps the picture's own height, so copying stretches the rows to the
  // shown shape.
  const int shownHeight = static_cast<int>(picture.width / kScreenDisplayAspect + 0.5);
  // Scale quality "0" samples the nearest pixel, so stretched picture pixels stay sharp blocks.
  sdl.SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  handles->window =
      sdl.CreateWindow(std::string(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       picture.width, shownHeight, SDL_WINDOW_RESIZABLE);
  if (handles->window == nullptr) return nullptr;
  // Index -1 takes the first rendering driver that supports the flags given, here none.
  handles->renderer = sdl.CreateRenderer(handles->window, -1, 0);
  if (handles->renderer == nullptr) return nullptr;
  // With a logical size SDL scales to any window size but keeps the proportion, leaving borders
  // that Draw clears to black.
  sdl.RenderSetLogicalSize(handles->renderer, picture.width, shownHeight);
  handles->texture = sdl.CreateTexture(handles->renderer, SDL_PIXELFORMAT_RGB24,
                                       SDL_TEXTUREACCESS_STATIC, picture.width, picture.height);
  if (handles->texture == nullptr) return nullptr;

  std::vector<unsigned char> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  // Each pixel byte indexes the palette and becomes three bytes: index 2 with palette[2] = {255,
  // 128, 0} appends 255, 128, 0.
  for (const std::uint8_t index : picture.pixels) {
    const Rgb color = picture.palette[index];
    rgb.insert(rgb.end(), {color.red, color.green, color.blue});
  }
  // Rows are packed, so the pitch is width * 3 bytes.
  sdl.UpdateTexture(handles->texture, nullptr, rgb.data(), picture.width * 3);

  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<SdlPictureWindow> window(new SdlPictureWindow(std::move(handles)));
  // Painted before raising, so the window holds the picture when it comes to the front.
  window->Draw();
  sdl.RaiseWindow(window->handles_->window);
  return window;
}

SdlPictureWindow::SdlPictureWindow(std::unique_ptr<Handles> handles)
    : handles_(std::move(handles)) {}

SdlPictureWindow::~SdlPictureWindow() = default;

// Clears to opaque black and copies the whole texture onto the whole logical area; PollKey calls
// it again on window events so exposing or resizing repaints.
void SdlPictureWindow::Draw() {
  handles_->sdl.SetRenderDrawColor(handles_->renderer, 0, 0, 0, 255);
  handles_->sdl.RenderClear(handles_->renderer);
  handles_->sdl.RenderCopy(handles_->renderer, handles_->texture, nullptr, nullptr);
  handles_->sdl.RenderPresent(handles_->renderer);
}

std::optional<int> SdlPictureWindow::PollKey() {
  SDL_Event event;
  // Reads until the queue is empty or a key or close is found; events after that one stay queued
  // for the next call.
  while (handles_->sdl.PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        return kNonCharacterKey;
      case SDL_WINDOWEVENT:
        // Any other window event, such as a resize or exposure, repaints.
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) return kNonCharacterKey;
        Draw();
        break;
      case SDL_KEYDOWN: {
        // Shift, Ctrl, Alt and the like alone are no key press of their own.
        const SDL_Scancode scancode = event.key.keysym.scancode;
        // SDL numbers the eight modifier scancodes consecutively from left Ctrl to right GUI, so
        // one range test skips them all.
        if (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) break;
        const SDL_Keycode key = event.key.keysym.sym;
        // Keycodes 1 to 255 are characters, such as 'a' (97), Enter (13) or Escape (27); others,
        // arrows for instance, become kNonCharacterKey.
        return key > 0 && key < 256 ? static_cast<int>(key) : kNonCharacterKey;
      }
      default:
        break;
    }
  }
  return std::nullopt;
}

#else

// Here Open always returns nullptr and the constructor is private, so no window object is made and
// the other members only need to compile.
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
