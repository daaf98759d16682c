#include <gtest/gtest.h>

#include <atomic>

#include "frame/dllwrap.h"
#include "frame/lifetime.h"
#include "sim/host/test_device.h"
#include "support/slot_check.h"

namespace dllwrap_test {

namespace {
// Declaration order fixes the slot numbers the tests call by. The destructor is an ordinary
// virtual method so that it takes exactly one slot on each compiler.
struct ITestDisposable {
    virtual int Release() = 0;                              // 0
    virtual void* deletingDestructor(unsigned flags) = 0;   // 1
    virtual int work() = 0;                                 // 2
};

std::atomic<int> destroyed{0};
// Set to -1 before a Release, a value the live count cannot have, so a Release that did not run
// would show.
std::atomic<int> countInRelease{-1};  // the live count seen by the object's own Release

class Wrapped : public ITestDisposable {
public:
    explicit Wrapped(IDevice* d) : device(d) {}
    // Virtual, so that `delete this` in Release destroys the whole DLLwrap object around this one.
    virtual ~Wrapped() { ++destroyed; }
    int Release() override {
        countInRelease = dm::liveWrapperCount();
        delete this;
        return 0;
    }
    void* deletingDestructor(unsigned flags) override {
        // Bit 0 asks for the memory to be freed as well; without it only the destructor runs and
        // the storage stays with the caller.
        if (flags & 1) {
            delete this;
        } else {
            this->~Wrapped();
        }
        return this;
    }
    int work() override { return 42; }
    IDevice* device;
};

// The host-facing objects' Release gives nothing back.
struct IVoidDisposable {
    virtual void Release() = 0;  // 0
};

// Covers the wrapper over a Release that returns void, which cannot be forwarded by storing a
// result.
class WrappedVoid : public IVoidDisposable {
public:
    explicit WrappedVoid(IDevice*) {}
    virtual ~WrappedVoid() = default;
    void Release() override {
        countInRelease = dm::liveWrapperCount();
        delete this;
    }
};
}  // namespace

TEST(DLLwrap, CountsInOnCreateAndOutOnRelease) {
    // The counter is shared with the other tests, so it is reset before an absolute number is
    // expected.
    destroyed = 0;
    sim::TestDevice device;
    EXPECT_TRUE(dm::canUnload());
    ITestDisposable* a = new DLLwrap<Wrapped>(&device);
    EXPECT_FALSE(dm::canUnload());
    ITestDisposable* b = new DLLwrap<Wrapped>(&device);
    a->Release();
    EXPECT_FALSE(dm::canUnload());
    EXPECT_EQ(b->work(), 42);
    b->Release();
    EXPECT_TRUE(dm::canUnload());
    EXPECT_EQ(destroyed.load(), 2);
}

// The object's own Release runs while it is still counted: the count drops
// only once the object is gone.
TEST(DLLwrap, CountsOutAfterTheObjectsOwnRelease) {
    sim::TestDevice device;
    ITestDisposable* a = new DLLwrap<Wrapped>(&device);
    countInRelease = -1;
    a->Release();
    EXPECT_EQ(countInRelease.load(), 1);
    EXPECT_EQ(dm::liveWrapperCount(), 0);

    IVoidDisposable* b = new DLLwrap<WrappedVoid>(&device);
    countInRelease = -1;
    b->Release();
    EXPECT_EQ(countInRelease.load(), 1);
    EXPECT_EQ(dm::liveWrapperCount(), 0);
}

// The deleting destructor the host reaches at slot 1 of the wrapper's table
// destroys the object but leaves it counted: only Release counts out.
TEST(DLLwrap, DeletingDestructorDoesNotCountOut) {
    sim::TestDevice device;
    ITestDisposable* a = new DLLwrap<Wrapped>(&device);
    const int before = destroyed.load();
    void* self = (a->*slots::atIndex<void* (ITestDisposable::*)(unsigned)>(1))(1u);
    EXPECT_EQ(self, a);
    EXPECT_EQ(destroyed.load(), before + 1);
    EXPECT_EQ(dm::liveWrapperCount(), 1);
    // Takes out by hand the count the destructor left behind; otherwise later tests would find
    // canUnload() false.
    dm::countWrapperOut();
}

TEST(DLLwrap, SlotsStayWhereTheInterfacePutsThem) {
    EXPECT_EQ(slots::indexOf(&DLLwrap<Wrapped>::Release), 0);
    EXPECT_EQ(slots::indexOf(&ITestDisposable::deletingDestructor), 1);
    sim::TestDevice device;
    ITestDisposable* a = new DLLwrap<Wrapped>(&device);
    auto work = slots::atIndex<int (ITestDisposable::*)()>(2);
    EXPECT_EQ((a->*work)(), 42);
    auto release = slots::atIndex<int (ITestDisposable::*)()>(0);
    EXPECT_EQ((a->*release)(), 0);
    // The count is zero again, so slot 0 held the wrapper's Release and not the bare object's.
    EXPECT_TRUE(dm::canUnload());
}

TEST(DLLwrapLifetime, LibraryObjectsHoldCanUnload) {
    EXPECT_TRUE(dm::canUnload());
    {
        dm::LibraryObjectCount thread;
        EXPECT_FALSE(dm::canUnload());
    }
    EXPECT_TRUE(dm::canUnload());
}

}  // namespace dllwrap_test
