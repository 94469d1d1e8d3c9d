#pragma once
// The player-account service's state: logged in, a request in progress, the player's name and phone
// number, and the players the host delivered. A request is finished only by the host's answer; while
// one is in progress new requests are ignored.
#include <string>
#include <vector>

// One player delivered by the host: three strings in the host's order.
struct vvnPlayerData {
    std::string a;  // first string
    std::string b;  // second string
    std::string c;  // third string
};

class vvnPlayerHelper {
public:
    static constexpr int kRequestLogin = 1;        // requestType of a login
    static constexpr int kRequestLeaderboard = 3;  // requestType of a leaderboard request
    static constexpr int kRequestPhone = 4;        // requestType of a phone-number change
    static constexpr int kNotAvailable = -1;       // an answer's value: the service is not there

    // The one helper, created on first use.
    static vvnPlayerHelper* getInst();
    // True once the host reported a successful login.
    bool isLogin() const { return loggedIn; }
    // Sets the login state (the host's login answer).
    void setIslogin(bool v) { loggedIn = v; }
    // True while a request waits for the host's answer.
    bool getIsRequest() const { return requesting; }
    // Starts or finishes the waiting (the host's answer finishes it).
    void setIsRequest(bool v) { requesting = v; }
    // Starts a login request with the kept name and phone number and asks the host (nothing while
    // another request is pending).
    void login();
    // Starts a login request with a name and phone number, which are kept, and asks the host
    // (nothing while pending).
    void login(const std::string& name, const std::string& phone);
    // Starts a change-phone request and asks the host; the number itself is not kept here (nothing
    // while pending).
    void changePhoneNumber(const std::string& phone);
    // The host's answer to a login, leaderboard or phone request: the request is finished, a login
    // is logged in when `value` > 0, and a negative value says the service is not available.
    void answer(int type, int value);
    // True when the last answer said the service is not available.
    bool isUnavailable() const { return unavailable; }
    // Starts a leaderboard request, empties the player list and asks the host (nothing while pending).
    void showLeaderboard();
    // Nothing: scores go to the service through the host.
    void sumbitScore(int kind, int score);
    // The name offered to the player (the stored name).
    std::string getRandomName() const { return myName; }
    // The player's name.
    std::string getMyName() const { return myName; }
    // The player's phone number on record.
    std::string getMyPhone() const { return myPhone; }
    // Sets the player's name (the host's answers 12 and 15).
    void setMyName(const std::string& s) { myName = s; }
    // Sets the player's phone number (the host's answer 16).
    void setMyPhone(const std::string& s) { myPhone = s; }
    // Player i of the delivered list, or null when there is none.
    const vvnPlayerData* getPlayerDateByIndex(int i) const;
    // Appends one delivered player.
    void pushBackPlayerData(const std::string& a, const std::string& b, const std::string& c);

    bool loggedIn = false;               // the host reported a successful login
    bool requesting = false;             // a request is in progress
    int requestType = 0;                 // 1 login, 3 leaderboard, 4 phone change
    std::string myName;                  // the player's name
    std::string myPhone;                 // the player's phone number
    std::vector<vvnPlayerData> players;  // players delivered by the host
    bool unavailable = false;            // the last answer: no service to ask

private:
    // Sends the pending request to the host (the phone number stays out of the log).
    void ask(const char* name, const char* phone);
};
