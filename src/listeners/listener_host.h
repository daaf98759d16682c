// The host command and device-events object a listener is given. The
// plug-in's own are held through their lifelines, as the host may release
// them before the listener: a call that needs the host command once it is gone
// answers as without one, with a log line; the subscriptions to a released
// events object went with its lists. Foreign objects are the host's and are
// reached as they are.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "events/device_events.h"
#include "frame/live_objects.h"
#include "frame/log.h"
#include "hostcommand/host_command.h"
#include "listeners/listener_events.h"

namespace dm::listeners {

// Interface I of the host command for the length of a call.
template <class I>
class CommandReach {
public:
    explicit CommandReach(I* target = nullptr) : target_(target) {}
    CommandReach(Held<BaseHostCommand2>::Use use, I* target) : use_(std::move(use)), target_(target) {}
    explicit operator bool() const { return target_ != nullptr; }
    I* operator->() const { return target_; }
    I& operator*() const { return *target_; }
    I* get() const { return target_; }

private:
    Held<BaseHostCommand2>::Use use_;  // keeps our own host command from ending meanwhile
    I* target_;
};

class ListenerHost {
public:
    // The objects as the host gave them (null stays null).
    void hold(IHostCommand* command, IDeviceEvents* events) {
        command_ = command;
        ownCommand_ = heldObject<BaseHostCommand2>(command);
        commandOurs_ = ownCommand_.given() || ownObject<BaseHostCommand2>(command);
        events_ = events;
        ownEvents_ = heldObject<BaseDeviceEvents2>(events);
        eventsOurs_ = ownEvents_.given() || ownObject<BaseDeviceEvents2>(events);
    }
    bool hasCommand() const { return command_ != nullptr; }
    bool hasEvents() const { return events_ != nullptr; }

    // The given host command as I; empty when it has no such interface or,
    // being ours, is released (then with a log line under function).
    template <class I>
    CommandReach<I> command(const char* function) const {
        return reach<I>(command_, function);
    }
    // The same for a host command the host answers anew.
    template <class I>
    CommandReach<I> reach(IHostCommand* command, const char* function) const {
        if (!command) return CommandReach<I>();
        const bool given = command == command_;
        Held<BaseHostCommand2> own = given ? ownCommand_ : heldObject<BaseHostCommand2>(command);
        if (given ? commandOurs_ : (own.given() || ownObject<BaseHostCommand2>(command))) {
            auto use = own.use();
            if (!use) {
                logLine(3, "The host command is released", function);
                return CommandReach<I>();
            }
            I* target = nullptr;
            if constexpr (std::is_base_of_v<I, BaseHostCommand2>) target = use.get();
            return CommandReach<I>(std::move(use), target);
        }
        return CommandReach<I>(interfaceOf<I, BaseHostCommand2>(command));
    }

    // Subscribes to the four device-event lists, then runs more(events).
    template <class Listener, class More>
    void subscribe(Listener* self, More more) const {
        withEvents(&Lifeline::tryEnter, [&](IDeviceEvents* events) {
            subscribeToDeviceEvents(events, self);
            more(events);
        });
    }
    // Takes the subscriptions back while the events object is alive (ending
    // or not: it may still fire); after its end they are gone with it. While
    // that end runs, its worker's last jobs may still call the listener, so
    // the listener's own end waits for it: a use of the listener is held
    // until the events object's end has run.
    template <class Listener, class More>
    void unsubscribe(Listener* self, More more) const {
        const bool reached = withEvents(&Lifeline::enterAlive, [&](IDeviceEvents* events) {
            unsubscribeFromDeviceEvents(events, self);
            more(events);
        });
        if (reached || !eventsOurs_) return;
        struct Kept {
            std::shared_ptr<Lifeline> line;  // declared first: it outlives the use
            Lifeline::Use use;
        };
        auto line = self->sharedLifeline();
        auto kept = std::make_shared<Kept>(Kept{line, line->enter()});
        ownEvents_.afterEnd([kept] {});
    }

private:
    // False when the events object is ours and the entry was refused.
    template <class Use>
    bool withEvents(Lifeline::Use (Lifeline::*enter)(), Use use) const {
        if (!events_) return true;
        if (!eventsOurs_) {
            use(events_);  // the host's own
            return true;
        }
        auto held = ownEvents_.useBy(enter);
        if (held) use(events_);
        return static_cast<bool>(held);
    }

    IHostCommand* command_ = nullptr;
    Held<BaseHostCommand2> ownCommand_;
    bool commandOurs_ = false;  // then reached only through ownCommand_
    IDeviceEvents* events_ = nullptr;
    Held<BaseDeviceEvents2> ownEvents_;
    bool eventsOurs_ = false;
};

}  // namespace dm::listeners
