// The window platform: a resizable SDL2 window, the accelerated renderer where there is one,
// the mouse as a touch, Escape and Backspace as the back key, minimise and restore as background
// and foreground.
#include "engine/director.h"
#include "engine/event.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "platform/sdl/sdl_canvas.h"

#include <SDL.h>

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
    case SDLK_RETURN: return KeyCode::KEY_ENTER;
    case SDLK_LEFT: return KeyCode::KEY_LEFT_ARROW;
    case SDLK_RIGHT: return KeyCode::KEY_RIGHT_ARROW;
    case SDLK_UP: return KeyCode::KEY_UP_ARROW;
    case SDLK_DOWN: return KeyCode::KEY_DOWN_ARROW;
    default: return KeyCode::KEY_OTHER;
    }
}

class SdlWindowPlatform : public Platform {
public:
    ~SdlWindowPlatform() override {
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
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE);
        if (!window_) {
            log("window: create failed: %s", SDL_GetError());
            return false;
        }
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
            case SDL_QUIT: out.quit = true; break;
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
                if (!e.key.repeat) events->dispatchKey(mapKey(e.key.keysym.sym), true);
                break;
            case SDL_KEYUP:
                if (textInput_ && e.key.keysym.sym == SDLK_BACKSPACE) break;
                events->dispatchKey(mapKey(e.key.keysym.sym), false);
                break;
            case SDL_TEXTINPUT: events->dispatchText(e.text.text); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) out.wentBackground = true;
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) out.cameForeground = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) out.resized = true;
                break;
            case SDL_APP_DIDENTERBACKGROUND: out.wentBackground = true; break;
            case SDL_APP_DIDENTERFOREGROUND: out.cameForeground = true; break;
            default: break;
            }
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
};

} // namespace

std::unique_ptr<Platform> makeSdlWindowPlatform() { return std::make_unique<SdlWindowPlatform>(); }

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

} // namespace engine
