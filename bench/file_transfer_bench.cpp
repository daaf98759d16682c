// Files through the device file system against a simulated base with a file
// store: a 64 KiB file written (acknowledged blocks, or blocks without
// acknowledgement and a closing CRC) and read, and what one block costs the
// plug-in.
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <vector>

#include "sim/device/file_store.h"
#include "sim/rigs/zt_rig.h"

namespace {

constexpr size_t kFileBytes = 64 * 1024;
constexpr uint32_t kBlock = 4077;  // the most one packet carries

std::vector<uint8_t> fileBytes() {
    std::vector<uint8_t> v(kFileBytes);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i * 31 + 7);
    return v;
}

struct Bench {
    Bench() {
        sim::ZtDeviceOptions o;
        o.path = "\\\\?\\hid#vid_047f&pid_bench#files";
        rig = std::make_unique<sim::ZtRig>(o);
        store.attach(rig->base.root());
        store.setReadBlock(kBlock);
        rig->initWithMetadata();
    }
    ~Bench() { rig.reset(); }  // the base's handler goes before the store

    // 0 when the whole file went in and its CRC matched.
    int write(const std::vector<uint8_t>& data, bool acknowledged) {
        ZTDeviceSettings& s = *rig->settings;
        uint32_t handle = 0;
        if (int r = s.OpenFileForWriteX("bench.bin", static_cast<uint32_t>(data.size()), 0, &handle, nullptr)) return r;
        for (size_t at = 0; at < data.size(); at += kBlock) {
            const auto n = static_cast<uint32_t>(std::min<size_t>(kBlock, data.size() - at));
            const auto offset = static_cast<uint32_t>(at);
            int r = acknowledged ? s.WriteNextBlockX(handle, offset, data.data() + at, n, nullptr)
                                 : s.WriteNextBlockNoAckX(handle, offset, data.data() + at, n, nullptr);
            if (r) return r;
        }
        return s.CloseFileWithCRCX(handle, sim::FileStore::crc32(data), nullptr);
    }
    // 0 when every block of the stored file was read.
    int read() {
        ZTDeviceSettings& s = *rig->settings;
        uint32_t handle = 0;
        if (int r = s.OpenFileForReadX("bench.bin", 0, 0, &handle, nullptr)) return r;
        const size_t blocks = (kFileBytes + kBlock - 1) / kBlock;
        for (size_t i = 0; i < blocks; ++i)
            if (int r = s.ReadNextBlockX(handle, nullptr)) return r;
        return s.CloseFileX(handle, nullptr);
    }

    sim::FileStore store;
    std::unique_ptr<sim::ZtRig> rig;
};

void kibPerSecond(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
    state.counters["KiB/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kFileBytes) / 1024.0, benchmark::Counter::kIsRate);
}

// acknowledged:1 waits for the base after each block; acknowledged:0 sends
// the blocks back to back, and only the open and the closing CRC wait.
void BM_FileWrite64KiB(benchmark::State& state) {
    Bench b;
    const auto data = fileBytes();
    for (auto _ : state)
        if (b.write(data, state.range(0) != 0) != 0) {
            state.SkipWithError("write failed");
            break;
        }
    kibPerSecond(state);
}
BENCHMARK(BM_FileWrite64KiB)->ArgName("acknowledged")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

// The device's blocks are not carried back; this is the protocol's pace.
void BM_FileRead64KiB(benchmark::State& state) {
    Bench b;
    if (b.write(fileBytes(), true) != 0) state.SkipWithError("setup failed");
    for (auto _ : state)
        if (b.read() != 0) {
            state.SkipWithError("read failed");
            break;
        }
    kibPerSecond(state);
}
BENCHMARK(BM_FileRead64KiB)->UseRealTime()->Unit(benchmark::kMillisecond);

// The plug-in's own work for one full block without acknowledgement: the
// packet built and serialised, cut into fragments and written as output
// reports to the test host, with no base behind the reports.
void BM_BlockSendPluginOnly(benchmark::State& state) {
    Bench b;
    const auto data = fileBytes();
    auto& hid = *b.rig->device->hid;
    auto toBase = std::move(hid.onOutput);
    hid.onOutput = [](HidReportType, const sim::Bytes&) {};
    int sent = 0;
    for (auto _ : state) {
        if (b.rig->settings->WriteNextBlockNoAckX(1, 0, data.data(), kBlock, nullptr) != 0) {
            state.SkipWithError("send failed");
            break;
        }
        if (++sent % 256 == 0) {  // the test host keeps what was written
            state.PauseTiming();
            hid.clearEvents();
            state.ResumeTiming();
        }
    }
    hid.onOutput = std::move(toBase);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBlock));
}
BENCHMARK(BM_BlockSendPluginOnly)->Unit(benchmark::kMicrosecond);

// One block without acknowledgement through the whole send path (packet,
// fragments, output reports); the calling thread's CPU time also holds the
// simulated base's decoding inside the report write.
void BM_BlockWriteNoAck(benchmark::State& state) {
    Bench b;
    const auto data = fileBytes();
    uint32_t handle = 0;
    if (b.rig->settings->OpenFileForWriteX("bench.bin", 0, 0, &handle, nullptr) != 0) state.SkipWithError("open failed");
    uint32_t offset = 0;
    for (auto _ : state) {
        if (b.rig->settings->WriteNextBlockNoAckX(handle, offset, data.data(), kBlock, nullptr) != 0) {
            state.SkipWithError("write failed");
            break;
        }
        offset += kBlock;
        if (offset > (16u << 20)) {  // keep the stored file small
            state.PauseTiming();
            b.rig->settings->CloseFileX(handle, nullptr);
            b.rig->settings->OpenFileForWriteX("bench.bin", 0, 0, &handle, nullptr);
            offset = 0;
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBlock));
}
BENCHMARK(BM_BlockWriteNoAck)->Unit(benchmark::kMicrosecond);

}  // namespace
