#pragma once
// A play-service plug-in: set up once, then asked with the game's play-service events.
class qdGamePluginIterface {
public:
    virtual ~qdGamePluginIterface() = default;
    // Reads its ids and waiting submissions and starts listening to the host.
    virtual void init() = 0;
    // One play-service event (EGAME_PLUGIN_EVENT_TYPE) with an index and a value; 0 or -1.
    virtual int onGameEvent(int type, int index, int value) = 0;
};
