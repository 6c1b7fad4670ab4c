#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace rb {

class Texture;

/// How to open the game window.
struct WindowOptions {
  std::string title = "Ringbound";
  int width = 1280;  ///< window size in screen coordinates
  int height = 720;
  bool fullscreen = false;  ///< desktop-resolution fullscreen
  bool vsync = true;        ///< presenting waits for the display's refresh
  /// Where the window's top-left corner goes; unset (or off every display): centred.
  std::optional<int> x, y;
};

/// The window's place and size in screen coordinates.
struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
};

/// The SDL2 window with its OpenGL 3.3 core context (current on the creating thread).
/// It pumps no events: the input layer owns the event loop and tells the renderer new sizes.
/// It must outlive every GLRenderer made for it. SDL video and the GL driver stay loaded once the
/// first window opens; shutting SDL down at exit is the application's call.
class SdlWindow {
 public:
  /// Opens the window and its context; logs and returns null when either cannot be made.
  static std::unique_ptr<SdlWindow> Create(const WindowOptions& options = {});
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// The SDL window, for the input layer's event handling.
  SDL_Window* Handle() const { return window_; }
  /// Current drawable size in pixels (may differ from the window size on high-DPI screens).
  glm::ivec2 DrawableSize() const;
  /// Switches between windowed and fullscreen at the desktop's resolution; logs and returns false
  /// on failure. Fullscreen is a borderless window moved and sized over the whole display, not
  /// SDL's window-manager fullscreen: without a window manager that one leaves the window as it
  /// was while SDL reports the display's size, even after switching back.
  bool SetFullscreen(bool fullscreen);
  /// True while in fullscreen.
  bool IsFullscreen() const { return fullscreen_; }
  /// Shows `image` as the window's icon (title bar, task switcher); logs and returns false when
  /// SDL cannot take it.
  bool SetIcon(const Texture& image);
  /// Where the window is when not fullscreen (while fullscreen: where it goes back to).
  WindowRect WindowedRect() const;
  /// Turns waiting for the display's refresh on or off; logs once and returns false when the
  /// driver refuses.
  bool SetVsync(bool on);
  /// Presents the back buffer.
  void Swap();

 private:
  SdlWindow(SDL_Window* window, void* context) : window_(window), context_(context) {}
  SDL_Window* window_;
  void* context_;
  bool fullscreen_ = false;
  // Where the window was before it went fullscreen, in screen coordinates.
  int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0;
};

}  // namespace rb
