// The names a shared library exports: the defined global and weak functions and objects of its dynamic
// symbol table, read from the ELF file itself.
#pragma once

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace SimulatedDevices
{

// Empty when the file cannot be read as a 64-bit ELF file.
inline std::set<std::string> ExportedSymbols(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // The whole file is read into memory. A path that cannot be opened yields an empty image and
    // so an empty set.
    const std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    // Only the length and the ELF magic are checked before the header is read as 64-bit.
    if (image.size() < sizeof(Elf64_Ehdr) || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0)
        return names;
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof(header));
    // An e_shoff of 0 means there is no section header table. The sum also keeps the header table
    // inside the image.
    if (header.e_shoff == 0 || header.e_shoff + uint64_t(header.e_shnum) * sizeof(Elf64_Shdr) > image.size())
        return names;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    std::memcpy(sections.data(), image.data() + header.e_shoff, sections.size() * sizeof(Elf64_Shdr));
    for (const Elf64_Shdr& section : sections)
    {
        // Only dynamic symbol tables are read, and each names its string table through sh_link.
        if (section.sh_type != SHT_DYNSYM || section.sh_link >= sections.size())
            continue;
        const Elf64_Shdr& strings = sections[section.sh_link];
        // A table running past the image ends the scan and returns the names gathered so far.
        if (section.sh_offset + section.sh_size > image.size() ||
            strings.sh_offset + strings.sh_size > image.size())
            return names;
        const size_t count = section.sh_size / sizeof(Elf64_Sym);
        for (size_t i = 0; i < count; ++i)
        {
            Elf64_Sym symbol;
            std::memcpy(&symbol, image.data() + section.sh_offset + i * sizeof(Elf64_Sym), sizeof(symbol));
            const unsigned binding = ELF64_ST_BIND(symbol.st_info);
            const unsigned type = ELF64_ST_TYPE(symbol.st_info);
            // A symbol is kept only if it is defined, global or weak, a function or object, and
            // has its name inside the string table.
            if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK) ||
                (type != STT_FUNC && type != STT_OBJECT) || symbol.st_name >= strings.sh_size)
                continue;
            // The name is read up to its terminating NUL inside the string table.
            names.insert(std::string(image.data() + strings.sh_offset + symbol.st_name));
        }
    }
    return names;
}

} // namespace SimulatedDevices
