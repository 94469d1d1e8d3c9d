package org;

/** The game's answers to play-service requests: implemented in the game's native library. */
public final class GamePlayHelper {
    private GamePlayHelper() {}

    /** A generic callback; type 0 carries the sign-in state (0 signed in, 1 signed out). */
    public static native void onGameCall(int type, int value, int extra);

    /** One leaderboard neighbour of the player. */
    public static native void onGameCallLeaderBoard(String name, String url, String score, String key, int index);
}
