package com.tarvik.quenna.grow;

import android.util.Log;

import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's activity, which loads the game's native library
 * and runs it on the whole screen, with the advertisement calls the game
 * makes. Pages open through org.quenna.engine.EngineActivity.openURL.
 *
 * No advertising SDK is part of this build: the two advertisement methods log
 * the request and do nothing else. A studio adds its SDK's calls where they
 * say so; they are called on the game's thread, so an SDK that needs the UI
 * thread is reached through runOnUiThread.
 */
public class Quennavale extends SDLActivity {
    private static final String TAG = "Quennavale";

    /** SDL first, then its sound library, then the game ("libmain.so"). */
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_mixer", "main"};
    }

    /**
     * The game ends its process with the activity: its screens keep their
     * state in class-level variables that belong to one run, so the next
     * launch must start in a fresh process.
     */
    @Override
    protected void onDestroy() {
        super.onDestroy();
        if (isFinishing()) {
            System.exit(0);
        }
    }

    /** The interstitial advertisement for a place in the game: "main", "mid" or "quit". */
    public static void showChartBoostInterstital(String place) {
        // A studio's interstitial SDK shows its advertisement for `place` here.
        Log.i(TAG, "showChartBoostInterstital(\"" + place + "\"): no advertising SDK in this build");
    }

    /** The banner advertisement: "true" shows it. */
    public static void setAdmobBannerVisibility(String visible) {
        // A studio's banner SDK shows or hides its banner here.
        Log.i(TAG, "setAdmobBannerVisibility(\"" + visible + "\"): no advertising SDK in this build");
    }
}
