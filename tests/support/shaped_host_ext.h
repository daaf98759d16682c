// The test host's device extension in each shape a host may declare it in,
// for what getDeviceExt answers: the plug-in's own (IDeviceBaseExt,
// IDeviceExtInternal and IDeviceExt apart in one object), or one of the shapes
// module's, whose slots go to the test host.
//
//   support::ShapedHostExt shaped(support::ExtShape::Derived, *rig.host);
//   rig.manager.ext = shaped.ext();
//
// On Windows the object can be given the other compiler's type data instead
// of its own (otherCompilersData): the host built by that compiler.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host_device.h"
#include "support/shaped_ext/sink.h"
#if defined(_WIN32)
#include "support/msvc_image.h"
#endif

namespace support {

enum class ExtShape { Siblings, Derived, Surrounded };

inline std::string nameOf(ExtShape shape) {
    switch (shape) {
        case ExtShape::Siblings: return "Siblings";
        case ExtShape::Derived: return "Derived";
        case ExtShape::Surrounded: return "Surrounded";
    }
    return "Unknown";
}

class ShapedHostExt {
public:
    template <class Host>
    ShapedHostExt(ExtShape shape, Host& host) : shape_(shape), internal_(&host), list_(&host) {
        if (shape == ExtShape::Siblings) {
            ext_ = &host;
            complete_ = reinterpret_cast<char*>(&host);
            tables_ = {{distance(&host, static_cast<IDeviceBaseExt*>(&host)), 1, {"IDeviceBaseExt", nullptr}},
                       {distance(&host, static_cast<IDeviceExtInternal*>(&host)), 12, {"IDeviceExtInternal", nullptr}},
                       {distance(&host, static_cast<IDeviceExt*>(&host)), 3, {"IDeviceExt", nullptr}}};
            return;
        }
        sink_.host = this;
        sink_.find = [](void* self, IConnectedDeviceAddress* a, IConnectedDevice** out) {
            return of(self).internal_->findConnectedDevice(a, out);
        };
        sink_.add = [](void* self, IConnectedDeviceAddress* a, int flag) {
            return of(self).internal_->addConnectedDevice(a, flag);
        };
        sink_.removeChild = [](void* self, IConnectedDeviceAddress* a, IConnectedDevice** out) {
            return of(self).internal_->removeChildConnectedDevice(a, out);
        };
        sink_.remove = [](void* self, IConnectedDeviceAddress* a, int flag) {
            return of(self).internal_->removeConnectedDevice(a, flag);
        };
        sink_.notify = [](void* self, DeviceNotifyRecord* r) { return of(self).internal_->notifyDeviceEvent(r); };
        sink_.list = [](void* self, IConnectedDeviceList** out) { return of(self).list_->getConnectedDevices(out); };
        ext_ = static_cast<IDeviceBaseExt*>(dmShapedExtMake(kind(), &sink_));
        complete_ = static_cast<char*>(dmShapedExtObject(kind(), ext_));
        ShapedExtTable tables[4];
        tables_.assign(tables, tables + dmShapedExtTables(kind(), ext_, tables, 4));
    }
    // The siblings' object is the host's own, which may be gone by now: its
    // tables stay the copies, so it must not outlive this.
    ~ShapedHostExt() {
        if (shape_ == ExtShape::Siblings) return;
        for (auto& [at, table] : saved_) *at = table;
        dmShapedExtFree(kind(), ext_);
    }
    ShapedHostExt(const ShapedHostExt&) = delete;
    ShapedHostExt& operator=(const ShapedHostExt&) = delete;

    // What the host's device manager hands out: the object's IDeviceBaseExt.
    IDeviceBaseExt* ext() const { return ext_; }

#if defined(_WIN32)
    // The object's tables swapped for copies whose slot -1 points to the other
    // compiler's complete object locator, of a hierarchy naming the same
    // bases at the same offsets. The words before it (this toolchain's
    // virtual-base and call offsets, which the object's own code reads) and
    // the slots are copied.
    void otherCompilersData() {
        static_assert(sizeof(void*) == 4);
        msvc_image::Image& m = image_;
        const uint32_t self = m.typeDescriptor(".?AVHostDeviceExt@@");
        std::vector<uint32_t> bases{0};
        for (const auto& t : tables_)
            for (const char* name : t.names)
                if (name)
                    bases.push_back(m.baseDescriptor(m.typeDescriptor(std::string(".?AU") + name + "@@"), 0, t.offset));
        bases[0] = m.baseDescriptor(self, static_cast<uint32_t>(bases.size() - 1), 0);
        const uint32_t hierarchy = m.hierarchy(bases, 1);
        constexpr int kBefore = 7;
        for (const auto& t : tables_) {
            auto** at = reinterpret_cast<void**>(complete_ + t.offset);
            const auto* table = static_cast<const uint32_t*>(*at);
            std::vector<uint32_t> words(table - kBefore - 1, table - 1);
            words.push_back(m.locator(static_cast<uint32_t>(t.offset), self, hierarchy));
            words.insert(words.end(), table, table + t.slots);
            saved_.emplace_back(at, *at);
            *at = reinterpret_cast<void*>(m.words(words) + 4 * (kBefore + 1));
        }
    }
#endif

private:
    static int distance(const void* whole, const void* part) {
        return static_cast<int>(static_cast<const char*>(part) - static_cast<const char*>(whole));
    }
    static ShapedHostExt& of(void* self) { return *static_cast<ShapedHostExt*>(self); }
    int kind() const { return shape_ == ExtShape::Derived ? kShapedExtDerived : kShapedExtSurrounded; }

    ExtShape shape_;
    IDeviceExtInternal* internal_;
    IDeviceExt* list_;
    ShapedExtSink sink_{};
    IDeviceBaseExt* ext_ = nullptr;
    char* complete_ = nullptr;
    std::vector<ShapedExtTable> tables_;
    std::vector<std::pair<void**, void*>> saved_;
#if defined(_WIN32)
    msvc_image::Image image_;
#endif
};

}  // namespace support
