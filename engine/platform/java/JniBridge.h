#pragma once

#include <jni.h>

#include <string>

#include "engine/platform/HostBridge.h"

namespace engine {

// The Java signature of every host method: one string in, nothing back.
inline constexpr char kHostMethodSignature[] = "(Ljava/lang/String;)V";

// The process's Java VM, handed over by JNI_OnLoad when the host loads the
// library; null before that.
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();

// The JNI environment of the calling thread while the scope lasts. A thread
// the VM does not know yet is attached for the scope and detached after it.
class ScopedJniEnv {
public:
    explicit ScopedJniEnv(JavaVM* vm);
    ~ScopedJniEnv();
    ScopedJniEnv(const ScopedJniEnv&) = delete;
    ScopedJniEnv& operator=(const ScopedJniEnv&) = delete;

    // Null without a VM or when the thread could not be attached.
    JNIEnv* get() const { return env_; }

private:
    JavaVM* const vm_;
    JNIEnv* env_ = nullptr;
    bool attachedHere_ = false;
};

// The host bridge on Android: each call looks the static method up by class
// path, name and kHostMethodSignature and calls it with a Java string made
// from the argument. A missing class or method is skipped without a word, and
// no Java exception is ever left pending (one left pending would abort the
// process at the next JNI call). Calls are made on the caller's thread.
class JniHostBridge final : public HostBridge {
public:
    void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                              const std::string& argument) override;
    void openURL(const std::string& url) override;
};

}  // namespace engine
