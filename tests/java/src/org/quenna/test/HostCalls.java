package org.quenna.test;

import java.util.ArrayList;
import java.util.List;

// Every call that reached a stand-in Android method (a log line, an activity
// started), in order, as "method argument".
public final class HostCalls {
    private static final List<String> calls = new ArrayList<>();
    private static boolean noAppForIntents = false;

    private HostCalls() {}

    public static synchronized void record(String method, String argument) {
        calls.add(method + " " + argument);
    }

    // The calls so far, one a line; the list starts empty again.
    public static synchronized String take() {
        final String taken = String.join("\n", calls);
        calls.clear();
        return taken;
    }

    // A phone with no app to open an intent: starting an activity throws.
    public static synchronized void setNoAppForIntents(boolean none) {
        noAppForIntents = none;
    }

    public static synchronized boolean noAppForIntents() {
        return noAppForIntents;
    }
}
