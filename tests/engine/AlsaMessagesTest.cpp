#include "engine/audio/sdl/AlsaMessages.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// What SDL does on a machine whose sound configuration names a device that
// is not there: alsa-lib complains, and the complaint must not reach the console.
TEST(AlsaMessages, GoToTheLogAndNotToTheConsole) {
    void* library = dlopen("libasound.so.2", RTLD_NOW);
    if (!library) {
        GTEST_SKIP() << "alsa-lib is not installed";
    }
    using PcmOpen = int (*)(void** pcm, const char* name, int stream, int mode);
    auto pcmOpen = reinterpret_cast<PcmOpen>(dlsym(library, "snd_pcm_open"));
    ASSERT_NE(pcmOpen, nullptr);

    vq::routeAlsaMessagesToLog();
    vqtest::LogCapture log;
    testing::internal::CaptureStderr();
    void* pcm = nullptr;
    EXPECT_LT(pcmOpen(&pcm, "no_such_device_of_the_test", 0, 0), 0);
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(console.find("ALSA"), std::string::npos) << console;
    EXPECT_TRUE(log.contains("audio: ALSA: ")) << "the complaint is a log line";
    dlclose(library);
}

} // namespace
