#pragma once

#include <jni.h>

#include <string>

namespace vq::jni {

// The engine's access to the Java side of an Android host: the VM, the JNI
// environment of the calling thread, the host activity class and its static
// methods, and string conversion in both directions.
//
// Strings cross as UTF-16 (NewString / GetStringChars), not through the
// "modified UTF-8" of NewStringUTF, which cannot carry letters outside the
// Basic Multilingual Plane (emoji) as standard UTF-8.
class JniHelper {
public:
    // The VM the process runs in; set once, from JNI_OnLoad or by whoever created it.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The environment of the calling thread. A native thread is attached to
    // the VM on first use and detached when it ends. nullptr without a VM.
    static JNIEnv* getEnv();

    // The host activity class in JNI form ("jp/velquor/game/VelquorActivity").
    static void setHostClassName(const std::string& name);
    static std::string getHostClassName();
    // Looks the host class up now and keeps a global reference to it: threads
    // the host did not start cannot find application classes by name on
    // Android, so this is done once from a Java thread (JNI_OnLoad).
    static bool cacheHostClass(JNIEnv* env);
    // A new local reference to the host class (the caller deletes it), or
    // nullptr when there is none; a lookup failure leaves no exception pending.
    static jclass findHostClass(JNIEnv* env);
    // Drops the cached host class, so that the next lookup goes by name again (tests).
    static void reset();

    struct StaticMethod {
        JNIEnv* env = nullptr;
        jclass classID = nullptr; // a local reference: the caller deletes it
        jmethodID methodID = nullptr;
    };
    // The static method of that name and JNI signature on the host class.
    // False (and nothing to delete, no exception pending) when it is not there.
    static bool getStaticMethodInfo(StaticMethod& info, const char* methodName, const char* signature);

    // A new local reference to a Java string of the UTF-8 text (nullptr when out of memory).
    static jstring newString(JNIEnv* env, const char* utf8);
    // The Java string as UTF-8 ("" for null).
    static std::string toUtf8(JNIEnv* env, jstring text);
    // Logs and clears a pending Java exception; true when there was one.
    static bool clearException(JNIEnv* env, const char* what);
};

} // namespace vq::jni
