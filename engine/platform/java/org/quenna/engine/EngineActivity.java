package org.quenna.engine;

import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.net.Uri;
import android.util.Log;

import org.libsdl.app.SDLActivity;

/**
 * The engine's side of the host activity: opens the pages the game asks for
 * (privacy policies, the store). The engine's bridge calls the static
 * openURL(String) here on the game's thread.
 *
 * This is not an activity itself. SDLActivity already has a static
 * openURL(String) that returns an int (SDL's own), and Java lets no subclass
 * hide it with the void method the bridge calls; so the method lives in this
 * class and opens the page from the running SDL activity.
 */
public final class EngineActivity {
    private static final String TAG = "Quenna";

    private EngineActivity() {}

    /** Opens an http or https address in the phone's browser; refuses anything else. */
    public static void openURL(String url) {
        if (!isWebAddress(url)) {
            Log.w(TAG, "openURL refused \"" + url + "\": only http and https addresses open");
            return;
        }
        final Context context = SDLActivity.getContext();
        if (context == null) {
            Log.w(TAG, "openURL: no activity to open \"" + url + "\" from");
            return;
        }
        final Intent view = new Intent(Intent.ACTION_VIEW, Uri.parse(url));
        view.addFlags(Intent.FLAG_ACTIVITY_NEW_TASK);
        try {
            context.startActivity(view);
        } catch (ActivityNotFoundException noBrowser) {
            Log.w(TAG, "openURL: no app on this phone opens \"" + url + "\"");
        }
    }

    /**
     * True for an http or https address (the scheme in any case) with something
     * after "://" and no spaces or control characters: a page, never a file,
     * an intent or a script.
     */
    static boolean isWebAddress(String url) {
        if (url == null) {
            return false;
        }
        final String lower = url.toLowerCase(java.util.Locale.ROOT);
        final int start;
        if (lower.startsWith("https://")) {
            start = 8;
        } else if (lower.startsWith("http://")) {
            start = 7;
        } else {
            return false;
        }
        if (url.length() == start) {
            return false;
        }
        for (int i = 0; i < url.length(); ++i) {
            final char c = url.charAt(i);
            if (c <= ' ' || c == 0x7f) {
                return false;
            }
        }
        return true;
    }
}
