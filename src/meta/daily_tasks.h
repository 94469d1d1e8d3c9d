#pragma once
// The daily reset of the meta-game's per-day counters, and what the daily tasks open and pay.
// The task list itself is board PUBLIC_UI_MEIRIRENWU of the public dialog.
#include <cstdint>

namespace daily {

// Tasks of the list (indices 0..6).
inline constexpr int kTaskCount = 7;

// The calendar day of a moment (seconds since 1970) in the device's local time, as one number
// (year, month and day together).
long localDay(int64_t seconds);
// The daily reset on the device clock: on the first call of a new local day (a moment later than
// "LastRenwuTime" on another calendar date) clears the lottery pulls, gives back three contest
// entries, sets every task to 0, stores the moment, gives back three garden harvests and clears the
// endless plays and their cool-down. True when it reset. The main control's refreshMeiriRenwu forwards here.
bool refreshMeiriRenwu(int64_t now);
// The same at the device clock's present moment.
bool refreshMeiriRenwu();

// What the go button of task i opens.
enum class TaskGoal { PreLevel, ShopProps, ShopCats };
TaskGoal goalOfTask(int task);

} // namespace daily
