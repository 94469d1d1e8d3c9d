// The kill test. A child process plays the game's saving paths as fast as it can — level
// results, shop purchases of props and cats, gold earned and spent, lottery pulls, garden pots
// bought and harvested, endless and contest runs paid for at their gates and started — and tells
// the parent, through
// a pipe, what it is about to do and when each change has returned. The parent kills the child with
// SIGKILL at a random moment, opens the saved game as the next launch would (the wallet settles a
// purchase a kill stopped half-way) and checks that every change the child saw return is there,
// that the change in flight is either whole or absent, and that no purchase is half done.
//
//   pawpop_killtest [--kills N] [--seed S] [--data-dir DIR] [--max-delay-ms M]
#include "config/config_outside.h"
#include "config/game_config.h"
#include "config/game_modes.h"
#include "config/resource.h"
#include "engine/clock.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "meta/bw_flower_garden.h"
#include "meta/endless_gates.h"
#include "meta/lottery_board.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kLevels = 12;  // levels whose results are played

// What the child is about to change, or has changed: the saved values it expects afterwards.
struct Message {
    enum Kind : int32_t { Intent = 1, Done = 2, Ready = 3 } kind;
    // 0 earn gold, 1 spend gold, 2 buy props, 3 buy a cat state, 4 level result, 5 lottery pull,
    // 6 buy a garden pot, 7 a pot ripens, 8 harvest a pot, 9 the garden back to three pots,
    // 10 pay for a run at an endless or contest gate, 11 a run starts, 12 the day's runs reset
    int32_t op;
    int32_t gold;      // gold after the change
    int32_t index;     // prop, cat, level or pot index, the lottery prize, the gate or the run's mode
    int32_t value;     // prop count, cat state, level stars, pulls today, open pots or runs today
                       // after the change
    int32_t score;     // level best score, or the last run's start time, after the change
    int32_t maxLevel;  // "_maxLevel" after the change
    int32_t unlocked;  // bit i: cat i becomes unlocked (state 0) with the new "_maxLevel"
};

// The saved state that the checks compare.
struct Saved {
    int gold = 0;
    // prop%dNumber, cat%dState, star%d, score%d, _maxLevel, choujiangTime, unlockHuayuanNumber,
    // huayuanStateList%d, wujincishu, lastWujinRewardTime, paidEndlessRun, paidContestRun
    std::map<std::string, int> keys;
    bool pendingNote = false;
};

std::string key(const char* fmt, int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, i);
    return buf;
}

void quietOutside() {
    auto& h = configOutsideHandlers();
    h.submitLeaderboardScore = [](int, int) {};
    h.reportCommunityScore = [](const char*, int) {};
    h.loadSpriteSheet = [](const std::string&) {};
    h.hostSignState = [] { return 1; };
}

// Opens the saved game in `dir` as a launch does and reads what the checks need.
Saved readSaved(const std::string& dir) {
    auto* store = engine::SettingsStore::getInstance();
    store->open(dir);
    Resource::destroyInstance();
    Saved s;
    s.gold = Resource::getInstance()->getGold();  // settles a purchase stopped half-way
    s.pendingNote = store->hasKey(Resource::kPendingGoldKey);
    for (int i = 0; i < 7; ++i) s.keys[key("prop%dNumber", i)] = store->getIntegerForKey(key("prop%dNumber", i), 2);
    for (int i = 0; i < 5; ++i) s.keys[key("cat%dState", i)] = store->getIntegerForKey(key("cat%dState", i), -1);
    for (int i = 0; i < kLevels; ++i) {
        s.keys[key("star%d", i)] = store->getIntegerForKey(key("star%d", i), 0);
        s.keys[key("score%d", i)] = store->getIntegerForKey(key("score%d", i), 0);
    }
    s.keys["_maxLevel"] = store->getIntegerForKey("_maxLevel", 0);
    s.keys["choujiangTime"] = store->getIntegerForKey("choujiangTime", 0);
    s.keys["unlockHuayuanNumber"] = store->getIntegerForKey("unlockHuayuanNumber", 3);
    for (int i = 0; i < bwFlowerGarden::kPots; ++i)
        s.keys[key("huayuanStateList%d", i)] = store->getIntegerForKey(key("huayuanStateList%d", i), 100);
    s.keys["wujincishu"] = store->getIntegerForKey("wujincishu", 0);
    s.keys["lastWujinRewardTime"] = static_cast<int>(store->getInteger64ForKey("lastWujinRewardTime", 0));
    for (const char* paid : {GameConfig::kPaidEndlessRunKey, GameConfig::kPaidContestRunKey})
        s.keys[paid] = store->getBoolForKey(paid, false) ? 1 : 0;
    Resource::destroyInstance();
    store->close();
    return s;
}

// The stored key of a paid run of `mode`.
const char* paidRunKey(int mode) {
    return mode == MODE_CONTEST ? GameConfig::kPaidContestRunKey : GameConfig::kPaidEndlessRunKey;
}

// The state after a change described by `m`, starting from `s`.
Saved apply(Saved s, const Message& m) {
    s.gold = m.gold;
    if (m.op == 2) s.keys[key("prop%dNumber", m.index)] = m.value;
    if (m.op == 3) s.keys[key("cat%dState", m.index)] = m.value;
    if (m.op == 4) {
        s.keys[key("star%d", m.index)] = m.value;
        s.keys[key("score%d", m.index)] = m.score;
        s.keys["_maxLevel"] = m.maxLevel;
        for (int i = 0; i < 5; ++i)
            if (m.unlocked & (1 << i)) s.keys[key("cat%dState", i)] = 0;
    }
    if (m.op == 5) {
        s.keys["choujiangTime"] = m.value;
        for (int p : lottery::prizeFor(m.index).props) s.keys[key("prop%dNumber", p)] += 1;
    }
    if (m.op == 6 || m.op == 9) s.keys["unlockHuayuanNumber"] = m.value;
    if (m.op == 7) s.keys[key("huayuanStateList%d", m.index)] = bwFlowerGarden::kRipe;
    if (m.op == 8) {
        s.keys[key("huayuanStateList%d", m.index)] = 0;
        if (m.index >= 2) s.keys[key("prop%dNumber", m.index - 2)] += 1;
    }
    if (m.op == 10) {
        const auto gate = static_cast<PUBLIC_UI_TYPE>(m.index);
        s.keys[paidRunKey(endless_gates::modeOf(gate))] = 1;
        if (gate == PUBLIC_UI_HUANMANHUIFU) s.keys["lastWujinRewardTime"] = 0;
    }
    if (m.op == 11) {
        s.keys["wujincishu"] = m.value;
        s.keys["lastWujinRewardTime"] = m.score;
        s.keys[paidRunKey(m.index)] = 0;
    }
    if (m.op == 12) s.keys["wujincishu"] = s.keys["lastWujinRewardTime"] = 0;
    return s;
}

// Changes that exchange gold for stored goods (or goods and gold for a claim, or a paid run for
// a counted one) in one go.
bool isExchange(int op) { return op == 2 || op == 3 || op == 5 || op == 6 || op == 8 || op == 10 || op == 11; }

// Changes written as a few values one after the other: in flight, any mix of old and new values.
bool isPiecewise(int op) { return op == 4 || op == 12; }

bool send(int fd, const Message& m) { return ::write(fd, &m, sizeof m) == static_cast<ssize_t>(sizeof m); }

// The child: random saving work until it is killed.
[[noreturn]] void playUntilKilled(const std::string& dir, int fd, uint32_t seed) {
    engine::setLogEcho(false);
    engine::FileUtils::getInstance()->setWritablePath(dir);
    engine::SettingsStore::getInstance()->open(dir);
    Resource::destroyInstance();
    GameConfig config;
    GameConfig::setInst(&config);
    config.init();
    config.gameMode = MODE_LEVEL;
    Resource* wallet = Resource::getInstance();
    std::mt19937 rng(seed);
    Message ready {};
    ready.kind = Message::Ready;
    if (!send(fd, ready)) _exit(2);
    for (;;) {
        Message m {};
        m.kind = Message::Intent;
        m.op = static_cast<int>(rng() % 13);
        const int gold = wallet->getGold();
        if (m.op == 0) {
            const int d = 1 + static_cast<int>(rng() % 400);
            m.gold = gold + d;
            send(fd, m);
            wallet->addGold(d);
        } else if (m.op == 1) {
            const int d = 1 + static_cast<int>(rng() % 60);
            m.gold = std::max(0, gold - d);
            send(fd, m);
            wallet->addGold(-d);
        } else if (m.op == 2) {
            m.index = static_cast<int>(rng() % 7);
            PropData* prop = config.getPropByIndex(m.index);
            if (!prop || gold < prop->price) continue;
            m.gold = gold - prop->price;
            m.value = prop->count + prop->buyCount;
            send(fd, m);
            if (!config.buyPropData(m.index, m.value, prop->price)) _exit(3);
        } else if (m.op == 3) {
            m.index = static_cast<int>(rng() % 5);
            CatData* cat = config.getCatData(m.index);
            if (!cat || cat->state > 2) continue;
            const int price = cat->getPrice();
            if (gold < price) continue;
            m.gold = gold - price;
            m.value = cat->state < 1 ? 1 : cat->state + 1;
            send(fd, m);
            if (!config.buyCatData(m.index, m.value, price)) _exit(3);
        } else if (m.op == 5) {
            // A pull with a drawn prize, paid and given as the lottery board does at the pull.
            const int cost = lottery::pullCost(config.getChoujiangTime());
            if (gold < cost) continue;
            m.index = static_cast<int>(rng() % lottery::kPrizeCount);
            const lottery::Prize prize = lottery::prizeFor(m.index);
            m.gold = gold - cost + prize.gold;
            m.value = config.getChoujiangTime() + 1;
            send(fd, m);
            if (!lottery::storePull(cost, prize)) _exit(3);
        } else if (m.op == 6) {
            const int open = config.getUnlockHuayuanNumber();
            const int price = bwFlowerGarden::priceOfNextPot(open);
            if (open >= bwFlowerGarden::kPots || gold < price) continue;
            m.gold = gold - price;
            m.value = open + 1;
            send(fd, m);
            if (!bwFlowerGarden::buyNextPot()) _exit(3);
        } else if (m.op == 7 || m.op == 8) {
            m.index = static_cast<int>(rng() % bwFlowerGarden::kPots);
            const bool ripe = config.getHuayuanRewardStateByIndex(m.index) == bwFlowerGarden::kRipe;
            if (m.op == 7) {
                if (ripe) continue;
                m.gold = gold;
                send(fd, m);
                config.setHuayuanRewardStateByIndex(m.index, bwFlowerGarden::kRipe);
            } else {
                if (!ripe) continue;
                m.gold = m.index >= 2 ? gold : gold + (m.index == 0 ? 19 : 29);
                send(fd, m);
                if (!bwFlowerGarden::harvestPot(m.index)) _exit(3);
            }
        } else if (m.op == 10) {
            // A gate's confirm, as the public dialog pays it: never for a run already paid.
            constexpr PUBLIC_UI_TYPE kGates[] = {PUBLIC_UI_MIANFEIYONGWAN, PUBLIC_UI_HUANMANHUIFU,
                                                 PUBLIC_UI_MIANFEIYONGWAN_ZHENGBA};
            const PUBLIC_UI_TYPE gate = kGates[rng() % 3];
            const int price = endless_gates::priceOf(gate, config.getWujinCishu());
            if (endless_gates::runIsPaid(gate) || gold < price) continue;
            m.index = gate;
            m.gold = gold - price;
            send(fd, m);
            if (!endless_gates::buyRun(gate)) _exit(3);
        } else if (m.op == 11) {
            // The pre-level dialog starts a run of either mode, paid for or free.
            m.index = rng() % 2 ? MODE_CONTEST : MODE_ENDLESS;
            m.gold = gold;
            m.value = config.getWujinCishu() + 1;
            m.score = static_cast<int>(engine::clock::deviceTime());
            send(fd, m);
            config.countEndlessRun(m.index, m.score);
        } else if (m.op == 12) {
            m.gold = gold;
            send(fd, m);
            config.resetWujinCishu();
        } else if (m.op == 9) {
            if (config.getUnlockHuayuanNumber() < bwFlowerGarden::kPots) continue;
            m.gold = gold;
            m.value = 3;
            send(fd, m);
            config.setUnlockHuayuanNumber(3);
        } else {
            // A level the map lets the player play: one reached so far.
            m.index = static_cast<int>(rng() % static_cast<unsigned>(std::min(kLevels, config.maxLevel + 1)));
            LevelData* level = config.getLevelData(m.index, 0);
            if (!level) continue;
            const int score = 1 + static_cast<int>(rng() % 90000);
            const int stars = 1 + static_cast<int>(rng() % 3);
            m.gold = gold;
            m.value = std::max(level->stars, stars);
            m.score = std::max(level->bestScore, score);
            m.maxLevel = config.maxLevel == m.index && config.maxLevel < 209 ? m.index + 1 : config.maxLevel;
            if (m.maxLevel != config.maxLevel)
                for (int i = 0; i < 5; ++i)
                    if (CatData* cat = config.getCatData(i); cat && cat->state < 0 && cat->unlockLevel <= m.maxLevel)
                        m.unlocked |= 1 << i;
            send(fd, m);
            config.setPassedData(m.index, score, stars, true);
        }
        m.kind = Message::Done;
        if (!send(fd, m)) _exit(2);
    }
}

struct Totals {
    long kills = 0, acknowledged = 0, purchases = 0, inFlightLanded = 0, inFlightAbsent = 0, settled = 0;
    long lost = 0, halfPurchases = 0, otherFaults = 0;
    long runsPaid = 0, runsStarted = 0, runsInFlight = 0;  // paid runs bought and runs started
};

std::string describe(const Saved& s) {
    std::string out = "gold " + std::to_string(s.gold);
    for (const auto& [k, v] : s.keys) out += " " + k + "=" + std::to_string(v);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    long kills = 1000;
    uint32_t seed = 20261225;
    int maxDelayMs = 40;
    std::string dir;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--kills") kills = std::atol(argv[i + 1]);
        else if (a == "--seed") seed = static_cast<uint32_t>(std::atol(argv[i + 1]));
        else if (a == "--data-dir") dir = argv[i + 1];
        else if (a == "--max-delay-ms") maxDelayMs = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "pawpop_killtest: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (kills < 1 || maxDelayMs < 1) {
        std::fprintf(stderr, "pawpop_killtest: --kills and --max-delay-ms need positive numbers\n");
        return 2;
    }
    bool scratch = dir.empty();
    if (scratch) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pawpop-killtest-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            std::fprintf(stderr, "pawpop_killtest: no temporary folder\n");
            return 1;
        }
        dir = tmpl;
    }
    if (dir.back() != '/') dir += '/';
    std::filesystem::create_directories(dir);
    engine::setLogEcho(false);
    quietOutside();
    engine::FileUtils::getInstance()->setWritablePath(dir);

    // A starting purse so that purchases happen from the first round, and the values a first
    // launch stores (the child's launches store them again, unchanged).
    engine::SettingsStore::getInstance()->open(dir);
    Resource::destroyInstance();
    Resource::getInstance()->addGold(5000 - Resource::getInstance()->getGold());
    {
        GameConfig first;
        GameConfig::setInst(&first);
        first.init();
        GameConfig::setInst(nullptr);
    }
    Resource::destroyInstance();
    engine::SettingsStore::getInstance()->close();

    std::mt19937 rng(seed);
    Totals t;
    Saved before = readSaved(dir);
    for (long round = 0; round < kills; ++round) {
        int fds[2];
        if (::pipe(fds) != 0) return 1;
        pid_t pid = ::fork();
        if (pid < 0) return 1;
        if (pid == 0) {
            ::close(fds[0]);
            playUntilKilled(dir, fds[1], static_cast<uint32_t>(rng()));
        }
        ::close(fds[1]);
        // The kill lands while the child writes, not while it loads the game.
        Message ready {};
        if (::read(fds[0], &ready, sizeof ready) != static_cast<ssize_t>(sizeof ready) || ready.kind != Message::Ready) {
            std::fprintf(stderr, "round %ld: the child did not start\n", round);
            ++t.otherFaults;
        }
        ::usleep(static_cast<useconds_t>(1000 + rng() % (static_cast<unsigned>(maxDelayMs) * 1000)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status)) {
            std::fprintf(stderr, "round %ld: the child ended by itself (status %d)\n", round, status);
            ++t.otherFaults;
        }
        ++t.kills;
        // Replay the child's messages on the state it started from.
        Saved acked = before, intended = before;
        bool inFlight = false;
        Message m {};
        int lastOp = -1;
        while (::read(fds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m)) {
            if (m.kind == Message::Intent) {
                intended = apply(acked, m);
                inFlight = true;
                lastOp = m.op;
            } else {
                acked = intended;
                inFlight = false;
                ++t.acknowledged;
                if (isExchange(m.op)) ++t.purchases;
                if (m.op == 10) ++t.runsPaid;
                if (m.op == 11) ++t.runsStarted;
            }
        }
        ::close(fds[0]);
        if (inFlight && (lastOp == 10 || lastOp == 11)) ++t.runsInFlight;
        const bool noteLeft = engine::SettingsStore::getInstance()->open(dir) &&
                              engine::SettingsStore::getInstance()->hasKey(Resource::kPendingGoldKey);
        engine::SettingsStore::getInstance()->close();
        if (noteLeft) ++t.settled;
        Saved now = readSaved(dir);
        if (now.pendingNote) {
            std::fprintf(stderr, "round %ld: the purchase note survived start-up\n", round);
            ++t.otherFaults;
        }
        now.pendingNote = false;
        const bool isAcked = now.gold == acked.gold && now.keys == acked.keys;
        const bool isIntended = inFlight && now.gold == intended.gold && now.keys == intended.keys;
        if (isAcked) {
            if (inFlight) ++t.inFlightAbsent;
        } else if (isIntended) {
            ++t.inFlightLanded;
        } else {
            // A level result is three stored values written one after the other (the day's reset
            // of the runs two): in flight, any mix of old and new values is a change not yet
            // acknowledged.
            bool partialLevel = inFlight && isPiecewise(lastOp) && now.gold == acked.gold;
            for (const auto& [k, v] : now.keys)
                if (v != acked.keys[k] && v != intended.keys[k]) partialLevel = false;
            if (partialLevel) {
                ++t.inFlightLanded;
            } else {
                const bool half = inFlight && isExchange(lastOp);
                std::fprintf(stderr, "round %ld: %s\n  saved:        %s\n  acknowledged: %s\n  in flight:    %s\n",
                             round, half ? "a purchase is half done" : "an acknowledged change was lost",
                             describe(now).c_str(), describe(acked).c_str(), describe(intended).c_str());
                ++(half ? t.halfPurchases : t.lost);
            }
        }
        before = now;
        if ((round + 1) % 100 == 0)
            std::printf("%ld kills, %ld acknowledged changes, %ld purchases\n", round + 1, t.acknowledged,
                        t.purchases);
        std::fflush(stdout);
    }
    std::printf("kills %ld\nacknowledged changes %ld (purchases %ld; endless and contest runs paid %ld, started %ld)\n"
                "change in flight at the kill: landed %ld, absent %ld (a run paid or started: %ld)\n"
                "purchases finished by start-up %ld\nlost acknowledged changes %ld\nhalf-done purchases %ld\n"
                "other faults %ld\n",
                t.kills, t.acknowledged, t.purchases, t.runsPaid, t.runsStarted, t.inFlightLanded, t.inFlightAbsent,
                t.runsInFlight, t.settled, t.lost, t.halfPurchases, t.otherFaults);
    if (scratch) std::filesystem::remove_all(dir);
    return (t.lost || t.halfPurchases || t.otherFaults) ? 1 : 0;
}
