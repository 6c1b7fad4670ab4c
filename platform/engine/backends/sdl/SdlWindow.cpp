#include "engine/backends/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"

#include "engine/render/Texture.h"

namespace rb {

namespace {
// SDL video and the GL driver are started once and stay loaded for the life of the process:
// SDL would otherwise unload the driver with every GL window it destroys, which makes the next
// window pay the driver start-up again and leaves the driver's own allocations behind.
bool StartVideo() {
  static bool started = false;
  if (started) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("window", "cannot start SDL video: {}", SDL_GetError());
    return false;
  }
  if (SDL_GL_LoadLibrary(nullptr) != 0) {
    Log::Error("window", "cannot load the OpenGL driver: {}", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  started = true;
  return true;
}

// Whether a window at x, y of this size would show at least a corner on some display (a
// position remembered from a monitor that is gone would open it out of sight).
bool OnSomeDisplay(int x, int y, int width, int height) {
  const SDL_Rect window{x, y, width, height};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds, overlap;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &overlap) &&
        overlap.w >= 64 && overlap.h >= 64) {
      return true;
    }
  }
  return false;
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& options) {
  if (!StartVideo()) return nullptr;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the scene renders into its own framebuffers
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  const int width = std::max(options.width, 1), height = std::max(options.height, 1);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (options.x && options.y && OnSomeDisplay(*options.x, *options.y, width, height)) {
    x = *options.x;
    y = *options.y;
  }
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
  if (window == nullptr) {
    Log::Error("window", "cannot create window: {}", SDL_GetError());
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    Log::Error("window", "cannot create an OpenGL 3.3 core context: {}", SDL_GetError());
    SDL_DestroyWindow(window);
    return nullptr;
  }
  if (epoxy_gl_version() < 33) {
    Log::Error("window", "OpenGL 3.3 is needed, the driver offers {}.{}", epoxy_gl_version() / 10,
               epoxy_gl_version() % 10);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return nullptr;
  }
  Log::Info("window", "OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::unique_ptr<SdlWindow> created(new SdlWindow(window, context));
  created->SetVsync(options.vsync);
  if (options.fullscreen) created->SetFullscreen(true);
  return created;
}

SdlWindow::~SdlWindow() {
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(window_);
}

bool SdlWindow::SetIcon(const Texture& image) {
  // SDL copies the pixels, so the surface only wraps the texture's bytes for the call.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(image.Pixels().data()), image.Width(), image.Height(), 32,
      image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log::Warning("window", "cannot use a {}x{} image as the window icon: {}", image.Width(),
                 image.Height(), SDL_GetError());
    return false;
  }
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
  return true;
}

glm::ivec2 SdlWindow::DrawableSize() const {
  glm::ivec2 size(0);
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

bool SdlWindow::SetFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return true;
  if (!fullscreen) {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    fullscreen_ = false;
    return true;
  }
  const int display = SDL_GetWindowDisplayIndex(window_);
  SDL_Rect bounds;
  if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) {
    Log::Error("window", "cannot change fullscreen mode: {}", SDL_GetError());
    return false;
  }
  SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
  SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, bounds.x, bounds.y);
  SDL_SetWindowSize(window_, bounds.w, bounds.h);
  fullscreen_ = true;
  return true;
}

WindowRect SdlWindow::WindowedRect() const {
  if (fullscreen_) return {windowedX_, windowedY_, windowedWidth_, windowedHeight_};
  WindowRect rect;
  SDL_GetWindowPosition(window_, &rect.x, &rect.y);
  SDL_GetWindowSize(window_, &rect.width, &rect.height);
  return rect;
}

bool SdlWindow::SetVsync(bool on) {
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) return true;
  static bool logged = false;
  if (!logged) {
    logged = true;
    Log::Info("window", "the driver does not switch vsync {}: {}", on ? "on" : "off",
              SDL_GetError());
  }
  return false;
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace rb
