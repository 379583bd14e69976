/*
 * Helpers shared by the control-factory tests. They build fixture paths under the test data folder
 * and write documents to temporary files with distinct names. They encode text as UTF-16 behind a
 * byte-order mark, and they read string-table entries, returning a marker text when the table or
 * the ID is missing.
 */
#include "OrbFramework/ControlBase/ControlFactory/Support/FactoryTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace Orb::Testing
{

WString FactoryFixture(const char* name)
{
    return WString(
        (std::string(ORB_TEST_DATA_DIR) + "/OrbFramework/ControlBase/ControlFactory/data/" + name).c_str());
}

WString WriteTemporaryDocument(const std::string& bytes)
{
    // The process ID and this counter, which rises on each call, keep file names apart between
    // test programs running at once and between calls within one program.
    static std::atomic<int> counter{0};
    const std::string path = testing::TempDir() + "factory-doc-" + std::to_string(getpid()) + "-" +
                             std::to_string(counter++) + ".xml";
    std::ofstream(path, std::ios::binary) << bytes;
    return WString(path.c_str());
}

std::string ToUtf16WithBom(const std::string& utf8)
{
    const WString wide(utf8.c_str());
    std::string bytes("\xFF\xFE", 2);
    for (uint32_t i = 0; i < wide.GetLength(); ++i)
    {
        // Each UTF-16 unit is written low byte first, after the FF FE mark, which gives
        // little-endian order.
        bytes.push_back(char(wide.GetData()[i] & 0xFF));
        bytes.push_back(char(wide.GetData()[i] >> 8));
    }
    return bytes;
}

std::string TableText(const LControlFactory& factory, const char16_t* tableId, const char16_t* id)
{
    const RCPtr<LStringTable> table = factory.GetStringTable(WString(tableId));
    if (!table)
        return "<no table>";
    WString text;
    if (!table->GetString(id, text))
        return "<absent>";
    return text.ToUTF8().GetData();
}

int32_t ParseSkin(LControlFactory& factory, const std::string& document)
{
    return factory.ParseXml(document.data(), uint32_t(document.size()));
}

} // namespace Orb::Testing
