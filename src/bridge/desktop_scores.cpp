/*
 * Keeps one best score per leaderboard in a map backed by a JSON file, and turns those bests into
 * ranked rows. Reporting, looking up and listing all reach the map through bests(), which loads it
 * on first use and holds it in a static cache. Only report() changes a score, and it then rewrites
 * the whole file from the map.
 */
#include "bridge/desktop_scores.h"

#include "engine/file_utils.h"
#include "engine/log.h"

#include <json/json.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>

namespace desktop_scores {
namespace {

// The bests as read from one data directory.
struct Bests {
    std::string path;  // the file they came from
    std::map<std::string, int> score;
};

std::unique_ptr<Bests>& cache() {
    static std::unique_ptr<Bests> b;
    return b;
}

std::string filePath() { return engine::FileUtils::getInstance()->getWritablePath() + kFileName; }

// The bests of the current data directory, read on first use (a damaged file counts as none).
Bests& bests() {
    const std::string path = filePath();
    std::unique_ptr<Bests>& b = cache();
    // A changed writable directory also causes a reload. That destroys the old object, so don't
    // hold a reference from bests() across a later call.
    if (b && b->path == path) return *b;
    b = std::make_unique<Bests>();
    // The empty result is cached before the file is opened, so a missing or damaged file is not
    // read again on every call.
    b->path = path;
    auto* fu = engine::FileUtils::getInstance();
    if (!fu->isFileExist(path)) return *b;
    Json::Value doc;
    Json::CharReaderBuilder reader;
    std::string errors;
    std::istringstream in(fu->getStringFromFile(path));
    if (!Json::parseFromStream(reader, in, &doc, &errors) || !doc.isObject()) {
        engine::log("community: %s is unreadable, the leaderboards start empty", path.c_str());
        return *b;
    }
    // Entries that are not positive integers are skipped, and the next write drops them from the
    // file.
    for (const std::string& name : doc.getMemberNames())
        if (doc[name].isInt() && doc[name].asInt() > 0) b->score[name] = doc[name].asInt();
    return *b;
}

void write(const Bests& b) {
    Json::Value doc(Json::objectValue);
    for (const auto& [name, score] : b.score) doc[name] = score;
    Json::StreamWriterBuilder w;
    w["indentation"] = "  ";
    if (!engine::FileUtils::getInstance()->writeFileAtomically(b.path, Json::writeString(w, doc) + "\n"))
        engine::log("community: the scores could not be written to %s", b.path.c_str());
}

// The boards the contest board gathers, with the word each row is named by.
struct Gathered {
    const char* leaderboard;
    const char* name;
};
const Gathered kContestRows[] = {
    {"game_scores_zhengba", "Contest"},
    {"zhengbasai_20150312", "Endless"},
    {"game_scores_wujin", "Endless run"},
};
constexpr const char* kContestBoard = "zhengbasai_20150312";

} // namespace

void report(const std::string& leaderboard, int score) {
    if (leaderboard.empty() || score <= 0) return;
    Bests& b = bests();
    // A new leaderboard starts at 0 here, which any score that got this far beats. With 120
    // stored, 120 changes nothing and 121 is saved.
    int& kept = b.score[leaderboard];
    if (score <= kept) return;
    kept = score;
    write(b);
}

int best(const std::string& leaderboard) {
    const Bests& b = bests();
    auto it = b.score.find(leaderboard);
    return it == b.score.end() ? 0 : it->second;
}

std::vector<DesktopScoreRow> rowsFor(const std::string& leaderboard) {
    std::vector<DesktopScoreRow> rows;
    if (leaderboard == kContestBoard) {
        for (const Gathered& g : kContestRows)
            if (int s = best(g.leaderboard)) rows.push_back({g.name, s, 0});
    } else if (int s = best(leaderboard)) {
        rows.push_back({"You", s, 0});
    }
    // Equal scores keep the order of kContestRows but still get different ranks: 300, 300, 50
    // become 1, 2, 3.
    std::stable_sort(rows.begin(), rows.end(), [](const DesktopScoreRow& a, const DesktopScoreRow& b) {
        return a.score > b.score;
    });
    for (size_t i = 0; i < rows.size(); ++i) rows[i].rank = static_cast<int>(i) + 1;
    return rows;
}

void forget() { cache().reset(); }

} // namespace desktop_scores
