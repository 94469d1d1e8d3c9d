/*
 * Plays the game with random but repeatable input and tests rules of play as it goes. runMonkey
 * forks a process per seed, and runSeed sets up the folder, clock, gold and recorder there before
 * a Monkey plays. In it, act picks an action, deliver sends the input and compares the state
 * before and after, and tick runs a frame and then check. A broken rule leaves its text in
 * broken_, which stops further input and frames. The frame count returns through a pipe and the
 * verdict as the exit status.
 */
#include "app/cli/monkey.h"

#include "app/bw_dialog.h"
#include "app/bw_main_control.h"
#include "app/cli/command_line.h"
#include "app/cli/game_session.h"
#include "app/cli/input_recorder.h"
#include "app/input_owner.h"
#include "config/game_config.h"
#include "config/resource.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/file_utils.h"
#include "engine/http_client.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"
#include "level/game_layer.h"
#include "level/tutorial.h"
#include "menus/bw_start_scene.h"
#include "meta/bw_flower_garden.h"
#include "meta/lottery_board.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The budget for a seed when the command line gives none: 100 s of play at 60 frames a second.
constexpr int kDefaultFrames = 6000;
constexpr int kStuckFrames = 600;       // 10 s with no live screen is a screen with no way on
constexpr int kDeadBoardFrames = 900;   // 15 s on a finished board with no dialog and no offer

// Every amount a single press may take from the wallet: the prices of the content tables and of
// the boards that price by the day's plays (in hundreds).
std::set<int> priceTable() {
    std::set<int> prices;
    if (GameConfig* c = GameConfig::getInst()) {
        for (const CatData& cat : c->cats) {
            prices.insert(cat.price);
            prices.insert(cat.upgradePrice);
            prices.insert(2 * cat.upgradePrice);
        }
        for (const PropData& p : c->props) prices.insert(p.price);
        for (const StartPropData& p : c->startProps) prices.insert(p.price);
        // An unset or negative price counts as 1000 here.
        prices.insert(c->add9BubblePrice > 0 ? c->add9BubblePrice : 1000);
        prices.insert(c->skipLevelPrice);
    }
    for (int n = 0; n < 64; ++n) prices.insert(lottery::pullCost(n));
    for (int open = 0; open < bwFlowerGarden::kPots; ++open) prices.insert(bwFlowerGarden::priceOfNextPot(open));
    // Multiples of 100 up to 10000 pass as prices, so check reports a loss of 37 or 150 unless a
    // table holds that amount.
    for (int k = 1; k <= 100; ++k) prices.insert(100 * k);
    // Free items put 0 in the set, but a spend is looked up when gold has fallen, so it is at
    // least 1.
    prices.erase(0);
    return prices;
}

// deliver compares this total before and after an input; a rise means that some control answered
// it.
int clickCount() {
    int n = 0;
    for (const auto& c : AudioEngine::getInstance()->calls())
        n += c.kind == AudioCallKind::PlayEffect && c.path == "res/music/click.mp3";
    return n;
}

Scene* scene() { return Director::getInstance()->getRunningScene(); }

// Looks through the scene's children rather than at the top layer, so a level under a dialog is
// still found.
GameLayer* levelOnScene() {
    Scene* s = scene();
    if (!s) return nullptr;
    for (Node* c : s->getChildren())
        if (auto* g = dynamic_cast<GameLayer*>(c)) return g;
    return nullptr;
}

bool liveTop() {
    // While a scene change is waiting, the screen on top counts as not live, whatever its own
    // state.
    if (Director::getInstance()->hasPendingScene()) return false;
    Node* top = inputOwner::topLayer(scene());
    return top && inputOwner::isLive(top);
}

// Walks the tree depth first; what goes into buttons is in all too. A hidden node cuts off its
// whole subtree, while a visible widget that takes no touches is still searched for children that
// do.
void collectWidgets(Node* n, std::vector<ui::Widget*>& all, std::vector<ui::Widget*>& buttons) {
    for (Node* c : n->getChildren()) {
        if (auto* w = dynamic_cast<ui::Widget*>(c)) {
            if (!w->isVisible()) continue;
            if (w->isTouchEnabled() && w->isRunning() && w->isVisibleInTree() && w->isEnabledInTree()) {
                Size sz = w->getContentSize();
                // The centre must hit the widget, because that is the point tapWidget touches.
                if (w->hitTest(w->convertToWorldSpace(Vec2(sz.width / 2, sz.height / 2)))) {
                    all.push_back(w);
                    if (dynamic_cast<ui::Button*>(w)) buttons.push_back(w);
                }
            }
        } else if (!c->isVisible()) {
            continue;
        }
        collectWidgets(c, all, buttons);
    }
}

class Monkey {
public:
    // Built after launch, so the prices and the starting gold come from the running game. The
    // multiplication wraps as unsigned and sets neighbouring seeds far apart; seed 0 starts the
    // generator from 1.
    Monkey(long seed, int budget, GameSession& session)
        : rng_(static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ull + 1), budget_(budget), session_(session),
          prices_(priceTable()), gold_(Resource::getInstance()->getGold()) {}

    // Plays until the budget of frames is spent, the game quits or a rule breaks (its text).
    std::string play() {
        while (broken_.empty() && !session_.ended() && frames_ < budget_) act();
        return broken_;
    }
    int frames() const { return frames_; }
    // Frames spent under each top screen or dialog, by class.
    const std::map<std::string, int>& visited() const { return visited_; }

private:
    // Gives 0 to n - 1, and n must be above zero. It works on the raw generator, whose sequence
    // for a seed is fixed by the C++ standard, unlike the results of the library's distributions.
    int pick(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
    // Both ends can come up, as the remainder runs from 0 to 10000.
    float uniform(float a, float b) { return a + (b - a) * static_cast<float>(rng_() % 10001) / 10000.0f; }

    // One turn, which may run many frames. play looks at the budget between turns, so a long wait
    // of 659 frames begun on the last one overruns it by 658.
    void act() {
        Node* top = inputOwner::topLayer(scene());
        const bool onTitle = dynamic_cast<bwStartScene*>(top) != nullptr;
        const bool inLevel = dynamic_cast<GameLayer*>(top) != nullptr;
        // In a level, half of the turns are shots, so that levels end and the continue offer and the
        // finish dialogs come up too.
        if (inLevel) {
            // A tutorial step waits for a touch where its paw points: the monkey follows it at times.
            for (Node* c : top->getChildren())
                if (auto* t = dynamic_cast<Tutorial*>(c); t && pick(3) == 0) {
                    // The target is in the tutorial's own space, so it is converted before the
                    // tap.
                    tap(t->convertToWorldSpace(t->target));
                    return;
                }
            if (pick(2) == 0) {
                shot();
                return;
            }
        }
        // The roll is tried against rising bounds, and a branch whose extra condition fails hands
        // it on. A roll of 50 is a shot in a level but a drag elsewhere; 62 in a level is back()
        // with a gap of 1 to 4 one time in three, and otherwise the quick pair.
        int r = pick(100);
        // Drawing 38 to 79 again below 38 sends 80 of 100 turns on the title to tapWidget.
        if (onTitle && r >= 38 && r < 80) r = pick(38);  // on the title: mostly its buttons, rarely back
        if (r < 38) tapWidget(onTitle);
        else if (r < 46) tap(Vec2(uniform(0, 480), uniform(0, 800)));
        else if (r < 56 && inLevel) shot();
        else if (r < 60) drag(Vec2(uniform(0, 480), uniform(0, 800)), Vec2(uniform(0, 480), uniform(0, 800)), 2 + pick(20));
        else if (r < 66 && (!onTitle || pick(30) == 0) && (!inLevel || pick(3) == 0)) back(1 + pick(2) * pick(4));
        else if (r < 70 && !onTitle) back(0);  // a quick pair, both in one frame
        else if (r < 95) wait(1 + pick(40));
        else wait(60 + pick(600));
    }

    // One frame, then every rule.
    bool tick() {
        // False means that play is over, so callers use tick as a loop condition and stop in the
        // middle of an action.
        if (!broken_.empty() || session_.ended()) return false;
        session_.runFrames(1);
        ++frames_;
        // Skipped once the game has ended, when the rules no longer apply to its scene.
        if (!session_.ended()) check();
        return broken_.empty() && !session_.ended();
    }
    void wait(int n) {
        for (int i = 0; i < n && tick(); ++i) {}
    }

    // Delivers one input through the engine as a player's would come, watching what it changes.
    template <typename F> void deliver(bool startsPress, bool releasesBack, F&& send) {
        if (!broken_.empty() || session_.ended()) return;
        // The count restarts on touch or key down and not on release, so gold taken on the release
        // or in later frames belongs to the press that began it.
        if (startsPress) spentThisPress_ = 0;
        // Everything is read before send, which may change the scene, the wallet or the dialogs.
        // The name is copied as text because the top node may be gone afterwards.
        const bool live = liveTop();
        const bool pendingBefore = Director::getInstance()->hasPendingScene();
        Node* topNow = inputOwner::topLayer(scene());
        const std::string topName = topNow ? topNow->getDescription() : "no screen";
        const bool onTitle = live && dynamic_cast<bwStartScene*>(inputOwner::topLayer(scene()));
        Scene* before = scene();
        const int clicks = clickCount(), gold = Resource::getInstance()->getGold();
        const size_t children = before ? before->getChildrenCount() : 0;
        send(Director::getInstance()->getEventDispatcher());
        if (!live) {
            // A screen that is leaving, opening or covered takes nothing: no click, no gold, no dialog.
            std::string what;
            if (clickCount() != clicks) what = "a click";
            else if (Resource::getInstance()->getGold() != gold) what = "gold";
            else if (scene() == before && before && before->getChildrenCount() != children) what = "a new layer";
            else if (!pendingBefore && Director::getInstance()->hasPendingScene()) what = "a scene change";
            if (!what.empty())
                broken_ = "an input to " + topName + " while it was not live (leaving, opening or covered) made " + what;
        }
        // onTitle was read just before this release, so the title must still have been live after
        // the press. The game has to end during the dispatch itself, with no frame in between.
        if (onTitle && releasesBack && !session_.ended() && !Director::getInstance()->hasEnded())
            broken_ = "the back key on the title screen did not end the game";
    }
    void touch(TouchPhase phase, Vec2 p) {
        deliver(phase == TouchPhase::Began, false, [&](EventDispatcher* d) { d->dispatchTouch(phase, 0, p); });
    }
    void tap(Vec2 p) {
        touch(TouchPhase::Began, p);
        // If the frame breaks a rule or ends the game, the release is not sent and the last tick
        // does nothing.
        if (tick()) touch(TouchPhase::Ended, p);
        tick();
    }
    void drag(Vec2 a, Vec2 b, int steps) {
        touch(TouchPhase::Began, a);
        // The frame comes before each move. With 3 steps the moves go to 1/3, 2/3 and b, and Ended
        // follows the last one with no frame between them.
        for (int i = 1; i <= steps && tick(); ++i) touch(TouchPhase::Moved, a.lerp(b, float(i) / float(steps)));
        if (broken_.empty() && !session_.ended()) touch(TouchPhase::Ended, b);
        tick();
    }
    void shot() {
        Vec2 from(uniform(200, 280), uniform(100, 200));
        // The end lies at least 100 units beyond the start in y, so the drag has a clear
        // direction; it takes 3 to 12 moves.
        drag(from, Vec2(uniform(20, 460), uniform(300, 760)), 3 + pick(10));
    }
    void tapWidget(bool onTitle) {
        Node* top = inputOwner::topLayer(scene());
        std::vector<ui::Widget*> all, buttons;
        if (top) collectWidgets(top, all, buttons);
        if (onTitle && pick(4) != 0) {
            // The title's own switches and host buttons keep a run there; its ways into the game lead on.
            std::vector<ui::Widget*> ways;
            for (ui::Widget* w : buttons)
                for (const char* name : {"puzzleBtn", "chapterBtn", "easyBtn", "normalBtn", "accradeBtn", "hardBtn"})
                    if (w->getName() == name) ways.push_back(w);
            // Where none of these buttons can be touched, the full list stays in use.
            if (!ways.empty()) buttons = ways;
        }
        // Waiting still spends frames, so play reaches its budget on a screen with nothing to
        // touch.
        if (all.empty()) {
            wait(1 + pick(10));
            return;
        }
        // Four times in five a button is chosen if there is one, otherwise a widget from the whole
        // list. That list is not empty here, so pick gets a positive count.
        const auto& from = !buttons.empty() && pick(5) != 0 ? buttons : all;
        ui::Widget* w = from[size_t(pick(int(from.size())))];
        Size sz = w->getContentSize();
        tap(w->convertToWorldSpace(Vec2(sz.width / 2, sz.height / 2)));
    }
    // The back key; `gap` frames between the two presses of a quick pair, or a single press when 1+.
    void back(int gap) {
        // A gap of 0 sends two presses before one frame, and 1 sends a single press. A gap of 3
        // sends a press, runs two frames, presses again and runs one more.
        auto press = [this] {
            deliver(true, false, [](EventDispatcher* d) { d->dispatchKey(KeyCode::KEY_BACK, true); });
            deliver(false, true, [](EventDispatcher* d) { d->dispatchKey(KeyCode::KEY_BACK, false); });
        };
        press();
        if (gap == 0) press();
        for (int i = 1; i < gap && tick(); ++i) {}
        if (gap > 1 && broken_.empty() && !session_.ended()) press();
        tick();
    }

    void check() {
        Scene* s = scene();
        if (!s) return;
        if (Node* top = inputOwner::topLayer(s)) ++visited_[top->getDescription()];
        GameLayer* level = levelOnScene();
        // dialogs also counts those with showState 0, which keeps a board from being called dead
        // while one is still there; pauseOrFinish leaves them out.
        int pauseOrFinish = 0, dialogs = 0;
        bool pauseShown = false;
        for (Node* c : s->getChildren())
            if (auto* d = dynamic_cast<bwDialog*>(c)) {
                ++dialogs;
                if (d->showState == 0) continue;
                if (c->getTag() == TAG_PAUSE) pauseShown = true;
                if (c->getTag() == TAG_PAUSE || c->getTag() == TAG_FINISH) ++pauseOrFinish;
            }
        // The rules run one after another and a later one overwrites the text, so if several break
        // in a frame the last is reported.
        if (level && level->paused && !pauseShown) broken_ = "the level is paused without a visible pause dialog";
        if (pauseOrFinish > 1) broken_ = "two pause or finish dialogs at once";

        // A single live frame sets the count back to 0; the 601st frame in a row without one
        // breaks the rule.
        stuck_ = liveTop() ? 0 : stuck_ + 1;
        if (stuck_ > kStuckFrames) broken_ = "no live screen for 10 s: no way on";
        // A finished level counts as dead if it is on top with no dialog in the scene and the
        // continue offer closed; one frame otherwise restarts the count.
        const bool deadBoard = level && level->finished && !level->continueOpen && dialogs == 0 &&
                               inputOwner::topLayer(s) == level;
        deadFrames_ = deadBoard ? deadFrames_ + 1 : 0;
        if (deadFrames_ > kDeadBoardFrames) broken_ = "a finished level with no dialog and no offer: no way on";

        const int gold = Resource::getInstance()->getGold();
        if (gold < gold_) {
            // The net loss since the last check. From 1500 to 1200 is 300, which is a listed
            // price, but a second loss before the next press breaks the rule even at a valid
            // price.
            const int spent = gold_ - gold;
            if (!prices_.count(spent)) broken_ = "gold taken by an amount that is no price: " + std::to_string(spent);
            else if (++spentThisPress_ > 1) broken_ = "gold taken twice for one press";
        }
        if (gold < 0) broken_ = "the wallet went below zero";
        // Kept after gains too, so earned gold becomes the base for the next comparison.
        gold_ = gold;
    }

    std::mt19937_64 rng_;
    int budget_;
    GameSession& session_;
    std::set<int> prices_;
    int gold_;
    int frames_ = 0;
    int stuck_ = 0;
    int deadFrames_ = 0;
    int spentThisPress_ = 0;
    std::string broken_;
    std::map<std::string, int> visited_;
};

// "7" gives 7 to 7 and "1-100" gives both ends. Empty text, "5-", "9-2", a negative start and
// trailing characters are refused, though first and last may have been written by then.
bool parseRange(const std::string& text, long& first, long& last) {
    char* end = nullptr;
    first = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) return false;
    last = first;
    if (*end == '-') {
        const char* rest = end + 1;
        last = std::strtol(rest, &end, 10);
        if (end == rest) return false;
    }
    return *end == 0 && first >= 0 && last >= first;
}

// One seed, in the process it owns: a fresh data folder, a fixed clock and seed, the monkey's run.
// Writes the frames it ran to `out`; exit status 0 clean, 1 broken.
int runSeed(long seed, int budget, const CommandLine& cli, int out) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pawpop-monkey-XXXXXX").string();
    // mkdtemp writes the final name into tmpl itself, so dir is built after it. On failure nothing
    // goes into the pipe and the parent counts 0 frames.
    if (!::mkdtemp(tmpl.data())) return 3;
    const std::string dir = tmpl + "/";
    // Set before the settings store and the wallet are used below, so that they work in this
    // seed's folder.
    FileUtils::getInstance()->setWritablePath(dir);
    setenv("PAWPOP_SEED", std::to_string(seed).c_str(), 1);
    // A day of its own per seed, so that daily rewards, resets and the garden vary too.
    const double clock = 1767268800.0 + double(seed % 366) * 86400.0 + double(seed % 86400);
    clock::useVirtual(clock);
    HttpClient::getInstance()->setLockstep(true);
    setLogEcho(std::getenv("PAWPOP_LOG") != nullptr);
    // Some progress and gold to spend, different per seed.
    SettingsStore::getInstance()->setIntegerForKey("_maxLevel", int(seed % 40));
    // Adds the difference, so the wallet ends at a set amount whatever it held: seed 7 gives 3000,
    // and the range is 0 to 6000.
    Resource::getInstance()->addGold(int(seed % 5) * 1500 - Resource::getInstance()->getGold());

    int status = 0, ran = 0;
    {
        InputRecorder recorder;
        // Started after the settings and gold are in place and before launch, so the script holds
        // that starting state and input from the first frame on.
        recorder.start(seed, clock, cli.screenWidth, cli.screenHeight);
        GameSession session(makeHeadlessPlatform(), cli.screenWidth, cli.screenHeight);
        if (!session.launch()) {
            std::fprintf(stderr, "pawpop: the game did not start\n");
            status = 3;
        } else {
            Monkey monkey(seed, budget, session);
            std::string broken = monkey.play();
            ran = monkey.frames();
            if (std::getenv("PAWPOP_MONKEY_VERBOSE")) {
                std::printf("monkey seed %ld:", seed);
                for (const auto& [name, n] : monkey.visited()) std::printf(" %s %d", name.c_str(), n);
                std::printf("\n");
            }
            if (!broken.empty()) {
                // A record option is taken as a folder here, with one file per broken seed.
                const std::string path = (cli.record.empty() ? std::string("./") : cli.record + "/") + "monkey-" +
                                         std::to_string(seed) + ".json";
                // Written before another frame can run, so the script's closing step takes a
                // replay up to the frame where the rule broke.
                recorder.write(path);
                std::printf("monkey seed %ld: %s at frame %d; replay: pawpop --headless --script %s --dump FILE\n",
                            seed, broken.c_str(), int(Director::getInstance()->getTotalFrames()), path.c_str());
                std::fflush(stdout);
                status = 1;
            }
        }
        recorder.stop();
    }
    // Sent for broken runs as well; the parent waits in read for this number.
    if (::write(out, &ran, sizeof ran) != sizeof ran) status = 3;
    std::error_code ec;
    // With an error code the removal does not throw, and a folder left behind does not change the
    // result.
    std::filesystem::remove_all(dir, ec);
    return status;
}

} // namespace

int runMonkey(const CommandLine& cli) {
    long first = 0, last = 0;
    if (!parseRange(cli.monkey, first, last)) {
        std::fprintf(stderr, "pawpop: --monkey needs a seed or a range of seeds, for example 1-100\n");
        return 2;
    }
    const int budget = cli.frames > 0 ? cli.frames : kDefaultFrames;
    long clean = 0, broken = 0;
    long long cleanFrames = 0;
    for (long seed = first; seed <= last; ++seed) {
        int fds[2];
        if (::pipe(fds) != 0) return 3;
        // Text still in the buffer would be copied into the child by fork and printed twice.
        std::fflush(stdout);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            int status = runSeed(seed, budget, cli, fds[1]);
            // _exit does not flush stdio, so the child's output is written out first.
            std::fflush(stdout);
            ::_exit(status);
        }
        ::close(fds[1]);
        int ran = 0;
        // The parent has closed its own write end, so a child that dies without reporting gives
        // end of file here instead of an endless wait.
        if (pid < 0 || ::read(fds[0], &ran, sizeof ran) != sizeof ran) ran = 0;
        ::close(fds[0]);
        int status = 0;
        if (pid > 0) ::waitpid(pid, &status, 0);
        // The pid test is needed: after a failed fork status is still 0, which would read as a
        // normal exit with success.
        if (pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            ++clean;
            cleanFrames += ran;
        } else {
            ++broken;
            // A child that exits with 1 has already printed the broken rule and its replay
            // command; other endings are reported here.
            if (!(WIFEXITED(status) && WEXITSTATUS(status) == 1))
                std::printf("monkey seed %ld: the run crashed or could not start (status %d)\n", seed, status);
        }
    }
    std::printf("monkey: %ld of %ld seeds ran clean, %lld frames\n", clean, clean + broken, cleanFrames);
    return broken ? 1 : 0;
}
