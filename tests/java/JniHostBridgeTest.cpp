/*
 * Runs the JNI bridge against a real JVM and checks which Java methods it reached and with what
 * text. A global environment starts the VM before the first test, and the fixture then fetches the
 * main thread's JNIEnv and empties the Java-side record of calls. A test calls through the bridge,
 * asks whether an exception was left pending, and takes the record to compare it. The VM, the
 * record and the VM pointer are shared by the whole program, so a test that alters them has to put
 * them back.
 */
#include "engine/platform/java/JniBridge.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Host.h"
#include "engine/Engine.h"

// The JVM uses signals itself (SIGSEGV for null checks and safepoints) and
// keeps its memory until the process ends: under the sanitizers it handles
// its own signals and its memory is not counted as leaked.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUENNA_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(QUENNA_ADDRESS_SANITIZER)
// The sanitizer runtime finds this function by its name, hence the C linkage.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:handle_sigbus=0";
}
// Drops leak reports whose allocation stack passes through the JVM's library; other leaks are
// still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n";
}
#endif

namespace {

// JNI lookups take class names with slashes, not dots.
constexpr char kGameActivity[] = "com/tarvik/quenna/grow/Quennavale";
// A host whose methods the bridge must fail to find, or that throw when called.
constexpr char kOddHost[] = "org/quenna/test/OddHost";

// A process can start only one JVM: it runs for the whole test program and
// is handed to the bridge through JNI_OnLoad, as the library loader would.
class JavaVmEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // JavaVMOption holds plain char pointers, so both strings must stay alive until
        // JNI_CreateJavaVM has returned.
        std::string classPath = std::string("-Djava.class.path=") + QUENNA_TEST_CLASS_PATH;
        // Makes the VM check the JNI calls themselves, such as one made while an exception is
        // pending.
        std::string checkJni = "-Xcheck:jni";
        JavaVMOption options[] = {{classPath.data(), nullptr}, {checkJni.data(), nullptr}};
        JavaVMInitArgs arguments{};
        arguments.version = JNI_VERSION_1_6;
        arguments.nOptions = 2;
        arguments.options = options;
        // An option the VM does not know makes its creation fail instead of being passed over.
        arguments.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        void* env = nullptr;
        // Creating the VM also attaches the calling thread, which is why the fixture's GetEnv
        // later succeeds without attaching.
        ASSERT_EQ(JNI_CreateJavaVM(&vm, &env, &arguments), JNI_OK);
        ASSERT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_6);
    }
    // The VM is not destroyed: that would wait for every thread still
    // attached, and a bridge that failed to detach one would hang the test.
};

// The line the game's activity logs for an interstitial it was asked for.
std::u16string interstitialLog(const std::u16string& place) {
    return u"log I Quennavale: showChartBoostInterstital(\"" + place +
           u"\"): no advertising SDK in this build";
}

// Registered while statics are initialised, so before the tests run; googletest takes ownership of
// the environment and deletes it.
const testing::Environment* const javaVmEnvironment =
    testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

class JniHostBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(engine::javaVM(), nullptr);
        void* current = nullptr;
        ASSERT_EQ(engine::javaVM()->GetEnv(&current, JNI_VERSION_1_6), JNI_OK);
        env = static_cast<JNIEnv*>(current);
        // Empties the record, so that calls left by an earlier test are not counted in this one.
        takeHostCalls();
    }

    // The calls the stand-in host methods recorded since the last take, one a
    // line, as "method argument".
    std::u16string takeHostCalls() {
        const jclass calls = env->FindClass("org/quenna/test/HostCalls");
        if (!calls) {
            // A failed FindClass leaves an exception pending; ExceptionDescribe prints it and
            // clears it as well.
            env->ExceptionDescribe();
            ADD_FAILURE() << "the stand-in classes are not on the class path";
            return u"";
        }
        const jmethodID take = env->GetStaticMethodID(calls, "take", "()Ljava/lang/String;");
        const auto text = static_cast<jstring>(env->CallStaticObjectMethod(calls, take));
        // The test thread does not return to Java, which is what would free local references, so
        // they are deleted by hand.
        env->DeleteLocalRef(calls);
        if (env->ExceptionCheck() || !text) {
            env->ExceptionDescribe();
            ADD_FAILURE() << "HostCalls.take failed";
            return u"";
        }
        const jsize length = env->GetStringLength(text);
        // Copies UTF-16 units by length, so a zero character inside the text does not cut it
        // short.
        std::vector<jchar> units(static_cast<size_t>(length));
        env->GetStringRegion(text, 0, length, units.data());
        env->DeleteLocalRef(text);
        return std::u16string(units.begin(), units.end());
    }

    void setNoAppForIntents(bool none) {
        const jclass calls = env->FindClass("org/quenna/test/HostCalls");
        ASSERT_NE(calls, nullptr);
        const jmethodID set = env->GetStaticMethodID(calls, "setNoAppForIntents", "(Z)V");
        env->CallStaticVoidMethod(calls, set, none ? JNI_TRUE : JNI_FALSE);
        env->DeleteLocalRef(calls);
        ASSERT_FALSE(env->ExceptionCheck());
    }

    // Checks for a Java exception the bridge left pending, and clears it so
    // that the next case starts clean.
    bool exceptionLeftPending() {
        // Call this before takeHostCalls: that one makes JNI calls, which are not allowed while an
        // exception is pending.
        const bool pending = env->ExceptionCheck();
        if (pending)
            env->ExceptionClear();
        return pending;
    }

    // Belongs to the thread that ran SetUp; another thread must not use it.
    JNIEnv* env = nullptr;
    engine::JniHostBridge bridge;
};

// The game's activity and the engine's page opener, as built into the app,
// reached by the exact class paths, names and signatures the bridge uses.
TEST_F(JniHostBridgeTest, EveryGameCallSiteReachesItsHostMethod) {
    engine::Engine engine;
    // Host's functions are given no bridge, so the one the engine holds has to be set before they
    // are called.
    engine.setHost(std::make_unique<engine::JniHostBridge>());

    Host::showChartBoostInterstital("main");
    Host::showChartBoostInterstital("mid");
    Host::showChartBoostInterstital("quit");
    Host::setAdmobBannerVisibility("true");
    Host::openURL("https://example.com/privacy?tag=1&lang=en");

    EXPECT_FALSE(exceptionLeftPending());
    EXPECT_EQ(takeHostCalls(),
              u"log I Quennavale: showChartBoostInterstital(\"main\"): "
              u"no advertising SDK in this build\n"
              u"log I Quennavale: showChartBoostInterstital(\"mid\"): "
              u"no advertising SDK in this build\n"
              u"log I Quennavale: showChartBoostInterstital(\"quit\"): "
              u"no advertising SDK in this build\n"
              u"log I Quennavale: setAdmobBannerVisibility(\"true\"): "
              u"no advertising SDK in this build\n"
              u"startActivity android.intent.action.VIEW "
              u"https://example.com/privacy?tag=1&lang=en flags=10000000");
}

TEST_F(JniHostBridgeTest, OpenURLOpensWebAddressesOnly) {
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"http://example.com/", true},
        {"HTTPS://Example.com/Privacy", true},
        {"market://details?id=com.tarvik.quenna.grow", false},
        {"mailto:someone@example.com", false},
        {"file:///data/data/com.tarvik.quenna.grow/files/store.txt", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.com/a page", false},
        {"https://example.com/\n", false},
        {"", false},
        {" https://example.com/", false},
    };
    // Taking the record in each round empties it, so a case sees its own call alone. A refused
    // address is still expected to leave a log line.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.url);
        bridge.openURL(testCase.url);
        EXPECT_FALSE(exceptionLeftPending());
        const std::u16string calls = takeHostCalls();
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test.
        const bool opened = calls.rfind(u"startActivity android.intent.action.VIEW ", 0) == 0;
        const bool refused = calls.rfind(u"log W Quenna: openURL refused", 0) == 0;
        EXPECT_EQ(opened, testCase.opens);
        EXPECT_EQ(refused, !testCase.opens);
    }
}

TEST_F(JniHostBridgeTest, APhoneWithNoBrowserIsToldInTheLog) {
    setNoAppForIntents(true);
    bridge.openURL("https://example.com/");
    // Put back before the checks, so that a failing one cannot leave the setting on for later
    // tests.
    setNoAppForIntents(false);
    EXPECT_FALSE(exceptionLeftPending());
    EXPECT_EQ(takeHostCalls(),
              u"log W Quenna: openURL: no app on this phone opens "
              u"\"https://example.com/\"");
}

TEST_F(JniHostBridgeTest, LookupFailuresAreSkippedWithNothingLeftPending) {
    struct Case {
        const char* name;
        const char* classPath;
        const char* method;
    };
    // A JNI lookup compares the whole signature, return type included, and a static lookup does
    // not find instance methods. Each of these rows therefore fails in the lookup, before any Java
    // code runs, and the record stays empty.
    const Case cases[] = {
        {"missing class", "com/tarvik/quenna/grow/Missing", "showChartBoostInterstital"},
        {"missing method", kGameActivity, "noSuchMethod"},
        {"instance method", kOddHost, "instanceMethod"},
        {"other parameter", kOddHost, "wrongSignature"},
        {"other return type", kOddHost, "wrongReturn"},
        // SDL's own openURL returns an int: it is not the host method.
        {"SDL's openURL", kGameActivity, "openURL"},
    };
    for (const Case& c : cases) {
        bridge.callStaticVoidMethod(c.classPath, c.method, "skipped");
        EXPECT_FALSE(exceptionLeftPending()) << c.name;
        EXPECT_EQ(takeHostCalls(), u"") << c.name;
    }
}

TEST_F(JniHostBridgeTest, AHostMethodThatThrowsLeavesNothingPending) {
    bridge.callStaticVoidMethod(kOddHost, "fail", "thrown on purpose by the test");
    EXPECT_FALSE(exceptionLeftPending());
    // A second call right after the throwing one shows that the bridge still works.
    bridge.openURL("https://example.com/");
    EXPECT_EQ(takeHostCalls(),
              u"startActivity android.intent.action.VIEW https://example.com/ flags=10000000");
}

TEST_F(JniHostBridgeTest, ArgumentsArriveAsTheSameText) {
    // Texts that a plain C string conversion would spoil: a character outside the basic plane,
    // which takes two UTF-16 units, a byte that is not UTF-8, and a zero byte in the middle, which
    // needs the explicit length 3.
    const std::string arguments[] = {
        "",
        "Gr\u00fc\u00dfe \U0001F337",
        R"(say "hi" \ bye)",
        "broken \xff byte",
        std::string("a\0b", 3),
    };
    for (const std::string& argument : arguments) {
        bridge.callStaticVoidMethod(kGameActivity, "showChartBoostInterstital", argument);
    }
    EXPECT_FALSE(exceptionLeftPending());
    EXPECT_EQ(takeHostCalls(), interstitialLog(u"") + u"\n" + interstitialLog(u"Grüße \U0001F337") +
                                   u"\n" + interstitialLog(u"say \"hi\" \\ bye") + u"\n" +
                                   interstitialLog(u"broken \uFFFD byte") + u"\n" +
                                   interstitialLog(std::u16string(u"a\0b", 3)));
}

TEST_F(JniHostBridgeTest, AThreadUnknownToTheVmIsAttachedOnlyForTheCall) {
    // Starts as a value the test does not expect, so a thread that failed to set it would be
    // noticed.
    jint stateAfterCall = JNI_OK;
    std::thread caller([&] {
        // This call fails in its lookup and the next succeeds; the thread must be detached again
        // after both ways out.
        bridge.callStaticVoidMethod(kOddHost, "wrongReturn", "skipped");
        bridge.callStaticVoidMethod(kGameActivity, "setAdmobBannerVisibility", "from a thread");
        void* unused = nullptr;
        stateAfterCall = engine::javaVM()->GetEnv(&unused, JNI_VERSION_1_6);
    });
    // The state is written by the other thread, so it may be read only after the join.
    caller.join();
    EXPECT_EQ(stateAfterCall, JNI_EDETACHED);
    EXPECT_EQ(takeHostCalls(),
              u"log I Quennavale: setAdmobBannerVisibility(\"from a thread\"): "
              u"no advertising SDK in this build");
}

TEST_F(JniHostBridgeTest, WithoutAVmCallsGoNowhere) {
    JavaVM* const vm = engine::javaVM();
    engine::setJavaVM(nullptr);
    bridge.openURL("https://example.com/");
    // The pointer goes back before the check: SetUp of the next test requires it. Reading the
    // record uses env and does not depend on it.
    engine::setJavaVM(vm);
    EXPECT_EQ(takeHostCalls(), u"");
}

}  // namespace
