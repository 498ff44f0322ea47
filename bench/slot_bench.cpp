// Writing a save slot with its picture: the stage's frame shrunk to the
// slot's 240-point-wide JPEG, packed with the position into the slot's
// archive and written whole over the slot of the last save.
#include "engine/render/Image.h"
#include "persistence/SaveSlots.h"
#include "ui/SaveLoadPicture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The sample game's first story background, stretched to the tall frame the
// headless renderer draws (640 x 1136), as a frame read back would be.
const vq::Image& stageFrame() {
    static vq::Image frame = [] {
        std::ifstream in(std::string(VELQUOR_ASSETS_DIR) + "/images/16-9/bg/station_morning.png", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        vq::Image picture;
        picture.initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "bench");
        vq::Image out;
        out.initWithRawData(640, 1136);
        for (int y = 0; y < 1136 && !picture.isEmpty(); ++y) {
            for (int x = 0; x < 640; ++x) {
                out.setPixel(x, y, picture.getPixel(x * picture.getWidth() / 640, y * picture.getHeight() / 1136));
            }
        }
        return out;
    }();
    return frame;
}

struct SlotFolder {
    std::string path;
    SlotFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velquor-slot-bench-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern + "/" : "/tmp/";
    }
    ~SlotFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

SaveSlotInfo storyInfo() {
    SaveSlotInfo info;
    // A position the size of a late scene's: variables, choices and a full backlog.
    info.position.assign(24 * 1024, 'p');
    info.savedAt = 1800000000;
    info.chapterNo = 1;
    info.sceneType = 2;
    info.chapterLabel = "第1章 前編";
    info.line = "ポケットの中には、一枚の内定通知。今日から、ここが自分の街になる。";
    return info;
}

void BM_SlotThumbnail(benchmark::State& state) {
    const vq::Image& frame = stageFrame();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string jpeg = SaveLoadPicture::makeThumbnail(frame);
        bytes = jpeg.size();
        benchmark::DoNotOptimize(jpeg.data());
    }
    state.counters["jpeg_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SlotThumbnail)->Unit(benchmark::kMillisecond);

void BM_SlotWriteWithPicture(benchmark::State& state) {
    static SlotFolder folder;
    const SaveSlots slots(folder.path, "benchpassword0123456");
    const vq::Image& frame = stageFrame();
    SaveSlotInfo info = storyInfo();
    info.picture = SaveLoadPicture::makeThumbnail(frame);
    slots.write(1, info);
    for (auto _ : state) {
        info.picture = SaveLoadPicture::makeThumbnail(frame);
        if (!slots.write(1, info)) {
            state.SkipWithError("the slot was not written");
        }
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(slots.pathOf(1)));
}
BENCHMARK(BM_SlotWriteWithPicture)->Unit(benchmark::kMillisecond);

void BM_SlotRead(benchmark::State& state) {
    static SlotFolder folder;
    const SaveSlots slots(folder.path, "benchpassword0123456");
    SaveSlotInfo info = storyInfo();
    info.picture = SaveLoadPicture::makeThumbnail(stageFrame());
    slots.write(1, info);
    for (auto _ : state) {
        benchmark::DoNotOptimize(slots.read(1).info.position.size());
    }
}
BENCHMARK(BM_SlotRead)->Unit(benchmark::kMillisecond);

} // namespace
