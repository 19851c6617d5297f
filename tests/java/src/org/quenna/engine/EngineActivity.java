package org.quenna.engine;

import org.quenna.test.HostCalls;

// Stands in for the engine's host activity: openURL records its calls.
public final class EngineActivity {
    public static void openURL(String url) {
        HostCalls.record("openURL", url);
    }
}
