// A scripted session with the desktop Java host attached through the real bridge: a won level, a
// bought continue and a skip, a level lost by declining the continue, a prop bought in the shop, an
// endless run whose declined continue opens the leaderboard, the task board opened and closed, and
// back keys in a level, on boards and on the level map. Every event the host heard is checked, in
// order, against what each of these moments sends.
#include "support/run_pawpop.h"

#include <sstream>

using namespace cli_test;

namespace {

// The host's own lines ("host: ad 3") from the game's output, without the prefix.
std::vector<std::string> hostLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (l.rfind("host: ", 0) == 0) lines.push_back(l.substr(6));
    return lines;
}

std::string stat(int event, const std::string& name, int value) {
    return "stat " + std::to_string(event) + " " + name + " " + std::to_string(value);
}

} // namespace

TEST(HostEventsCommandLine, AScriptedSessionTellsTheHostEveryResultPurchaseAndBackKey) {
    Workdir w;
    const std::string d = w.file("");
    w.write("script.json", R"({
        "store": {"mapTutorialIndex": 2, "tutorialType": 12, "hasxinshoulibao": true, "_maxLevel": 3},
        "gold": 5000,
        "steps": [
            {"wait": 200}, {"press": "puzzleBtn"}, {"wait": 30},
            {"press": "levelBtn0"}, {"wait": 30}, {"press": "startBtn"}, {"wait": 150},
            {"key": "back"}, {"wait": 45}, {"key": "back"}, {"wait": 45},
            {"end": "win"}, {"wait": 700}, {"dump": ")" + d + R"(won.json"},
            {"press": "nextBtn"}, {"wait": 200}, {"press": "startBtn"}, {"wait": 200},
            {"end": "lose"}, {"wait": 40}, {"press": "addbtn"}, {"wait": 40},
            {"end": "lose"}, {"wait": 40}, {"press": "skipbtn"}, {"wait": 700}, {"dump": ")" + d + R"(skipped.json"},
            {"press": "nextBtn"}, {"wait": 200}, {"press": "startBtn"}, {"wait": 200},
            {"end": "lose"}, {"wait": 40}, {"press": "addskipViewbg/closebtn"}, {"wait": 60},
            {"press": "shopbtn"}, {"wait": 30}, {"press": "shopBtn1"}, {"wait": 10}, {"press": "buyBtn"}, {"wait": 30},
            {"key": "back"}, {"wait": 30}, {"key": "back"}, {"wait": 200},
            {"press": "wujin"}, {"wait": 30}, {"press": "startBtn"}, {"wait": 200},
            {"end": "win"}, {"wait": 400}, {"end": "lose"}, {"wait": 40}, {"press": "addskipViewbg/closebtn"}, {"wait": 60},
            {"dump": ")" + d + R"(ranking.json"},
            {"key": "back"}, {"wait": 30}, {"key": "back"}, {"wait": 200},
            {"board": 8}, {"wait": 30}, {"key": "back"}, {"wait": 30}, {"dump": ")" + d + R"(map.json"},
            {"key": "back"}, {"wait": 200}
        ]})");
    // The JVM keeps its start-up allocations to the end of the process: not the game's leaks.
    w.write("lsan.supp", "leak:libjvm.so\nleak:libjava.so\n");
    const std::string env = "PAWPOP_JAVA_HOST=" PAWPOP_BINARY_DIR "/java-host LSAN_OPTIONS=suppressions=" + w.file("lsan.supp");
    std::string out;
    const int status = runPawpop("--headless --seed 7 --data-dir " + w.file("data") + " --script " +
                                     w.file("script.json") + " --dump " + w.file("end.json"),
                                 &out, env);
    if (status != 0) {
        // The last lines of the game's log say which step did not go through.
        const Json::Value log = readJson(w.file("end.json"))["log"];
        for (Json::ArrayIndex i = log.size() > 15 ? log.size() - 15 : 0; i < log.size(); ++i)
            ADD_FAILURE() << log[i].asString();
    }
    ASSERT_EQ(status, 0);

    const Json::Value won = readJson(w.file("won.json"));
    const Json::Value skipped = readJson(w.file("skipped.json"));
    const Json::Value ranking = readJson(w.file("ranking.json"));
    const Json::Value map = readJson(w.file("map.json"));
    const Json::Value end = readJson(w.file("end.json"));
    const int stars1 = won["store"]["star0"].asInt(), stars2 = skipped["store"]["star1"].asInt();
    ASSERT_GE(stars1, 1);
    const std::vector<std::string> expected = {
        "ad 0", "ad 1",                       // resources set up
        "play 10 null 1",                     // the first start scene signs in (answered at once)
        stat(5, "759", 1),                    // level 1 started with cat 0
        "ad 2", "ad 2",                       // back key in the level: pause, resume
        "ad 3",                               // the finish dialog of a win
        stat(5, "761", 10 + stars1), stat(5, "762", 100 + won["game"]["shotsFired"].asInt()),
        stat(0, "unlocklevel", 1), stat(5, "997", 11),
        stat(5, "759", 1),                    // level 2
        stat(5, "757", 2),                    // a continue bought
        "ad 3",                               // skipped for gold: a win
        stat(5, "761", 20 + stars2), stat(5, "762", 200 + skipped["game"]["shotsFired"].asInt()),
        stat(0, "unlocklevel", 2), stat(5, "997", 21),
        stat(5, "759", 1),                    // level 3
        "ad 4", stat(4, "faildlevel", 3), stat(5, "997", 32),  // the continue declined
        stat(5, "747", 1),                    // prop 0 bought in the shop
        stat(5, "751", 1),                    // the endless run starts
        "ad 3",                               // its finish dialog
        stat(5, "760", 2),                    // back key on the level map at the last level played (index 2)
    };
    // A new best of the story levels goes to the play service each time it is saved (the win is saved
    // when the board is cleared and again with the bonus points); the last one is the stored best.
    std::vector<std::string> heard, bests;
    for (const std::string& l : hostLines(out))
        (l.rfind("play 13 ", 0) == 0 ? bests : heard).push_back(l);
    EXPECT_EQ(heard, expected);
    ASSERT_FALSE(bests.empty());
    EXPECT_EQ(bests.back(), "play 13 pawpop_all_levels " + std::to_string(won["store"]["score0"].asInt()));

    // The declined endless run opened the leaderboard over its finish dialog, with the player's score.
    ASSERT_EQ(ranking["dialogClasses"].size(), 2u);
    EXPECT_EQ(ranking["dialogClasses"][0].asString(), "GameFinishLayer");
    EXPECT_EQ(ranking["dialogClasses"][1].asString(), "bwPublicLayer");
    EXPECT_TRUE(logHas(ranking, "playdata: rank:1,name:Endless,score:" + std::to_string(ranking["game"]["score"].asInt())));
    // The prop bought counts for daily task 1; the map back key went to the start scene.
    EXPECT_EQ(map["store"]["meirirenwu1"].asInt(), 1);
    EXPECT_EQ(end["scene"].asString(), "bwStartScene");
}
