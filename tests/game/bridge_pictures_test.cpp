// Player pictures and logged answers: every id gets a file of its own inside the writable folder,
// and an answer's body goes into the log as one short line.
#include "bridge/curl_tool_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(PlayerPictures, DistinctIdsGetDistinctFilesInsideTheFolder) {
    // This id and the one with an added "y" share their first 3000 characters. Cutting a name to
    // the permitted 200 would merge them, so the end of the id must influence the name too.
    const std::string longId(3000, 'x');
    // The first four ids differ only in one character. Replacing awkward characters by "_" would
    // give all four the same file.
    const std::string ids[] = {"a.b", "a/b", "a b", "a_b", "ab", "", ".", "..", "_", "../../etc/passwd",
                               "\xc3\xa9t\xc3\xa9", "12345", longId, longId + "y"};
    std::set<std::string> names;
    for (const std::string& id : ids) {
        const std::string name = curlToolManager::pictureFileName(id.c_str());
        EXPECT_EQ(name.find('/'), std::string::npos) << id;
        EXPECT_NE(name, ".");
        EXPECT_NE(name, "..");
        EXPECT_FALSE(name.empty());
        EXPECT_LE(name.size(), 200u) << "a name the file system takes";
        names.insert(name);
    }
    // A set drops duplicates, so its size equals the number of ids only if all the names differ.
    EXPECT_EQ(names.size(), std::size(ids)) << "two ids shared one picture file";
    EXPECT_EQ(curlToolManager::pictureFileName("Player-42"), "Player-42") << "plain ids keep their name";
}

TEST(PlayerPictures, LoggedBodiesAreAShortLineWithControlBytesEscaped) {
    const std::string huge(3 * 1024 * 1024, 'A');
    const std::string line = curlToolManager::logSnippet(huge);
    EXPECT_LT(line.size(), 120u);
    // The size given is that of the whole body, 3 * 1024 * 1024 = 3145728, although the line
    // itself stays below 120 characters.
    EXPECT_NE(line.find("3145728 bytes"), std::string::npos) << line;
    // The length 12 is passed because the text contains a zero byte, at which a plain C string
    // would end and lose the final "x".
    const std::string odd = curlToolManager::logSnippet(std::string("2026\n\r\x1b[2J\x00x", 12));
    EXPECT_EQ(odd.find('\n'), std::string::npos);
    EXPECT_EQ(odd.find('\x1b'), std::string::npos);
    EXPECT_NE(odd.find("\\x0a"), std::string::npos) << odd;
    EXPECT_NE(odd.find("\\x00x"), std::string::npos) << odd;
    EXPECT_EQ(curlToolManager::logSnippet("2026-12-25 08:30:00"), "2026-12-25 08:30:00");
}

} // namespace
