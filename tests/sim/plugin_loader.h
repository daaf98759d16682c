// Loads the plug-in's shared library the way a host does and finds its exports.
#pragma once

#include <string>
#include <vector>

namespace sim {

class PluginLibrary {
public:
    explicit PluginLibrary(const std::string& path);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    std::string error() const { return error_; }
    void* raw(const char* name) const;
    template <class F>
    F symbol(const char* name) const {
        return reinterpret_cast<F>(raw(name));
    }

private:
    void* handle_ = nullptr;
    std::string error_;
};

// The names a shared library exports, read from its dynamic symbol table.
std::vector<std::string> exportedNames(const std::string& path);

}  // namespace sim
