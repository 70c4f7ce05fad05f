// The desktop front end: an SDL2 window showing the phone's screen at an
// integer scale, the keyboard as the keypad (and as a desktop keyboard for
// the desktop key layout), the mouse as the stylus, the real clock pacing
// the run.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/gdi_internal.h"
#include "platform/options.h"
#include "platform/shell_testing.h"
#include "platform/window.h"

namespace plat {
namespace {

SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_texture = nullptr;
// True from a Down passed to the platform until its Up; drags are forwarded only in between.
bool g_mouseDown = false;
int g_shotNumber = 0;
// The virtual key sent for each scancode's down, so its up sends the same
// key even when Shift was let go in between.
UINT g_sentKey[SDL_NUM_SCANCODES] = {};

// The screen's place in the window: the largest integer scale that fits, centred.
SDL_Rect ScreenPlace() {
    // For a 240x320 screen in a 500x700 output, min(500/240, 700/320) gives scale 2, so the
    // picture is 480x640 at (10, 30). An output smaller than the screen would give 0; it is held
    // at 1, the offsets go negative and the edges are cropped evenly.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(g_renderer, &w, &h);
    int sw = ScreenWidth(), sh = ScreenHeight();
    int scale = std::max(1, std::min(w / sw, h / sh));
    return SDL_Rect{(w - sw * scale) / 2, (h - sh * scale) / 2, sw * scale, sh * scale};
}

// Undoes ScreenPlace: with a 240-wide screen drawn 480 wide at x 10, output pixel 110 becomes (110
// - 10) * 240 / 480 = 50. The result is not clamped, so a point in the border can lie outside the
// screen.
bool ToScreen(int wx, int wy, int* x, int* y) {
    // Mouse coordinates are in window units; the renderer may have more pixels (high DPI).
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(g_window, &ww, &wh);
    SDL_GetRendererOutputSize(g_renderer, &ow, &oh);
    // Multiplying before dividing keeps the integer ratio: x 100 in a 500-unit window with 1000
    // output pixels becomes 200.
    int px = ww > 0 ? wx * ow / ww : wx;
    int py = wh > 0 ? wy * oh / wh : wy;
    SDL_Rect r = ScreenPlace();
    if (r.w <= 0 || r.h <= 0) return false;
    *x = (px - r.x) * ScreenWidth() / r.w;
    *y = (py - r.y) * ScreenHeight() / r.h;
    return true;
}

// The phone's virtual key of a desktop key, or 0 for keys that are not
// passed on (modifiers among them).
UINT MapKey(const SDL_Keysym& k) {
    bool shift = (k.mod & KMOD_SHIFT) != 0;
    SDL_Keycode c = k.sym;
    if (c == SDLK_8 && shift) return VK_F8;  // '*'
    if (c == SDLK_3 && shift) return VK_F9;  // '#'
    if (c >= SDLK_0 && c <= SDLK_9) return static_cast<UINT>('0' + (c - SDLK_0));
    if (c >= SDLK_a && c <= SDLK_z) return static_cast<UINT>('A' + (c - SDLK_a));
    if (c >= SDLK_KP_1 && c <= SDLK_KP_9) return static_cast<UINT>('1' + (c - SDLK_KP_1));
    switch (c) {
        case SDLK_KP_0: return '0';
        case SDLK_ASTERISK:
        case SDLK_KP_MULTIPLY: return VK_F8;
        case SDLK_HASH: return VK_F9;
        case SDLK_F1: return VK_F1;
        case SDLK_F2: return VK_F2;
        case SDLK_UP: return VK_UP;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE: return VK_ESCAPE;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_TAB: return VK_TAB;
        case SDLK_HOME: return VK_HOME;
        case SDLK_END: return VK_END;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_PRINTSCREEN: return VK_SNAPSHOT;  // the HSI's zoom in
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_DELETE: return VK_DELETE;
        case SDLK_KP_PLUS: return VK_ADD;
        case SDLK_KP_MINUS: return VK_SUBTRACT;
        case SDLK_KP_DIVIDE: return VK_DIVIDE;
        case SDLK_F3: return VK_F3;
        case SDLK_F4: return VK_F4;
        case SDLK_F5: return VK_F5;
        case SDLK_F6: return VK_F6;
        case SDLK_F7: return VK_F7;
        case SDLK_F8: return VK_F8;
        case SDLK_F9: return VK_F9;
        case SDLK_F10: return VK_F10;
        case SDLK_F11: return VK_F11;
        default: return 0;
    }
}

void Screenshot() {
    std::string path = GetOptions().screenshot;
    if (path.empty()) {
        char name[64];
        // Without a configured path the shots are numbered from 001 in each run; with one, every
        // shot goes to that same path.
        std::snprintf(name, sizeof name, "tarvex-%03d.png", ++g_shotNumber);
        path = name;
    }
    if (SaveScreenshot(path)) std::fprintf(stderr, "Tarvex: screenshot %s\n", path.c_str());
}

void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        // This only posts the quit message; the window stays until Stop destroys it.
        case SDL_QUIT: PostQuitMessage(0); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            SDL_Scancode sc = e.key.keysym.scancode;
            // F12 is taken here for both down and up, so the phone never sees it, and holding it
            // down takes one shot.
            if (e.key.keysym.sym == SDLK_F12) {
                if (down && !e.key.repeat) Screenshot();
                break;
            }
            // Shift+8 sends VK_F8 down. If Shift is let go first, mapping the up afresh would give
            // '8' and leave VK_F8 held, so the up reads the recorded key. An up with no recorded
            // down gives 0 and is dropped.
            UINT vk = down ? MapKey(e.key.keysym) : (sc < SDL_NUM_SCANCODES ? g_sentKey[sc] : 0);
            if (!vk) break;
            if (sc < SDL_NUM_SCANCODES) g_sentKey[sc] = down ? vk : 0;
            QueueKeyEvent(vk, down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) break;
            int x, y;
            if (!ToScreen(e.button.x, e.button.y, &x, &y)) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Drops a button event that repeats the current state, so Downs and Ups reach the
            // window manager strictly in turn.
            if (down == g_mouseDown) break;
            g_mouseDown = down;
            QueueStylusEvent(down ? StylusAction::Down : StylusAction::Up, x, y);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (!g_mouseDown) break;
            int x, y;
            if (ToScreen(e.motion.x, e.motion.y, &x, &y)) QueueStylusEvent(StylusAction::Move, x, y);
            break;
        }
        default: break;
    }
}

bool Start(const Options& options) {
    // A 176 x 220 screen scaled by whole numbers needs no GPU: the software
    // renderer, with no accelerated window surface, keeps SDL from loading a
    // GL stack (about 85 MB on a machine without a GPU). The default
    // priority lets the user's environment (SDL_RENDER_DRIVER,
    // SDL_FRAMEBUFFER_ACCELERATION) choose otherwise. The scaling stays
    // nearest-neighbour, SDL's default.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    int scale = std::max(1, options.scale);
    g_window = SDL_CreateWindow("Tarvex", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                ScreenWidth() * scale, ScreenHeight() * scale, SDL_WINDOW_RESIZABLE);
    if (g_window) g_renderer = SDL_CreateRenderer(g_window, -1, 0);
    if (g_renderer)
        g_texture = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                      ScreenWidth(), ScreenHeight());
    if (!g_texture) {
        std::fprintf(stderr, "Tarvex: no desktop window (%s); running headless\n", SDL_GetError());
        if (g_renderer) SDL_DestroyRenderer(g_renderer);
        if (g_window) SDL_DestroyWindow(g_window);
        g_renderer = nullptr;
        g_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_SetWindowMinimumSize(g_window, ScreenWidth(), ScreenHeight());
    UseVirtualClock(false);
    UseScreenMessageBoxes(true);  // message boxes drawn on the phone screen
    return true;
}

void Stop() {
    UseScreenMessageBoxes(false);
    // Released in reverse order of creation, since the texture belongs to the renderer and the
    // renderer to the window. The nulls afterwards make Poll, Wait and Present return at once.
    if (g_texture) SDL_DestroyTexture(g_texture);
    if (g_renderer) SDL_DestroyRenderer(g_renderer);
    if (g_window) SDL_DestroyWindow(g_window);
    g_texture = nullptr;
    g_renderer = nullptr;
    g_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Poll() {
    if (!g_window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void Wait(DWORD ms, bool forever) {
    if (!g_window) return;
    // Wake at least every second so the title bar's clock keeps moving.
    int timeout = forever ? 1000 : static_cast<int>(std::min<DWORD>(ms, 1000));
    // With a null event SDL leaves what arrived in its queue, so the next Poll still handles it.
    SDL_WaitEventTimeout(nullptr, timeout);
}

void Present() {
    if (!g_texture) return;
    // The pitch is four bytes per pixel, matching the 32-bit layout of the texture's RGB888
    // format.
    SDL_UpdateTexture(g_texture, nullptr, ScreenPixels(), ScreenWidth() * 4);
    SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
    // The picture rarely fills the window exactly; clearing paints the border around it black.
    SDL_RenderClear(g_renderer);
    SDL_Rect place = ScreenPlace();
    SDL_RenderCopy(g_renderer, g_texture, nullptr, &place);
    SDL_RenderPresent(g_renderer);
}

}  // namespace

// The false marks the real clock; waveOutOpen's default driver choice reads it too and then picks
// SDL audio over the capture.
extern const Backend kSdlBackend = {"sdl", Start, Stop, Poll, Wait, Present, false};

}  // namespace plat
