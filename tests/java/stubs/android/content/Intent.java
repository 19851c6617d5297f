package android.content;

import android.net.Uri;

// The smallest stand-in for Android's Intent: action, data and flags.
public class Intent {
    public static final String ACTION_VIEW = "android.intent.action.VIEW";
    public static final int FLAG_ACTIVITY_NEW_TASK = 0x10000000;

    private final String action;
    private final Uri data;
    private int flags;

    public Intent(String action, Uri data) {
        this.action = action;
        this.data = data;
    }

    public Intent addFlags(int added) {
        flags |= added;
        return this;
    }

    // For the recorded call: "ACTION DATA flags=HEX".
    String describe() {
        return action + " " + data + " flags=" + Integer.toHexString(flags);
    }
}
