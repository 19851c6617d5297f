package android.app;

import android.content.Context;

// The smallest stand-in for Android's Activity, as far as the host touches it.
public class Activity extends Context {
    public boolean isFinishing() {
        return false;
    }

    protected void onDestroy() {}
}
