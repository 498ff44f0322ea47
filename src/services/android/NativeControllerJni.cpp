#include "services/android/NativeControllerJni.h"

#include "engine/platform/jni/JniHelper.h"

#include <initializer_list>
#include <vector>

namespace PlatformEx {

namespace {

using vq::jni::JniHelper;

// One call of a static void method of the host class: looks the method up,
// makes the string arguments into Java strings, and deletes every local
// reference (strings and class) when it goes out of scope.
class HostCall {
public:
    HostCall(const char* name, const char* signature, std::initializer_list<const char*> texts) : _name(name) {
        if (!JniHelper::getStaticMethodInfo(_method, name, signature)) {
            return;
        }
        _ready = true;
        for (const char* text : texts) {
            jstring made = JniHelper::newString(_method.env, text);
            _ready = _ready && made;
            _strings.push_back(made);
        }
    }
    ~HostCall() {
        for (jstring made : _strings) {
            if (made) {
                _method.env->DeleteLocalRef(made);
            }
        }
        if (_method.classID) {
            _method.env->DeleteLocalRef(_method.classID);
        }
    }
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;

    bool ready() const { return _ready; }
    jstring string(size_t index) const { return _strings[index]; }

    template <typename... Args> void call(Args... args) {
        _method.env->CallStaticVoidMethod(_method.classID, _method.methodID, args...);
        // An exception left pending would break the engine's next JNI call.
        JniHelper::clearException(_method.env, _name);
    }
    bool callBoolean() {
        const jboolean answer = _method.env->CallStaticBooleanMethod(_method.classID, _method.methodID);
        // A call that threw has no answer to trust.
        return !JniHelper::clearException(_method.env, _name) && answer == JNI_TRUE;
    }

private:
    const char* _name;
    JniHelper::StaticMethod _method;
    std::vector<jstring> _strings;
    bool _ready = false;
};

void callWithFlag(const char* name, bool flag) {
    HostCall host(name, "(Z)V", {});
    if (host.ready()) {
        host.call(static_cast<jboolean>(flag ? JNI_TRUE : JNI_FALSE));
    }
}

} // namespace

void NativeControllerJni::setEnableAd(bool enable) { callWithFlag("setEnableAd", enable); }

void NativeControllerJni::setEnableRectangleAd(bool enable) { callWithFlag("setEnableRectangleAd", enable); }

void NativeControllerJni::showRewardedVideoAds() {
    HostCall host("showRewardedVideoAds", "()V", {});
    if (host.ready()) {
        host.call();
    }
}

bool NativeControllerJni::isRectangleAdShown() {
    HostCall host("isRectangleAdShown", "()Z", {});
    return host.ready() && host.callBoolean();
}

void NativeControllerJni::openStorePage(const char* link) {
    HostCall host("openStorePage", "(Ljava/lang/String;)V", {link});
    if (host.ready()) {
        host.call(host.string(0));
    }
}

void NativeControllerJni::openShareDialog(const char* text, const char* imagePath) {
    HostCall host("openShareDialog", "(Ljava/lang/String;Ljava/lang/String;)V", {text, imagePath});
    if (host.ready()) {
        host.call(host.string(0), host.string(1));
    }
}

} // namespace PlatformEx
