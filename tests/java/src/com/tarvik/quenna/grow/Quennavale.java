package com.tarvik.quenna.grow;

import org.quenna.test.HostCalls;

// Stands in for the game's activity: its advertisement methods record their calls.
public final class Quennavale {
    public static void showChartBoostInterstital(String place) {
        HostCalls.record("showChartBoostInterstital", place);
    }

    public static void setAdmobBannerVisibility(String visible) {
        HostCalls.record("setAdmobBannerVisibility", visible);
    }

    // Methods a bridge must not take for a host method: not static, or
    // another signature.
    public void instanceMethod(String text) {
        HostCalls.record("instanceMethod", text);
    }

    public static void wrongSignature(int value) {
        HostCalls.record("wrongSignature", Integer.toString(value));
    }

    public static String wrongReturn(String text) {
        HostCalls.record("wrongReturn", text);
        return text;
    }

    // A host method that fails.
    public static void fail(String text) {
        throw new IllegalStateException(text);
    }
}
