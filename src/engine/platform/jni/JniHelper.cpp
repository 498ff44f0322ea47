/*
 * Gives native code access to the host's Java class from whichever thread is running. getEnv is
 * the base of it: it finds or creates the calling thread's JNI environment. findHostClass prefers
 * the cached global reference and falls back to a lookup by name, and getStaticMethodInfo builds
 * on both. The VM pointer is atomic, while the class name and the cached class share one mutex.
 * The VM and the class name have to be set before class lookups can succeed.
 */
#include "engine/platform/jni/JniHelper.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"

#include <atomic>
#include <mutex>

namespace vq::jni {

namespace {

constexpr jint kVersion = JNI_VERSION_1_6;

std::atomic<JavaVM*> javaVM{nullptr};
// Guards hostClassName and hostClass. It is not recursive, so code holding it must not call
// getHostClassName or findHostClass.
std::mutex classMutex;
std::string hostClassName;
jclass hostClass = nullptr; // global reference

// Detaches a thread that getEnv attached, when the thread ends.
struct ThreadDetacher {
    // Stays null on threads that were attached already, such as Java's own, so those are not
    // detached here.
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm) {
            vm->DetachCurrentThread();
        }
    }
};
thread_local ThreadDetacher detacher;

} // namespace

void JniHelper::setJavaVM(JavaVM* vm) { javaVM = vm; }

JavaVM* JniHelper::getJavaVM() { return javaVM; }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = javaVM;
    if (!vm) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), kVersion);
    if (state == JNI_OK) {
        return env;
    }
    if (state != JNI_EDETACHED) {
        log("JNI: the VM does not offer version 1.6 (%d)", static_cast<int>(state));
        return nullptr;
    }
#if defined(__ANDROID__)
    // Android's jni.h declares this parameter as JNIEnv**, the desktop JDK's as void**, hence the
    // two forms.
    const jint attached = vm->AttachCurrentThread(&env, nullptr);
#else
    const jint attached = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
    if (attached != JNI_OK) {
        log("JNI: cannot attach the thread to the VM (%d)", static_cast<int>(attached));
        return nullptr;
    }
    // Touching the thread_local here arms its destructor for this thread. Later calls find the
    // thread attached and return earlier.
    detacher.vm = vm;
    return env;
}

void JniHelper::setHostClassName(const std::string& name) {
    std::lock_guard<std::mutex> lock(classMutex);
    hostClassName = name;
}

std::string JniHelper::getHostClassName() {
    std::lock_guard<std::mutex> lock(classMutex);
    return hostClassName;
}

bool JniHelper::cacheHostClass(JNIEnv* env) {
    if (!env) {
        return false;
    }
    // The name is copied and the lock released before FindClass, so the mutex is not held while
    // Java loads the class.
    const std::string name = getHostClassName();
    if (name.empty()) {
        return false;
    }
    jclass local = env->FindClass(name.c_str());
    if (!local) {
        // A failed FindClass leaves an exception pending, and most JNI calls are not allowed until
        // it is cleared.
        clearException(env, name.c_str());
        return false;
    }
    // The local reference is valid just for this thread and native call; the global one can be
    // shared and kept.
    jclass global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    std::lock_guard<std::mutex> lock(classMutex);
    if (hostClass) {
        env->DeleteGlobalRef(hostClass);
    }
    // If no global reference could be made, the cache is empty and later lookups go by name.
    hostClass = global;
    return global != nullptr;
}

jclass JniHelper::findHostClass(JNIEnv* env) {
    if (!env) {
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(classMutex);
        if (hostClass) {
            // The local reference is made under the lock, so reset or cacheHostClass cannot delete
            // the global one in between. Callers delete the result in the same way whether it came
            // from the cache or from FindClass.
            return static_cast<jclass>(env->NewLocalRef(hostClass));
        }
    }
    const std::string name = getHostClassName();
    if (name.empty()) {
        return nullptr;
    }
    jclass found = env->FindClass(name.c_str());
    if (!found) {
        clearException(env, name.c_str());
    }
    return found;
}

void JniHelper::reset() {
    std::lock_guard<std::mutex> lock(classMutex);
    if (hostClass) {
        // getEnv does not take classMutex, so calling it with the lock held cannot deadlock.
        // Without an environment the pointer is just dropped.
        if (JNIEnv* env = getEnv()) {
            env->DeleteGlobalRef(hostClass);
        }
        hostClass = nullptr;
    }
}

bool JniHelper::getStaticMethodInfo(StaticMethod& info, const char* methodName, const char* signature) {
    // Cleared first, so a reused info holds no stale pointers after a failure. A null env needs no
    // check of its own, because findHostClass answers it with nullptr.
    info = {};
    JNIEnv* env = getEnv();
    jclass cls = findHostClass(env);
    if (!cls) {
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (!method) {
        clearException(env, methodName);
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

jstring JniHelper::newString(JNIEnv* env, const char* utf8) {
    // Null text becomes an empty Java string. The length counts UTF-16 units, so one emoji outside
    // the basic plane counts as 2.
    const std::u16string units = StringUtils::utf8ToUtf16(utf8 ? utf8 : "");
    jstring text = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!text) {
        clearException(env, "NewString");
    }
    return text;
}

std::string JniHelper::toUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) {
        return "";
    }
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) {
        clearException(env, "GetStringChars");
        return "";
    }
    // GetStringChars does not promise a terminator, so the length is passed along. The copy is
    // made before the units are released.
    std::u16string copy(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(length));
    env->ReleaseStringChars(text, units);
    return StringUtils::utf16ToUtf8(copy);
}

bool JniHelper::clearException(JNIEnv* env, const char* what) {
    // Checking first lets callers use this after any failed call, whether or not Java raised an
    // exception.
    if (!env || !env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    log("JNI: %s raised a Java exception (cleared)", what);
    return true;
}

} // namespace vq::jni
