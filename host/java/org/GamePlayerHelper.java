package org;

/** The player-account service's answers, implemented in the game's native library. */
public final class GamePlayerHelper {
    private GamePlayerHelper() {}

    /** One player of a list the service delivers (three strings in the service's order). */
    public static native void onvvnPlayerDataCall(String a, String b, String c);

    /** The answer to a request: 1 login (value > 0 logged in), 3 leaderboard, 4 phone change (for
     *  these three a value of -1 says the service is not available), 12 and 15 the player's name,
     *  16 the player's phone number. */
    public static native void onvvnPlayerRequestCall(int type, String text, int value);
}
