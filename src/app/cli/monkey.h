#pragma once
// The monkey player: from a seed it plays the whole game headless with random input (taps on live
// widgets and anywhere, drags and shots, back keys single and in quick pairs, waits of every
// length) across the title, the map, every dialog and every mode, and after every frame checks what
// must always hold: never paused without a visible pause dialog, never stuck with no live screen,
// never two pause or finish dialogs, gold spent only by a price and once per press, no input acted
// on by a screen that is leaving or covered, and the game ends when the title screen is left. The
// first broken rule stops the seed and writes the run so far as a replay script.
struct CommandLine;

// Plays every seed of cli.monkey ("N" or "N-M"), each in a process of its own, for cli.frames frames
// (6000 when not given); prints a line per broken seed and a summary of the clean seeds and frames.
// 0 when every seed ran clean, 1 when one broke, 2 for a bad range.
int runMonkey(const CommandLine& cli);
