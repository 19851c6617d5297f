#include "engine/platform/java/JniBridge.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/platform/java/Utf16.h"

namespace engine {
namespace {

static_assert(std::is_same_v<jchar, std::uint16_t>, "Java strings hold 16-bit units");

// The Java VM is process-wide by nature: a process runs at most one, the
// loader hands it over once in JNI_OnLoad, and it outlives every Engine. So
// it is kept here, the bridge's only process-wide state, rather than in an
// Engine; atomic because the loader's thread is not the game's.
std::atomic<JavaVM*> processJavaVM{nullptr};

// Drops a Java exception left by a failed lookup or allocation.
void clearPendingException(JNIEnv* env) {
    if (env->ExceptionCheck())
        env->ExceptionClear();
}

// A JNI local reference, deleted when the scope ends.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject object) : env_(env), object_(object) {}
    ~LocalRef() {
        if (object_)
            env_->DeleteLocalRef(object_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

private:
    JNIEnv* const env_;
    const jobject object_;
};

jstring newJavaString(JNIEnv* env, const std::string& text) {
    // Made from UTF-16 rather than with NewStringUTF, which takes modified
    // UTF-8 only: a character beyond U+FFFF or a malformed byte would make a
    // wrong string, and under CheckJNI abort the process.
    const std::vector<std::uint16_t> units = utf8ToUtf16(text);
    if (units.size() > static_cast<size_t>(std::numeric_limits<jsize>::max()))
        return nullptr;
    static constexpr jchar kNoUnits[1] = {0};
    return env->NewString(units.empty() ? kNoUnits : units.data(),
                          static_cast<jsize>(units.size()));
}

}  // namespace

void setJavaVM(JavaVM* vm) {
    processJavaVM.store(vm);
}

JavaVM* javaVM() {
    return processJavaVM.load();
}

ScopedJniEnv::ScopedJniEnv(JavaVM* vm) : vm_(vm) {
    if (!vm_)
        return;
    void* env = nullptr;
    const jint state = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) {
        env_ = static_cast<JNIEnv*>(env);
    } else if (state == JNI_EDETACHED) {
        JNIEnv* attached = nullptr;
        // Android's jni.h takes a JNIEnv**, the JDK's a void**.
#if defined(__ANDROID__)
        const jint result = vm_->AttachCurrentThread(&attached, nullptr);
#else
        const jint result = vm_->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr);
#endif
        if (result == JNI_OK) {
            env_ = attached;
            attachedHere_ = true;
        }
    }
}

ScopedJniEnv::~ScopedJniEnv() {
    if (attachedHere_)
        vm_->DetachCurrentThread();
}

void JniHostBridge::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                         const std::string& argument) {
    const ScopedJniEnv scope(javaVM());
    JNIEnv* const env = scope.get();
    if (!env)
        return;

    const jclass hostClass = env->FindClass(classPath.c_str());
    if (!hostClass) {
        clearPendingException(env);
        return;
    }
    const LocalRef classRef(env, hostClass);
    const jmethodID hostMethod =
        env->GetStaticMethodID(hostClass, method.c_str(), kHostMethodSignature);
    if (!hostMethod) {
        clearPendingException(env);
        return;
    }
    const jstring text = newJavaString(env, argument);
    if (!text) {
        clearPendingException(env);
        return;
    }
    const LocalRef textRef(env, text);
    env->CallStaticVoidMethod(hostClass, hostMethod, text);
    if (env->ExceptionCheck()) {
        // The host's own failure: show it in the host's log, then go on.
        env->ExceptionDescribe();
        clearPendingException(env);
    }
}

void JniHostBridge::openURL(const std::string& url) {
    callStaticVoidMethod(kEngineActivityClassPath, "openURL", url);
}

}  // namespace engine
