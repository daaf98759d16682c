// Live counts behind CanUnload: wrapper objects handed to the host, and library
// code that may still run after the host lets go (threads, connected devices).
#pragma once

namespace dm {
void countWrapperIn();
void countWrapperOut();
int liveWrapperCount();

void countLibraryObjectIn();
void countLibraryObjectOut();
int liveLibraryObjectCount();

// True when no wrapper, thread or connected device of the library is alive.
bool canUnload();

// Counts a library thread or connected device for as long as it lives.
class LibraryObjectCount {
public:
    LibraryObjectCount() { countLibraryObjectIn(); }
    ~LibraryObjectCount() { countLibraryObjectOut(); }
    LibraryObjectCount(const LibraryObjectCount&) = delete;
    LibraryObjectCount& operator=(const LibraryObjectCount&) = delete;
};
}  // namespace dm
