// The program file's bytes: the crafted files and what each decodes to, the exact bytes of a saved
// program, and the values a save refuses to write because they could not be loaded again.
#include "DeviceControl/Support/DeviceControlTestSupport.h"
#include "OrbFramework/Utilities/Storage/Array.h"
#include "Panel/UI/DriverCommon/PresetManagerFileFormat.h"
#include "Panel/UI/DriverCommon/Support/ProgramFileTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace ProgramFileTest;
namespace PresetFile = Orb::PresetFile;

namespace
{

// Wraps raw bytes in a byte-typed Variant, the form in which values are encoded.
Orb::Variant ByteValue(const std::vector<uint8_t>& bytes)
{
    Orb::Variant value;
    value.SetBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return value;
}

// Returns an empty vector when the Variant gives no data.
std::vector<uint8_t> BytesOf(const Orb::Variant& value)
{
    uint32_t length = 0;
    const uint8_t* data = value.GetData(length);
    return data != nullptr ? std::vector<uint8_t>(data, data + length) : std::vector<uint8_t>();
}

// Builds the 27 default values in id order, one per parameter, as EncodeFile takes them.
Orb::Array<Orb::ParamValue> DefaultValues()
{
    Orb::Array<Orb::ParamValue> values;
    for (int32_t id = 0; id < 27; ++id)
        values.Append(Orb::ParamValue(Orb::ParamDescriptor(id), DeviceControlTest::DefaultValue(id)));
    return values;
}

TEST(PresetFileFormat, ValueSizesAreThoseOfTheParameterModel)
{
    const std::array<uint32_t, 27>& sizes = PresetFile::GetValueSizes();
    for (size_t id = 0; id < 27; ++id)
        EXPECT_EQ(sizes[id], DeviceControlTest::DefaultBytes()[id].size()) << "id " << id;
    // 758 is the size of a file that holds a record for each of the 27 values.
    EXPECT_EQ(PresetFile::GetCompleteFileSize(), 758u);
}

TEST(PresetFileFormat, EachCraftedFileDecodesToItsResult)
{
    const std::vector<CraftedFile> files = CraftedFiles();
    // Requiring at least 20 entries stops an empty or missing results.txt from letting the loop
    // pass with nothing tested.
    ASSERT_GE(files.size(), 20u) << "results.txt lists the crafted files";
    for (const CraftedFile& file : files)
    {
        const std::vector<uint8_t> bytes = ReadBytes(Fixture(file.name));
        std::vector<PresetFile::Record> records;
        const int32_t result = PresetFile::DecodeFile(bytes.data(), bytes.size(), records);
        EXPECT_EQ(result, file.result) << file.name << ": " << file.about;
        // A failed decode must leave no partial records behind.
        if (result != PresetFile::Loaded)
            EXPECT_TRUE(records.empty()) << file.name;
    }
}

TEST(PresetFileFormat, ValidFilesGiveTheirRecordsInFileOrder)
{
    std::vector<PresetFile::Record> records;
    std::vector<uint8_t> bytes = ReadBytes(Fixture("defaults.tvk"));
    ASSERT_EQ(PresetFile::DecodeFile(bytes.data(), bytes.size(), records), 0);
    ASSERT_EQ(records.size(), 27u);
    for (uint32_t i = 0; i < 27; ++i)
    {
        EXPECT_EQ(records[i].index, i);
        EXPECT_EQ(records[i].value.GetType(), Orb::Variant::TypeBytes);
        EXPECT_EQ(BytesOf(records[i].value), DeviceControlTest::DefaultBytes()[i]);
    }

    // The same records vector is reused. DecodeFile replaces its contents, as the header-only case
    // ending empty shows.
    bytes = ReadBytes(Fixture("some-records-reordered.tvk"));
    ASSERT_EQ(PresetFile::DecodeFile(bytes.data(), bytes.size(), records), 0);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].index, 26u);
    EXPECT_EQ(BytesOf(records[0].value), (std::vector<uint8_t>{0x11, 0x05, 0x60}));
    EXPECT_EQ(records[1].index, 0u);
    EXPECT_EQ(records[2].index, 12u);
    EXPECT_EQ(BytesOf(records[2].value), (std::vector<uint8_t>{0x40, 0x41, 0x42, 0x01}));

    bytes = ReadBytes(Fixture("header-only.tvk"));
    ASSERT_EQ(PresetFile::DecodeFile(bytes.data(), bytes.size(), records), 0);
    EXPECT_TRUE(records.empty());
}

TEST(PresetFileFormat, TheDefaultProgramEncodesToTheSavedFileByteForByte)
{
    std::vector<uint8_t> bytes;
    ASSERT_EQ(PresetFile::EncodeFile(DefaultValues(), bytes), 0);
    ASSERT_EQ(bytes.size(), 758u);
    const std::vector<uint8_t> start = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                        0x00, 0x00, 0x1A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                        0x00, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00, 0x01, 0x00,
                                        0x00, 0x00, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x02};
    // The first 38 bytes are compared on their own, so that a difference near the start is
    // reported before the whole-file comparison.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(start.size())), start);
    EXPECT_EQ(bytes, ReadBytes(Fixture("defaults.tvk")));
}

TEST(PresetFileFormat, AnyProgramOfMidiDataSurvivesEncodeAndDecode)
{
    // A fixed seed makes all 50 rounds repeat exactly.
    std::mt19937 random(20240607);
    for (int round = 0; round < 50; ++round)
    {
        Orb::Array<Orb::ParamValue> values;
        for (int32_t id = 0; id < 27; ++id)
        {
            std::vector<uint8_t> bytes(PresetFile::GetValueSizes()[static_cast<size_t>(id)]);
            for (uint8_t& byte : bytes)
                byte = static_cast<uint8_t>(random() & 0x7F);
            values.Append(Orb::ParamValue(Orb::ParamDescriptor(id), ByteValue(bytes)));
        }
        std::vector<uint8_t> file;
        ASSERT_EQ(PresetFile::EncodeFile(values, file), 0);
        std::vector<PresetFile::Record> records;
        ASSERT_EQ(PresetFile::DecodeFile(file.data(), file.size(), records), 0);
        ASSERT_EQ(records.size(), 27u);
        for (uint32_t i = 0; i < 27; ++i)
            EXPECT_EQ(records[i].value, values.GetAt(i).value) << "round " << round << " id " << i;
    }
}

TEST(PresetFileFormat, ValuesThatCouldNotBeLoadedAgainAreNotWritten)
{
    struct Case
    {
        const char* about;
        uint32_t index;
        Orb::Variant value;
    };
    Orb::Variant text;
    text.SetString("a");
    Orb::Variant number;
    number.SetInt32(2);
    // Each case spoils a single value of an otherwise valid program: wrong type, size off by one,
    // or a byte above 0x7F. Any one of them fails the whole encode.
    const std::vector<Case> cases = {
        {"empty", 0, Orb::Variant()},
        {"text", 0, text},
        {"number", 1, number},
        {"one byte short", 2, ByteValue({0x00, 0x00, 0x00, 0x02, 0x00})},
        {"one byte long", 19, ByteValue({0x00, 0x00, 0x7F, 0x00})},
        {"not MIDI data", 26, ByteValue({0x07, 0x00, 0xFF})},
    };
    for (const Case& bad : cases)
    {
        Orb::Array<Orb::ParamValue> values = DefaultValues();
        values.GetAt(bad.index).value = bad.value;
        // The output starts as a non-empty vector, to show that a failed encode clears it instead
        // of leaving old or partial bytes.
        std::vector<uint8_t> bytes = {0x55};
        EXPECT_EQ(PresetFile::EncodeFile(values, bytes), Orb::E_FAIL) << bad.about;
        EXPECT_TRUE(bytes.empty()) << bad.about;
    }

    Orb::Array<Orb::ParamValue> values = DefaultValues();
    // A program missing its last value fails, and so does one with an extra copy of value 0.
    values.SetCount(26);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(PresetFile::EncodeFile(values, bytes), Orb::E_FAIL);
    values = DefaultValues();
    values.Append(values.GetAt(0));
    EXPECT_EQ(PresetFile::EncodeFile(values, bytes), Orb::E_FAIL);
}

TEST(PresetFileFormat, DecodeRecordAnswersTheRecordSize)
{
    const std::vector<uint8_t> bytes = ReadBytes(Fixture("defaults.tvk"));
    uint32_t index = 99;
    Orb::Variant value;
    // Record 2 (the transport) starts at 12 + 26 + 26.
    EXPECT_EQ(PresetFile::DecodeRecord(bytes.data(), bytes.size(), 64, index, value), 30);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(BytesOf(value), DeviceControlTest::DefaultBytes()[2]);
    // Offsets that leave less than a record, or lie past the end.
    EXPECT_EQ(PresetFile::DecodeRecord(bytes.data(), bytes.size(), bytes.size() - 23, index, value),
              Orb::E_FAIL);
    EXPECT_TRUE(value.IsEmpty());
    // An offset past the end of the data fails the same way.
    EXPECT_EQ(PresetFile::DecodeRecord(bytes.data(), bytes.size(), bytes.size() + 1, index, value),
              Orb::E_FAIL);
}

} // namespace
