package org;

import java.util.ArrayList;
import java.util.List;

/**
 * The desktop stand-in of the host activity's helper: the game calls these three static methods for
 * everything only the platform can do. On the desktop there is no play service, advertisement or
 * statistics SDK, so each event is written to the console and kept in a record that a tool or a test
 * reads back with takeRecorded(). A sign-in or sign-out request is answered at once through
 * GamePlayHelper.onGameCall, the way the play service answers on a phone; a player-account request
 * is answered at once through GamePlayerHelper.onvvnPlayerRequestCall as not available.
 */
public final class GameJavaHelper {
    /** Play-service event numbers the desktop host answers. */
    static final int PLUGIN_SIGN_IN = 10;
    static final int PLUGIN_SIGN_OUT = 11;
    /** The player-account answer's value when there is no such service. */
    static final int PLAYER_NOT_AVAILABLE = -1;
    /** Oldest records are dropped beyond this many, so a long run stays bounded. */
    static final int MAX_RECORDS = 1000;

    private static final List<String> recorded = new ArrayList<>();
    private static boolean quiet = Boolean.getBoolean("pawpop.host.quiet");
    private static boolean answerSignIn = true;
    private static boolean answerPlayerRequests = true;

    private GameJavaHelper() {}

    /** A play-service request: sign in or out, show or submit to leaderboards and achievements. */
    public static void onPlayEvent(int event, String key, int value) {
        record("play " + event + " " + key + " " + value);
        if (!answerSignIn) return;
        if (event == PLUGIN_SIGN_IN) GamePlayHelper.onGameCall(0, 0, 0);
        else if (event == PLUGIN_SIGN_OUT) GamePlayHelper.onGameCall(0, 1, 0);
    }

    /** A statistics event with its name and value. */
    public static void onStatisticsEvent(int event, String name, int value) {
        record("stat " + event + " " + name + " " + value);
    }

    /** An advertisement or share request. */
    public static void onAdEvent(int event) {
        record("ad " + event);
    }

    /**
     * A player-account request (1 sign-in with a name and phone number, 3 leaderboard, 4 phone change
     * with the new number). A desktop has no player-account service: the request is answered at once
     * as not available (value -1). The name and number are not recorded.
     */
    public static void onPlayerRequest(int type, String name, String phone) {
        record("player " + type);
        if (answerPlayerRequests) GamePlayerHelper.onvvnPlayerRequestCall(type, "not available", PLAYER_NOT_AVAILABLE);
    }

    /** Every event recorded since the last call, oldest first; the record is emptied. */
    public static synchronized String[] takeRecorded() {
        String[] out = recorded.toArray(new String[0]);
        recorded.clear();
        return out;
    }

    /** Whether sign-in and sign-out requests are answered at once (true at start). */
    public static void setAnswerSignIn(boolean answer) {
        answerSignIn = answer;
    }

    /** Whether player-account requests are answered at once (true at start). */
    public static void setAnswerPlayerRequests(boolean answer) {
        answerPlayerRequests = answer;
    }

    private static synchronized void record(String line) {
        if (!quiet) System.out.println("host: " + line);
        if (recorded.size() >= MAX_RECORDS) recorded.remove(0);
        recorded.add(line);
    }
}
