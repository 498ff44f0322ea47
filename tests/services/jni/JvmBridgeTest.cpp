// The Android side of the host bridge against a real JVM: a Java stand-in of
// the host activity records what arrives, and calls the native callback back.

#include "engine/platform/jni/JniHelper.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "foundation/GameManager.h"
#include "services/NativeBridge.h"
#include "services/android/NativeControllerJni.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <jni.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

using vq::jni::JniHelper;

namespace {

constexpr const char* kHostClass = "jp/velquor/game/VelquorActivity";

// One VM per process (a JVM cannot be made twice), started with checked JNI
// so that misuse of references and exceptions is reported.
JNIEnv* startVm() {
    // The lambda runs once and its result is kept, a failed start included, so later tests get the
    // same null. The pointer belongs to the thread that made the VM, so other threads must not use
    // it.
    static JNIEnv* env = [] {
        static std::string classPath = std::string("-Djava.class.path=") + VELQUOR_JNI_CLASSES;
        // The option fields are plain char pointers, hence the casts. -Xcheck:jni turns on the
        // checks that the reference test below reads from the output, and -Xrs makes the VM use
        // fewer of the process's signals.
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        JavaVM* vm = nullptr;
        JNIEnv* created = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&created), &args) != JNI_OK) {
            return static_cast<JNIEnv*>(nullptr);
        }
        return created;
    }();
    return env;
}

// Puts JniBridgeHost behind the bridge, so a call on NativeBridge travels through JNI to a static
// method of the Java host. The host writes down what arrived, and takeCalls brings that record
// back as text to compare. The VM, the host class and the record outlive a single test, so SetUp
// and TearDown clear what could leak into the next one.
class JvmBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        env = startVm();
        ASSERT_NE(env, nullptr) << "the JVM did not start";
        // The host starts as an Android app does: its class loads the game's
        // library (System.loadLibrary in its static block), whose entry hands
        // the VM and the host class to the engine.
        host = env->FindClass(kHostClass);
        ASSERT_NE(host, nullptr);
        // Throws away what earlier tests left in the record. Looking up a static method also makes
        // the VM initialise the class, so its static block has run before the check on the next
        // line.
        takeCalls();
        ASSERT_NE(JniHelper::getJavaVM(), nullptr) << "JNI_OnLoad_velquor was not called";
        _previousHost = PlatformEx::NativeBridge::setHost(&_jniHost);
        GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_NONE;
    }
    void TearDown() override {
        PlatformEx::NativeBridge::setHost(_previousHost);
        // A report still in the queue would otherwise run in a later test and change the status
        // there.
        vq::Director::getInstance()->getScheduler()->clearMainThreadQueue();
        GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_NONE;
        // TearDown also runs when SetUp stopped at an assertion, and then host, and perhaps env,
        // is still null.
        if (host) {
            // Local references are freed by themselves when a native method returns to Java. This
            // thread never does that, so they have to be deleted by hand.
            env->DeleteLocalRef(host);
        }
        GameManager::deleteInstance();
    }

    // The signature is a JVM descriptor and must match exactly. If no such method exists, the
    // result is null and a Java exception is left pending.
    jmethodID hostMethod(const char* name, const char* signature) {
        return env->GetStaticMethodID(host, name, signature);
    }

    // What the Java host received since the last look.
    std::string takeCalls() {
        jstring calls =
            static_cast<jstring>(env->CallStaticObjectMethod(host, hostMethod("takeCalls", "()Ljava/lang/String;")));
        // Few JNI calls are allowed while an exception is pending, so it is printed, which also
        // clears it, before anything else. The text returned matches no expected record, so the
        // comparing test fails visibly.
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            return "(takeCalls threw)";
        }
        std::string text = JniHelper::toUtf8(env, calls);
        // Keeps this helper from adding to the references that the leak test counts.
        env->DeleteLocalRef(calls);
        return text;
    }

    JNIEnv* env = nullptr;
    jclass host = nullptr;

private:
    PlatformEx::JniBridgeHost _jniHost;
    PlatformEx::BridgeHost* _previousHost = nullptr;
};

TEST_F(JvmBridgeTest, EachCallReachesTheHostMethodWithItsArguments) {
    struct Case {
        const char* what;
        std::function<void()> call;
        // The number in brackets is the text's length in code points as Java sees it. "bad\xff"
        // gives 4, as the broken byte becomes one U+FFFD, and the emoji counts as 1 although it
        // takes four bytes in UTF-8. A null link arrives as an empty text.
        std::string received;
    };
    const Case cases[] = {
        {"banner on", [] { PlatformEx::NativeBridge::setEnableAd(true); }, "setEnableAd true\n"},
        {"banner off", [] { PlatformEx::NativeBridge::setEnableAd(false); }, "setEnableAd false\n"},
        {"rectangle on", [] { PlatformEx::NativeBridge::setEnableRectangleAd(true); }, "setEnableRectangleAd true\n"},
        {"the game asks for a banner", [] { GameManager::getInstance()->setEnableBannerAd(true); },
         "setEnableAd false\n"},
        {"the game asks for a rectangle", [] { GameManager::getInstance()->setEnableRectangleAd(true); },
         "setEnableRectangleAd false\n"},
        {"rewarded video", [] { PlatformEx::NativeBridge::showRewardedVideoAds(); }, "showRewardedVideoAds main\n"},
        {"store page", [] { PlatformEx::NativeBridge::openStorePage("market://details?id=jp.velquor.game"); },
         "openStorePage [35]market://details?id=jp.velquor.game\n"},
        {"no link", [] { PlatformEx::NativeBridge::openStorePage(nullptr); }, "openStorePage [0]\n"},
        {"broken text", [] { PlatformEx::NativeBridge::openStorePage("bad\xff"); }, "openStorePage [4]bad\uFFFD\n"},
        // Letters beyond the Basic Multilingual Plane are one code point each on the Java side.
        {"share in Japanese",
         [] {
             PlatformEx::NativeBridge::openShareDialog("アワード収集率 42% 🎮 #Velquor", "/data/ゲーム/screenshot.jpg");
         },
         "openShareDialog [22]アワード収集率 42% 🎮 #Velquor [24]/data/ゲーム/screenshot.jpg\n"},
    };
    for (const Case& c : cases) {
        c.call();
        // Comes before takeCalls, which makes JNI calls of its own and must not start with an
        // exception pending.
        EXPECT_FALSE(env->ExceptionCheck()) << c.what;
        EXPECT_EQ(takeCalls(), c.received) << c.what;
    }
}

TEST_F(JvmBridgeTest, TheHostSaysWhetherItsRectangleAdIsShown) {
    // The answer has to follow the last switch in both directions. The question itself is recorded
    // too, so two lines are expected.
    for (const bool shown : {true, false}) {
        PlatformEx::NativeBridge::setEnableRectangleAd(shown);
        EXPECT_EQ(PlatformEx::NativeBridge::isRectangleAdShown(), shown);
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(takeCalls(), std::string("setEnableRectangleAd ") + (shown ? "true" : "false") +
                                   "\nisRectangleAdShown " + (shown ? "true" : "false") + "\n");
    }
}

TEST_F(JvmBridgeTest, ANativeThreadIsAttachedForItsCall) {
    // A new native thread has no JNIEnv and the bridge must attach it to the VM before it can call
    // Java. The join makes sure the call has been recorded before the record is read.
    std::thread worker([] { PlatformEx::NativeBridge::showRewardedVideoAds(); });
    worker.join();
    const std::string calls = takeCalls();
    EXPECT_EQ(calls.rfind("showRewardedVideoAds ", 0), 0u) << calls;
    // The host writes the thread's name after the method's, and a call from the test's own thread
    // is recorded as "main".
    EXPECT_EQ(calls.find("main"), std::string::npos) << "the call ran on the test's thread: " << calls;
}

// Checked JNI warns once a native frame holds more local references than
// it planned for (16): many calls from one native frame show any that leak.
class StdoutCapture {
public:
    // _file is built from _dir, so _dir must stay declared first.
    StdoutCapture() : _file(_dir.path() + "stdout.txt") {
        // Text still buffered from before would otherwise end up in the capture file.
        std::fflush(stdout);
        _saved = dup(STDOUT_FILENO);
        std::FILE* sink = std::fopen(_file.c_str(), "w");
        // Redirects the descriptor itself and not just the C stream, so output that the VM writes
        // on its own is caught too. The descriptor keeps the file open after sink is closed.
        dup2(fileno(sink), STDOUT_FILENO);
        std::fclose(sink);
    }
    // Puts the real stdout back and returns what was written meanwhile. Call it exactly once for a
    // capture: the destructor does not restore stdout, and the saved descriptor is closed here.
    std::string finish() {
        std::fflush(stdout);
        dup2(_saved, STDOUT_FILENO);
        close(_saved);
        std::ifstream in(_file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    vqtest::TempDir _dir;
    std::string _file;
    int _saved = -1;
};

TEST_F(JvmBridgeTest, EveryLocalReferenceIsDeleted) {
    {
        StdoutCapture out;
        // 200 calls from one native frame: a single kind of call that leaked one reference would
        // leave 50, well over the planned 16.
        for (int i = 0; i < 50; ++i) {
            PlatformEx::NativeBridge::setEnableAd(false);
            PlatformEx::NativeBridge::showRewardedVideoAds();
            PlatformEx::NativeBridge::openStorePage("market://details?id=jp.velquor.game");
            PlatformEx::NativeBridge::openShareDialog("シェア", "/tmp/screenshot.jpg");
        }
        takeCalls();
        // finish() runs before the comparison, so a failure message goes to the real stdout.
        EXPECT_EQ(out.finish().find("local refs"), std::string::npos);
    }
    {
        // The check itself: references that are kept are reported.
        StdoutCapture out;
        // 40 references held at once go past the 16, so the warning must appear. Without this
        // half, a changed wording or a missing option would let the first half pass unnoticed.
        jstring kept[40];
        for (jstring& text : kept) {
            text = env->NewStringUTF("kept");
        }
        takeCalls();
        EXPECT_NE(out.finish().find("local refs"), std::string::npos) << "checked JNI did not report kept references";
        // These would otherwise stay in the same native frame and count against the tests that
        // follow.
        for (jstring text : kept) {
            env->DeleteLocalRef(text);
        }
    }
}

TEST_F(JvmBridgeTest, MissingMethodsAreSkippedAndHostExceptionsCleared) {
    vqtest::LogCapture log;
    // The fail: prefix makes the Java host throw after it has recorded the call. The exception
    // must be logged and cleared, or the next call would start with it pending.
    PlatformEx::NativeBridge::openStorePage("fail:market://details?id=jp.velquor.game");
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(log.contains("openStorePage raised a Java exception"));
    PlatformEx::NativeBridge::setEnableAd(true);
    // The prefix adds 5 to the link's 35 characters, which gives 40.
    EXPECT_EQ(takeCalls(), "openStorePage [40]fail:market://details?id=jp.velquor.game\nsetEnableAd true\n");

    // An older host without the methods (or with another signature).
    JniHelper::setHostClassName("jp/velquor/game/BareActivity");
    // The calls below use the cached class, so the new name is looked up here before they run.
    ASSERT_TRUE(JniHelper::cacheHostClass(env));
    PlatformEx::NativeBridge::setEnableAd(true);
    PlatformEx::NativeBridge::showRewardedVideoAds();
    PlatformEx::NativeBridge::openShareDialog("シェア", "/tmp/screenshot.jpg");
    EXPECT_FALSE(PlatformEx::NativeBridge::isRectangleAdShown()) << "a host that cannot answer shows no ad";
    EXPECT_FALSE(env->ExceptionCheck());
    // And no host class at all.
    JniHelper::reset();
    JniHelper::setHostClassName("jp/velquor/game/NoSuchActivity");
    PlatformEx::NativeBridge::openStorePage("market://details?id=jp.velquor.game");
    EXPECT_FALSE(env->ExceptionCheck());

    // The helper's class is shared by the whole process and SetUp does not set it, so the real
    // host has to be put back for the tests that follow.
    JniHelper::setHostClassName(PlatformEx::HOST_ACTIVITY_CLASS);
    ASSERT_TRUE(JniHelper::cacheHostClass(env));
    // The record belongs to the real host class, so an empty one shows that none of the calls made
    // under the other two names reached it.
    EXPECT_EQ(takeCalls(), "");
}

// The Java host calls the native callback, from this thread or another. The callback logs the
// report at once but leaves the status to the main-thread queue. Once the queue runs, the keywords
// decide: "Rewarded Closed" gives 9 and "Error: no fill" gives -1.
TEST_F(JvmBridgeTest, RewardedVideoReportsReachTheStatusOnTheMainThread) {
    struct Case {
        const char* method;
        const char* name;
        int value;
        const char* status;
        int expected;
    };
    const Case cases[] = {
        {"reportOnThisThread", "広告ネットワーク", 0, "Showing", 5},
        {"reportFromAnotherThread", "広告ネットワーク", 1, "Rewarded Closed", 9},
        {"reportFromAnotherThread", "AdNetwork", 0, "Closed", 6},
        {"reportOnThisThread", "AdNetwork", 0, "Error: no fill", -1},
    };
    vq::Scheduler* scheduler = vq::Director::getInstance()->getScheduler();
    for (const Case& c : cases) {
        // Starts each case from the same status, so a result left by the previous one cannot pass
        // for a new report.
        GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_ASKED;
        vqtest::LogCapture log;
        jstring name = JniHelper::newString(env, c.name);
        jstring status = JniHelper::newString(env, c.status);
        env->CallStaticVoidMethod(host, hostMethod(c.method, "(Ljava/lang/String;ILjava/lang/String;)V"), name,
                                  static_cast<jint>(c.value), status);
        ASSERT_FALSE(env->ExceptionCheck()) << c.status;
        env->DeleteLocalRef(name);
        env->DeleteLocalRef(status);
        // Checked right after the Java method returns, so even a report from another thread must
        // have been logged by then.
        EXPECT_TRUE(log.contains(c.name)) << c.status;
        EXPECT_TRUE(log.contains(c.status)) << c.status;
        EXPECT_TRUE(log.contains(std::to_string(c.value))) << c.status;
        // Nothing changes under the main thread's feet: the report waits in the queue.
        EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus::VIDEO_ASKED) << c.status;
        // Stands in for the part of a frame that empties the queue, as no frame is stepped here.
        scheduler->runMainThreadFunctions();
        EXPECT_EQ(GameManager::_rewardVideoStatus, GameManager::RewardVideoStatus{c.expected}) << c.method << " " << c.status;
    }
}

} // namespace
