#include "bridge/qd_game_java_call_control.h"

#include <algorithm>

qdGameJavaCallControl* qdGameJavaCallControl::getInst() {
    static qdGameJavaCallControl* c = new qdGameJavaCallControl();
    return c;
}

void qdGameJavaCallControl::addListener(bwGameJaveCallbackInterface* l) {
    if (l && std::find(listeners.begin(), listeners.end(), l) == listeners.end()) listeners.push_back(l);
}

void qdGameJavaCallControl::removeListener(bwGameJaveCallbackInterface* l) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), l), listeners.end());
}

int qdGameJavaCallControl::onJavaCall(int type, int value, int extra) {
    if (type == 0) signState = value;
    std::vector<bwGameJaveCallbackInterface*> copy = listeners;
    for (auto* l : copy) l->onJavaCall(type, value, extra);
    return 0;
}
