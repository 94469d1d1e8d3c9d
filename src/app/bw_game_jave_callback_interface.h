#pragma once
// A listener of the Java host's callbacks.
class bwGameJaveCallbackInterface {
public:
    virtual ~bwGameJaveCallbackInterface() = default;
    // A generic host call: type 0 is the sign-in state (value 0 signed in, 1 signed out).
    virtual int onJavaCall(int type, int value, int extra) = 0;
    // One leaderboard neighbour delivered by the host.
    virtual int onJavaCallLeaderBoard(const char* name, const char* url, const char* score, const char* key,
                                      int index) = 0;
};
