#pragma once
// The plug-in service: owns the play-service control that talks to the host. Until the host bridge
// exists it holds no control and every event answers -1.
class qdGamePluginService {
public:
    static qdGamePluginService* getInst();
    static void setInst(qdGamePluginService* p);
    virtual ~qdGamePluginService() = default;
    // Creates the play-service control for a plug-in type.
    virtual void init(int type);
    // Forwards a game event to the control; -1 when there is none.
    virtual int onGameEvent(int type, int index, int value);
};
