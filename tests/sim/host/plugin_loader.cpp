/*
 * Loads a library through the platform's loader and, separately, reads symbol tables out of a
 * library file's bytes without loading it. The PE readers share one path: peDirectory checks the
 * headers and collects the sections, rvaToOffset turns addresses into file offsets, and the small
 * read helpers check bounds. They use no Windows calls, so a PE file can be examined on any host.
 * Malformed input ends in an empty or partial result instead of an error. exportedNames uses the
 * PE exports on Windows and the ELF dynamic symbols elsewhere.
 */
#include "sim/host/plugin_loader.h"

#include <algorithm>
#include <cstdint>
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
// Pointers obtained from raw must not be used after this, since the library may be unmapped.
PluginLibrary::~PluginLibrary() {
    if (handle_) FreeLibrary(reinterpret_cast<HMODULE>(handle_));
}
void* PluginLibrary::raw(const char* name) const {
    return handle_ ? reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name)) : nullptr;
}
#else
PluginLibrary::PluginLibrary(const std::string& path) {
    // RTLD_NOW makes an unresolved function fail here and not at its first call. RTLD_LOCAL keeps
    // the library's symbols from satisfying those of libraries loaded later.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Read only after a failure: without one dlerror may return null, which must not be assigned
    // to a string.
    if (!handle_) error_ = dlerror();
}
PluginLibrary::~PluginLibrary() {
    if (handle_) dlclose(handle_);
}
// The null test matters: glibc takes a null handle as RTLD_DEFAULT and would search the whole
// program.
void* PluginLibrary::raw(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }
#endif

namespace {
std::vector<unsigned char> readFile(const std::string& path) {
    // A file that cannot be opened gives an empty vector, which the parsers reject at their first
    // check.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <class T>
bool readAt(const std::vector<unsigned char>& f, uint64_t off, T* out) {
    // Subtracts instead of adding, so a huge offset from a damaged file cannot wrap round. In a
    // 100-byte file, 4 bytes at offset 98 fail because only 2 are left.
    if (off > f.size() || f.size() - off < sizeof(T)) return false;
    std::memcpy(out, f.data() + off, sizeof(T));
    return true;
}

// A terminated text at the offset, or nothing when it runs past the end.
bool readText(const std::vector<unsigned char>& f, uint64_t off, std::string* out) {
    if (off >= f.size()) return false;
    const char* start = reinterpret_cast<const char*>(f.data() + off);
    size_t length = strnlen(start, f.size() - off);
    // Reaching the full remaining length means no terminator was found before the end.
    if (length == f.size() - off) return false;
    out->assign(start, length);
    return true;
}

// PE files are little-endian; the fields are read as such on every host.
uint32_t le32(const std::vector<unsigned char>& f, uint64_t off, bool* ok) {
    unsigned char b[4];
    // A failed read clears *ok and nothing here sets it again, so callers can make several reads
    // and test once.
    if (!readAt(f, off, &b)) {
        *ok = false;
        return 0;
    }
    // Bytes 50 45 00 00 give 0x00004550. The top byte is widened first, as shifting it as an int
    // could reach the sign bit.
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
uint16_t le16(const std::vector<unsigned char>& f, uint64_t off, bool* ok) {
    unsigned char b[2];
    if (!readAt(f, off, &b)) {
        *ok = false;
        return 0;
    }
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

// Field order matters: peDirectory fills this by position, and the file stores the virtual size
// before the address.
struct PeSection {
    uint32_t virtualAddress, virtualSize, rawSize, rawOffset;
};

// File offset of a relative virtual address, through the section that holds it.
bool rvaToOffset(const std::vector<PeSection>& sections, uint32_t rva, uint64_t* offset) {
    for (const auto& s : sections) {
        // Either size can be the larger: raw data is padded to the file alignment, while
        // zero-filled data takes room only in memory. With address 0x1000 and raw offset 0x400,
        // RVA 0x1010 lies at 0x410.
        uint32_t span = s.virtualSize > s.rawSize ? s.virtualSize : s.rawSize;
        if (rva >= s.virtualAddress && rva - s.virtualAddress < span) {
            if (rva - s.virtualAddress >= s.rawSize) return false;  // uninitialised part: not in the file
            *offset = uint64_t{s.rawOffset} + (rva - s.virtualAddress);
            return true;
        }
    }
    return false;
}
}  // namespace

namespace {
// The sections of a PE file and the address of one of its data directories
// (0 exports, 1 imports); false for anything else or a missing directory.
bool peDirectory(const std::vector<unsigned char>& f, unsigned index, std::vector<PeSection>& sections,
                 uint32_t& directoryRva) {
    bool ok = true;
    if (f.size() < 2 || f[0] != 'M' || f[1] != 'Z') return false;
    // The DOS header holds the offset of the PE signature at 0x3C.
    uint64_t pe = le32(f, 0x3C, &ok);
    if (!ok || le32(f, pe, &ok) != 0x00004550u || !ok) return false;  // "PE\0\0"
    uint64_t coff = pe + 4;
    uint16_t sectionCount = le16(f, coff + 2, &ok);
    uint16_t optionalSize = le16(f, coff + 16, &ok);
    // The optional header follows the 4-byte signature and the 20-byte COFF header.
    uint64_t optional = coff + 20;
    uint16_t magic = le16(f, optional, &ok);
    if (!ok || (magic != 0x10B && magic != 0x20B)) return false;
    uint64_t directories = optional + (magic == 0x10B ? 96 : 112);  // PE32 or PE32+
    // The directory count is the field just before the directories.
    uint32_t directoryCount = le32(f, directories - 4, &ok);
    // Both the count and the declared header size must cover the entry. For imports (index 1) in
    // PE32+ that takes at least 112 + 16 = 128 bytes.
    if (!ok || directoryCount <= index || directories + 8 * (index + 1) > optional + optionalSize) return false;
    directoryRva = le32(f, directories + 8 * index, &ok);
    if (!ok || directoryRva == 0) return false;
    // The section table starts where the declared optional header size ends, with 40 bytes per
    // section.
    uint64_t table = optional + optionalSize;
    for (unsigned i = 0; i < sectionCount && ok; ++i) {
        uint64_t at = table + uint64_t{i} * 40;
        PeSection s{le32(f, at + 12, &ok), le32(f, at + 8, &ok), le32(f, at + 16, &ok), le32(f, at + 20, &ok)};
        if (ok) sections.push_back(s);
    }
    // A truncated section table fails the whole call, though sections may already hold some
    // entries by then.
    return ok;
}
}  // namespace

std::map<std::string, unsigned> peExportOrdinals(const std::vector<unsigned char>& f) {
    std::map<std::string, unsigned> result;
    bool ok = true;
    std::vector<PeSection> sections;
    uint32_t exportRva = 0;
    if (!peDirectory(f, 0, sections, exportRva)) return result;
    uint64_t dir = 0;
    if (!ok || !rvaToOffset(sections, exportRva, &dir)) return result;
    // Ordinals count from this base, not from zero.
    uint32_t base = le32(f, dir + 16, &ok);
    uint32_t functionCount = le32(f, dir + 20, &ok);
    uint32_t nameCount = le32(f, dir + 24, &ok);
    uint64_t names = 0, ordinals = 0;
    if (!ok || !rvaToOffset(sections, le32(f, dir + 32, &ok), &names) ||
        !rvaToOffset(sections, le32(f, dir + 36, &ok), &ordinals))
        return result;
    // A count beyond the file's end stops at the first entry that is not there.
    for (uint32_t i = 0; i < nameCount; ++i) {
        uint32_t nameRva = le32(f, names + uint64_t{i} * 4, &ok);
        // The name and ordinal tables run in parallel: entry i of the second is the function index
        // for name i. With base 1, an index of 2 gives ordinal 3.
        uint16_t index = le16(f, ordinals + uint64_t{i} * 2, &ok);
        uint64_t nameAt = 0;
        std::string name;
        if (!ok || !rvaToOffset(sections, nameRva, &nameAt) || !readText(f, nameAt, &name)) break;
        // An index outside the function table is skipped without ending the loop. Functions
        // exported without a name do not appear in the result.
        if (index < functionCount) result[name] = base + index;
    }
    return result;
}

std::map<std::string, unsigned> exportedOrdinals(const std::string& path) { return peExportOrdinals(readFile(path)); }

std::map<std::string, std::vector<std::string>> peImports(const std::vector<unsigned char>& f) {
    std::map<std::string, std::vector<std::string>> result;
    std::vector<PeSection> sections;
    uint32_t importRva = 0;
    if (!peDirectory(f, 1, sections, importRva)) return result;
    uint64_t descriptor = 0;
    if (!rvaToOffset(sections, importRva, &descriptor)) return result;
    // Import descriptors of 20 bytes up to an empty one; each names a DLL and
    // a table of 32-bit entries: an ordinal (high bit) or a hint and a name.
    for (;; descriptor += 20) {
        // Fresh for each descriptor, so a table cut short for one DLL does not end the search for
        // the others.
        bool ok = true;
        uint32_t lookup = le32(f, descriptor, &ok), nameRva = le32(f, descriptor + 12, &ok);
        uint32_t thunks = le32(f, descriptor + 16, &ok);
        if (!ok || (lookup == 0 && nameRva == 0 && thunks == 0)) break;
        uint64_t nameAt = 0, table = 0;
        std::string dll;
        if (!rvaToOffset(sections, nameRva, &nameAt) || !readText(f, nameAt, &dll)) break;
        // The lookup table may be absent; the address table then serves, as in the file it holds
        // the same entries until the import is bound.
        if (!rvaToOffset(sections, lookup ? lookup : thunks, &table)) break;
        // Made before any entry is read, so a DLL with an empty table is still listed. Two
        // descriptors for the same DLL add to one list.
        auto& names = result[dll];
        for (uint64_t entry = table;; entry += 4) {
            uint32_t value = le32(f, entry, &ok);
            if (!ok || value == 0) break;
            std::string name;
            uint64_t hintAt = 0;
            // 0x80000010 becomes "#16". Otherwise the value is an RVA, and the name starts after a
            // 2-byte hint.
            if (value & 0x80000000u)
                name = "#" + std::to_string(value & 0xFFFF);
            else if (!rvaToOffset(sections, value, &hintAt) || !readText(f, hintAt + 2, &name))
                break;
            names.push_back(name);
        }
    }
    return result;
}

std::map<std::string, std::vector<std::string>> importedFunctions(const std::string& path) {
    return peImports(readFile(path));
}

#if defined(_WIN32)
std::vector<std::string> exportedNames(const std::string& path) {
    std::vector<std::string> names;
    // The map is ordered by name, so the result comes out sorted.
    for (const auto& entry : exportedOrdinals(path)) names.push_back(entry.first);
    return names;
}
#else
// Defined, globally visible function symbols of a 64-bit ELF library.
std::vector<std::string> exportedNames(const std::string& path) {
    std::vector<std::string> names;
    auto f = readFile(path);
    Elf64_Ehdr eh;
    if (!readAt(f, 0, &eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) return names;
    for (unsigned i = 0; i < eh.e_shnum; ++i) {
        Elf64_Shdr sh;
        // The dynamic symbol table is the one the loader uses, and it survives stripping.
        if (!readAt(f, eh.e_shoff + i * sizeof(Elf64_Shdr), &sh) || sh.sh_type != SHT_DYNSYM) continue;
        Elf64_Shdr strtab;
        // sh_link is the index of the section holding this table's names.
        if (!readAt(f, eh.e_shoff + sh.sh_link * sizeof(Elf64_Shdr), &strtab)) continue;
        for (size_t off = 0; off + sizeof(Elf64_Sym) <= sh.sh_size; off += sizeof(Elf64_Sym)) {
            Elf64_Sym sym;
            if (!readAt(f, sh.sh_offset + off, &sym)) break;
            // Undefined symbols are the library's own imports, and local ones cannot be linked to
            // from outside.
            if (sym.st_shndx == SHN_UNDEF || ELF64_ST_BIND(sym.st_info) == STB_LOCAL) continue;
            // Data objects pass as well as functions.
            if (ELF64_ST_TYPE(sym.st_info) != STT_FUNC && ELF64_ST_TYPE(sym.st_info) != STT_OBJECT) continue;
            size_t at = strtab.sh_offset + sym.st_name;
            if (at >= f.size()) continue;
            // The length is bounded by the end of the file, so an unterminated last name is cut
            // there.
            names.emplace_back(reinterpret_cast<const char*>(f.data() + at),
                               strnlen(reinterpret_cast<const char*>(f.data() + at), f.size() - at));
        }
    }
    // Symbol tables are not in name order; sorting gives the same order as the Windows branch.
    std::sort(names.begin(), names.end());
    return names;
}
#endif

}  // namespace sim
