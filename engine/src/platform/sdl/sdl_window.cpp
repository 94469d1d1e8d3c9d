// The window platform: a resizable SDL2 window, the accelerated renderer where there is one,
// the mouse as a touch, Escape and Backspace as the back key, minimise and restore as background
// and foreground. F11 and Alt+Enter switch full screen on and off; the window's size, place and
// state are kept in a small file in the data folder and brought back at the next start.
#include "engine/director.h"
#include "engine/event.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "platform/sdl/sdl_canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

KeyCode mapKey(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
    case SDLK_BACKSPACE: return KeyCode::KEY_BACK;
    case SDLK_MENU: return KeyCode::KEY_MENU;
    case SDLK_SPACE: return KeyCode::KEY_SPACE;
    case SDLK_TAB: return KeyCode::KEY_TAB;
    case SDLK_RETURN: return KeyCode::KEY_ENTER;
    case SDLK_LEFT: return KeyCode::KEY_LEFT_ARROW;
    case SDLK_RIGHT: return KeyCode::KEY_RIGHT_ARROW;
    case SDLK_UP: return KeyCode::KEY_UP_ARROW;
    case SDLK_DOWN: return KeyCode::KEY_DOWN_ARROW;
    default: return KeyCode::KEY_OTHER;
    }
}

// Smallest window the game keeps: the whole design area still shows, at about 0.4 of its size.
constexpr int kMinWidth = 200;
constexpr int kMinHeight = 320;
// How long the window must stay put after a move or resize before its place is written.
constexpr Uint32 kPlaceSaveDelayMs = 1000;

// The window's place as last left: restored size and position, maximised or full screen.
struct WindowPlace {
    int x = 0, y = 0, w = 0, h = 0;
    bool maximized = false, fullscreen = false;
};

bool readPlace(const std::string& path, WindowPlace& p) {
    if (path.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return false;
    int max = 0, full = 0;
    bool ok = std::fscanf(f, "%d %d %d %d %d %d", &p.x, &p.y, &p.w, &p.h, &max, &full) == 6;
    std::fclose(f);
    p.maximized = max != 0;
    p.fullscreen = full != 0;
    return ok && p.w >= kMinWidth && p.h >= kMinHeight && p.w <= 16384 && p.h <= 16384;
}

// True when a good part of the window's title bar corner lies on some display (a display that was
// unplugged since must not leave the window out of sight).
bool onSomeDisplay(const WindowPlace& p) {
    SDL_Rect corner{p.x, p.y, std::min(p.w, 100), 40};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect d, hit;
        if (SDL_GetDisplayBounds(i, &d) == 0 && SDL_IntersectRect(&corner, &d, &hit) && hit.w * hit.h >= 400)
            return true;
    }
    return false;
}

class SdlWindowPlatform : public Platform {
public:
    SdlWindowPlatform(std::string placeFile, bool restorePlace)
        : placeFile_(std::move(placeFile)), restorePlace_(restorePlace) {}

    ~SdlWindowPlatform() override {
        savePlace();
        canvas_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool open(const std::string& title, int width, int height) override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log("window: SDL video failed: %s", SDL_GetError());
            return false;
        }
        WindowPlace saved;
        bool restore = restorePlace_ && readPlace(placeFile_, saved);
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        if (restore) {
            width = saved.w;
            height = saved.h;
            if (onSomeDisplay(saved)) x = saved.x, y = saved.y;
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE;
        if (restore && saved.maximized) flags |= SDL_WINDOW_MAXIMIZED;
        window_ = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
        if (!window_) {
            log("window: create failed: %s", SDL_GetError());
            return false;
        }
        SDL_SetWindowMinimumSize(window_, kMinWidth, kMinHeight);
        place_.w = width;
        place_.h = height;
        SDL_GetWindowPosition(window_, &place_.x, &place_.y);
        if (restore && saved.fullscreen) setFullscreen(true);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            log("window: no renderer: %s", SDL_GetError());
            return false;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0) log("window: renderer %s", info.name);
        canvas_ = std::make_unique<SdlCanvas>(renderer_, nullptr);
        return true;
    }

    bool isOpen() const override { return window_ != nullptr; }

    Size frameSize() const override {
        int w = 0, h = 0;
        if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
        return Size(static_cast<float>(w), static_cast<float>(h));
    }

    PlatformEvents pumpEvents() override {
        PlatformEvents out;
        Director* d = Director::getInstance();
        EventDispatcher* events = d->getEventDispatcher();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                out.quit = true;
                savePlace();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    events->dispatchTouch(TouchPhase::Began, 0, toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) events->dispatchTouch(TouchPhase::Moved, 0, toDesign(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    events->dispatchTouch(TouchPhase::Ended, 0, toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_KEYDOWN:
                if (textInput_ && e.key.keysym.sym == SDLK_BACKSPACE) {
                    events->dispatchText("\b");
                    break;
                }
                if (isFullscreenKey(e.key.keysym)) {
                    if (!e.key.repeat) setFullscreen(!fullscreen_);
                    break;
                }
                // Held arrow keys repeat (the aim keeps turning); other keys act once per press.
                if (!e.key.repeat || e.key.keysym.sym == SDLK_LEFT || e.key.keysym.sym == SDLK_RIGHT)
                    events->dispatchKey(mapKey(e.key.keysym.sym), true);
                break;
            case SDL_KEYUP:
                if (textInput_ && e.key.keysym.sym == SDLK_BACKSPACE) break;
                if (isFullscreenKey(e.key.keysym)) break;
                events->dispatchKey(mapKey(e.key.keysym.sym), false);
                break;
            case SDL_TEXTINPUT: events->dispatchText(e.text.text); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) out.wentBackground = true;
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) out.cameForeground = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) out.resized = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED)
                    notePlace();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED ||
                    e.window.event == SDL_WINDOWEVENT_MAXIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                    placeChanged();
                break;
            case SDL_APP_DIDENTERBACKGROUND: out.wentBackground = true; break;
            case SDL_APP_DIDENTERFOREGROUND: out.cameForeground = true; break;
            default: break;
            }
        }
        // A moved or resized window is kept once it has stayed put for a moment (a drag sends many
        // moves), so a game that ends without closing its window still opens where it was left.
        if (placeChangedAt_ != 0 && SDL_GetTicks() - placeChangedAt_ >= kPlaceSaveDelayMs) {
            placeChangedAt_ = 0;
            savePlace();
        }
        return out;
    }

    Renderer* beginDraw() override {
        canvas_->clear({0, 0, 0, 255});
        return canvas_.get();
    }
    void endDraw() override { canvas_->present(); }

    bool saveScreenshot(const std::string& path) override {
        Image img;
        if (!canvas_->readPixels(img)) return false;
        makeOpaque(img);
        return writePng(path, img);
    }

    bool isHeadless() const override { return false; }

    void setTextInput(bool on) override {
        if (on == textInput_) return;
        textInput_ = on;
        if (on) SDL_StartTextInput();
        else SDL_StopTextInput();
    }

private:
    static bool isFullscreenKey(const SDL_Keysym& k) {
        return k.sym == SDLK_F11 || ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT));
    }

    void setFullscreen(bool on) {
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            log("window: full screen failed: %s", SDL_GetError());
            return;
        }
        fullscreen_ = on;
        placeChanged();
    }

    void placeChanged() {
        placeChangedAt_ = SDL_GetTicks();
        if (placeChangedAt_ == 0) placeChangedAt_ = 1;
    }

    // Remembers the size and place of the window while it is neither maximised nor full screen, so that
    // leaving those states (now or at the next start) comes back to it.
    void notePlace() {
        Uint32 f = SDL_GetWindowFlags(window_);
        if (f & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED))
            return;
        SDL_GetWindowSize(window_, &place_.w, &place_.h);
        // The position read back is the inside's; a new window is placed by its frame's corner.
        int top = 0, left = 0;
        SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr);
        SDL_GetWindowPosition(window_, &place_.x, &place_.y);
        place_.x -= left;
        place_.y -= top;
    }

    void savePlace() {
        if (!window_ || placeFile_.empty()) return;
        notePlace();
        Uint32 f = SDL_GetWindowFlags(window_);
        // Written beside the file and moved over it, so the file is never found half written.
        const std::string fresh = placeFile_ + ".new";
        FILE* out = std::fopen(fresh.c_str(), "w");
        if (!out) {
            log("window: cannot keep the window's place in %s", placeFile_.c_str());
            return;
        }
        std::fprintf(out, "%d %d %d %d %d %d\n", place_.x, place_.y, std::max(place_.w, kMinWidth),
                     std::max(place_.h, kMinHeight), (f & SDL_WINDOW_MAXIMIZED) ? 1 : 0, fullscreen_ ? 1 : 0);
        const bool written = std::fclose(out) == 0;
        if (!written || std::rename(fresh.c_str(), placeFile_.c_str()) != 0) {
            log("window: cannot keep the window's place in %s", placeFile_.c_str());
            std::remove(fresh.c_str());
        }
    }

    Vec2 toDesign(int x, int y) const {
        // Mouse coordinates are in window points; the renderer may have more pixels (high density).
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        Size px = frameSize();
        float sx = ww > 0 ? px.width / ww : 1, sy = wh > 0 ? px.height / wh : 1;
        return Director::getInstance()->convertToGL(Vec2(x * sx, y * sy));
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
    bool mouseDown_ = false;
    bool textInput_ = false;
    bool fullscreen_ = false;
    std::string placeFile_;
    bool restorePlace_ = false;
    WindowPlace place_;
    Uint32 placeChangedAt_ = 0;  // when the window last moved or changed size, 0 once kept
};

} // namespace

std::unique_ptr<Platform> makeSdlWindowPlatform(const std::string& placeFile, bool restorePlace) {
    return std::make_unique<SdlWindowPlatform>(placeFile, restorePlace);
}

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

} // namespace engine
