// Loads the plug-in's shared library the way a host does and finds its exports.
#pragma once

#include <map>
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

// The names a shared library exports, sorted: from the export directory of a PE
// file (Windows DLL), else from the dynamic symbol table of an ELF file.
std::vector<std::string> exportedNames(const std::string& path);

// The named exports of a PE file with their ordinals; empty for anything else.
std::map<std::string, unsigned> exportedOrdinals(const std::string& path);
// The same from a PE image in memory; every field is checked against its size.
std::map<std::string, unsigned> peExportOrdinals(const std::vector<unsigned char>& image);

// The functions a PE file imports, by DLL name as the file writes it (an
// ordinal as "#n"); empty for anything else.
std::map<std::string, std::vector<std::string>> importedFunctions(const std::string& path);
std::map<std::string, std::vector<std::string>> peImports(const std::vector<unsigned char>& image);

}  // namespace sim
