/*
 * Keeps a list of listener pointers and passes each host call on to them. onJavaCall stores a type
 * 0 value in signState before any listener runs, then walks a snapshot of the list. Listeners are
 * not owned or deleted here, so each must be removed before it is destroyed.
 */
#include "bridge/qd_game_java_call_control.h"

#include <algorithm>

qdGameJavaCallControl* qdGameJavaCallControl::getInst() {
    static qdGameJavaCallControl* c = new qdGameJavaCallControl();
    return c;
}

void qdGameJavaCallControl::addListener(bwGameJaveCallbackInterface* l) {
    if (!l) return;
    auto it = std::find(listeners.begin(), listeners.end(), l);
    if (it != listeners.end()) listeners.erase(it);
    else listeners.push_back(l);
}

void qdGameJavaCallControl::removeListener(bwGameJaveCallbackInterface* l) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), l), listeners.end());
}

bool qdGameJavaCallControl::hasListener(bwGameJaveCallbackInterface* l) const {
    return std::find(listeners.begin(), listeners.end(), l) != listeners.end();
}

int qdGameJavaCallControl::onJavaCall(int type, int value, int extra) {
    if (type == 0) signState = value;
    // A listener may leave the list while it is called (a control destroyed by a scene change).
    std::vector<bwGameJaveCallbackInterface*> copy = listeners;
    // hasListener checks the live list: when A removes B during its call, B is skipped, and a
    // listener added meanwhile waits for the next call.
    for (auto* l : copy)
        if (hasListener(l)) l->onJavaCall(type, value, extra);
    return 0;
}
