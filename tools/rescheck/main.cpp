// rescheck: loads every resource the game names, with the engine's own loaders, and reports each name that
// does not resolve on one line saying what to fix. Exit 0 when everything resolves, 1 when something does
// not, 2 on bad usage.
//
//   rescheck <repo-root> [resources.tsv]
//
// The list (default <repo-root>/tools/rescheck/resources.tsv) has one resource a line: kind, name, detail.
// Names in {braces} are read from res/gameconfig; names with %d are expanded where the range is known.
#include "checks.h"

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: rescheck <repo-root> [resources.tsv]\n");
        return 2;
    }
    std::string root = argv[1];
    std::string list = argc == 3 ? argv[2] : root + "/tools/rescheck/resources.tsv";
    engine::FileUtils::getInstance()->setSearchPaths({root});
    engine::setLogEcho(false);

    rescheck::Report report;
    std::vector<rescheck::Entry> entries;
    if (!rescheck::readList(list, entries, report)) {
        report.print();
        return 1;
    }
    rescheck::Checker checker(root, report);
    checker.run(entries);
    report.print();
    engine::Director::getInstance()->reset();  // drains the auto-release pool
    std::printf("rescheck: %zu names checked, %zu problems\n", report.checked, report.problems.size());
    return report.problems.empty() ? 0 : 1;
}
