// The end of an object that other threads may still be inside: each call in
// progress holds a use, and the end that Release asks for runs when the last
// use ends. The lifeline is shared, so the plug-in's other objects can hold it
// past the object's end and ask for a use that is refused once it is ending.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace dm {

class Lifeline {
public:
    // Answers whether the calling thread is one that the end joins; such an
    // end runs on a library thread of its own instead.
    using OwnThread = std::function<bool()>;

    Lifeline() = default;
    Lifeline(const Lifeline&) = delete;
    Lifeline& operator=(const Lifeline&) = delete;

    class Use {
    public:
        Use() = default;
        Use(Use&& other) noexcept : line_(other.line_) { other.line_ = nullptr; }
        Use& operator=(Use&&) = delete;
        Use(const Use&) = delete;
        ~Use() {
            if (line_) line_->leave();
        }
        explicit operator bool() const { return line_ != nullptr; }

    private:
        friend class Lifeline;
        explicit Use(Lifeline* line) : line_(line) {}
        Lifeline* line_ = nullptr;
    };

    // A call of the host: counted whether or not the end was asked for, as the
    // object is alive while the host is inside it.
    Use enter() {
        state_.fetch_add(kOneUse, std::memory_order_acquire);
        return Use(this);
    }
    // A use by another object of the plug-in: refused (empty) once the end is asked for.
    Use tryEnter() { return enterUnless(kEnding | kDone); }
    // A use while the object is still alive, its end asked for or not: for
    // taking back what was handed to it (a subscription) before it goes.
    Use enterAlive() { return enterUnless(kDone); }
    // Asks for the end: it runs now when no use is held, else when the last
    // ends. Once only; later calls do nothing.
    void end(std::function<void()> ending, OwnThread ownThread = {});
    bool ending() const { return (state_.load(std::memory_order_acquire) & kEnding) != 0; }

    // For a holder of the lifeline that the object may still call while its
    // end runs (a subscriber it can no longer be asked to drop): then runs
    // once that end has run, at once when it already has.
    void afterEnd(std::function<void()> then);
    // Said by the end's owner once the end has run and nothing of the object
    // is left to call anyone (frame/dllwrap.h).
    void endRan();

private:
    static constexpr uint32_t kEnding = 1;  // the end is asked for
    static constexpr uint32_t kDone = 2;    // the end is decided: no use can be had any more
    static constexpr uint32_t kOneUse = 4;
    Use enterUnless(uint32_t refused) {
        uint32_t seen = state_.load(std::memory_order_relaxed);
        while (!(seen & refused))
            if (state_.compare_exchange_weak(seen, seen + kOneUse, std::memory_order_acquire)) return Use(this);
        return Use();
    }
    void leave();
    // Runs the end; nothing of the lifeline is touched after the end began.
    void finish();

    std::atomic<uint32_t> state_{0};  // uses * 4 | kDone | kEnding
    std::atomic<bool> asked_{false};
    std::function<void()> ending_;  // written before kEnding is set
    OwnThread ownThread_;
    // Never on a call's way: only ends and their waiting holders take it.
    std::mutex afterMutex_;
    bool ran_ = false;
    std::vector<std::function<void()>> after_;
};

// Another object's lifeline and the object behind it: the object is reached
// only through a use, which is empty once the object is ending or gone.
template <class T>
class Held {
public:
    Held() = default;
    Held(std::shared_ptr<Lifeline> line, T* object) : line_(std::move(line)), object_(object) {}

    class Use {
    public:
        Use() = default;
        explicit operator bool() const { return object_ != nullptr; }
        T* operator->() const { return object_; }
        T& operator*() const { return *object_; }
        T* get() const { return object_; }

    private:
        friend class Held;
        Use(Lifeline::Use use, T* object) : use_(std::move(use)), object_(use_ ? object : nullptr) {}
        Lifeline::Use use_;
        T* object_ = nullptr;
    };
    Use use() const { return useBy(&Lifeline::tryEnter); }
    // A use taken with another of the lifeline's entries (enterAlive).
    Use useBy(Lifeline::Use (Lifeline::*enter)()) const {
        return line_ ? Use(((*line_).*enter)(), object_) : Use(Lifeline::Use(), nullptr);
    }
    // Whether an object was given at all (it may be gone since).
    bool given() const { return object_ != nullptr; }
    // Lifeline::afterEnd of the object's lifeline; at once when none was given.
    void afterEnd(std::function<void()> then) const {
        if (line_)
            line_->afterEnd(std::move(then));
        else
            then();
    }

private:
    std::shared_ptr<Lifeline> line_;
    T* object_ = nullptr;
};

}  // namespace dm
