package org.libsdl.app;

import android.app.Activity;
import android.content.Context;

// The smallest stand-in for SDL's activity, with the members the host
// activity uses or must not clash with. SDL's own openURL is kept with its
// real signature (a static method returning int): a host method of the same
// name and parameters but another return type would not compile against the
// real class either.
public class SDLActivity extends Activity {
    private static final Context running = new Activity();

    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }

    public static Context getContext() {
        return running;
    }

    public static int openURL(String url) {
        return -1;
    }
}
