#include <jni.h>

#include "engine/platform/java/JniBridge.h"

// Called by the Java VM when the host activity loads the game's library:
// the VM is kept for the host bridge.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    engine::setJavaVM(vm);
    return JNI_VERSION_1_6;
}
