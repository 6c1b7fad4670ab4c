/*
 * Joins the SDL window, its GL renderer and the input translation into one object. Open builds the
 * window and then the renderer, and the constructor registers the result as the fullscreen switch
 * until the destructor withdraws it. PumpEvents drains the event queue into the input state and
 * passes the new size to the renderer; Present draws a frame, swaps and counts it.
 */
#include "app/GameWindow.h"

#include "engine/input/InputState.h"

namespace rb {

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options) {
  auto window = SdlWindow::Create(options);
  if (!window) return nullptr;
  // The renderer needs the window's GL context, so it comes second; if it fails, the unique_ptr
  // closes the window on return.
  auto renderer = GLRenderer::Create(window->DrawableSize());
  if (!renderer) return nullptr;
  return std::unique_ptr<GameWindow>(new GameWindow(std::move(window), std::move(renderer)));
}

GameWindow::GameWindow(std::unique_ptr<SdlWindow> window, std::unique_ptr<GLRenderer> renderer)
    : window_(std::move(window)), renderer_(std::move(renderer)) {
  Fullscreen::Install(this);
}

// The body runs before the members are destroyed, so the switch is withdrawn while the window
// still exists.
GameWindow::~GameWindow() { Fullscreen::Install(nullptr); }

WindowPlacement GameWindow::Placement() const {
  const WindowRect rect = window_->WindowedRect();
  WindowPlacement placement;
  placement.width = rect.width;
  placement.height = rect.height;
  placement.x = rect.x;
  placement.y = rect.y;
  placement.fullscreen = window_->IsFullscreen();
  return placement;
}

void GameWindow::Present(const RenderFrame& frame, const QualityLevel& level) {
  renderer_->Render(frame, level);
  window_->Swap();
  ++presented_;
}

bool GameWindow::PumpEvents(InputState& input, const Listener& listener) {
  // Measured once, so the events of this call share one viewport even if one of them resizes the
  // window.
  const glm::ivec2 drawable = window_->DrawableSize();
  const Viewport viewport = Viewport::Fit(drawable.x, drawable.y);
  bool open = true;
  input_.BeginEvents();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_TEXTINPUT) {
      if (listener.text) listener.text(event.text.text);
      continue;
    }
    switch (input_.Handle(event, window_->Handle(), viewport, input)) {
      case WindowRequest::Quit:
        // The loop goes on after a quit request, so the queue is still emptied and EndEvents still
        // runs.
        open = false;
        break;
      case WindowRequest::ToggleFullscreen:
        SetFullscreen(!IsFullscreen());
        break;
      case WindowRequest::FocusGained:
        if (listener.focus) listener.focus(true);
        break;
      case WindowRequest::FocusLost:
        if (listener.focus) listener.focus(false);
        break;
      case WindowRequest::Shown:
        if (listener.visibility) listener.visibility(true);
        break;
      case WindowRequest::Hidden:
        if (listener.visibility) listener.visibility(false);
        break;
      case WindowRequest::None:
        break;
    }
  }
  input_.EndEvents(input);
  renderer_->SetDrawableSize(window_->DrawableSize());
  // SDL is called only on a change. The remembered values start as SDL does, with relative mode
  // off and the cursor shown.
  if (input.cursorLocked != cursorLocked_) {
    cursorLocked_ = input.cursorLocked;
    SDL_SetRelativeMouseMode(cursorLocked_ ? SDL_TRUE : SDL_FALSE);
  }
  if (input.cursorVisible != cursorVisible_) {
    cursorVisible_ = input.cursorVisible;
    SDL_ShowCursor(cursorVisible_ ? SDL_ENABLE : SDL_DISABLE);
  }
  return open;
}

bool GameWindow::WriteScreenshot(const std::string& path) const {
  return renderer_->WriteScreenshot(path);
}

}  // namespace rb
