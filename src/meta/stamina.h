#pragma once
// Stamina ("tili"): the units a story or reward level costs. The count is never ticked by a timer:
// it is worked out on demand from the stored count and the device-clock second it was stored at,
// one unit per configured interval, up to the configured maximum.

// The stamina operations of the main control (it forwards getTiliNumber and useTili here).
class bwStamina {
public:
    // Units one story or reward level costs.
    static constexpr int kLevelCost = 100;
    // Units regrown past which a read writes the new count back (half a level's cost).
    static constexpr int kWriteBackUnits = 50;

    // The current count, regrowth included; writes the stored pair back when it reached the maximum
    // or more than kWriteBackUnits units grew back. 0 without a configuration.
    static int getTiliNumber();
    // Spends n units when the count is strictly greater than n (negative n gives -n back, capped at
    // the maximum); true when it did. The stamina clock moves to now on every non-zero change.
    static bool useTili(int n);
    // Seconds until the count reaches `units` by regrowth (0 when it already has; -1 when regrowth
    // never gets there, the units being above the maximum).
    static int secondsUntil(int units);
};
