// Loading the skin and string-table documents: from an embedded resource ("::" names) or a file, then
// parsed by the skin reader; the string tables in locale passes.
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"

#include "OrbFramework/ControlBase/ControlFactory/LSkinReader.h"
#include "OrbFramework/Utilities/Graphics/EmbeddedResource.h"
#include "OrbFramework/Utilities/Storage/File.h"

#include <new>
#include <vector>

namespace Orb
{

namespace
{

// The bytes of one document.
struct Document
{
    const void* bytes = nullptr;
    uint32_t count = 0;
    std::vector<unsigned char> fileBytes;
};

// The bytes of the embedded document that a "::" path names: 0, or E_FAIL when there is none or it is
// empty.
int32_t ReadResourceDocument(const WString& path, Document& document)
{
    const std::span<const uint8_t> bytes = FindEmbeddedResource("ORBXML", path);
    if (bytes.empty() || bytes.size() > UINT32_MAX)
        return E_FAIL;
    document.bytes = bytes.data();
    document.count = uint32_t(bytes.size());
    return 0;
}

// 0 with the document's bytes; E_FAIL when there is no such resource or the file cannot be opened or
// read; E_OUTOFMEMORY when no buffer can hold the file.
int32_t ReadDocument(const WString& path, Document& document)
{
    if (IsResourcePath(path))
        return ReadResourceDocument(path, document);
    try
    {
        File file(path, WString(), File::FileRead);
        if (!file.IsOpen())
            return E_FAIL;
        const int32_t length = file.GetLength();
        if (length < 0)
            return E_FAIL;
        try
        {
            document.fileBytes.resize(uint32_t(length));
        }
        catch (const std::bad_alloc&)
        {
            return E_OUTOFMEMORY;
        }
        uint32_t read = 0;
        while (read < uint32_t(length))
        {
            const int32_t got = file.Read(document.fileBytes.data() + read, uint32_t(length) - read, -1);
            if (got <= 0)
                return E_FAIL;
            read += uint32_t(got);
        }
        file.Close();
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    catch (const std::exception&)
    {
        return E_FAIL;
    }
    document.bytes = document.fileBytes.data();
    document.count = uint32_t(document.fileBytes.size());
    // An empty file is an empty document, not a zero-terminated text.
    return document.count == 0 ? E_FAIL : 0;
}

} // namespace

int32_t LControlFactory::ParseXml(const void* bytes, uint32_t count)
{
    return mReader->Parse(bytes, count);
}

void LControlFactory::XMLStartElement(const char* name, const XmlAttributes& attributes)
{
    mReader->StartElement(name, attributes);
}

void LControlFactory::XMLEndElement(const char* name)
{
    mReader->EndElement(name);
}

void LControlFactory::XMLCharacterData(const WString& text)
{
    mReader->CharacterData(text);
}

int32_t LControlFactory::LoadSkins(const WString& path)
{
    Document document;
    const int32_t read = ReadDocument(path, document);
    if (read < 0)
        return read;
    mReader->BeginSkinDocument();
    const int32_t result = ParseXml(document.bytes, document.count);
    mCurrentSkinIndex = 0;
    return result;
}

int32_t LControlFactory::LoadStringTables(const WString& applicationPath, const WString& frameworkPath,
                                          int32_t lcid)
{
    int32_t result = 0;
    const auto pass = [this, &result](const Document& document, int32_t passLcid)
    {
        mReader->BeginStringTablePass(passLcid);
        if (ParseXml(document.bytes, document.count) < 0)
            result = E_FAIL;
        return mReader->GetMatchCount();
    };

    Document application;
    Document framework;
    const int32_t applicationRead = ReadDocument(applicationPath, application);
    const int32_t frameworkRead = ReadDocument(frameworkPath, framework);
    if (applicationRead == E_OUTOFMEMORY || frameworkRead == E_OUTOFMEMORY)
        return E_OUTOFMEMORY;
    if (applicationRead < 0 || frameworkRead < 0)
        result = E_FAIL;

    // The application's texts in the user's locale, else its primary language, else English.
    int32_t settled = lcid;
    if (applicationRead == 0 && pass(application, lcid) == 0)
    {
        const bool traditionalChinese = lcid == 0x0404 || lcid == 0x0C04 || lcid == 0x1404;
        settled = traditionalChinese ? 0x7C04 : (lcid & 0xFF);
        if (pass(application, settled) == 0)
        {
            settled = 9;
            pass(application, settled);
        }
    }

    // The framework's texts in the locale the application's settled on, else English.
    if (frameworkRead == 0 && pass(framework, settled) == 0)
        pass(framework, 9);
    return result;
}

} // namespace Orb
