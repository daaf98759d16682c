/*
 * Checks that DLLwrap counts an object in when it is created and out on Release alone, and that
 * dm::canUnload follows that count. A small interface with a class that counts its destructions
 * takes the place of a plug-in object. Calls by slot index show that wrapping leaves the table
 * order alone. The count is shared by all tests, so each must bring it back to zero.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "frame/dllwrap.h"
#include "frame/lifetime.h"
#include "sim/test_device.h"
#include "slot_check.h"

namespace {
struct ITestDisposable {
    virtual int Release() = 0;                              // 0
    virtual void* deletingDestructor(unsigned flags) = 0;   // 1
    virtual int work() = 0;                                 // 2
};

std::atomic<int> destroyed{0};

class Wrapped : public ITestDisposable {
public:
    explicit Wrapped(IDevice* d) : device(d) {}
    virtual ~Wrapped() { ++destroyed; }
    int Release() override {
        delete this;
        return 0;
    }
    void* deletingDestructor(unsigned flags) override {
        // Bit 0 asks for the memory to be freed as well; without it only the destructor runs.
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
}  // namespace

TEST(DLLwrap, CountsInOnCreateAndOutOnRelease) {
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
    // The counter is not reset, so 2 holds only if no earlier test destroyed a Wrapped.
    EXPECT_EQ(destroyed.load(), 2);
}

TEST(DLLwrap, DeletingDestructorDoesNotCountOut) {
    sim::TestDevice device;
    ITestDisposable* a = new DLLwrap<Wrapped>(&device);
    a->deletingDestructor(1);
    EXPECT_EQ(dm::liveWrapperCount(), 1);  // only Release counts out
    // Evens out the count by hand, as later tests expect canUnload to be true at their start.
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
    EXPECT_TRUE(dm::canUnload());
}

TEST(Lifetime, LibraryObjectsHoldCanUnload) {
    EXPECT_TRUE(dm::canUnload());
    {
        dm::LibraryObjectCount thread;
        EXPECT_FALSE(dm::canUnload());
    }
    EXPECT_TRUE(dm::canUnload());
}
