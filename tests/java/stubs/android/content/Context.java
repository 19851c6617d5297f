package android.content;

import org.quenna.test.HostCalls;

// The smallest stand-in for Android's Context: starting an activity is
// recorded, or fails as on a phone with no app for the intent.
public class Context {
    public void startActivity(Intent intent) {
        if (HostCalls.noAppForIntents()) {
            throw new ActivityNotFoundException("no activity for " + intent.describe());
        }
        HostCalls.record("startActivity", intent.describe());
    }
}
