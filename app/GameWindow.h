#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Fullscreen.h"

#include "engine/backends/sdl/SdlInput.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/render/FrameSink.h"
#include "engine/render_gl/GLRenderer.h"
#include "engine/store/ConfigFile.h"

namespace rb {

class InputState;

/// The game window: the SDL window with its GL renderer (the frame sink of window mode) and the
/// translation of its events into the engine's input. While it lives it is the game's
/// fullscreen switch (Fullscreen::Set), which F11 and Alt+Enter flip too.
class GameWindow : public FrameSink, public FullscreenSwitch {
 public:
  /// Opens the window and its renderer; logs and returns null when either cannot be made.
  static std::unique_ptr<GameWindow> Open(const WindowOptions& options);
  ~GameWindow() override;
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  bool IsFullscreen() const override { return window_->IsFullscreen(); }
  void SetFullscreen(bool fullscreen) override { window_->SetFullscreen(fullscreen); }
  /// Shows `image` as the window's icon; logs when SDL cannot take it.
  void SetIcon(const Texture& image) { window_->SetIcon(image); }
  /// Where the window is and whether it is fullscreen, to open it the same way next time.
  WindowPlacement Placement() const;
  /// Turns vsync on or off; false when the driver refuses (it stays as it was).
  bool SetVsync(bool on) { return window_->SetVsync(on); }

  /// Draws the frame at `level` and shows it.
  void Present(const RenderFrame& frame, const QualityLevel& level) override;
  /// What the window reports besides input; any callback may be empty.
  struct Listener {
    std::function<void(bool focused)> focus;  ///< the window gained or lost the focus
    /// The window was shown or restored (true), or minimised or hidden (false).
    std::function<void(bool visible)> visibility;
    std::function<void(const std::string&)> text;  ///< text typed (UTF-8)
  };
  /// Moves every pending window event into `input`, handles fullscreen switches, and tells
  /// `listener` about focus and visibility changes and typed text. The renderer takes the
  /// drawable size as it is after the events: a fullscreen switch without a window manager may
  /// leave the window as it was, and no resize event says so. Returns false once the player
  /// closed the window.
  bool PumpEvents(InputState& input, const Listener& listener);
  /// Writes the last presented frame as a PNG; logs and returns false on failure.
  bool WriteScreenshot(const std::string& path) const;
  /// Frames presented so far.
  int framesPresented() const { return presented_; }

 private:
  GameWindow(std::unique_ptr<SdlWindow> window, std::unique_ptr<GLRenderer> renderer);

  // The window is declared first so the renderer's GL objects go while the context exists.
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<GLRenderer> renderer_;
  SdlInput input_;
  bool cursorLocked_ = false;
  bool cursorVisible_ = true;
  int presented_ = 0;
};

}  // namespace rb
