// The window host on SDL's offscreen video and dummy audio drivers (set by the test's
// environment): input translation, the test click, waits and pacing against the real clock.
#include "host/geometry.h"
#include "host/window_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zq::host {
namespace {

// Feeds a real WindowHost with events pushed onto SDL's queue and checks what a program would get
// from it. The order is push, then wait, which takes the events in and returns the emulated time
// it reached, then drain at that time. A host handles some keys itself, and it holds a release
// back until a look later than the press, so several tests drain twice. Tests that need the host's
// window look it up by trying SDL's window ids 1 to 15; the lookup gives nullptr if none of them
// exists.
SDL_Window* the_window() {
    for (Uint32 id = 1; id < 16; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// Polls at one fixed time until the host has nothing more for that time. An empty poll does not
// mean an empty queue: a release held back, and what is queued behind it, comes only with a later
// now.
std::vector<InputEvent> drain(WindowHost& host, Nanos now) {
    std::vector<InputEvent> events;
    InputEvent event;
    while (host.poll_input(now, event)) events.push_back(event);
    return events;
}

Frame picture() {
    Frame frame;
    frame.width = 320;
    frame.height = 200;
    frame.video_mode = 0x13;
    frame.pixels.assign(320 * 200, 1);
    // Three bytes make up a colour, so index 3 is the first component of colour 1, the one that
    // fills the picture.
    frame.colours[3] = 0xFF;
    return frame;
}

TEST(WindowHost, OpensTitledAndShowsFrames) {
    WindowHost host;
    SDL_Window* window = the_window();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "ZYNOQUARTEL #49");
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
    host.present(picture(), 0);
    // A second frame of another size, with video_mode left at its default, follows on the same
    // window, so the host has to cope with a change of size between two frames.
    Frame text;
    text.width = 720;
    text.height = 400;
    text.pixels.assign(720 * 400, 7);
    host.present(text, 0);
    // With no input queued, the wait runs to its deadline and returns exactly that time.
    EXPECT_EQ(host.wait(0, 20 * milliseconds), 20 * milliseconds);
}

TEST(WindowHost, TranslatesKeysAndThePointer) {
    WindowHost host;
    SDL_Window* window = the_window();
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(window);
    key.key.keysym.scancode = SDL_SCANCODE_I;
    key.key.keysym.mod = KMOD_LSHIFT;
    SDL_PushEvent(&key);
    // Only the type changes, so the release carries the same scancode and Shift state as the
    // press.
    key.type = SDL_KEYUP;
    SDL_PushEvent(&key);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = key.key.windowID;
    // Window coordinates, taken as fractions of the actual size; the expected half pixels below
    // come from the same size, so the test does not depend on how large the window opens.
    motion.motion.x = w / 4;
    motion.motion.y = h / 2;
    SDL_PushEvent(&motion);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.windowID = key.key.windowID;
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.x = w / 4;
    button.button.y = h / 2;
    SDL_PushEvent(&button);

    // There is no deadline here: the wait returns only because events are queued.
    const Nanos at = host.wait(0, never);
    EXPECT_GE(at, 0);
    // The key's release waits for a later look than its press.
    auto events = drain(host, at);
    // The motion and the button press stay behind the held release too, which keeps the events in
    // the order they were made. One nanosecond more is enough to let all three through.
    ASSERT_EQ(events.size(), 1u);
    const auto later = drain(host, at + 1);
    events.insert(events.end(), later.begin(), later.end());
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Key);
    EXPECT_TRUE(events[0].down);
    EXPECT_EQ(events[0].scan, 0x17);
    EXPECT_EQ(events[0].ascii, 'I');
    EXPECT_FALSE(events[1].down);
    // Only a press carries a character; the release has the scan code alone.
    EXPECT_EQ(events[1].ascii, 0);
    EXPECT_EQ(events[2].kind, InputEvent::Kind::PointerMove);
    const HalfPixels expected = to_half_pixels(screen_area(w, h), {w / 4, h / 2});
    EXPECT_EQ(events[2].x2, expected.x2);
    EXPECT_EQ(events[2].y2, expected.y2);
    EXPECT_EQ(events[3].kind, InputEvent::Kind::Button);
    EXPECT_EQ(events[3].button, MouseButton::Right);
    EXPECT_TRUE(events[3].down);
}

TEST(WindowHost, AQuickClickIsSeenPressedBeforeTheRelease) {
    WindowHost host;
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&button);
    button.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&button);
    const Nanos at = host.wait(0, never);
    auto events = drain(host, at);
    ASSERT_FALSE(events.empty());
    // Only the last event is checked, so others may come before the press, but the release must
    // not be among them.
    EXPECT_EQ(events.back().kind, InputEvent::Kind::Button);
    EXPECT_TRUE(events.back().down);
    // The program's next look, a moment later, finds the release.
    events = drain(host, at + 25 * microseconds);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].down);
}

TEST(WindowHost, TheHostsOwnKeysStayWithTheHost) {
    WindowHost host;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_RETURN;
    key.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&key);
    key.type = SDL_KEYUP;
    SDL_PushEvent(&key);
    // Alt+Return must not wake the program either: had the press or the release counted as input,
    // the wait would have returned before its deadline.
    EXPECT_EQ(host.wait(0, 30 * milliseconds), 30 * milliseconds);
    EXPECT_TRUE(drain(host, 30 * milliseconds).empty());
}

TEST(WindowHost, CtrlF5SavesThePictureInNumberedFiles) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "zq-capture-folder";
    // Pictures left by an earlier run would satisfy the checks for the files below even if nothing
    // was saved.
    std::filesystem::remove_all(folder);
    WindowHost host({.capture_folder = folder});
    host.present(picture(), 0);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_F5;
    key.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&key);
    // The same press twice asks for two pictures, so the second has to take the next number and
    // not replace the first.
    SDL_PushEvent(&key);
    // Keeps what the host prints while saving out of the test's output; the text itself is not
    // checked.
    testing::internal::CaptureStderr();
    EXPECT_EQ(host.wait(0, 20 * milliseconds), 20 * milliseconds);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(drain(host, 20 * milliseconds).empty());
    EXPECT_TRUE(std::filesystem::exists(folder / "zq49-0001.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "zq49-0002.png"));
}

TEST(WindowHost, ClosingTheWindowAsksTheProgramToEnd) {
    WindowHost host;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    const Nanos at = host.wait(5 * milliseconds, never);
    const auto events = drain(host, at);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Close);
}

TEST(WindowHost, TheTestClickComesAtItsTime) {
    WindowHost host({.auto_click_at = 50 * milliseconds});
    EXPECT_TRUE(drain(host, 0).empty());
    // The click's time ends a wait that has no deadline, though no SDL event arrives.
    EXPECT_EQ(host.wait(0, never), 50 * milliseconds);
    auto events = drain(host, 50 * milliseconds);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::PointerMove);
    // In half pixels, so 640 is x = 320.
    EXPECT_EQ(events[0].x2, 640);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::Button);
    EXPECT_TRUE(events[1].down);
    // The release needs a wait of its own; its exact time is left open, it only has to come after
    // the press.
    const Nanos release = host.wait(50 * milliseconds, never);
    EXPECT_GT(release, 50 * milliseconds);
    events = drain(host, release);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].down);
}

TEST(WindowHost, EmulatedTimeDoesNotRunAheadOfTheClock) {
    WindowHost host;
    // Ties emulated time 0 to the real clock, so that the next call has 40 ms to sleep off.
    host.pace(0);
    const auto start = std::chrono::steady_clock::now();
    host.pace(40 * milliseconds);
    // The start is read after the first pace has returned, so the measured time can fall slightly
    // short of 40 ms; one millisecond is allowed for that.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(39));
    // Sound on the dummy device is accepted and played out without complaint.
    const std::vector<std::int16_t> tone(2 * 480, 500);
    host.audio(tone, 40 * milliseconds);
}

TEST(WindowHost, PlaysThroughSdlsDiskAudioDriver) {
    const auto file = std::filesystem::path(testing::TempDir()) / "zq-disk-audio.raw";
    std::filesystem::remove(file);
    // SDL reads these variables when it starts its audio, so they have to be set before the host
    // is made.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        // The host lives in its own block: it has to be gone, and the driver's file closed with
        // it, before the file is read.
        WindowHost host;
        const std::vector<std::int16_t> tone(2 * 4800, 1234); // 100 ms
        host.audio(tone, 0);
        host.wait(0, 400 * milliseconds); // the driver writes at the pace of the real clock
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
    // Silence written before or after the tone is ignored, but all 9600 samples must arrive with
    // their value unchanged, so a lost or rescaled piece fails.
    EXPECT_EQ(std::count(samples.begin(), samples.end(), 1234), 2 * 4800);
}

TEST(WindowHost, WithoutASoundDeviceSaysSoInOneLineAndGoesOnSilent) {
    const auto empty_config = std::filesystem::path(testing::TempDir()) / "zq-empty-alsa.conf";
    std::ofstream(empty_config).close();
    struct Case {
        const char* driver;
        const char* alsa_config; // nullptr: as it is
    };
    // A driver SDL does not have, and ALSA with no device at all (its own errors kept quiet).
    for (const Case& c : {Case{"no-such-driver", nullptr}, Case{"alsa", empty_config.c_str()}}) {
        SCOPED_TRACE(c.driver);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        if (c.alsa_config) setenv("ALSA_CONFIG_PATH", c.alsa_config, 1);
        // Starts before the host exists, so the line is caught whether it comes at construction or
        // with the first sound.
        testing::internal::CaptureStderr();
        {
            WindowHost host;
            const std::vector<std::int16_t> tone(2 * 480, 1234);
            host.audio(tone, 0);
            // A second piece shows that the message is not repeated for each sound.
            host.audio(tone, 10 * milliseconds);
            // Without a device the wait still runs to its deadline.
            EXPECT_EQ(host.wait(10 * milliseconds, 20 * milliseconds), 20 * milliseconds);
        }
        // Compares the whole output, so a second copy of the line or an error printed by ALSA
        // itself fails as well.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "no sound device found: the reader runs silent\n");
        // Later tests must not inherit the empty configuration. In the first case the variable was
        // not set by this loop, and unsetting an absent variable does nothing.
        unsetenv("ALSA_CONFIG_PATH");
    }
}

} // namespace
} // namespace zq::host
