package org;

/** The host's product and switch callbacks; type 6 is the host's sound switch (value 1 on, 0 off). */
public final class GameIAPCNHelper {
    private GameIAPCNHelper() {}

    /** A product or switch callback, implemented in the game's native library. */
    public static native void onIAPProdectsCall(int type, String text, int value);
}
