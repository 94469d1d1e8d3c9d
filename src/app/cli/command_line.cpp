/*
 * Turns argv into a CommandLine value and supplies the help text. parseCommandLine() walks the
 * arguments from left to right, lets a small helper fetch the value that follows an option, and
 * passes most numbers through strict parsers that accept a text only as a whole. The first problem
 * is written to the error field and ends the walk. Callers must look at that field first, because
 * other fields may already hold values from the rejected option.
 */
#include "app/cli/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <string>

namespace {
// Accepts a decimal number that fills the whole text, though strtol lets leading spaces and a sign
// pass. On failure `out` keeps its old value.
bool parseLong(const char* s, long& out) {
    if (!s || !*s) return false;
    // strtol sets errno on overflow but never clears it, so an older error would otherwise reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    // A leftover character means trailing text: "12x" stops at the x and is refused.
    if (errno || *end) return false;
    out = v;
    return true;
}
bool parseDouble(const char* s, double& out) {
    if (!s || !*s) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s, &end);
    // strtod also reads "inf" and "nan"; the finite check turns them away, so range tests by the
    // caller work on ordinary numbers.
    if (errno || *end || !std::isfinite(v)) return false;
    out = v;
    return true;
}
// "WxH" with nothing before, between or after the two whole numbers.
bool parseScreen(const char* s, int& w, int& h) {
    // Splits at the first x of either case. For "720x1280x2" the second part is "1280x2", which
    // the digit check below refuses.
    const char* x = std::strpbrk(s, "xX");
    if (!x) return false;
    std::string ws(s, x), hs(x + 1);
    long lw = 0, lh = 0;
    // The digit check shuts out the signs and spaces that parseLong would let through. At most six
    // digits each means no more than 999999, so the casts to int below cannot overflow.
    if (ws.empty() || hs.empty() || ws.find_first_not_of("0123456789") != std::string::npos ||
        hs.find_first_not_of("0123456789") != std::string::npos || ws.size() > 6 || hs.size() > 6 ||
        !parseLong(ws.c_str(), lw) || !parseLong(hs.c_str(), lh))
        return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}
} // namespace

// Returns a string literal, which the caller must not free. Defaults and limits are written out by
// hand, such as 480x800 and level 210, so a change to CommandLine or the constants has to be
// repeated here.
const char* commandLineHelp() {
    return "usage: pawpop [options]\n"
           "  (no options)        play in a window; without a display, the headless demo\n"
           "  --headless          run without a window\n"
           "  --data-dir DIR      where the settings store, the wallet and the leaderboard bests live\n"
           "                      (default: the XDG data dir)\n"
           "  --seed N            seed of the 48-bit random generator (default: the time)\n"
           "  --clock SECONDS     device clock at start, seconds since 1970 (headless: it advances with frames)\n"
           "  --screen WxH        the simulated screen in pixels (default 480x800)\n"
           "  --frames N          run N frames of 1/60 s (with a script: after the script); with --autoplay:\n"
           "                      at most N frames per level (endless: play this long, default 18000)\n"
           "  --level N           enter story level N (1-based) directly after loading, as the level map would\n"
           "  --mode NAME         with --level or --autoplay: level | contest | reward | endless\n"
           "  --script FILE       input script: {\"store\":{key:value}, \"gold\":N, \"steps\":[...]}; steps are\n"
           "                      {\"wait\":N} {\"tap\":[x,y]} {\"drag\":[[x1,y1],[x2,y2]],\"frames\":N}\n"
           "                      {\"press\":\"name/path\"} {\"key\":\"back\"} {\"screenshot\":FILE} {\"dump\":FILE}\n"
           "                      {\"board\":N} opens board N of the public dialog over the screen;\n"
           "                      {\"end\":\"win\"|\"lose\"} bursts the whole board or runs the level's loss\n"
           "  --screenshot FILE   PNG of the last frame\n"
           "  --dump FILE         JSON state at the end\n"
           "  --autoplay RANGE    the bot plays levels RANGE of the mode (e.g. 1-20), one line per level:\n"
           "                      story 1-210, reward 1-5, contest 1, endless 1; its games keep their\n"
           "                      data in a temporary folder unless --data-dir names one\n"
           "  --aimcheck RANGE    fires --aims N random aims (default 50) on each story level of RANGE and\n"
           "                      compares where each shot joins the board with the dotted lines\n"
           "  --frame-stats       time every frame (logic and drawing; headless draws every frame at the\n"
           "                      --screen size) and print p50, p99 and max and the five worst frames at the end\n"
           "  --record FILE       write the seed, clock, screen, starting store and every input with its frame\n"
           "                      to FILE, a script that --headless --script FILE replays to the same state\n"
           "                      (in the window a driven session runs frames of exactly 1/60 s)\n"
           "  --monkey SEED[-SEED] headless: a monkey plays the whole game from each seed with random input for\n"
           "                      --frames frames (default 6000), checking after every frame what must always\n"
           "                      hold; the first broken rule stops the seed and writes a replay script\n"
           "                      (monkey-SEED.json, or into --record DIR/)\n"
           "  --verbose           the game's log on the terminal too (or set PAWPOP_LOG); a window run\n"
           "                      always keeps it in pawpop.log in the data dir\n"
           "  --help | --version\n"
           "\n"
           "In the window: aim with the mouse, or turn the aim with the left and right arrow keys and shoot\n"
           "with space; tab swaps the two bubbles; Escape or Backspace is the back key; F11 or Alt+Enter\n"
           "switches full screen. The window opens where it was left.\n";
}

// An option given twice keeps its last value. Checks cover single options only; whether options
// fit together, such as a mode without a level, is left to the caller.
CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine c;
    // Moves the index on to the value, so the loop does not read it again as an option. A value
    // that starts with a dash is taken as it stands, which is what lets "--seed -5" work.
    auto need = [&](int& i, const char* opt) -> const char* {
        if (i + 1 >= argc) {
            c.error = std::string(opt) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    // Stops at the first error, so a later argument cannot overwrite the message.
    for (int i = 1; i < argc && c.error.empty(); ++i) {
        const char* a = argv[i];
        const char* v = nullptr;
        if (!std::strcmp(a, "--headless")) c.headless = true;
        else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) c.help = true;
        else if (!std::strcmp(a, "--version")) c.version = true;
        else if (!std::strcmp(a, "--verbose")) c.verbose = true;
        else if (!std::strcmp(a, "--data-dir")) { if ((v = need(i, a))) c.dataDir = v; }
        else if (!std::strcmp(a, "--seed")) {
            if ((v = need(i, a))) {
                if (!parseLong(v, c.seed)) c.error = "--seed needs a whole number";
                // Tells a given seed of 0 from no seed at all, as the field's default is 0 too.
                c.hasSeed = true;
            }
        } else if (!std::strcmp(a, "--clock")) {
            if ((v = need(i, a))) {
                // Both ends are allowed: 0 and kMaxClockSeconds pass.
                if (!parseDouble(v, c.clock) || c.clock < 0 || c.clock > kMaxClockSeconds)
                    c.error = "--clock needs seconds since 1970, from 0 to 253402300799 (the end of year 9999)";
                c.hasClock = true;
            }
        } else if (!std::strcmp(a, "--screen")) {
            if ((v = need(i, a))) {
                int w = 0, h = 0;
                // Width and height stay 0 when the text cannot be read. Each side must be from 16
                // to 8192, so "16x8192" passes and "15x800" does not.
                if (!parseScreen(v, w, h) || w < 16 || h < 16 || w > 8192 || h > 8192)
                    c.error = "--screen needs WxH, for example 720x1280";
                c.screenWidth = w;
                c.screenHeight = h;
                c.screenGiven = true;
            }
        } else if (!std::strcmp(a, "--frames")) {
            long n = 0;
            if ((v = need(i, a))) {
                // The range is tested on the long, and its upper end fits an int, so an accepted
                // count survives the cast below. Negative counts are refused, which keeps -1 free
                // to mean that the option was not given.
                if (!parseLong(v, n) || n < 0 || n > kMaxFrames)
                    c.error = "--frames needs a count from 0 to " + std::to_string(kMaxFrames);
                c.frames = static_cast<int>(n);
            }
        } else if (!std::strcmp(a, "--level")) {
            long n = 0;
            if ((v = need(i, a))) {
                // Starts at 1 because 0 in the field means that no level was asked for.
                if (!parseLong(v, n) || n < 1 || n > kMaxLevelNumber)
                    c.error = "--level needs a level number from 1 to " + std::to_string(kMaxLevelNumber);
                c.level = static_cast<int>(n);
            }
        } else if (!std::strcmp(a, "--mode")) {
            if ((v = need(i, a))) {
                c.mode = v;
                if (c.mode != "level" && c.mode != "contest" && c.mode != "reward" && c.mode != "endless")
                    c.error = "--mode is one of level, contest, reward, endless";
            }
        } else if (!std::strcmp(a, "--script")) { if ((v = need(i, a))) c.script = v; }
        else if (!std::strcmp(a, "--screenshot")) { if ((v = need(i, a))) c.screenshot = v; }
        else if (!std::strcmp(a, "--dump")) { if ((v = need(i, a))) c.dump = v; }
        else if (!std::strcmp(a, "--autoplay")) { if ((v = need(i, a))) c.autoplay = v; }
        else if (!std::strcmp(a, "--aimcheck")) { if ((v = need(i, a))) c.aimcheck = v; }
        else if (!std::strcmp(a, "--aims")) {
            if ((v = need(i, a))) {
                char* end = nullptr;
                long n = std::strtol(v, &end, 10);
                // No errno check is needed here: on overflow strtol returns the largest or
                // smallest long, and both lie outside the range. An empty value reads as 0 and is
                // refused too.
                if (!end || *end || n < 1 || n > 100000) c.error = "--aims wants a count from 1 to 100000";
                else c.aims = int(n);
            }
        }
        else if (!std::strcmp(a, "--record")) { if ((v = need(i, a))) c.record = v; }
        else if (!std::strcmp(a, "--monkey")) { if ((v = need(i, a))) c.monkey = v; }
        else if (!std::strcmp(a, "--frame-stats")) c.frameStats = true;
        else c.error = std::string("unknown option ") + a;
    }
    return c;
}
