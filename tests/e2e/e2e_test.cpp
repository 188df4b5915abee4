// The real binary in a real window under Xvfb, driven with xdotool.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xutil.h>
#include <X11/extensions/scrnsaver.h>

#include "e2e/x_session.h"
#include "platform/font_cache.h"
#include "support/png_writer.h"
#include "textscreen/text_screen.h"

namespace {

// As the X server stores them: 0x00RRGGBB.
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Purple = 0x802080;
constexpr std::uint32_t Navy = 0x000080;
constexpr std::uint32_t Teal = 0x008080;
constexpr std::uint32_t Green = 0x008000;
constexpr std::uint32_t Brown = 0x802000;

// The program is started in another folder than the tests, so its path has to be absolute.
// realpath allocates the result, which is freed here, and returns null for a file that does not
// exist, which becomes an empty path.
std::string Binary() {
  const char* b = std::getenv("RANUVELO_BINARY");
  char* full = realpath(b ? b : "ranuvelo", nullptr);
  const std::string path = full ? full : "";
  std::free(full);
  return path;
}

// Gives -1 for a file that cannot be opened and 0 for an empty one, so a missing file is told from
// one without lines. A last line without a line break counts too.
int LineCount(const std::string& path) {
  std::ifstream in(path);
  if (!in) return -1;
  int n = 0;
  std::string line;
  while (std::getline(in, line))
    ++n;
  return n;
}

// How often what appears in text.
std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // The search goes on one character after each hit, so hits that overlap count as well: "aa" is
  // found twice in "aaa".
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

// Holds one X server, one program, its folder and window, and the last picture taken of it. A test
// calls StartServer, then StartApp, then alternates between sending keys and waiting for the
// picture to meet a condition. Positions are given in the program's logical units and turned into
// pixels through the globals that Layout sets, so the layout has to match the screen being looked
// at.
class AppTest : public ::testing::Test {
 protected:
  // A failed ASSERT in a helper ends only the helper. The tests therefore call this one and
  // StartApp inside ASSERT_NO_FATAL_FAILURE, which ends the test as well.
  void StartServer(int w, int h) { ASSERT_TRUE(x.Start(w, h)) << "Xvfb did not start"; }

  // In a new folder, with the options and changes to the environment given.
  void StartApp(const std::vector<std::string>& options = {},
                const std::vector<std::string>& env = {}) {
    // A new folder for each call means no records from before. A test that wants a second start on
    // the same records calls app.Start with dir instead.
    dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    std::vector<std::string> argv = {Binary()};
    argv.insert(argv.end(), options.begin(), options.end());
    std::vector<std::string> environment = {"DISPLAY=" + x.Name()};
    environment.insert(environment.end(), env.begin(), env.end());
    ASSERT_TRUE(app.Start(argv, dir, environment));
    win = FindWindowOf(x.Connection(), app.Pid(), 10000);
    int status = 0;
    // With a time of 0, WaitExit only looks whether the program has ended. The message can then
    // tell a program that died from one that runs without a window.
    ASSERT_NE(win, 0u) << "no window appeared; stderr: " << app.Stderr()
                       << (app.WaitExit(0, status) ? "; it exited with " + std::to_string(status)
                                                   : "; it is still running")
                       << x.WindowManagerNote();
    // xdotool sends its keys to the window that has the focus, so the window is given it before a
    // test types anything.
    ASSERT_TRUE(Xdotool(x, "windowfocus --sync " + std::to_string(win)));
  }

  // Several keys go in one string, separated by spaces and named as xdotool names them: "x 1 1" is
  // three keys, 20 ms apart.
  void Key(const std::string& keys) { ASSERT_TRUE(Xdotool(x, "key --delay 20 " + keys)) << keys; }

  // Grabs the window into shot until the condition holds on it in the layout given.
  bool WaitUntil(int layout, const std::function<bool()>& ok) {
    // The layout is set again on each round because it is computed from the size of the picture
    // just taken, and the window may have changed size since the last one.
    return WaitFor([&](const Image&) {
      Layout(layout);
      return ok();
    });
  }

  // Grabs the window until the condition holds or 5 s have passed.
  bool WaitFor(const std::function<bool(const Image&)>& ok) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      // A grab that fails counts as not there yet. On success shot still holds the picture that
      // met the condition, so the test can measure more of it without grabbing again.
      if (Grab(x.Connection(), win, shot) && ok(shot)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Writes the picture already in shot and does not take a new one. It goes to the folder in
  // RANUVELO_SCREENSHOTS, or to the current folder without that variable.
  void Screenshot(const std::string& name) {
    const char* dirEnv = std::getenv("RANUVELO_SCREENSHOTS");
    const std::string out = dirEnv ? dirEnv : ".";
    std::system(("mkdir -p '" + out + "'").c_str());
    WritePng(out + "/" + name + ".png", shot.pixels.data(), shot.width, shot.height, shot.width);
  }

  // Logical positions of the current window, in the layout given.
  void Layout(int enlarged) {
    // These globals are the test process's own copies, not the running program's. Count and At
    // read them through ToPixelX and ToPixelY, so a wrong or old layout makes them look at the
    // wrong place.
    ClientRect = {0, 0, shot.width, shot.height};
    EnlargedLayout = enlarged;
  }
  // Takes rows before columns, while Image::Count takes x before y. The far edges are not
  // included, so an area from 16 to 32 is 16 units high.
  int Count(int y0, int x0, int y1, int x1, std::uint32_t px) const {
    return shot.Count(ToPixelX(x0), ToPixelY(y0), ToPixelX(x1), ToPixelY(y1), px);
  }
  std::uint32_t At(int y, int x) const { return shot.At(ToPixelX(x), ToPixelY(y)); }

  // The whole title: the middle of its first circle, and its last row, the prompt (a new
  // window's first screen reaches it a row of tiles at a time, from the top).
  bool OnTitle(const Image& img) {
    // Count and At look at shot, so the picture given is put there first. It also means that
    // calling this switches the layout to the enlarged one, which a test may have to undo before
    // its next measurement.
    shot = img;
    Layout(1);
    return At(56, 64) == Purple && Count(272, 304, 288, 496, Teal) > 100;
  }
  // The main menu's label of entry n (1-based) in the colour.
  int MainEntry(int n, std::uint32_t px) const {
    // Entries stand 32 units apart from 48 on and are 16 high: entry 3 covers rows 112 to 128. The
    // width of 21 characters of 8 units takes in columns 160 to 328.
    const int y = 48 + 32 * (n - 1);
    return Count(y, 160, y + 16, 160 + 8 * 21, px);
  }

  // Until w has the keyboard focus, or 5 s.
  bool WaitForFocus(Window w) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      Window focus = 0;
      int revert = 0;
      XGetInputFocus(x.Connection(), &focus, &revert);
      if (focus == w) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Until w is no longer on the screen, or 5 s.
  bool WaitGone(Window w) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      XWindowAttributes a;
      // The call returns 0 for a window that has been destroyed. One that still exists but is no
      // longer mapped is caught by its map state.
      if (!XGetWindowAttributes(x.Connection(), w, &a) || a.map_state != IsViewable) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // In a new folder made ready by plant, the program started with the options and the
  // environment changes given, up to its start-up box, which has the keyboard: that box.
  Window StartToWarning(const std::function<void()>& plant,
                        const std::vector<std::string>& argv = {},
                        const std::vector<std::string>& env = {}) {
    // dir is set before plant runs, so plant can put files into it, and the program starts only
    // afterwards. Each failure on the way returns 0, which the tests check for with app.Stderr()
    // as the message.
    dir = MakeTempDir();
    if (dir.empty()) return 0;
    plant();
    std::vector<std::string> environment = {"DISPLAY=" + x.Name()};
    environment.insert(environment.end(), env.begin(), env.end());
    if (!app.Start(argv.empty() ? std::vector<std::string>{Binary()} : argv, dir, environment)) {
      return 0;
    }
    win = FindWindowOf(x.Connection(), app.Pid(), 10000);
    if (win == 0) return 0;
    const Window box = FindWindowNamed(x.Connection(), "Practice Record File", 5000);
    // The box counts as found only once it has the keyboard, since the key that closes it is sent
    // to whatever window has the focus.
    return box != 0 && WaitForFocus(box) ? box : 0;
  }
  // Closes a box with the key, and waits for it to go.
  bool CloseBox(Window box, const std::string& key = "Return") {
    return Xdotool(x, "key --delay 50 " + key) && WaitGone(box);
  }

  // Some position practice: the drill's first keys, then time passing in the run.
  void PractiseInPosition() {
    // The first key leaves the title, the next chooses Position Practice and the last one Home
    // Row. The teal hint at the top left shows that the drill is up; keys typed earlier could
    // still go to a menu.
    Key("x 1 1");
    ASSERT_TRUE(WaitUntil(0, [&] { return Count(16, 1, 32, 260, Teal) > 100; }));
    ASSERT_TRUE(Xdotool(x, "type --delay 12 asdfghjkl"));
    // Long enough for the run to show as at least one whole second in the record file, which is
    // what the tests that call this look for.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
  }

  // Members are destroyed in reverse order, so with the server declared first, the program goes
  // before the display it is drawn on.
  XServer x;
  Program app;
  std::string dir;
  Window win = 0;
  Image shot;
};

}  // namespace

TEST_F(AppTest, TitleMenusAndExit) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  ASSERT_NO_FATAL_FAILURE(StartApp());
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  Screenshot("title");
  // 1920 x 1080 holds the 642 x 402 client area twice.
  EXPECT_EQ(shot.width, 1284);
  // Three times the size would need 1206 rows, more than the 1080 of the screen, so twice is the
  // largest whole factor.
  EXPECT_EQ(shot.height, 804);
  Layout(1);
  EXPECT_EQ(shot.At(0, 0), White);
  EXPECT_EQ(At(150, 100), White);
  EXPECT_EQ(At(232, 448), Purple) << "the last circle of the bottom row";
  EXPECT_GT(Count(88, 120, 104, 248, Navy), 100) << "product name";
  EXPECT_GT(Count(120, 144, 136, 360, Teal), 100) << "version line";
  EXPECT_GT(Count(148, 192, 164, 312, Brown), 100) << "English Version";
  EXPECT_GT(Count(272, 304, 288, 496, Teal), 100) << "the prompt";

  Key("ctrl+c");  // an accelerator: never reaches the screens
  // Nothing is supposed to change here, so there is no condition to wait for. The pause gives a
  // wrong reaction time to show before the picture is taken.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(Grab(x.Connection(), win, shot));
  EXPECT_EQ(At(56, 64), Purple) << "still the title screen";

  Key("x");
  // Both parts are needed: the circle gone shows that the title has been cleared, the label that
  // the menu has been drawn.
  ASSERT_TRUE(WaitUntil(1, [&] { return At(56, 64) == White && MainEntry(1, Navy) > 100; }));
  Screenshot("main_menu");
  for (int n = 1; n <= 5; ++n)
    EXPECT_GT(MainEntry(n, Navy), 30) << n;
  EXPECT_EQ(shot.Count(0, 0, shot.width, shot.height, Green), 0) << "nothing marked yet";
  EXPECT_GT(Count(48, 128, 64, 144, Navy), 30) << "the digit 1";
  EXPECT_GT(Count(288, 232, 304, 480, Teal), 100) << "the hint";
  // The header line is placed by the plain layout even on a screen whose entries use the enlarged
  // one, so the layout is switched for this check.
  Layout(0);
  EXPECT_GT(Count(1, 224, 17, 272, Purple), 300) << "the header's circles";

  Key("2");
  // "Home Row"
  ASSERT_TRUE(WaitUntil(1, [&] { return Count(28, 160, 44, 224, Navy) > 100; }));
  Screenshot("random_menu");
  Key("Escape");
  // On the way back the menu marks the entry that was chosen last, by drawing it in green instead
  // of navy.
  ASSERT_TRUE(WaitUntil(1, [&] { return MainEntry(2, Green) > 100; }));
  Screenshot("main_menu_marked");
  EXPECT_EQ(MainEntry(1, Green), 0);
  EXPECT_GT(MainEntry(1, Navy), 100);
  // The underline runs the whole label, directly below it.
  const int d = std::min(ToPixelY(16) - ToPixelY(0), ToPixelX(16) - ToPixelX(0));
  const int lineY = ToPixelY(80) + d + 1;
  // The area is one pixel high, so a count equal to its width means there is no gap. "Random
  // Practice" has 15 characters of 8 units, 120 in all.
  EXPECT_EQ(shot.Count(ToPixelX(160), lineY, ToPixelX(160 + 8 * 15), lineY + 1, Green),
            ToPixelX(160 + 8 * 15) - ToPixelX(160));

  // Through the other submenus and back with their "Return to Menu" digits.
  Key("1");
  // "Return to Menu" at y 252
  ASSERT_TRUE(WaitUntil(1, [&] { return Count(252, 160, 268, 272, Navy) > 100; }));
  // The digit that leads back is the number of the submenu's last entry: 9 here, where nine
  // entries stand 28 units apart, and 8 in the word menu.
  Key("9");
  ASSERT_TRUE(WaitUntil(1, [&] { return MainEntry(1, Green) > 100; }));
  Key("3");
  // "Basic English Word"
  ASSERT_TRUE(WaitUntil(1, [&] { return Count(32, 160, 48, 304, Navy) > 100; }));
  Key("8");
  ASSERT_TRUE(WaitUntil(1, [&] { return MainEntry(3, Green) > 100; }));

  Key("5");
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status)) << "Exit did not end the program";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(app.Stderr(), "") << "nothing is printed in normal use";
  // Both files are written at exit though nothing was practised. The record file has a fixed
  // number of lines, and the log gains one line for each session.
  EXPECT_EQ(LineCount(dir + "/ranuvelo.rec"), 19);
  EXPECT_EQ(LineCount(dir + "/ranuvelo.log"), 1);
}

// The first screen is drawn whole and presented; an exposure presents again what the frame
// holds, the same pixels.
TEST_F(AppTest, AnExposureShowsTheFrameAsTheFirstScreenShowedIt) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  ASSERT_NO_FATAL_FAILURE(StartApp({}, {"RANUVELO_TRACE=1"}));
  // Polls the program's standard error until the text appears or 5 s have passed. RANUVELO_TRACE
  // makes the program write these lines; the tests that expect an empty standard error start it
  // without the variable.
  const auto traced = [&](const std::string& what) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (app.Stderr().find(what) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  };
  // Presented once SDL has waited for the server, which has then done every request sent.
  ASSERT_TRUE(traced("start-up first frame presented")) << app.Stderr();
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  // A copy, because each later grab overwrites shot.
  const Image sent = shot;
  Screenshot("title_sent");
  EXPECT_NE(app.Stderr().find("trace: paint "), std::string::npos) << app.Stderr();
  // The start may have brought exposures of its own, so the test waits for the number to grow, not
  // for the first such line.
  const std::size_t exposures = Occurrences(app.Stderr(), "trace: expose");
  // Unmapped and mapped again: exposed, and presented from the frame.
  XUnmapWindow(x.Connection(), win);
  XMapWindow(x.Connection(), win);
  // Sends both requests and waits until the server has handled them, so the exposure has been
  // caused before the waiting below begins.
  XSync(x.Connection(), False);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Occurrences(app.Stderr(), "trace: expose") == exposures &&
         std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_GT(Occurrences(app.Stderr(), "trace: expose"), exposures) << app.Stderr();
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  ASSERT_EQ(shot.width, sent.width);
  ASSERT_EQ(shot.height, sent.height);
  // The two sizes are equal by now, so the same index is the same place in both pictures, and the
  // count of unlike pixels says how much went wrong.
  long differ = 0;
  for (size_t i = 0; i < shot.pixels.size(); ++i)
    differ += shot.pixels[i] != sent.pixels[i];
  EXPECT_EQ(differ, 0) << "pixels the first screen sent unlike the frame";
}

TEST_F(AppTest, TheWindowCarriesTheMenuEntrysClassAndTheIconAndIsComposited) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  ASSERT_NO_FATAL_FAILURE(StartApp());
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  XClassHint hint{};
  ASSERT_TRUE(XGetClassHint(x.Connection(), win, &hint));
  EXPECT_STREQ(hint.res_class, "ranuvelo") << "StartupWMClass of the desktop entry";
  XFree(hint.res_name);
  XFree(hint.res_class);
  // _NET_WM_ICON: width, height, then that many ARGB pixels; set after the first frame.
  const Atom icon = XInternAtom(x.Connection(), "_NET_WM_ICON", False);
  std::vector<unsigned long> data;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (data.empty() && std::chrono::steady_clock::now() < end) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    // The length of 1 << 16 counts 32 bit values, so up to 65536 of them are fetched in one call.
    // An icon of 64 x 64 needs 4096 + 2. A larger one than fits would come back cut short and fail
    // the size check below.
    if (XGetWindowProperty(x.Connection(), win, icon, 0, 1 << 16, False, AnyPropertyType, &type,
                           &format, &count, &after, &bytes) == Success &&
        format == 32 && count > 2) {
      // Xlib hands over values of format 32 as unsigned long, which has eight bytes on most 64 bit
      // systems, so the bytes must not be read as 32 bit integers.
      const auto* words = reinterpret_cast<const unsigned long*>(bytes);
      data.assign(words, words + count);
    }
    if (bytes) XFree(bytes);
    if (data.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_GT(data.size(), 2u) << "no icon on the window";
  const unsigned long w = data[0], h = data[1];
  ASSERT_EQ(data.size(), 2 + w * h);
  EXPECT_GE(w, 32u);
  EXPECT_EQ(w, h);
  // The first disc of the ring, opaque purple, at (14, 14) of 64 units.
  EXPECT_EQ(data[2 + (14 * h / 64) * w + 14 * w / 64] & 0xFFFFFFFF, 0xFF802080u);
  EXPECT_EQ(data[2] >> 24, 0u) << "the corner is clear";
  // A program at a desktop, not a full-screen game: the compositor is not asked to step
  // aside for its window.
  const Atom bypass = XInternAtom(x.Connection(), "_NET_WM_BYPASS_COMPOSITOR", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* bytes = nullptr;
  // A property that does not exist is also a Success, with format 0 and no values. asked then
  // becomes 0, so a window that says nothing about the compositor passes like one that says 0.
  ASSERT_EQ(XGetWindowProperty(x.Connection(), win, bypass, 0, 1, False, AnyPropertyType, &type,
                               &format, &count, &after, &bytes),
            Success);
  const unsigned long asked =
      bytes && format == 32 && count == 1 ? *reinterpret_cast<const unsigned long*>(bytes) : 0;
  if (bytes) XFree(bytes);
  EXPECT_NE(asked, 1u) << "_NET_WM_BYPASS_COMPOSITOR = 1";
}

// Closing the window has to lead to the same end as Exit in the menu: status 0, and both files
// written.
TEST_F(AppTest, ClosingTheWindowRunsTheExitSequence) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  ASSERT_NO_FATAL_FAILURE(StartApp());
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  CloseWindow(x.Connection(), win);
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(LineCount(dir + "/ranuvelo.rec"), 19);
  EXPECT_EQ(LineCount(dir + "/ranuvelo.log"), 1);
}

TEST_F(AppTest, TheScreenSaverStillStartsWhileTheProgramIsOpen) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1280, 800));
  ASSERT_NO_FATAL_FAILURE(StartApp());
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  Display* d = x.Connection();
  int event = 0, error = 0;
  ASSERT_TRUE(XScreenSaverQueryExtension(d, &event, &error));
  // The server's screen saver is set to start after one second without input, and the reset on the
  // next line starts that second now. A program that held the saver off would keep the state from
  // reaching ScreenSaverOn in the 5 s allowed.
  XSetScreenSaver(d, 1, 0, DontPreferBlanking, AllowExposures);
  XResetScreenSaver(d);
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  ASSERT_NE(info, nullptr);
  bool on = false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!on && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    on = XScreenSaverQueryInfo(d, DefaultRootWindow(d), info) && info->state == ScreenSaverOn;
  }
  XFree(info);
  EXPECT_TRUE(on) << "a second without input did not start the screen saver";
  CloseWindow(d, win);
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 0);
}

TEST_F(AppTest, WithoutASessionBusNoneIsLaunched) {
  if (access("/usr/bin/dbus-launch", X_OK) == 0) {
    GTEST_SKIP() << "libdbus would run the installed dbus-launch, not the one this test puts first";
  }
  ASSERT_NO_FATAL_FAILURE(StartServer(1280, 800));
  const std::string bin = MakeTempDir();
  ASSERT_FALSE(bin.empty());
  const std::string marker = bin + "/launched";
  std::ofstream(bin + "/dbus-launch") << "#!/bin/sh\ntouch '" << marker << "'\nexit 1\n";
  ASSERT_EQ(chmod((bin + "/dbus-launch").c_str(), 0755), 0);
  const char* path = std::getenv("PATH");
  ASSERT_NO_FATAL_FAILURE(StartApp({}, {"PATH=" + bin + ":" + (path ? path : "/usr/bin:/bin"),
                                        "DBUS_SESSION_BUS_ADDRESS=", "XDG_RUNTIME_DIR="}));
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  CloseWindow(x.Connection(), win);
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 0);
  // Looked at after the program has ended, so a launch at the start, during the run or on the way
  // out would all show.
  EXPECT_FALSE(std::filesystem::exists(marker)) << "dbus-launch was run";
}

// Every variable fontconfig reads, as the program will see it.
std::vector<std::string> FontEnvironment(const std::string& home, const std::string& conf) {
  // FONTCONFIG_FILE has to stay first, because a test below replaces it as env[0]. The names with
  // nothing after the equals sign keep settings of the machine that runs the tests from reaching
  // the program.
  return {"FONTCONFIG_FILE=" + conf,
          "FONTCONFIG_PATH=",
          "FONTCONFIG_SYSROOT=",
          "HOME=" + home,
          "XDG_CONFIG_HOME=",
          "XDG_DATA_HOME=",
          "XDG_CACHE_HOME=" + home + "/cache"};
}

// A file that is missing gives an empty string, so a loop can call this until the expected text is
// there.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(AppTest, KeptFontFilesAreUsedAtOnceAndForgottenWhenFontconfigNoLongerFindsThem) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1280, 800));
  const std::string home = MakeTempDir();
  ASSERT_FALSE(home.empty());
  // A configuration that finds no font: without the kept files there is no start.
  const std::string conf = home + "/fonts.conf";
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << home
                      << "/fc</cachedir></fontconfig>\n";
  const std::vector<std::string> env = FontEnvironment(home, conf);
  const std::string cache = home + "/cache/ranuvelo/fonts";
  std::filesystem::create_directories(home + "/cache/ranuvelo");
  // The settings given here have to agree with what the program will see in its environment. Only
  // variables that have a value are listed, so the empty ones from FontEnvironment are left out.
  const std::string kept =
      FontCacheText(DebianFontFiles(), {"FONTCONFIG_FILE=" + conf, "HOME=" + home});
  // An empty text would plant a useless cache, and the start below would then fail for a reason
  // that has nothing to do with the test.
  ASSERT_FALSE(kept.empty());
  std::ofstream(cache) << kept;
  std::ofstream(cache + ".tmp-Ab3dE9") << "a save killed half-way";
  ASSERT_NO_FATAL_FAILURE(StartApp({}, env));
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); })) << app.Stderr();
  EXPECT_GT(Count(88, 120, 104, 248, Navy), 100) << "the product name, in the kept font";
  CloseWindow(x.Connection(), win);
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 0);
  // The start went ahead on the kept files, and fontconfig was asked afterwards. Since the
  // configuration names no folder with fonts, the answer is that there are none, and the cache has
  // to go.
  EXPECT_FALSE(std::filesystem::exists(cache)) << "fontconfig no longer finds them";
  EXPECT_FALSE(std::filesystem::exists(cache + ".tmp-Ab3dE9")) << "a killed save's temporary";
  // So the next start says what is missing.
  Program again;
  std::vector<std::string> againEnv = env;
  againEnv.push_back("DISPLAY=" + x.Name());
  ASSERT_TRUE(again.Start({Binary()}, dir, againEnv));
  ASSERT_TRUE(again.WaitExit(10000, status));
  EXPECT_NE(status, 0);
  EXPECT_NE(again.Stderr().find("fonts-dejavu-core"), std::string::npos) << again.Stderr();
}

TEST_F(AppTest, FontFilesFontconfigNoLongerChoosesAreReplacedOnTheScreenAndInTheCache) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1280, 800));
  // The title as fontconfig's own choice draws it.
  const std::string home = MakeTempDir();
  ASSERT_FALSE(home.empty());
  // Here fontconfig has to find fonts, so the machine's own configuration is passed on if one is
  // set.
  const char* realConf = std::getenv("FONTCONFIG_FILE");
  const std::string conf = realConf ? realConf : "";
  std::vector<std::string> env = FontEnvironment(home, conf);
  if (conf.empty()) env[0] = "FONTCONFIG_FILE=";
  ASSERT_NO_FATAL_FAILURE(StartApp({}, env));
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  const std::string cache = home + "/cache/ranuvelo/fonts";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The cache is written some time after the title appears, so its arrival has to be waited for.
  // Its text is kept as the right answer for the second half.
  while (!std::filesystem::exists(cache) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::string found = ReadAll(cache);
  ASSERT_NE(found.find("DejaVuSansMono.ttf"), std::string::npos) << found;
  // The picture to compare with is taken again after a pause, so that it shows the screen at rest
  // and not a moment in the middle of drawing.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(Grab(x.Connection(), win, shot));
  const Image right = shot;
  CloseWindow(x.Connection(), win);
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));

  // Kept files that are still there but no longer fontconfig's choice: the Japanese face
  // for every face.
  FontFiles wrong = DebianFontFiles();
  wrong.latin = wrong.latinBold = wrong.japanese;
  std::vector<std::string> written;
  if (!conf.empty()) written.push_back("FONTCONFIG_FILE=" + conf);
  written.push_back("HOME=" + home);
  // Replaces the good cache by one that names the wrong faces but carries the right settings, so
  // the settings give no reason to reject it.
  std::ofstream(cache, std::ios::trunc) << FontCacheText(wrong, written);
  // This start gets a new folder for its records but the same home, and so it reads the cache just
  // written.
  ASSERT_NO_FATAL_FAILURE(StartApp({}, env));
  // Pixel for pixel the same as the first title. A screen still in the wrong face, or one drawn
  // again only in part, does not pass.
  EXPECT_TRUE(WaitFor([&](const Image& i) { return i.pixels == right.pixels; }))
      << "the title is drawn again in fontconfig's faces";
  // The screen is drawn again before the files are kept: waited for, not raced.
  const auto kept = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ReadAll(cache) != found && std::chrono::steady_clock::now() < kept)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ReadAll(cache), found);
  CloseWindow(x.Connection(), win);
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 0);
}

// Tests run as root, for whom permissions stop no write: a folder in the file's place does.
void FolderInPlaceOf(const std::string& dir, const char* name) {
  ASSERT_EQ(mkdir((dir + "/" + name).c_str(), 0755), 0) << name;
}

TEST_F(AppTest, AnUnwritableRecordFileIsReportedAtStartAndAtExit) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  // Told before any practice; without a window manager the box still takes the keys.
  const Window warning = StartToWarning([&] { FolderInPlaceOf(dir, "ranuvelo.rec"); });
  ASSERT_NE(warning, 0u) << "no start-up warning with the keyboard; stderr: " << app.Stderr();
  ASSERT_TRUE(Grab(x.Connection(), warning, shot));
  Screenshot("start_up_warning");
  ASSERT_TRUE(CloseBox(warning)) << "Return did not close the box";
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  // Closing the box does not by itself give the focus to the main window when there is no window
  // manager, so the test does it before typing.
  ASSERT_TRUE(Xdotool(x, "windowfocus --sync " + std::to_string(win)));
  Key("x 5");
  const Window dialog = FindWindowNamed(x.Connection(), "Practice Record write error", 5000);
  ASSERT_NE(dialog, 0u) << "no write-error dialog";
  int status = -1;
  // A program that ended without waiting for an answer would be gone within these 300 ms.
  EXPECT_FALSE(app.WaitExit(300, status)) << "the program waits for the dialog";
  ASSERT_TRUE(WaitForFocus(dialog));
  ASSERT_TRUE(Grab(x.Connection(), dialog, shot));
  Screenshot("write_error_dialog");
  ASSERT_TRUE(Xdotool(x, "key --delay 50 Escape"));
  ASSERT_TRUE(app.WaitExit(5000, status)) << "closing the dialog ends the program";
  // The exit status tells a caller of the failed save, although the program itself came to its
  // regular end. Where all files are written the tests expect 0.
  EXPECT_EQ(status, 1) << "a file could not be written";
  EXPECT_EQ(LineCount(dir + "/ranuvelo.log"), 1) << "the practice log was still written";
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/ranuvelo.rec"));
}

TEST_F(AppTest, KeysTypedAtTheWindowWhileABoxIsUpAreDropped) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  const Window warning = StartToWarning([&] { FolderInPlaceOf(dir, "ranuvelo.rec"); });
  ASSERT_NE(warning, 0u) << app.Stderr();
  // At the window behind the box: the title would give way, then Exit.
  ASSERT_TRUE(Xdotool(x, "windowfocus --sync " + std::to_string(win) + " key --delay 0 space 5"));
  // The keys went to the window behind. The test does not move the focus back itself: the box has
  // to take it again before Return can close it.
  ASSERT_TRUE(WaitForFocus(warning));
  ASSERT_TRUE(CloseBox(warning));
  int status = -1;
  // Keys that had been kept would be worked off soon after the box closes, and the program would
  // end within this time.
  EXPECT_FALSE(app.WaitExit(700, status)) << "the keys typed meanwhile ended the program";
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); })) << "still on the title";
  // Leaving by the menu would bring up the write error dialog, since the record file still cannot
  // be saved. What the test is about has been shown, so the program is simply killed.
  kill(app.Pid(), SIGKILL);
  ASSERT_TRUE(app.WaitExit(5000, status));
}

TEST_F(AppTest, AHistoryThatCannotBeAppendedToIsReportedAtStartAndAtExit) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  // Opening a named pipe normally blocks until something opens its other end, and nothing does
  // here. A program that treated it like any file would hang before its box appeared.
  const Window warning =
      StartToWarning([&] { ASSERT_EQ(mkfifo((dir + "/ranuvelo.hist").c_str(), 0644), 0); });
  ASSERT_NE(warning, 0u) << "a named pipe must neither hang the start nor go untold; stderr: "
                         << app.Stderr();
  ASSERT_TRUE(CloseBox(warning));
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  ASSERT_TRUE(Xdotool(x, "windowfocus --sync " + std::to_string(win)));
  Key("x 5");
  const Window dialog = FindWindowNamed(x.Connection(), "Practice Record write error", 5000);
  ASSERT_NE(dialog, 0u) << "the history is not kept: said at exit too";
  ASSERT_TRUE(WaitForFocus(dialog));
  ASSERT_TRUE(Xdotool(x, "key --delay 50 Return"));
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 1);
  // lstat looks at the entry itself. The pipe has to be there still, not replaced by a regular
  // file of the same name.
  struct stat st {};
  ASSERT_EQ(lstat((dir + "/ranuvelo.hist").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left as it is";
  EXPECT_EQ(LineCount(dir + "/ranuvelo.log"), 1) << "the other files are written";
}

TEST_F(AppTest, AMessageBoxEndsWithTheProgramAndWithTheSignalsThatEndPrograms) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1280, 800));
  // In the first round the program is killed and can tidy up nothing; in the second only the
  // process that shows the box gets the signal. The box has to vanish both times.
  for (const int sig : {SIGKILL, SIGTERM}) {
    const Window warning = StartToWarning([&] { FolderInPlaceOf(dir, "ranuvelo.rec"); });
    ASSERT_NE(warning, 0u) << "no start-up warning; stderr: " << app.Stderr();
    if (sig == SIGKILL) {
      kill(app.Pid(), SIGKILL);  // the program: its box must not stay behind
    } else {
      // The box's own process, as a user's kill or a log-out reaches it.
      pid_t box = 0;
      // Finds the box's process as the child of the program. A stat file begins with the process
      // number, the name, the state and the parent's number. Entries of /proc without such a line
      // fail to parse and are passed over.
      for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(e.path() / "stat");
        std::string pid, name, state;
        int parent = 0;
        if (stat >> pid >> name >> state >> parent && parent == app.Pid()) box = std::stoi(pid);
      }
      ASSERT_NE(box, 0) << "the box has no process of its own";
      kill(box, SIGTERM);
    }
    EXPECT_TRUE(WaitGone(warning)) << "the box outlived " << strsignal(sig);
    // In the SIGTERM round the program itself is still running and is ended here. In the other
    // round it has been killed already.
    kill(app.Pid(), SIGKILL);
    int status = 0;
    ASSERT_TRUE(app.WaitExit(5000, status));
  }
}

// Two users and a folder both can write to, as /tmp is: what one plants there never
// redirects the other's writes.
TEST_F(AppTest, LinksAnotherUserPlantedInASharedFolderAreRefusedAndReported) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run as two users";
  if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs setpriv (util-linux)";
  constexpr uid_t Victim = 4243, Neighbour = 4244;
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  const std::string root = MakeTempDir();
  // The temporary folder belongs to root, and the victim has to be able to pass through it to
  // reach both folders inside.
  ASSERT_EQ(chmod(root.c_str(), 0755), 0);
  const std::string home = root + "/victim", shared = root + "/shared";
  ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
  // mkdir lets the umask take bits away, so the mode is set again. The leading 1 is the sticky
  // bit: everyone may create files here, but an ordinary user may not remove or rename those of
  // others.
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const struct {
    const char* name;
    const char* target;
  } planted[] = {
      {"ranuvelo.rec", "notes.txt"},
      {"ranuvelo.key", "thesis.txt"},
      {"ranuvelo.log", ".bashrc"},
      {"ranuvelo.hist", "diary.txt"},
  };
  for (const auto& p : planted) {
    const std::string target = home + "/" + p.target;
    std::ofstream(target) << "the victim's own " << p.target << "\n";
    ASSERT_EQ(chown(target.c_str(), Victim, Victim), 0);
    const std::string link = shared + "/" + p.name;
    std::filesystem::create_symlink(target, link);
    // lchown changes the owner of the link itself. chown would follow it and give the victim's
    // file to the neighbour.
    ASSERT_EQ(lchown(link.c_str(), Neighbour, Neighbour), 0);
  }
  ASSERT_EQ(chown(home.c_str(), Victim, Victim), 0);
  // The 4243 in the two options is Victim and has to change along with it. setpriv also drops
  // root's extra groups and then runs the program in its own place, so app.Pid() is still the
  // program's.
  const std::vector<std::string> argv = {
      "/usr/bin/setpriv", "--reuid=4243", "--regid=4243", "--clear-groups",
      Binary(),           "--dir",        shared};
  // StartApp is not used because the folder and the user are special here. HOME is the victim's,
  // so that what the program looks up under it belongs to the user it runs as.
  ASSERT_TRUE(app.Start(argv, root,
                        {"DISPLAY=" + x.Name(), "HOME=" + home,
                         "XDG_CACHE_HOME=", "XDG_DATA_HOME=", "XCOMPOSECACHE="}));
  const Window warning = FindWindowNamed(x.Connection(), "Practice Record File", 10000);
  ASSERT_NE(warning, 0u) << "no start-up warning; stderr: " << app.Stderr();
  ASSERT_TRUE(WaitForFocus(warning));
  ASSERT_TRUE(Grab(x.Connection(), warning, shot));
  Screenshot("shared_folder_warning");
  ASSERT_TRUE(Xdotool(x, "key --delay 50 Return"));
  // Four files are affected, yet one Return has to be enough. A second box would mean one message
  // for each file.
  ASSERT_TRUE(WaitGone(warning)) << "one box tells of every file";
  win = FindWindowOf(x.Connection(), app.Pid(), 5000);
  ASSERT_NE(win, 0u);
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  ASSERT_TRUE(Xdotool(x, "windowfocus --sync " + std::to_string(win)));
  Key("x");
  ASSERT_TRUE(WaitUntil(1, [&] { return MainEntry(1, Navy) > 30; }));
  Key("1 1");
  ASSERT_TRUE(WaitUntil(0, [&] { return Count(16, 1, 32, 260, Teal) > 100; }));
  ASSERT_TRUE(Xdotool(x, "type --delay 12 asdfghjkl"));
  // The first Escape ends the run, the second leaves its result for the submenu and the third goes
  // back to the main menu, where 5 is Exit.
  Key("Escape Escape Escape 5");
  const Window dialog = FindWindowNamed(x.Connection(), "Practice Record write error", 5000);
  ASSERT_NE(dialog, 0u) << "no write-error dialog";
  ASSERT_TRUE(WaitForFocus(dialog));
  ASSERT_TRUE(Grab(x.Connection(), dialog, shot));
  Screenshot("shared_folder_write_error");
  ASSERT_TRUE(Xdotool(x, "key --delay 50 Return"));
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status)) << "Return once ends the program";
  EXPECT_EQ(status, 1);
  // Checks both ends of each link: the target has its old text, the link is still a link, and no
  // copy named .damaged was set aside next to the target.
  for (const auto& p : planted) {
    EXPECT_EQ(ReadAll(home + "/" + p.target), std::string("the victim's own ") + p.target + "\n")
        << p.target << " was written through " << p.name;
    EXPECT_TRUE(std::filesystem::is_symlink(shared + "/" + p.name)) << p.name << " is left";
    EXPECT_FALSE(std::filesystem::exists(home + "/" + p.target + ".damaged"));
  }
  // The speed log, not planted, is the victim's own and is written as ever.
  struct stat st {};
  // This run may have had no reason to write a speed log, so the owner is checked only if the file
  // is there.
  if (stat((shared + "/ranuvelo.spd").c_str(), &st) == 0) {
    EXPECT_EQ(st.st_uid, Victim);
  }
}

TEST_F(AppTest, AnyWindowSizeRepaintsTheScreenScaled) {
  ASSERT_NO_FATAL_FAILURE(StartServer(3840, 2160));
  ASSERT_NO_FATAL_FAILURE(StartApp());
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  // Five times 642 x 402 is 3210 x 2010. Six times would need 2412 rows, more than the 2160 of the
  // screen.
  EXPECT_EQ(shot.width, 642 * 5);
  EXPECT_EQ(shot.height, 402 * 5);
  const std::string id = std::to_string(win);
  ASSERT_TRUE(Xdotool(x, "windowmove " + id + " 0 0 windowsize " + id + " 3840 2160"));
  // The last circle of the bottom row shows that all of the new area was drawn.
  const auto scaled = [&](const Image& i) { return OnTitle(i) && At(232, 448) == Purple; };
  // The width is part of the condition because the title at its old size would satisfy the rest
  // before the window has changed.
  ASSERT_TRUE(WaitFor([&](const Image& i) { return i.width == 3840 && scaled(i); }));
  Screenshot("title_3840x2160");

  // At this size the scale comes down to almost nothing, a case where a division or an empty
  // picture could end the program. The pause gives it time to draw.
  ASSERT_TRUE(Xdotool(x, "windowsize " + id + " 1 1"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int status = 0;
  EXPECT_FALSE(app.WaitExit(0, status)) << "a 1 x 1 window must not end the program";

  ASSERT_TRUE(Xdotool(x, "windowsize " + id + " 700 450"));
  ASSERT_TRUE(WaitFor([&](const Image& i) { return i.width == 700 && scaled(i); }));
  Screenshot("title_700x450");
  Key("x");
  // A lower limit than in the other tests: at 700 x 450 the letters are made of far fewer pixels
  // than at twice the base size.
  ASSERT_TRUE(WaitUntil(1, [&] { return MainEntry(1, Navy) > 20; }));
  Key("5");
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 0);
}

TEST_F(AppTest, ControlCodesWithoutAnAcceleratorReachTheScreens) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  ASSERT_NO_FATAL_FAILURE(StartApp());
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  // Unlike ctrl+c, this combination is no accelerator. It reaches the title as an ordinary key,
  // and any key there leads to the menu.
  Key("ctrl+h");  // Backspace's code, 8
  ASSERT_TRUE(WaitUntil(1, [&] { return MainEntry(1, Navy) > 100; }));
  Key("5");
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 0);
}

TEST_F(AppTest, F11SwitchesFullScreenOnAndOff) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  // Started before the program, so that the window is managed from the moment it appears and the
  // change to full screen is asked of the window manager.
  ASSERT_TRUE(x.StartWindowManager());
  ASSERT_NO_FATAL_FAILURE(StartApp());
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  const int width = shot.width;
  Key("F11");
  ASSERT_TRUE(WaitFor([&](const Image& i) {
    return i.width == 1920 && i.height == 1080 && OnTitle(i) && At(232, 448) == Purple;
  }));
  Screenshot("title_full_screen");
  Key("F11");
  ASSERT_TRUE(WaitFor([&](const Image& i) { return i.width == width && OnTitle(i); }));
  Key("x");  // F11 typed nothing: the next key is the first to leave the title
  ASSERT_TRUE(WaitUntil(1, [&] { return MainEntry(1, Navy) > 100; }));
}

TEST_F(AppTest, F11WithoutAWindowManagerFillsTheScreenAndComesBack) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  ASSERT_NO_FATAL_FAILURE(StartApp());
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  const int width = shot.width, height = shot.height;
  // Twice over: each F11 must leave the window drawn for the size it really has.
  for (int round = 0; round < 2; ++round) {
    Key("F11");
    // The last pixel of the screen is read directly, not through the layout. Its being white shows
    // that the picture was drawn into the far corner and not only at the old size.
    ASSERT_TRUE(WaitFor([&](const Image& i) {
      return i.width == 1920 && i.height == 1080 && OnTitle(i) && At(232, 448) == Purple &&
             i.At(1919, 1079) == White;
    })) << round
        << ": " << shot.width << " x " << shot.height;
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(x.Connection(), win, &a));
    Window child;
    int rx = -1, ry = -1;
    // Translates the window's corner to the root window. The size alone would not show a window
    // that had grown but was left where it stood, partly off the screen.
    XTranslateCoordinates(x.Connection(), win, a.root, 0, 0, &rx, &ry, &child);
    EXPECT_EQ(rx, 0);
    EXPECT_EQ(ry, 0);
    Key("F11");
    // The full size from before has to come back, with the last circle drawn, before the next
    // round starts from the same state.
    ASSERT_TRUE(WaitFor([&](const Image& i) {
      return i.width == width && i.height == height && OnTitle(i) && At(232, 448) == Purple;
    })) << round
        << ": " << shot.width << " x " << shot.height;
  }
}

TEST_F(AppTest, AClickOnAMenuEntryChoosesItAsItsDigitWould) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  ASSERT_NO_FATAL_FAILURE(StartApp());
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  // Takes logical rows and columns of the enlarged layout, as the menus use them, and turns them
  // into pixels relative to the window. The ASSERT inside ends only the lambda, hence the wrapping
  // at each call.
  const auto click = [&](int y, int col) {
    Layout(1);
    ASSERT_TRUE(Xdotool(x, "mousemove --window " + std::to_string(win) + " " +
                               std::to_string(ToPixelX(col)) + " " + std::to_string(ToPixelY(y)) +
                               " click 1"));
  };
  ASSERT_NO_FATAL_FAILURE(click(88, 200));  // the title screen takes keys, not clicks
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(Grab(x.Connection(), win, shot));
  EXPECT_TRUE(OnTitle(shot));
  Key("x");
  ASSERT_TRUE(WaitUntil(1, [&] { return MainEntry(1, Navy) > 100; }));
  // Entry 2 covers rows 80 to 96, and its label of 15 characters ends at column 280, so this point
  // lies outside it both ways.
  ASSERT_NO_FATAL_FAILURE(click(100, 400));  // beside "Random Practice": nothing
  ASSERT_NO_FATAL_FAILURE(click(20, 200));   // the header: nothing
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(Grab(x.Connection(), win, shot));
  Layout(1);
  EXPECT_GT(MainEntry(2, Navy), 100) << "still the main menu";
  // Row 88 is the middle of entry 2, and column 200 lies inside its label. The effect has to be
  // the same as pressing 2.
  ASSERT_NO_FATAL_FAILURE(click(88, 200));  // the label "Random Practice"
  ASSERT_TRUE(WaitUntil(1, [&] { return Count(28, 160, 44, 224, Navy) > 100; })) << "Home Row";
  // The last entry of the submenu covers rows 252 to 268, and its digit stands in columns 128 to
  // 144, so a click on the digit counts like one on the label.
  ASSERT_NO_FATAL_FAILURE(click(260, 136));  // the digit of "Return to Menu"
  ASSERT_TRUE(WaitUntil(1, [&] { return MainEntry(2, Green) > 100; }));
  // Entry 5 begins at 48 + 32 * 4 = 176. Its label has four characters, from column 160 to 192.
  ASSERT_NO_FATAL_FAILURE(click(184, 170));  // "Exit"
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 0);
}

// The position practice seconds of line 2 of the record file.
int PositionSeconds(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  // The first line is read only to be passed over; the next call replaces it by the second.
  std::getline(in, line);
  std::getline(in, line);
  int h = 0, m = 0, sec = 0;
  // Skips the label and needs all three numbers. One hour, 2 minutes and 3 seconds give (60 + 2) *
  // 60 + 3 = 3723. A missing file or a line of another shape gives -1, so a loop that waits for at
  // least 1 goes on.
  if (std::sscanf(line.c_str(), "%*s %5dhour%2dmi%2dse", &h, &m, &sec) != 3) return -1;
  return (h * 60 + m) * 60 + sec;
}

// The keys struck that a key statistics file holds, or -1 without one.
int KeyStrokes(const std::string& path) {
  std::ifstream in(path);
  if (!in) return -1;
  int sum = 0, code = 0, strokes = 0;
  for (std::string line; std::getline(in, line);) {
    // Only the first two numbers of a key line are read. The version line and the confusion lines
    // do not match and add nothing, so a file without key lines gives 0.
    if (std::sscanf(line.c_str(), "key %d %d", &code, &strokes) == 2) sum += strokes;
  }
  return sum;
}

TEST_F(AppTest, EveryKeyOfARunIsCountedInTheKeyStatisticsFile) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  ASSERT_NO_FATAL_FAILURE(StartApp());
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  Key("x 1 1");  // Position Practice, Home Row
  ASSERT_TRUE(WaitUntil(0, [&] { return Count(16, 1, 32, 260, Teal) > 100; }));
  ASSERT_TRUE(Xdotool(x, "type --delay 30 asdfjkl"));
  // Gives the last keys time to be taken in before the run is stopped.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Two Escapes end the run and leave its result, 9 returns from the submenu and 5 is Exit. The
  // other tests leave a position drill in the same way.
  Key("Escape Escape 9 5");
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 0) << app.Stderr();
  std::ifstream in(dir + "/ranuvelo.key");
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "ranuvelo-keys 1");
  long strokes = 0, errors = 0, confused = 0;
  // After the version line each line has to be a key line or a confusion line; any other fails the
  // test with its text. The attempts go in this order, and a key line needs all five of its
  // numbers.
  while (std::getline(in, line)) {
    int code = 0;
    long n = 0, e = 0, ms = 0, timed = 0;
    if (std::sscanf(line.c_str(), "key %d %ld %ld %ld %ld", &code, &n, &e, &ms, &timed) == 5) {
      strokes += n;
      errors += e;
      // The number is a character code: 68 is D. It stands for the key that was asked for, not the
      // one struck, so a miss is still counted under a home row key.
      EXPECT_NE(std::string("ASDFGHJKL;").find(static_cast<char>(code)), std::string::npos)
          << "only home-row keys are asked for: " << line;
    } else if (std::sscanf(line.c_str(), "confusion %*d %*d %ld", &n) == 1) {
      confused += n;
    } else {
      ADD_FAILURE() << line;
    }
  }
  EXPECT_EQ(strokes, 7) << "each of the seven keys typed";
  // A confusion line counts how often one key was struck in place of another. Its total can equal
  // the errors only if no miss went without such an entry.
  EXPECT_EQ(confused, errors) << "every miss was a letter, and is named";
  EXPECT_EQ(LineCount(dir + "/ranuvelo.rec"), 19) << "the record file keeps its own lines";
}

// Keys that arrive while the program answers the first are each answered then, not when
// some later input wakes it: the connection may already have handed them over.
TEST_F(AppTest, KeysThatComeTogetherAreEachAnsweredWithoutMoreInput) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  ASSERT_NO_FATAL_FAILURE(StartApp({}, {"RANUVELO_TRACE=1"}));
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  Key("x 1 1");  // Position Practice, Home Row
  ASSERT_TRUE(WaitUntil(0, [&] { return Count(16, 1, 32, 260, Teal) > 100; }));
  // Counts the trace lines for typed text so far. The program writes one for each key, so the
  // growth of this number says how many have been answered.
  const auto typed = [&] {
    long n = 0;
    for (size_t at = 0; (at = app.Stderr().find("trace: text", at)) != std::string::npos; ++at)
      ++n;
    return n;
  };
  for (int round = 0; round < 5; ++round) {
    const long before = typed();
    // Eight keys with no pause between them, so that several are likely to arrive while the first
    // is being handled. Five rounds give the timing more than one chance.
    ASSERT_TRUE(Xdotool(x, "key --delay 0 a s d f j k l semicolon"));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // The loop only reads what the program has written and sends it nothing. A key left waiting
    // for the next input would stay unanswered until the time is up.
    while (typed() < before + 8 && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(typed(), before + 8) << "round " << round << "\n" << app.Stderr();
  }
  Key("Escape Escape 9 5");
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 0) << app.Stderr();
}

TEST_F(AppTest, APositionRunTypedToTheEndIsRecorded) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  ASSERT_NO_FATAL_FAILURE(StartApp());
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  Key("x 1 1");  // main menu, Position Practice, Home Row
  // Used instead of WaitUntil because it reads the picture passed in. It stores that picture in
  // shot and sets the plain layout, which the measurements after it depend on.
  const auto onDrill = [&](const Image& i) {
    shot = i;
    Layout(0);
    return Count(16, 1, 32, 260, Teal) > 100;  // "Press Space key to hide Keyguide"
  };
  ASSERT_TRUE(WaitFor(onDrill));
  Layout(0);
  // The A key's cap, magenta, framed in black, with the hands below.
  EXPECT_EQ(At(200, 62), 0xFF00FFu);
  EXPECT_GT(Count(330, 80, 400, 520, 0xFFBF3F), 1000) << "the hands";
  // Taken before the first key, so took covers more than the run itself and can serve as an upper
  // limit for the seconds recorded.
  const auto started = std::chrono::steady_clock::now();
  // Typing the home row in a cycle reaches every key asked for within nine keys.
  const auto resultShown = [&](const Image& i) {
    shot = i;
    Layout(0);
    return Count(352, 192, 368, 416, Teal) > 100;  // "Press Enter key to try again"
  };
  bool finished = false;
  // Sixty right keys at no more than nine strokes each need at most 540 strokes, or 60 batches.
  // The limit of 80 leaves room and still ends the loop if the run does not finish.
  for (int batch = 0; batch < 80 && !finished; ++batch) {
    if (batch == 3) {
      ASSERT_TRUE(Grab(x.Connection(), win, shot));
      Screenshot("position_running");
    }
    // The hint to try again is looked for after each batch, so typing stops within nine keys of
    // the end of the run.
    ASSERT_TRUE(Xdotool(x, "type --delay 12 asdfghjkl"));
    ASSERT_TRUE(Grab(x.Connection(), win, shot));
    finished = resultShown(shot);
  }
  ASSERT_TRUE(finished) << "sixty correct keys did not end the run";
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  Screenshot("position_result");
  Layout(0);
  EXPECT_EQ(Count(330, 80, 400, 520, 0xFFBF3F), 0) << "the hands go at the end of a run";
  EXPECT_GT(Count(32, 1, 48, 208, Navy), 50) << "the time taken";
  Key("Escape Escape 9 5");
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 0);
  // A run saved twice or measured wrongly would exceed the limit below; the extra second allows
  // for rounding.
  const int seconds = PositionSeconds(dir + "/ranuvelo.rec");
  EXPECT_GE(seconds, 1);
  EXPECT_LE(seconds, static_cast<int>(took) + 1);
}

TEST_F(AppTest, KeysTypedWrongAreColouredOnTheKeyStatisticsScreen) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  ASSERT_NO_FATAL_FAILURE(StartApp());
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  Key("x 1 1");  // Position Practice, Home Row
  ASSERT_TRUE(WaitUntil(0, [&] { return Count(16, 1, 32, 260, Teal) > 100; }));
  // The home row in a cycle: each key asked for is reached within nine strokes, so every
  // home key is struck many times, mostly wrongly, before sixty are right.
  const auto resultShown = [&] { return Count(352, 192, 368, 416, Teal) > 100; };
  bool finished = false;
  for (int batch = 0; batch < 80 && !finished; ++batch) {
    // Quicker than in the test before, since the seconds do not matter here, only the number of
    // strokes and misses.
    ASSERT_TRUE(Xdotool(x, "type --delay 2 asdfghjkl"));
    ASSERT_TRUE(Grab(x.Connection(), win, shot));
    Layout(0);
    finished = resultShown();
  }
  ASSERT_TRUE(finished);
  Key("Escape 9");
  ASSERT_TRUE(WaitUntil(1, [&] { return MainEntry(1, Green) > 100; }));
  EXPECT_GT(MainEntry(7, Navy), 100) << "the seventh entry";
  Key("7");
  // The submenu: "Key Statistics" at y 32, "Weak Keys Practice" at y 64.
  ASSERT_TRUE(WaitUntil(1, [&] { return Count(64, 160, 80, 304, Navy) > 100; }));
  Key("1");
  // Rows and columns count from 1. Each row is shifted 16 units to the right of the one above: row
  // 3, column 1 is A at (192, 64), and row 4, column 1 is Z at (256, 80). The point read lies a
  // little inside the key's corner.
  const auto labelAt = [&](int row, int column) {
    Layout(0);
    const int y0 = 64 * row, x0 = 48 * (column - 1) + 16 * (row - 1) + 32;
    return At(y0 + 11, x0 + 3);
  };
  // "Most missed keys" in navy at (312, 8).
  ASSERT_TRUE(WaitUntil(0, [&] { return Count(312, 8, 328, 136, Navy) > 100; }));
  Screenshot("key_statistics");
  int coloured = 0;
  for (int column = 1; column <= 9; ++column) {
    const std::uint32_t px = labelAt(3, column);
    // Which of the three colours a key gets depends on its share of misses, and that varies from
    // run to run, so each of them counts.
    coloured += px == 0x800000 || px == 0xFF0000 || px == 0xFFBF3F;  // maroon, red, amber
  }
  // Which keys are asked for is up to the program, so a few of the nine may have been missed too
  // seldom to be coloured.
  EXPECT_GE(coloured, 6) << "home keys missed again and again";
  EXPECT_EQ(labelAt(4, 1), 0x7F7F7Fu) << "Z was never asked for: plain grey";
  EXPECT_EQ(labelAt(2, 1), 0x7F7F7Fu) << "Q neither";
  // The space bar turns to another list on the same screen, whose heading is green.
  Key("space");
  // "Slowest keys"
  ASSERT_TRUE(WaitUntil(0, [&] { return Count(24, 8, 40, 104, Green) > 50; }));
  Key("Escape");
  ASSERT_TRUE(WaitUntil(1, [&] { return Count(32, 160, 48, 272, Green) > 30; }))
      << "back in the submenu, the entry marked";
  // The last of the submenu's entries leads back to the main menu, where entry 7 is now the marked
  // one.
  Key("4");
  ASSERT_TRUE(WaitUntil(1, [&] { return MainEntry(7, Green) > 30; }));
  Key("5");
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 0);
}

// In POSIX zone rules the sign is turned round: WEST12 is 12 hours behind UTC and EAST-14 is 14
// ahead. At noon UTC on the 10th it is midnight at the start of the 10th in one and 2 in the
// morning on the 11th in the other, so the two runs fall on different dates whenever the test is
// run.
TEST_F(AppTest, TwoRunsOnTwoDaysAreTwoBarsOnTheProgressScreen) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  // Each run in a zone 26 hours from the other's: two days of history in one afternoon.
  // (POSIX zone rules, so that no zone database is needed.)
  const std::vector<std::string> zones = {"TZ=WEST12", "TZ=EAST-14", "TZ=UTC0"};
  for (size_t copy = 0; copy < zones.size(); ++copy) {
    if (copy == 0) {
      ASSERT_NO_FATAL_FAILURE(StartApp({}, {zones[0]}));
    } else {
      // A fresh object for the next start. The folder stays the same, so the history of the first
      // run is there to be added to.
      app = Program();
      ASSERT_TRUE(app.Start({Binary()}, dir, {"DISPLAY=" + x.Name(), zones[copy]}));
      win = FindWindowOf(x.Connection(), app.Pid(), 10000);
      ASSERT_NE(win, 0u);
      ASSERT_TRUE(Xdotool(x, "windowfocus --sync " + std::to_string(win)));
    }
    ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
    // The third start practises nothing. It is left on the title, and the part after the loop uses
    // it to look at the progress screen.
    if (copy == zones.size() - 1) break;
    Key("x 1 1");  // Position Practice, Home Row: sixty right keys end the run
    ASSERT_TRUE(WaitUntil(0, [&] { return Count(16, 1, 32, 260, Teal) > 100; }));
    // Slowly enough that the run lasts seconds and its speed is no zero.
    bool finished = false;
    for (int batch = 0; batch < 80 && !finished; ++batch) {
      ASSERT_TRUE(Xdotool(x, "type --delay 8 asdfghjkl"));
      ASSERT_TRUE(Grab(x.Connection(), win, shot));
      Layout(0);
      finished = Count(352, 192, 368, 416, Teal) > 100;
    }
    ASSERT_TRUE(finished);
    // One Escape fewer than after a run that was broken off, since a finished run already shows
    // its result.
    Key("Escape 9 5");
    int status = -1;
    ASSERT_TRUE(app.WaitExit(5000, status));
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(LineCount(dir + "/ranuvelo.hist"), 3) << "the version line and a line a run";
  Key("x 7 3");
  // The drill's name in green at (24, 8), the two days' bars in teal on the axis at 224.
  ASSERT_TRUE(WaitUntil(0, [&] { return Count(24, 8, 40, 200, Green) > 100; }));
  Screenshot("progress");
  // Days stand 48 units apart and each bar is 32 wide: slot 1 covers columns 116 to 148. Only the
  // 16 rows directly above the axis are looked at, so a low bar is seen as well as a high one.
  const auto bar = [&](int slot) { return Count(208, 68 + 48 * slot, 224, 100 + 48 * slot, Teal); };
  EXPECT_GT(bar(0), 500);
  EXPECT_GT(bar(1), 500);
  EXPECT_EQ(bar(2), 0) << "two days, two bars";
  // The area spans both days' slots over the height of the chart. Maroon there would be a median
  // mark, which needs more than one run in a day to differ from the best.
  EXPECT_EQ(Count(64, 64, 224, 152, 0x800000), 0)
      << "a day of one run has its bar alone, no median mark above its best";
  Key("Escape 4 5");
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 0);
}

// Label areas of the home row keys that are lit (black).
int LitHomeKeys(const Image& shot) {
  int lit = 0;
  // This function stands outside the fixture, so it sets the globals itself. It leaves the plain
  // layout set for whatever is measured next.
  ClientRect = {0, 0, shot.width, shot.height};
  EnlargedLayout = 0;
  for (int c = 0; c < 10; ++c) {
    const int x0 = 48 * c + 64;
    // One point inside each label is enough, since the whole area of a lit key is black. The ten
    // places run from A to the semicolon, 48 units apart.
    lit += shot.At(ToPixelX(x0 + 2), ToPixelY(192 + 10)) == 0;
  }
  return lit;
}

TEST_F(AppTest, TheHiddenGuideLightsTheKeyAfterItsDelay) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  ASSERT_NO_FATAL_FAILURE(StartApp());
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  Key("x 1 1");
  ASSERT_TRUE(WaitFor([&](const Image& i) { return LitHomeKeys(i) == 1; }));
  Key("space");
  const auto hidden = std::chrono::steady_clock::now();
  // Waiting for no lit key comes first. Without it the next wait could be met at once by the key
  // that was still lit before the space took effect.
  ASSERT_TRUE(WaitFor([&](const Image& i) { return LitHomeKeys(i) == 0; }));
  Screenshot("position_hidden");
  ASSERT_TRUE(WaitFor([&](const Image& i) { return LitHomeKeys(i) == 1; }))
      << "the key was not lit after its delay";
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - hidden).count();
  // The program has handled the space slightly before hidden is taken, so the time measured can
  // fall a little short of the real delay. The upper limit leaves room for the grabs and a slow
  // machine.
  EXPECT_GE(waited, 2.9);
  EXPECT_LE(waited, 4.5);
  Key("Escape Escape 9 5");
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));
}

TEST_F(AppTest, QuittingInTheMiddleOfARunKeepsItsTime) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  ASSERT_NO_FATAL_FAILURE(StartApp());
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  Key("x 1 1");
  ASSERT_TRUE(WaitUntil(0, [&] { return Count(16, 1, 32, 260, Teal) > 100; }));
  ASSERT_TRUE(Xdotool(x, "type --delay 12 asdfghjklasdfghjkl"));
  // The run is still going when the window is closed. After 2.3 s at least two whole seconds must
  // be in the file.
  std::this_thread::sleep_for(std::chrono::milliseconds(2300));
  CloseWindow(x.Connection(), win);
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 0);
  EXPECT_GE(PositionSeconds(dir + "/ranuvelo.rec"), 2);
}

TEST_F(AppTest, ARandomRunSetsABestThatTheNextStartShows) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  ASSERT_NO_FATAL_FAILURE(StartApp());
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  Key("x 2 7");  // Random Practice, Number Row
  const auto onDrill = [&](const Image& i) {
    shot = i;
    Layout(0);
    return Count(64, 16, 80, 144, Green) > 50;  // "Time Limit 60sec"
  };
  ASSERT_TRUE(WaitFor(onDrill));
  Screenshot("random_drill");
  // Every key of the set and the space for each character: the text is typed whatever it is.
  for (int batch = 0; batch < 125; ++batch) {
    // Eleven different characters in a cycle, so the one wanted comes up within eleven strokes.
    // The 125 batches are 1375 strokes, enough for 125 characters even if each takes a full round.
    ASSERT_TRUE(Xdotool(x, "type --delay 1 '1234567890 '"));
  }
  // "Press Enter key to try again"
  ASSERT_TRUE(WaitUntil(0, [&] { return Count(352, 192, 368, 416, Teal) > 100; }));
  Screenshot("random_result");
  Key("Escape");  // stores the best, back to the Random submenu
  // "Number Row", marked
  ASSERT_TRUE(WaitUntil(1, [&] { return Count(196, 160, 212, 240, Green) > 50; }));
  // The 9 leaves the Random submenu, 3 opens the word menu and 1 its first drill.
  Key("9 3 1");  // English Word Practice, Basic English Word
  ASSERT_TRUE(WaitFor(onDrill));
  // Stopped by hand, this run still shows a result screen, but it must add nothing to the speed
  // log, which is checked below.
  Key("q w e Escape");  // a word run stopped with ESC sets nothing
  ASSERT_TRUE(WaitUntil(0, [&] { return Count(352, 192, 368, 416, Teal) > 100; }));
  Key("Escape 8 5");
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 0);

  const std::string rec = ReadAll(dir + "/ranuvelo.rec");
  const size_t at = rec.find("Number_Row");
  ASSERT_NE(at, std::string::npos);
  // Cut at the line break, so that the scan cannot take a number from the line after it.
  const std::string line = rec.substr(at, rec.find('\n', at) - at);
  double best = 0;
  // %8c stores eight characters and no terminator. The zeroed ninth place ends the string.
  char date[9] = {};
  ASSERT_EQ(std::sscanf(line.c_str(), "%*s %lf %8c", &best, date), 2) << line;
  EXPECT_GT(best, 0.0) << line;
  EXPECT_EQ(date[2], '/');
  EXPECT_EQ(date[5], '/');
  const std::string spd = ReadAll(dir + "/ranuvelo.spd");
  // One line for the finished random run and none for the word run that was stopped.
  EXPECT_EQ(std::count(spd.begin(), spd.end(), '\n'), 1) << spd;
  EXPECT_NE(spd.find("Number Row"), std::string::npos);

  // The next start shows the best on the record screen.
  ASSERT_TRUE(app.Start({Binary()}, dir, {"DISPLAY=" + x.Name()}));
  // The program was started again in the same folder and has a new window, so the old number in
  // win is of no use any more.
  win = FindWindowOf(x.Connection(), app.Pid(), 10000);
  ASSERT_NE(win, 0u);
  ASSERT_TRUE(Xdotool(x, "windowfocus --sync " + std::to_string(win)));
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  Key("x 4");
  // the column header
  ASSERT_TRUE(WaitUntil(0, [&] { return Count(48, 1, 64, 400, Navy) > 100; }));
  Screenshot("record_screen");
  Layout(0);
  // The rows of the random drills are 16 units apart from 96 on. Number Row is the seventh, at 96
  // + 6 * 16 = 192, while Home Row at 96 was not practised and must stay empty.
  EXPECT_GT(Count(192, 265, 208, 313, Brown), 30) << "Number Row's speed";
  EXPECT_GT(Count(192, 353, 208, 417, Brown), 30) << "its date";
  EXPECT_EQ(Count(96, 265, 112, 313, Brown), 0) << "Home Row has no speed";
  Key("Escape 5");
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 0);
}

TEST_F(AppTest, TheRomajiWordDrillShowsItsKana) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  ASSERT_NO_FATAL_FAILURE(StartApp());
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  Key("x");
  // "Japanese Romaji Practice", entry 6
  ASSERT_TRUE(WaitUntil(1, [&] { return Count(208, 160, 224, 352, Navy) > 100; }));
  Key("6 2");
  ASSERT_TRUE(WaitUntil(0, [&] { return Count(64, 16, 80, 144, Green) > 50; }));
  Screenshot("romaji_word_drill");
  // The kana are glyphs: ink in each of the first word's first two cells (every word has
  // two kana or more), and not a box's outline, which would fill its cell's edges.
  Layout(0);
  for (int cell = 0; cell < 2; ++cell) {
    // A kana cell is 16 units wide, twice a Latin character. The limits are converted to pixels
    // here because the cell's area is needed for the upper limit.
    const int x0 = ToPixelX(16 * cell), x1 = ToPixelX(16 * cell + 16);
    const int ink = shot.Count(x0, ToPixelY(112), x1, ToPixelY(128), 0x000000);
    EXPECT_GT(ink, 20) << "cell " << cell;
    // At most half of the cell may be black: a filled block would exceed that, and an empty cell
    // fails the check before.
    EXPECT_LT(ink, (x1 - x0) * (ToPixelY(128) - ToPixelY(112)) / 2) << "cell " << cell;
  }
  const int text = Count(112, 0, 172, 640, 0x000000);
  EXPECT_GT(text, 3000) << "three lines of kana";
  Key("1 a i u");  // a digit is always wrong here
  // the error count, maroon
  ASSERT_TRUE(WaitUntil(0, [&] { return Count(80, 520, 96, 640, 0x800000) > 30; }));
  Screenshot("romaji_typed");
  Key("Escape");
  ASSERT_TRUE(WaitUntil(0, [&] { return Count(352, 192, 368, 416, Teal) > 100; }));
  // Escape leaves the result, 3 is the last entry of the romaji submenu and leads back, and 5 is
  // Exit.
  Key("Escape 3 5");
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 0);
}

TEST_F(AppTest, EveryWayOfEndingSavesThePractice) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  // Each case is a name for the messages and an action. The actions reach app and win through the
  // fixture, so they act on the program started last and not on the one that was there when the
  // table was built.
  const struct {
    const char* what;
    std::function<void()> end;
  } cases[] = {
      {"SIGHUP (the terminal closed)", [&] { kill(app.Pid(), SIGHUP); }},
      {"SIGQUIT", [&] { kill(app.Pid(), SIGQUIT); }},
      {"SIGTERM", [&] { kill(app.Pid(), SIGTERM); }},
      {"SIGINT", [&] { kill(app.Pid(), SIGINT); }},
      {"two signals at once", [&] { kill(app.Pid(), SIGTERM), kill(app.Pid(), SIGHUP); }},
      {"the window destroyed by another client",
       [&] { ASSERT_TRUE(Xdotool(x, "windowclose " + std::to_string(win))); }},
  };
  for (const auto& c : cases) {
    // Each case gets its own folder, so the counts below belong to one session and begin from
    // nothing.
    ASSERT_NO_FATAL_FAILURE(StartApp());
    ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); })) << c.what;
    ASSERT_NO_FATAL_FAILURE(PractiseInPosition());
    c.end();
    int status = -1;
    ASSERT_TRUE(app.WaitExit(5000, status)) << c.what;
    EXPECT_EQ(status, 0) << c.what;
    // The run was still going when the end came, so its time has to be added on the way out and
    // not only when a run finishes.
    EXPECT_GE(PositionSeconds(dir + "/ranuvelo.rec"), 1) << c.what;
    EXPECT_EQ(LineCount(dir + "/ranuvelo.log"), 1) << c.what;
    EXPECT_EQ(KeyStrokes(dir + "/ranuvelo.key"), 9) << c.what << ": the keys of the run going on";
    // Even a window destroyed from outside must not leave an X error message behind.
    EXPECT_EQ(app.Stderr(), "") << c.what;
  }
}

TEST_F(AppTest, LosingTheDisplaySavesThePractice) {
  // The server has to disappear in the middle of the test, so it is held here by a pointer and not
  // by the fixture, whose own server is not started.
  auto server = std::make_unique<XServer>();
  ASSERT_TRUE(server->Start(1920, 1080));
  dir = MakeTempDir();
  ASSERT_TRUE(app.Start({Binary()}, dir, {"DISPLAY=" + server->Name()}));
  win = FindWindowOf(server->Connection(), app.Pid(), 10000);
  ASSERT_NE(win, 0u);
  // Key and the waiting helpers work with the fixture's server. This test therefore calls xdotool
  // with its own one and gives the program fixed pauses.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(
      Xdotool(*server, "windowfocus --sync " + std::to_string(win) + " key --delay 20 x 1 1"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(Xdotool(*server, "type --delay 12 asdfghjkl"));
  std::this_thread::sleep_for(std::chrono::milliseconds(1300));
  // Destroying the object ends the server and so cuts the program's connection. The program must
  // still save and end with status 0.
  server.reset();  // the X server goes away
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 0);
  EXPECT_GE(PositionSeconds(dir + "/ranuvelo.rec"), 1);
  EXPECT_EQ(LineCount(dir + "/ranuvelo.log"), 1);
}

TEST_F(AppTest, AKillAfterARunLosesNothingOfIt) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  ASSERT_NO_FATAL_FAILURE(StartApp());
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  ASSERT_NO_FATAL_FAILURE(PractiseInPosition());
  Key("Escape");  // the run ends: its time is saved at once
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Waits until the time is in the file while the program is still running. Only then does the
  // kill show that saving did not depend on the exit.
  while (PositionSeconds(dir + "/ranuvelo.rec") < 1 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(app.Pid(), SIGKILL);
  int status = 0;
  ASSERT_TRUE(app.WaitExit(5000, status));
  // WaitExit reports a program ended by a signal as the negative number of that signal.
  EXPECT_EQ(status, -SIGKILL);
  EXPECT_GE(PositionSeconds(dir + "/ranuvelo.rec"), 1);
  // The save at the end of the run wrote the whole file, not just the line that had changed.
  EXPECT_EQ(LineCount(dir + "/ranuvelo.rec"), 19);
}

TEST_F(AppTest, TwoCopiesInOneFolderKeepEachOthersBestsAndTimes) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  // B opens first and practises; A opens, sets a best and exits; B exits last.
  ASSERT_NO_FATAL_FAILURE(StartApp());
  // B stays in the fixture's app, and b is only another name for it. A gets an object of its own.
  // The helpers look at win, so win has to be switched to the copy that is being worked with.
  Program& b = app;
  const Window bWin = win;
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  ASSERT_NO_FATAL_FAILURE(PractiseInPosition());
  const auto practising = std::chrono::steady_clock::now();

  Program a;
  ASSERT_TRUE(a.Start({Binary()}, dir, {"DISPLAY=" + x.Name()}));
  win = FindWindowOf(x.Connection(), a.Pid(), 10000);
  ASSERT_NE(win, 0u);
  ASSERT_TRUE(Xdotool(x, "windowfocus --sync " + std::to_string(win)));
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  Key("x 2 7");  // Random Practice, Number Row
  ASSERT_TRUE(WaitUntil(0, [&] { return Count(64, 16, 80, 144, Green) > 50; }));
  for (int batch = 0; batch < 125; ++batch)
    ASSERT_TRUE(Xdotool(x, "type --delay 1 '1234567890 '"));
  ASSERT_TRUE(WaitUntil(0, [&] { return Count(352, 192, 368, 416, Teal) > 100; }));
  Key("Escape 9 5");
  int status = -1;
  ASSERT_TRUE(a.WaitExit(5000, status));
  EXPECT_EQ(status, 0);
  // Read between the two exits. A has saved its best, but B's run has not ended, so the time in
  // the file must still be 0.
  const int afterA = PositionSeconds(dir + "/ranuvelo.rec");

  win = bWin;
  // B has practised for four seconds at least, however quickly A went.
  std::this_thread::sleep_until(practising + std::chrono::seconds(4));
  // B's window lost the focus when A's was given it, so the keys would otherwise not arrive.
  ASSERT_TRUE(Xdotool(x, "windowfocus --sync " + std::to_string(win)));
  Key("Escape Escape 9 5");
  ASSERT_TRUE(b.WaitExit(5000, status));
  EXPECT_EQ(status, 0);
  const std::string rec = ReadAll(dir + "/ranuvelo.rec");
  const size_t at = rec.find("Number_Row");
  ASSERT_NE(at, std::string::npos);
  double best = 0;
  ASSERT_EQ(std::sscanf(rec.c_str() + at, "%*s %lf", &best), 1);
  // B read the file before A's best existed. Writing back only what it had read would wipe that
  // best out, so the save has to take in what is on the disk.
  EXPECT_GT(best, 0.0) << "A's best survives B's exit";
  EXPECT_EQ(afterA, 0) << "B's run was still going";
  // Four seconds have passed since B began to practise; one is left as a margin.
  EXPECT_GE(PositionSeconds(dir + "/ranuvelo.rec"), 3) << "B's run went on through A's session";
  EXPECT_EQ(LineCount(dir + "/ranuvelo.log"), 2) << "a line for each copy";
}

TEST_F(AppTest, EveryScreenFamilyShowsItsLayoutAt642x402) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1024, 768));  // holds the base size once
  ASSERT_NO_FATAL_FAILURE(StartApp());
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  ASSERT_EQ(shot.width, 642);
  ASSERT_EQ(shot.height, 402);
  Screenshot("family_title");

  // Header lines: purple from x = 320 - 4 x bytes on, nothing before it.
  const auto header = [&](int bytes) {
    // Headers are centred on column 320 with 8 units for each byte, so half of the width is 4
    // times the bytes: 24 bytes begin at 224. Asking for no purple further left rules out a longer
    // header of another screen.
    Layout(0);
    const int x = 320 - 4 * bytes;
    return Count(1, x, 17, x + 16, Purple) > 20 && Count(1, 0, 17, x - 1, Purple) == 0;
  };
  // Called only when a check fails, since the message of an ASSERT is built only then. It saves
  // the picture and lists the counts for the header and for each row, to show which part was
  // missing.
  const auto Debug = [&](int bytes, const std::vector<int>& rows) {
    Screenshot("family_failed");
    std::ostringstream out;
    Layout(0);
    const int x = 320 - 4 * bytes;
    out << " header " << Count(1, x, 17, x + 16, Purple) << "/" << Count(1, 0, 17, x - 1, Purple);
    Layout(1);
    for (int y : rows)
      out << " " << Count(y, 160, y + 16, 304, Navy);
    return out.str();
  };
  // Each set of keys starts from the screen the case before has left, so the order of the cases
  // matters. The rows are the tops of the entries in the enlarged layout.
  const struct {
    const char* keys;
    const char* name;
    int headerBytes;
    std::vector<int> rows;
  } menus[] = {
      {"x", "main", 24, {48, 80, 112, 144, 176, 208}},
      {"1", "position", 33, {28, 56, 84, 112, 140, 168, 196, 224, 252}},
      {"Escape 2", "random", 31, {28, 56, 84, 112, 140, 168, 196, 224, 252}},
      {"Escape 3", "word", 37, {32, 64, 96, 128, 160, 192, 224, 256}},
      {"Escape 6", "romaji", 40, {32, 64, 96}},
  };
  for (const auto& m : menus) {
    Key(m.keys);
    const std::vector<int> rows = m.rows;
    ASSERT_TRUE(WaitFor([&](const Image& i) {
      shot = i;
      // The header is measured in the plain layout, which the lambda sets, so the layout has to be
      // changed before the rows are looked at.
      bool ok = header(m.headerBytes);
      Layout(1);
      for (int y : rows)
        ok = ok &&
             (Count(y, 160, y + 16, 304, Navy) >= 30 || Count(y, 160, y + 16, 304, Green) >= 30);
      // A row may be green instead of navy, since an entry that was chosen before is marked on the
      // way back.
      return ok;
    })) << m.name
        << Debug(m.headerBytes, rows);
    Screenshot(std::string("family_menu_") + m.name);
    Layout(1);
    for (int y : rows) {
      // The strip of 11 units above each entry has to be free of navy, which would show an entry
      // at a wrong height or too large a font.
      EXPECT_EQ(Count(y - 12, 128, y - 1, 400, Navy), 0) << m.name << " above the row at " << y;
    }
    EXPECT_GT(Count(288, 232, 304, 480, Teal), 30) << m.name << ": the hint";
  }

  // A position drill: its header, the lit key, a red wrong key, the blind caps, the result.
  Key("Escape 1 1");
  ASSERT_TRUE(WaitFor([&](const Image& i) {
    shot = i;
    return header(38) && LitHomeKeys(shot) == 1;
  })) << "Position Practice (Home Row)";
  Screenshot("family_position");
  Layout(0);
  EXPECT_GT(Count(16, 1, 32, 260, Teal), 30) << "the keyguide hint";
  EXPECT_GT(Count(32, 1, 48, 190, Teal), 30) << "the cancel hint";
  int lit = -1;
  // The key asked for differs from run to run, so the test looks for the one that is lit.
  for (int c = 0; c < 10; ++c) {
    if (shot.At(ToPixelX(48 * c + 64 + 2), ToPixelY(192 + 10)) == 0) lit = c;
  }
  ASSERT_GE(lit, 0);
  // The wrong key is A, or S when A is the one asked for.
  const int wrong = lit == 0 ? 1 : 0;
  const char* home = "asdfghjkl;";
  Key(std::string(1, home[wrong]) == ";" ? "semicolon" : std::string(1, home[wrong]));
  const auto labelArea = [&](int c, std::uint32_t px) {
    Layout(0);
    return Count(192 + 6, 48 * c + 64 + 1, 192 + 40, 48 * c + 64 + 31, px);
  };
  ASSERT_TRUE(WaitFor([&](const Image& i) {
    shot = i;
    return labelArea(wrong, 0xFF0000) > 100;
  })) << "the wrong key is not red";
  Screenshot("family_position_wrong");
  Key("space");
  ASSERT_TRUE(WaitFor([&](const Image& i) {
    shot = i;
    return LitHomeKeys(shot) == 0;
  }));
  Screenshot("family_position_blind");
  // The caps are looked at after the guide has been hidden. The wrong key is left out, because it
  // keeps its colour and label.
  for (int c = 0; c < 9; ++c) {
    if (c == wrong) continue;
    EXPECT_EQ(labelArea(c, 0x000000), 0) << "blind cap " << c << " shows a label";
  }
  EXPECT_GT(labelArea(wrong, 0xFF0000), 200) << "the wrong key stays red, label and all";
  Key("Escape");
  ASSERT_TRUE(WaitUntil(0, [&] { return Count(352, 192, 368, 416, Teal) > 40; }));
  Screenshot("family_position_result");
  EXPECT_GT(Count(368, 192, 384, 448, Teal), 30) << "the second result hint";

  // A random drill, a word drill and a romaji drill: header, limit line and hints.
  const struct {
    const char* keys;
    const char* name;
    int headerBytes;
  } timed[] = {
      {"space Escape 9 2 1", "random", 36},
      {"Escape Escape Escape 3 1", "word", 34},
      {"Escape Escape Escape 6 1", "romaji", 38},
  };
  // Two Escapes lead from a result back to the main menu, as they do before the record screen
  // below. The third, in two of the cases, changes nothing there.
  for (const auto& t : timed) {
    Key(t.keys);
    ASSERT_TRUE(WaitFor([&](const Image& i) {
      shot = i;
      return header(t.headerBytes) && Count(64, 16, 80, 144, Green) > 50;
    })) << t.name;
    Screenshot(std::string("family_") + t.name);
    Layout(0);
    EXPECT_GT(Count(368, 192, 384, 376, Teal), 30) << t.name << ": the cancel hint";
    // The hint must be absent while the drill runs. Otherwise the wait after Escape would be met
    // at once, without a result on the screen.
    EXPECT_EQ(Count(352, 192, 368, 416, Teal), 0) << t.name << ": no result hint yet";
    EXPECT_GT(Count(96, 0, 260, 640, 0x000000), 150) << t.name << ": the text to type";
    Key("Escape");
    ASSERT_TRUE(WaitUntil(0, [&] { return Count(352, 192, 368, 416, Teal) > 40; })) << t.name;
  }

  // The record screen.
  Key("Escape Escape 4");
  ASSERT_TRUE(WaitUntil(0, [&] { return Count(48, 1, 64, 400, Navy) > 40; }));
  Screenshot("family_record");
  Layout(0);
  EXPECT_GT(Count(0, 0, 32, 300, Green), 30) << "the time lines";
  EXPECT_GT(Count(64, 0, 80, 160, Brown), 30) << "Position Practice's row";
  // Row 80 stands empty between the position line at 64 and the random drills from 96 on.
  EXPECT_EQ(Count(80, 0, 96, 640, Brown), 0) << "the gap before the random rows";
  Key("Escape 5");
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));
  EXPECT_EQ(status, 0);
}

TEST_F(AppTest, TheRecordsAreKeptWhereTheOptionsSay) {
  ASSERT_NO_FATAL_FAILURE(StartServer(1920, 1080));
  const std::string home = MakeTempDir();
  // In the first case the environment names a data folder, but without an option the records still
  // belong in the folder of the start. The last two differ only in XDG_DATA_HOME, whose empty
  // value has to count like none.
  const struct {
    std::vector<std::string> options;
    std::vector<std::string> env;
    std::string folder;  // "." for the folder it was started in
  } cases[] = {
      {{}, {"HOME=" + home, "XDG_DATA_HOME=" + home + "/xdg"}, "."},
      {{"--dir=" + home + "/mine/typing"}, {"HOME=" + home}, home + "/mine/typing"},
      {{"--user-data"}, {"HOME=" + home, "XDG_DATA_HOME=" + home + "/xdg"}, home + "/xdg/ranuvelo"},
      {{"--user-data"}, {"HOME=" + home, "XDG_DATA_HOME="}, home + "/.local/share/ranuvelo"},
  };
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(StartApp(c.options, c.env));
    ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
    CloseWindow(x.Connection(), win);
    int status = -1;
    ASSERT_TRUE(app.WaitExit(5000, status));
    EXPECT_EQ(status, 0) << app.Stderr();
    const std::string folder = c.folder == "." ? dir : c.folder;
    EXPECT_EQ(LineCount(folder + "/ranuvelo.rec"), 19) << folder;
    EXPECT_EQ(LineCount(folder + "/ranuvelo.log"), 1) << folder;
    if (c.folder != ".") {
      // The program's standard error is kept in the folder it is started in, so .stderr is the one
      // name allowed there.
      for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename(), ".stderr") << "nothing where it was started";
      struct stat st {};
      ASSERT_EQ(stat(folder.c_str(), &st), 0);
      // The folders did not exist before. The program has to make them open to their owner alone.
      EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
  }
  // Two launches with the per-user option share one history.
  ASSERT_NO_FATAL_FAILURE(StartApp({"--user-data"}, {"HOME=" + home, "XDG_DATA_HOME="}));
  ASSERT_TRUE(WaitFor([&](const Image& i) { return OnTitle(i); }));
  CloseWindow(x.Connection(), win);
  int status = -1;
  ASSERT_TRUE(app.WaitExit(5000, status));
  // The last case of the table left one line in this folder, and the start above has added the
  // second.
  EXPECT_EQ(LineCount(home + "/.local/share/ranuvelo/ranuvelo.log"), 2);
}

// Where a run in folder leaves its standard error: beside the folder, which stays empty.
std::string StderrFile(const std::string& folder) {
  // Standard error cannot go into the folder itself, since the tests check that the folder is
  // empty after a run. The folder's own name in the file name keeps two runs apart.
  return folder + "/../stderr-" + std::filesystem::path(folder).filename().string();
}

// What the run in folder wrote to standard error; the file is removed.
std::string TakeStderr(const std::string& folder) {
  std::ifstream in(StderrFile(folder));
  std::stringstream err;
  err << in.rdbuf();
  // Because the file is removed, a second call for the same folder gives an empty string.
  std::filesystem::remove(StderrFile(folder));
  return err.str();
}

// Runs the binary in a new folder without a display; out gets its standard output.
// env: NAME=VALUE settings (or -u NAME) for the run, as env takes them.
int RunWithoutDisplay(const std::string& args, std::string& out, std::string& folder,
                      const std::string& env = "") {
  folder = MakeTempDir();
  // args and env go into the shell command as they are, so a caller can put quotes or a
  // redirection such as >/dev/full into them and has to quote paths itself. Both display variables
  // are taken out, which makes the result the same on a desktop and on a bare machine.
  const std::string cmd = "cd '" + folder + "' && env -u DISPLAY -u WAYLAND_DISPLAY " + env + " '" +
                          Binary() + "' " + args + " 2>'" + StderrFile(folder) + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  out.clear();
  while ((n = fread(buf, 1, sizeof buf, p)) > 0)
    out.append(buf, n);
  const int status = pclose(p);
  // pclose gives a wait status, not the exit code. A run that was ended by a signal gives -1,
  // which no case expects.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AppCommandLine, HelpVersionAndAWrongOptionAnswerWithoutAWindowOrAFile) {
  const struct {
    std::string args;
    int status;
    std::string out;  // a part of standard output
    std::string err;  // all of standard error
  } cases[] = {
      {"--help", 0, "--user-data", ""},
      {"--version", 0, "ranuvelo 1.", ""},
      {"--frobnicate", 2, "",
       "ranuvelo: unrecognized option '--frobnicate'\n"
       "Try 'ranuvelo --help' for more information.\n"},
  };
  for (const auto& c : cases) {
    std::string out, folder;
    EXPECT_EQ(RunWithoutDisplay(c.args, out, folder), c.status) << c.args;
    // An empty expectation means no output at all. It needs its own comparison, because a search
    // for an empty string succeeds in any text.
    if (c.out.empty()) {
      EXPECT_EQ(out, "") << c.args;
    } else {
      EXPECT_NE(out.find(c.out), std::string::npos) << c.args << ": " << out;
    }
    EXPECT_EQ(TakeStderr(folder), c.err) << c.args;
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << c.args << ": nothing written";
  }
}

TEST(AppCommandLine, ExportWritesCsvWithoutADisplayOrAFile) {
  const std::string records = MakeTempDir();
  {
    // The stream is a temporary that is closed at the end of the statement, so the file is
    // complete before the program reads it.
    std::ofstream(records + "/ranuvelo.hist")
        << "ranuvelo-history 1\n"
        << "2026-12-18T23:10:05+01:00\tRandom Practice/Home Row\t123.4\t250\t5\t98.0\t60.00\n";
    std::ofstream(records + "/ranuvelo.key") << "ranuvelo-keys 1\nkey 68 120 14 30000 100\n";
  }
  // The tabs of the history become commas. In the key file 68 comes out as D, and the columns that
  // a key line has no value for stay empty, so its row has eight fields like the header.
  const struct {
    std::string what;
    std::string csv;
  } cases[] = {
      {"history",
       "when,drill,speed,keys,errors,accuracy,seconds\n"
       "2026-12-18T23:10:05+01:00,Random Practice/Home Row,123.4,250,5,98.0,60.00\n"},
      {"keys",
       "record,key,struck,strokes,errors,interval_ms_total,intervals,count\n"
       "key,D,,120,14,30000,100,\n"},
  };
  for (const auto& c : cases) {
    std::string out, folder;
    EXPECT_EQ(RunWithoutDisplay("--export=" + c.what + " --dir='" + records + "'", out, folder), 0);
    EXPECT_EQ(out, c.csv);
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "nothing written where it ran";
    TakeStderr(folder);
  }
  // Counts what is left beside the records: the two files planted above, and no temporary or
  // record file of the program's own.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(records))
    ++files;
  EXPECT_EQ(files, 2) << "nothing written beside the records";
}

// What could not be written, or was not all there, is one line on standard error and a
// status that says so.
TEST(AppCommandLine, AnExportThatIsNotWholeSaysSo) {
  const std::string records = MakeTempDir();
  std::ofstream(records + "/ranuvelo.key")
      << "ranuvelo-keys 1\nkey 68 120 14 30000 100\nnonsense\n";
  std::ofstream(records + "/ranuvelo.hist") << "ranuvelo-history 1\n";
  // In the first case the good lines are still exported, and the status and the message tell that
  // something is missing. In the second standard output is /dev/full, where each write fails for
  // lack of space, so the pipe read by the test stays empty.
  const struct {
    std::string args;
    int status;
    std::string out, err;
  } cases[] = {
      {"--export=keys --dir='" + records + "'", 1,
       "record,key,struck,strokes,errors,interval_ms_total,intervals,count\nkey,D,,120,14,30000,"
       "100,\n",
       "ranuvelo: " + records +
           "/ranuvelo.key: it is damaged: only the lines that could be read are "
           "exported\n"},
      {"--export=history --dir='" + records + "' >/dev/full", 1, "",
       "ranuvelo: standard output: No space left on device\n"},
  };
  for (const auto& c : cases) {
    std::string out, folder;
    EXPECT_EQ(RunWithoutDisplay(c.args, out, folder), c.status) << c.args;
    EXPECT_EQ(out, c.out) << c.args;
    EXPECT_EQ(TakeStderr(folder), c.err) << c.args;
  }
}

// What stops the program before its window, each as one line and the status that says
// what it was: 2 for what was asked wrongly, 1 for what could not be done.
TEST(AppFailures, EachFailureBeforeTheWindowIsOneLineWithItsStatus) {
  const std::string where = MakeTempDir();
  // An empty regular file. Using it as a folder, or as the parent of one, makes the system answer
  // "Not a directory", for root as well.
  std::ofstream(where + "/afile") << "";
  // None of these runs has a display, yet all but the last report something else, so the variable
  // and the folder are looked at before the display. Only the last one gets as far as the window.
  // The export reads and makes no folder, so it names the history file it could not open.
  const struct {
    std::string env, args;
    int status;
    std::string err;
  } cases[] = {
      {"RANUVELO_WITHOUT=frame-diff,bogus", "", 2,
       "ranuvelo: RANUVELO_WITHOUT: no speed work is named \"bogus\"\n"},
      {"", "--dir='" + where + "/afile/sub'", 1,
       "ranuvelo: cannot make the folder " + where +
           "/afile/sub for the records: Not a directory\n"},
      {"", "--dir='" + where + "/afile'", 1,
       "ranuvelo: cannot use the folder " + where + "/afile for the records: Not a directory\n"},
      {"", "--export=history --dir='" + where + "/afile/sub'", 1,
       "ranuvelo: " + where + "/afile/sub/ranuvelo.hist: Not a directory\n"},
      {"", "--dir='" + where + "'", 1,
       "ranuvelo: no display: set DISPLAY to a running X server (x11 not available)\n"},
  };
  for (const auto& c : cases) {
    std::string out, folder;
    EXPECT_EQ(RunWithoutDisplay(c.args, out, folder, c.env), c.status) << c.env << " " << c.args;
    EXPECT_EQ(out, "") << c.args;
    EXPECT_EQ(TakeStderr(folder), c.err) << c.env << " " << c.args;
  }
}

// An export of the records kept for the user reads them where the program keeps them: in
// $XDG_DATA_HOME/ranuvelo, or in ~/.local/share/ranuvelo without it.
TEST(AppCommandLine, AnExportOfTheUsersRecordsReadsTheirFolder) {
  const std::string base = MakeTempDir();
  const std::string line =
      "2026-12-18T23:10:05+01:00\tRandom Practice/Home Row\t123.4\t250\t5\t98.0\t60.00\n";
  // Both folders get the same first line, so either one gives a valid export.
  for (const std::string& folder : {base + "/xdg/ranuvelo", base + "/home/.local/share/ranuvelo"}) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/ranuvelo.hist") << "ranuvelo-history 1\n" << line;
  }
  // One more line in the second folder makes the two exports differ, which shows which folder was
  // read.
  std::ofstream(base + "/home/.local/share/ranuvelo/ranuvelo.hist", std::ios::app)
      << "2026-12-19T08:00:00+01:00\tRandom Practice/Upper Row\t99.0\t99\t0\t100.0\t60.00\n";
  const std::string header = "when,drill,speed,keys,errors,accuracy,seconds\n";
  const std::string first =
      "2026-12-18T23:10:05+01:00,Random Practice/Home Row,123.4,250,5,98.0,60.00\n";
  // With -u the variable is missing altogether, not just empty.
  const struct {
    std::string env, csv;
  } cases[] = {
      {"XDG_DATA_HOME='" + base + "/xdg' HOME='" + base + "/home'", header + first},
      {"-u XDG_DATA_HOME HOME='" + base + "/home'",
       header + first +
           "2026-12-19T08:00:00+01:00,Random Practice/Upper Row,99.0,99,0,100.0,60.00\n"},
  };
  for (const auto& c : cases) {
    std::string out, folder;
    EXPECT_EQ(RunWithoutDisplay("--export=history --user-data", out, folder, c.env), 0) << c.env;
    EXPECT_EQ(out, c.csv) << c.env;
    EXPECT_EQ(TakeStderr(folder), "") << c.env;
  }
}

TEST(AppFailures, NoDisplayIsSaidInOneLine) {
  Program app;
  const std::string dir = MakeTempDir();
  // Program passes on settings for the environment, so the two variables are emptied here instead
  // of being removed.
  ASSERT_TRUE(app.Start({Binary()}, dir, {"DISPLAY=", "WAYLAND_DISPLAY="}));
  int status = 0;
  ASSERT_TRUE(app.WaitExit(10000, status));
  EXPECT_NE(status, 0);
  const std::string err = app.Stderr();
  EXPECT_NE(err.find("DISPLAY"), std::string::npos) << err;
  // The first line break has to be the last character, so there is exactly one line and it is
  // ended. An empty text would satisfy this too, as both sides would be npos, but the check before
  // has ruled that out.
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
}

TEST(AppFailures, AMissingFontNamesItsPackage) {
  const std::string dir = MakeTempDir();
  {
    // The configuration names a cache folder but no folder with fonts, so fontconfig finds none,
    // whatever the machine has installed. The stream is closed at the end of the block, before the
    // program starts.
    std::ofstream conf(dir + "/fonts.conf");
    conf << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << dir
         << "/cache</cachedir></fontconfig>\n";
  }
  Program app;
  ASSERT_TRUE(app.Start({Binary()}, dir, {"FONTCONFIG_FILE=" + dir + "/fonts.conf"}));
  int status = 0;
  ASSERT_TRUE(app.WaitExit(10000, status));
  EXPECT_NE(status, 0);
  const std::string err = app.Stderr();
  EXPECT_NE(err.find("fonts-dejavu-core"), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
}
