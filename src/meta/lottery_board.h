#pragma once
// The lottery's rules: what the next pull of the day costs and which probability table it uses,
// the weighted draw over a table, and what each of the 17 prizes pays. The reel and the lever live
// in the public dialog (board PUBLIC_UI_CHOUJIANG).
#include <string>
#include <vector>

namespace lottery {

// Prizes on the reel.
inline constexpr int kPrizeCount = 17;
// Probability tables; pulls beyond the fifth of a day keep using the last.
inline constexpr int kTableCount = 5;
// How far the lever may be pulled down, in design units.
inline constexpr float kLeverTravel = 60;

// Gold the next pull costs after `pullsToday` pulls: 0 (free), 50, 100, 150, then 200.
int pullCost(int pullsToday);
// Probability table of the next pull: the pull number, at most 4.
int pullTable(int pullsToday);
// The prize index for a roll r in 0..99 over table `table` of the configured percentages; `previous`
// when the table leaves r without a prize (it sums to less than 100).
int drawPrize(int r, int table, int previous);

// What one prize pays.
struct Prize {
    int gold = 0;            // gold added to the wallet
    std::vector<int> props;  // one of each of these props
};
// The prize of result index i (empty outside 0..16).
Prize prizeFor(int index);
// Stores one pull whole or not at all: its cost paid, the day's pull counted and the prize's gold
// and props given, in one exchange with the wallet. False, storing nothing, when the gold is short.
bool storePull(int cost, const Prize& prize);
// What the board says a prize won ("You won 19 gold!"); empty for no prize.
std::string prizeWords(const Prize& prize);
// Where the flights of a prize of n pictures land, left to right (gold first).
std::vector<float> flightXs(int pictures);

} // namespace lottery
