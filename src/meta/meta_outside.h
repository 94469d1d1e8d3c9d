#pragma once
// The public and account dialogs' calls into the platform bridge: the community service
// (login, leaderboards, player records), the player-account service (sign-in, phone number) and
// the statistics events. Each is one named function, so the link to the bridge sits in one place;
// a test may replace the handlers to play the service's part.
#include <functional>
#include <string>

// One player record of a community leaderboard.
struct MetaRankRecord {
    std::string nickname;  // shown as the row's name
    std::string userId;    // also the picture's file name
    std::string score;     // score as text
    std::string iconUrl;   // where the player's picture is fetched from
    int rank = -1;         // -1: no such entry
};

// --- community service ---
// Whether the player is logged in to the community service.
bool metaCommunityIsLogin();
// Opens the community service's login view.
void metaCommunityShowLoginView();
// Asks for the leaderboard of that name (kind 0: the whole board).
void metaCommunityRequestLeaderBoard(int kind, const char* name);
// Whether leaderboard records have arrived since the last clear.
bool metaCommunityHasLeaderboardData();
// Record i of the arrived leaderboard (rank -1 past the end).
MetaRankRecord metaCommunityPlayerByIndex(int i);
// Forgets the arrived records.
void metaCommunityClearLeaderboardData();

// --- player-account service ---
// The name offered in the sign-in form.
std::string metaPlayerRandomName();
// The phone number on record.
std::string metaPlayerMyPhone();
// Starts a sign-in with a name and a phone number (ignored while another request is pending).
void metaPlayerLogin(const std::string& name, const std::string& phone);
// Starts a change of the phone number (ignored while another request is pending).
void metaPlayerChangePhone(const std::string& phone);
// True while a request waits for the host's answer.
bool metaPlayerIsRequesting();
// True once the host has reported a successful sign-in.
bool metaPlayerIsLogin();
// True when the last answer said there is no player-account service to ask.
bool metaPlayerIsUnavailable();

// --- host events ---
// A statistics event (type from GAME_STATISTICS) with a name and a value.
void metaStatisticsEvent(int type, const char* name, int value);
// Asks the host to call the customer-service number.
void metaCustomerServiceCall();

// Replaceable handlers behind the calls above; empty members keep the built-in behaviour.
struct MetaOutsideHandlers {
    std::function<bool()> communityIsLogin;  // replaces metaCommunityIsLogin
    std::function<void()> communityShowLoginView;  // replaces metaCommunityShowLoginView
    std::function<void(int, const char*)> communityRequestLeaderBoard;  // replaces metaCommunityRequestLeaderBoard
    std::function<bool()> communityHasLeaderboardData;  // replaces metaCommunityHasLeaderboardData
    std::function<MetaRankRecord(int)> communityPlayerByIndex;  // replaces metaCommunityPlayerByIndex
    std::function<void()> communityClearLeaderboardData;  // replaces metaCommunityClearLeaderboardData
    std::function<std::string()> playerRandomName;  // replaces metaPlayerRandomName
    std::function<std::string()> playerMyPhone;  // replaces metaPlayerMyPhone
    std::function<void(const std::string&, const std::string&)> playerLogin;  // replaces metaPlayerLogin
    std::function<void(const std::string&)> playerChangePhone;  // replaces metaPlayerChangePhone
    std::function<bool()> playerIsRequesting;  // replaces metaPlayerIsRequesting
    std::function<bool()> playerIsLogin;  // replaces metaPlayerIsLogin
    std::function<bool()> playerIsUnavailable;  // replaces metaPlayerIsUnavailable
    std::function<void(int, const char*, int)> statisticsEvent;  // replaces metaStatisticsEvent
    std::function<void()> customerServiceCall;  // replaces metaCustomerServiceCall
};
// The handlers in use (all empty at start).
MetaOutsideHandlers& metaOutsideHandlers();
