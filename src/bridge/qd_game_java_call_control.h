#pragma once
// Fans the Java host's generic callbacks out to the game's listeners, in the order they registered,
// and keeps the last sign-in state the host reported.
#include "app/bw_game_jave_callback_interface.h"

#include <vector>

class qdGameJavaCallControl {
public:
    // The one dispatcher, created on first use and kept for the whole process.
    static qdGameJavaCallControl* getInst();
    // Appends a listener; registering one that is already in the list removes it instead.
    void addListener(bwGameJaveCallbackInterface* l);
    // Removes a listener (nothing when it is not registered).
    void removeListener(bwGameJaveCallbackInterface* l);
    // True when `l` is registered.
    bool hasListener(bwGameJaveCallbackInterface* l) const;
    // Type 0 keeps `value` as the sign-in state; then every listener gets the call in order. Returns 0.
    int onJavaCall(int type, int value, int extra);
    int signState = 1;  // the last sign-in state received: 0 signed in, other values signed out

private:
    std::vector<bwGameJaveCallbackInterface*> listeners;
};
