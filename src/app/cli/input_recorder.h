#pragma once
// Records every input the game gets (touches, keys, typed text) with the frame it arrived on, as a
// script that `--headless --script FILE` replays to the same state: the run's seed, clock and
// screen, the store and gold it started from, then the inputs in order.
#include <json/json.h>

#include <string>

class InputRecorder {
public:
    ~InputRecorder();
    // Starts recording from the state the game is about to start from (the data directory chosen).
    void start(long seed, double clock, int width, int height);
    // Stops seeing inputs.
    void stop();
    // The script so far; its last step runs to the current frame.
    Json::Value script() const;
    // Writes the script; false (logged) when the file cannot be written.
    bool write(const std::string& path) const;
    // Inputs recorded so far.
    unsigned inputCount() const { return steps_.size(); }

private:
    void add(Json::Value step);
    Json::Value head_{Json::objectValue};
    Json::Value steps_{Json::arrayValue};
    bool recording_ = false;
};
