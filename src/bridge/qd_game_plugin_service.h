#pragma once
// The plug-in service: owns the play-service control that turns the game's play-service requests
// into host events. Every event answers -1 until init has made the control.
#include "bridge/qd_game_plugin_interface.h"

class qdGamePluginService {
public:
    // The service made by the main control (null before and after).
    static qdGamePluginService* getInst();
    // Makes `p` the service (null clears it).
    static void setInst(qdGamePluginService* p);
    // Deletes the control; leaves the singleton empty when it was this one.
    virtual ~qdGamePluginService();
    // Creates the play-service control (whatever the type), keeps it and runs its init.
    virtual void init(int type);
    // Forwards a game event to the control; -1 when there is none.
    virtual int onGameEvent(int type, int index, int value);
    // The control in use, or null.
    qdGamePluginIterface* getControl() const { return control; }

private:
    qdGamePluginIterface* control = nullptr;
};
