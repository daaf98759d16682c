/*
 * Keeps two process-wide counts, changed in matching in and out calls, and answers from them
 * whether both are zero.
 */
#include "frame/lifetime.h"

#include <mutex>

namespace {
// Guards both counts, so canUnload sees them at one moment. When an object's end moves to a
// library thread, that thread counts in before the wrapper counts out; with separate locks the two
// could read as 0 and 0.
std::mutex liveWrapperCountMutex;
int liveWrapperCountValue = 0;
int liveLibraryObjects = 0;
}  // namespace

namespace dm {
void countWrapperIn() {
    std::lock_guard<std::mutex> lock(liveWrapperCountMutex);
    ++liveWrapperCountValue;
}
void countWrapperOut() {
    std::lock_guard<std::mutex> lock(liveWrapperCountMutex);
    --liveWrapperCountValue;
}
int liveWrapperCount() {
    std::lock_guard<std::mutex> lock(liveWrapperCountMutex);
    return liveWrapperCountValue;
}
void countLibraryObjectIn() {
    std::lock_guard<std::mutex> lock(liveWrapperCountMutex);
    ++liveLibraryObjects;
}
void countLibraryObjectOut() {
    std::lock_guard<std::mutex> lock(liveWrapperCountMutex);
    --liveLibraryObjects;
}
int liveLibraryObjectCount() {
    std::lock_guard<std::mutex> lock(liveWrapperCountMutex);
    return liveLibraryObjects;
}
bool canUnload() {
    std::lock_guard<std::mutex> lock(liveWrapperCountMutex);
    return liveWrapperCountValue == 0 && liveLibraryObjects == 0;
}
}  // namespace dm
