// The desktop front end's keyboard and mouse, fed with synthetic SDL events.
// Runs only where a display exists (locally under xvfb-run); skipped elsewhere.
#ifdef TARVEX_HAVE_SDL
#include <SDL.h>

#include <cstdlib>
#include <fstream>

#include "platform/backend.h"
#include "platform/options.h"
#include "test_window_util.h"
#include "tests/support/tempdir.h"

namespace {

class SdlTest : public WmTest {
protected:
    // A skip or failed assertion here still leads to TearDown, so started_ is set only once the
    // backend runs. The options are stored before the start, and the backend is made the active
    // one only after it succeeds.
    void SetUp() override {
        WmTest::SetUp();
        const char* d = std::getenv("DISPLAY");
        if (!d || !*d) GTEST_SKIP() << "no display";
        sdl_ = plat::FindBackend("sdl");
        ASSERT_TRUE(sdl_);
        opts_.scale = 3;
        opts_.screenshot = dir_.File("f12.png");
        plat::SetOptions(opts_);
        if (!sdl_->start(opts_)) GTEST_SKIP() << "SDL video does not start here";
        plat::SetActiveBackend(sdl_);
        started_ = true;
    }
    void TearDown() override {
        // Stopped only if SetUp got as far as starting it, and before the base class puts its own
        // backend back.
        if (started_) sdl_->stop();
        plat::SetOptions(plat::Options{});
        WmTest::TearDown();  // back to the headless backend and the virtual clock
    }
    // SDL_PushEvent copies the event, so a local one will do. The modifiers travel in the event
    // itself: pushing a Shift press does not make later events carry Shift, and each call has to
    // pass it.
    static void Key(SDL_Keycode sym, SDL_Scancode sc, bool down, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = sc;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    // Coordinates are in window pixels, so callers multiply screen positions by the scale of 3 set
    // in SetUp.
    static void Button(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    std::vector<WPARAM> Keys(UINT msg) {
        std::vector<WPARAM> out;
        for (auto& m : Logged(msg)) out.push_back(m.wParam);
        return out;
    }
    const plat::Backend* sdl_ = nullptr;
    plat::Options opts_;
    TempDir dir_;
    bool started_ = false;
};

TEST_F(SdlTest, KeyboardMapsToThePhoneKeysAndModifiersNeverArrive) {
    HWND h = Make(u"main", WS_VISIBLE, 0, 20, 176, 180);
    ASSERT_EQ(GetFocus(), h);
    // Static so that the lambda can reach it without a capture; cleared because it outlives a
    // single run of the test.
    static std::vector<UINT> s_intercepted;
    s_intercepted.clear();
    plat::SetKeyInterceptor([](UINT vk, bool down) {
        if (down) s_intercepted.push_back(vk);
        return false;
    });
    Key(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, true, KMOD_LSHIFT);
    Key(SDLK_8, SDL_SCANCODE_8, true, KMOD_LSHIFT);  // '*'
    Key(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, false);
    // The release carries no modifier, yet must come out as VK_F8 like its press. Translating it
    // afresh would give '8' and leave the star key down.
    Key(SDLK_8, SDL_SCANCODE_8, false);  // Shift already up: still the star's up
    Key(SDLK_3, SDL_SCANCODE_3, true, KMOD_RSHIFT);  // '#'
    Key(SDLK_KP_4, SDL_SCANCODE_KP_4, true);
    Key(SDLK_g, SDL_SCANCODE_G, true);
    Key(SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, true);
    Key(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
    Key(SDLK_UP, SDL_SCANCODE_UP, true);
    Key(SDLK_F1, SDL_SCANCODE_F1, true);
    Key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, true);
    Key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true);
    Key(SDLK_F12, SDL_SCANCODE_F12, true);
    plat::RunUntilIdle();
    // F1, Backspace and Escape are missing here but appear in the interceptor's list below, the
    // last two both as VK_ESCAPE. Shift and F12 are in neither list.
    EXPECT_EQ(Keys(WM_KEYDOWN), (std::vector<WPARAM>{VK_F8, VK_F9, '4', 'G', VK_SUBTRACT, VK_RETURN, VK_UP}));
    // Only the 8 key and Shift were released, and Shift gives no message.
    EXPECT_EQ(Keys(WM_KEYUP), (std::vector<WPARAM>{VK_F8}));
    EXPECT_EQ(s_intercepted, (std::vector<UINT>{VK_F8, VK_F9, '4', 'G', VK_SUBTRACT, VK_RETURN, VK_UP, VK_F1,
                                                VK_ESCAPE, VK_ESCAPE}));
    EXPECT_TRUE(std::ifstream(dir_.File("f12.png")).good()) << "F12 takes a screenshot";
}

TEST_F(SdlTest, TheMouseIsTheStylusAtTheWindowsScale) {
    HWND h = Make(u"main", WS_VISIBLE, 0, 20, 176, 180);
    // The press is at window pixel (265, 332). Divided by 3 and rounded down, that is (88, 110) on
    // the screen; the window's top is at 20, so the message carries (88, 90). The odd pixels check
    // the rounding.
    Button(true, 88 * 3 + 1, 110 * 3 + 2);
    Button(false, 88 * 3, 110 * 3);
    plat::RunUntilIdle();
    auto downs = Logged(WM_LBUTTONDOWN, h);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 88);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 90);
    EXPECT_EQ(Logged(WM_LBUTTONUP, h).size(), 1u);
}

// The window is drawn by SDL's software renderer without an accelerated
// window surface, unless the user's environment names other choices.
TEST_F(SdlTest, TheSoftwareRendererUnlessTheEnvironmentChoosesAnother) {
    if (std::getenv("SDL_RENDER_DRIVER") || std::getenv("SDL_FRAMEBUFFER_ACCELERATION"))
        GTEST_SKIP() << "the environment chooses the renderer";
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_RENDER_DRIVER), "software");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");
    sdl_->stop();
    // Set between stop and start, so that the new start finds the variable already there and has
    // to leave the choice to it.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "1", 1);
    const bool restarted = sdl_->start(opts_);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "1");
    // The hint is read before this line, since SDL_GetHint consults the environment. The guard at
    // the top showed the variable was unset, so removing it restores what the test found.
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    // The backend was already stopped above; after a failed restart TearDown must not stop it
    // again.
    if (!restarted) started_ = false;
}

}  // namespace
#endif
