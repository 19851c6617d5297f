package org.quenna.test;

// Methods a bridge must not take for a host method (not static, or another
// signature), and a host method that fails.
public final class OddHost {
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

    public static void fail(String text) {
        throw new IllegalStateException(text);
    }
}
