/*
 * Delivers dialed keys to the receivers registered for a device path. Registering makes the path's
 * entry on first use; dispatching locks that entry, reads the key and fires it, so dispatches on
 * one path take turns while other paths go on.
 */
#include "listeners/dialed_keys.h"

#include <map>
#include <memory>

#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>

#include "hostcommand_interfaces.h"

namespace dm::listeners {
namespace {
constexpr int kNoKey = 255;

struct Entry {
    boost::mutex mutex;  // held while a key is read and handed out
    ::detail::ObservableBase<IDialedKeyReceiver> receivers;
};

// Held only for a find or an insert; never while a receiver runs.
struct Table {
    boost::mutex mutex;
    std::map<DMString, std::unique_ptr<Entry>> entries;
};

Table& table() {
    static Table t;
    return t;
}

// With create false an unknown path gives null, so unregistering and dispatching do not grow the
// table.
Entry* find(const DMString& path, bool create) {
    Table& t = table();
    boost::lock_guard<boost::mutex> lock(t.mutex);
    auto it = t.entries.find(path);
    if (it != t.entries.end()) return it->second.get();
    if (!create) return nullptr;
    return t.entries.emplace(path, std::make_unique<Entry>()).first->second.get();
}
}  // namespace

int registerDialedKeyReceiver(DMString path, IDialedKeyReceiver* receiver) {
    return registerCallback(find(path, true)->receivers, receiver);
}

int unregisterDialedKeyReceiver(DMString path, IDialedKeyReceiver* receiver) {
    Entry* entry = find(path, false);
    return entry ? unregisterCallback(entry->receivers, receiver) : int(DM_RESULT_FAIL);
}

void dispatchDialedKey(IHostCommandInternal* host, DMString path) {
    Entry* entry = find(path, false);
    if (!entry || !host) return;
    // Covers reading and firing, so keys go out in the order they were read. A receiver must not
    // dispatch the same path from its callback: boost::mutex is not recursive.
    boost::lock_guard<boost::mutex> lock(entry->mutex);
    int key = kNoKey;
    if (host->retrieveDialedKey(&key) != 0 || key == kNoKey) return;
    entry->receivers.nothrow_fire(&IDialedKeyReceiver::onDialedKey, static_cast<const int*>(&key));
}

}  // namespace dm::listeners
