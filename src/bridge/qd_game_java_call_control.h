#pragma once
// Fans the Java host's generic callbacks out to the game's listeners, in the order they registered.
#include "app/bw_game_jave_callback_interface.h"

#include <vector>

class qdGameJavaCallControl {
public:
    static qdGameJavaCallControl* getInst();
    // Adds a listener (once).
    void addListener(bwGameJaveCallbackInterface* l);
    void removeListener(bwGameJaveCallbackInterface* l);
    // Passes a host call to every listener; type 0 also keeps the sign-in state.
    int onJavaCall(int type, int value, int extra);
    int signState = 1;  // the last sign-in state received (1 signed out)

private:
    std::vector<bwGameJaveCallbackInterface*> listeners;
};
