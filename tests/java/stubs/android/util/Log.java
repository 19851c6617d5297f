package android.util;

import org.quenna.test.HostCalls;

// The smallest stand-in for Android's log: each line is recorded as a call.
public final class Log {
    private Log() {}

    public static int i(String tag, String message) {
        HostCalls.record("log", "I " + tag + ": " + message);
        return 0;
    }

    public static int w(String tag, String message) {
        HostCalls.record("log", "W " + tag + ": " + message);
        return 0;
    }
}
