// Reading the crafted variant records kept under data/variant, and writing little-endian records in
// tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace OrbTest
{

inline std::vector<uint8_t> ReadRecordFixture(const std::string& name)
{
    const std::string path =
        std::string(ORB_TEST_DATA_DIR) + "/OrbFramework/Utilities/Storage/data/variant/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        throw std::runtime_error("missing fixture " + path);
    }
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian 32-bit words followed by raw bytes.
inline std::vector<uint8_t> Words(std::initializer_list<uint32_t> words,
                                  std::initializer_list<uint8_t> tail = {})
{
    std::vector<uint8_t> bytes;
    for (uint32_t w : words)
    {
        for (int i = 0; i < 4; ++i)
        {
            bytes.push_back(uint8_t(w >> (8 * i)));
        }
    }
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

} // namespace OrbTest
