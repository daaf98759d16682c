/*
 * Loads a shared library through the platform's loader and, separately, lists its exports by
 * parsing the file. A failed load leaves the handle null and the reason in the error text, and raw
 * then answers null. The export list needs no loaded library: the file is read into memory and
 * each ELF structure is copied out through a bounds-checked helper.
 */
#include "sim/plugin_loader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <elf.h>
#endif

namespace sim {

#if defined(_WIN32)
PluginLibrary::PluginLibrary(const std::string& path) {
    handle_ = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
    if (!handle_) error_ = "LoadLibrary failed: " + std::to_string(GetLastError());
}
PluginLibrary::~PluginLibrary() {
    if (handle_) FreeLibrary(reinterpret_cast<HMODULE>(handle_));
}
void* PluginLibrary::raw(const char* name) const {
    return handle_ ? reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name)) : nullptr;
}
#else
PluginLibrary::PluginLibrary(const std::string& path) {
    // RTLD_NOW makes unresolved functions fail here rather than at their first call; RTLD_LOCAL
    // keeps the library's symbols from resolving references in libraries loaded later.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) error_ = dlerror();
}
// Unloading ends the life of every pointer obtained through raw or symbol.
PluginLibrary::~PluginLibrary() {
    if (handle_) dlclose(handle_);
}
// The null check matters: glibc takes a null handle as RTLD_DEFAULT and would search the whole
// process.
void* PluginLibrary::raw(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }
#endif

namespace {
// A file that can't be opened gives an empty vector, which fails the first readAt.
std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <class T>
bool readAt(const std::vector<unsigned char>& f, size_t off, T* out) {
    // Subtracting after the first test avoids overflow in off + sizeof(T). With 100 bytes, offset
    // 90 and a 16-byte T, 10 < 16 fails.
    if (off > f.size() || f.size() - off < sizeof(T)) return false;
    std::memcpy(out, f.data() + off, sizeof(T));
    return true;
}
}  // namespace

#if defined(_WIN32)
std::vector<std::string> exportedNames(const std::string&) { return {}; }
#else
// Defined, globally visible function symbols of a 64-bit ELF library.
std::vector<std::string> exportedNames(const std::string& path) {
    std::vector<std::string> names;
    auto f = readFile(path);
    Elf64_Ehdr eh;
    if (!readAt(f, 0, &eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) return names;
    for (unsigned i = 0; i < eh.e_shnum; ++i) {
        Elf64_Shdr sh;
        if (!readAt(f, eh.e_shoff + i * sizeof(Elf64_Shdr), &sh) || sh.sh_type != SHT_DYNSYM) continue;
        Elf64_Shdr strtab;
        // For a dynamic symbol table, sh_link is the section index of its string table.
        if (!readAt(f, eh.e_shoff + sh.sh_link * sizeof(Elf64_Shdr), &strtab)) continue;
        // A trailing partial entry is ignored: with 24-byte symbols and a size of 50, offsets 0
        // and 24 are read, and 48 is not.
        for (size_t off = 0; off + sizeof(Elf64_Sym) <= sh.sh_size; off += sizeof(Elf64_Sym)) {
            Elf64_Sym sym;
            if (!readAt(f, sh.sh_offset + off, &sym)) break;
            if (sym.st_shndx == SHN_UNDEF || ELF64_ST_BIND(sym.st_info) == STB_LOCAL) continue;
            // Exported data objects are listed along with functions.
            if (ELF64_ST_TYPE(sym.st_info) != STT_FUNC && ELF64_ST_TYPE(sym.st_info) != STT_OBJECT) continue;
            size_t at = strtab.sh_offset + sym.st_name;
            if (at >= f.size()) continue;
            // strnlen stops at the end of the file if the name has no terminator.
            names.emplace_back(reinterpret_cast<const char*>(f.data() + at),
                               strnlen(reinterpret_cast<const char*>(f.data() + at), f.size() - at));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}
#endif

}  // namespace sim
