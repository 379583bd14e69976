// The string-table reader on arbitrary bytes, as both documents of a load with the locale passes.
// A load either succeeds or reports E_FAIL; every table it leaves answers its queries.
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/Utilities/Storage/Array.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/fuzz_string_table_reader-" + std::to_string(getpid()) + ".xml";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    Orb::RCPtr<Orb::LControlFactory> factory(new Orb::LControlFactory(Orb::WString(u"App")));
    const Orb::WString document(path.c_str());
    const int32_t result = factory->LoadStringTables(document, document, 0x0407);
    if (result != 0 && result != Orb::E_FAIL)
        std::abort();
    for (const auto& [id, strings] : factory->GetStringMaps())
    {
        const Orb::RCPtr<Orb::LStringTable> table = factory->GetStringTable(id);
        Orb::Array<Orb::StringPair> pairs;
        if (!table || table->GetAllStrings(pairs) != 0 || pairs.GetCount() != strings.size())
            std::abort();
    }
    return 0;
}
