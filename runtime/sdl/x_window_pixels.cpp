#include "runtime/sdl/x_window_pixels.h"

#if defined(VELMO_X_SHM)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

namespace rt {

#if defined(VELMO_X_SHM)

namespace {
bool x_error = false;

int note_x_error(Display*, XErrorEvent*) {
  x_error = true;
  return 0;
}

// Attaches the memory and waits for the server's answer: false if it refused. A server that cannot see our
// memory (on another machine) refuses, and Xlib's default for that error would end the game.
bool attached_by_server(Display* display, XShmSegmentInfo* segment) {
  XSync(display, False);  // errors of earlier requests go to the handler they were made under
  x_error = false;
  auto* before = XSetErrorHandler(note_x_error);
  const bool sent = XShmAttach(display, segment) != 0;
  XSync(display, False);
  XSetErrorHandler(before);
  return sent && !x_error;
}
}  // namespace

struct XWindowPixels::Shared {
  Display* display = nullptr;
  Window window = 0;
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
  GC gc = nullptr;
  Uint32 format = SDL_PIXELFORMAT_UNKNOWN;  // of the image's pixels, as SDL names it
  bool attached = false;

  ~Shared() {
    if (gc) XFreeGC(display, gc);
    if (attached) {
      XShmDetach(display, &segment);
      XSync(display, False);  // the server has let go of the memory before it goes
    }
    if (segment.shmaddr) shmdt(segment.shmaddr);
    if (image) {
      image->data = nullptr;  // the shared memory, not Xlib's to free
      XDestroyImage(image);
    }
  }

  bool open(int w, int h) {
    XWindowAttributes a;
    if (!XShmQueryExtension(display) || !XGetWindowAttributes(display, window, &a)) return false;
    image = XShmCreateImage(display, a.visual, unsigned(a.depth), ZPixmap, nullptr, &segment, unsigned(w), unsigned(h));
    if (!image || image->bits_per_pixel != 32 || image->byte_order != (SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst))
      return false;
    // Known before any memory is shared: a visual SDL cannot draw on is left to SDL's own surface.
    format = SDL_MasksToPixelFormatEnum(32, Uint32(image->red_mask), Uint32(image->green_mask), Uint32(image->blue_mask), 0);
    if (format == SDL_PIXELFORMAT_UNKNOWN) return false;
    segment.shmid = shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * std::size_t(h), IPC_CREAT | 0600);
    if (segment.shmid < 0) return false;
    void* at = shmat(segment.shmid, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
      shmctl(segment.shmid, IPC_RMID, nullptr);
      return false;
    }
    segment.shmaddr = image->data = static_cast<char*>(at);
    segment.readOnly = False;
    attached = attached_by_server(display, &segment);
    // Marked for removal at once: it goes when both sides have let go, even if the game does not end well.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (!attached) return false;
    gc = XCreateGC(display, window, 0, nullptr);
    return gc != nullptr;
  }
};

std::unique_ptr<XWindowPixels> XWindowPixels::open(SDL_Window* window, int w, int h) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (w <= 0 || h <= 0 || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
      !info.info.x11.display)
    return nullptr;
  auto shared = std::make_unique<Shared>();
  shared->display = info.info.x11.display;
  shared->window = info.info.x11.window;
  if (!shared->open(w, h)) return nullptr;
  const XImage& im = *shared->image;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(im.data, w, h, 32, im.bytes_per_line, shared->format);
  if (!surface) return nullptr;
  return std::unique_ptr<XWindowPixels>(new XWindowPixels(std::move(shared), surface));
}

// The server copies the rectangles as it reads the requests, well before the next frame draws on the same
// pixels. A server a whole frame behind would show a piece of the next frame early, which that frame's own
// rectangles then send again.
void XWindowPixels::show(const SDL_Rect* rects, int count) {
  Shared& s = *shared_;
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& r = rects[i];
    XShmPutImage(s.display, s.window, s.gc, s.image, r.x, r.y, r.x, r.y, unsigned(r.w), unsigned(r.h), False);
  }
  XFlush(s.display);
}

#else

struct XWindowPixels::Shared {};

std::unique_ptr<XWindowPixels> XWindowPixels::open(SDL_Window*, int, int) { return nullptr; }

void XWindowPixels::show(const SDL_Rect*, int) {}

#endif

XWindowPixels::XWindowPixels(std::unique_ptr<Shared> shared, SDL_Surface* surface)
    : shared_(std::move(shared)), surface_(surface) {}

XWindowPixels::~XWindowPixels() { SDL_FreeSurface(surface_); }

}  // namespace rt
