#pragma once
// A leaderboard neighbour as the host delivered it.
#include <string>

struct ldPlayer {
    std::string name;
    std::string iconUrl;
    std::string score;
    std::string key;
    int index = 0;
};
