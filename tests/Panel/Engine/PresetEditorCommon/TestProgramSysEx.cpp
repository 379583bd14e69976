/*
 * Checks the program SysEx codec against the controller's fixed layout. The tests confirm that the
 * value sizes sum to the message length, that the request body carries the program number, and
 * that a dump is cut into 27 byte-array values. They also check that any malformed dump is
 * rejected without touching the output, and that a program is framed as the controller expects. A
 * program that cannot be sent must be refused before any byte of the message is written.
 * FactoryProgram and CountingDump supply the valid inputs that each case then alters.
 */
#include "Panel/Engine/PresetEditorCommon/ProgramSysEx.h"
#include "Panel/Engine/Support/MidiTransferDoubles.h"
#include "Panel/Engine/Support/ProgramFixtures.h"

#include "OrbFramework/Utilities/Storage/Array.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{

using namespace Orb;
using MidiTransferTest::ByteArray;
using MidiTransferTest::Bytes;
using MidiTransferTest::BytesOf;
using MidiTransferTest::kFactorySendToSlot0;

// The controller's factory program: MIDI channel settings, transport, two pad banks, eight knobs.
Array<ParamValue> FactoryProgram()
{
    // Ids 0, 1 and 2, with 2, 2 and 6 bytes.
    std::vector<Bytes> values = {{0x00, 0x02}, {0x00, 0x02}, {0x00, 0x00, 0x00, 0x02, 0x00, 0x78}};
    // Sixteen pads, ids 3 to 18. With index 8 * bank + pad, each pad holds the note 0x24 + index,
    // then the index twice, then 0. For example, bank 1 pad 2 gives 2E 0A 0A 00.
    for (uint8_t bank = 0; bank < 2; ++bank)
        for (uint8_t pad = 0; pad < 8; ++pad)
            values.push_back(
                {uint8_t(0x24 + 8 * bank + pad), uint8_t(8 * bank + pad), uint8_t(8 * bank + pad), 0});
    // Eight knobs, ids 19 to 26: the knob number, 0x00, 0x7F.
    for (uint8_t knob = 0; knob < 8; ++knob)
        values.push_back({knob, 0x00, 0x7F});
    Array<ParamValue> program;
    for (size_t id = 0; id < values.size(); ++id)
        program.Append(ParamValue(ParamDescriptor(int32_t(id)), ByteArray(values[id])));
    return program;
}

// A dump of program 2 whose value bytes are 00, 01, ..., 61.
Bytes CountingDump()
{
    // An 8-byte header: byte 1 is the manufacturer, byte 3 the model, byte 4 the command, bytes 5
    // and 6 the length bytes, and byte 7 the program number (2).
    Bytes dump = {0xF0, 0x47, 0x7F, 0x3F, 0x67, 0x00, 0x63, 0x02};
    // 98 value bytes, 0x00 up to 0x61, all below 0x80 so none is a status byte.
    for (uint8_t i = 0; i < 98; ++i)
        dump.push_back(i);
    // The F7 sits at index 106, making 107 bytes.
    dump.push_back(0xF7);
    return dump;
}

TEST(ProgramSysEx, TheValueSizesAddUpToTheProgram)
{
    // The value sizes sum to the value byte count, and the header, values and one F7 together make
    // the whole message.
    EXPECT_EQ(std::accumulate(ProgramSysEx::ValueSizes.begin(), ProgramSysEx::ValueSizes.end(), 0u),
              ProgramSysEx::ValueByteCount);
    EXPECT_EQ(ProgramSysEx::ValueOffset + ProgramSysEx::ValueByteCount + 1,
              ProgramSysEx::ProgramMessageLength);
}

TEST(ProgramSysEx, TheRequestBodyCarriesTheProgramNumber)
{
    for (uint8_t program = 0; program <= 4; ++program)
    {
        const auto body = ProgramSysEx::RequestBody(program);
        // The body has no F0 or F7 framing. It starts at the manufacturer byte, carries the
        // request command 0x66, then 00 01 and the program number.
        EXPECT_EQ(Bytes(body.begin(), body.end()), (Bytes{0x47, 0x7F, 0x3F, 0x66, 0x00, 0x01, program}));
    }
}

TEST(ProgramSysEx, ADumpIsCutWithTheControllersFixedSizes)
{
    std::array<Variant, ProgramSysEx::ParameterCount> values;
    ASSERT_TRUE(ProgramSysEx::ParseProgramDump(CountingDump(), values));
    // Bytes 8-9 are parameter 0, 10-11 parameter 1, 12-17 parameter 2, then four per pad and three per
    // knob, ending at byte 105.
    EXPECT_EQ(BytesOf(values[0]), (Bytes{0x00, 0x01}));
    // Value 18, the last pad, starts at 10 + 15 * 4 = 70 = 0x46. Value 19, the first knob, starts
    // at 74 = 0x4A, and value 26 at 74 + 7 * 3 = 95 = 0x5F.
    EXPECT_EQ(BytesOf(values[1]), (Bytes{0x02, 0x03}));
    EXPECT_EQ(BytesOf(values[2]), (Bytes{0x04, 0x05, 0x06, 0x07, 0x08, 0x09}));
    EXPECT_EQ(BytesOf(values[3]), (Bytes{0x0A, 0x0B, 0x0C, 0x0D}));
    EXPECT_EQ(BytesOf(values[18]), (Bytes{0x46, 0x47, 0x48, 0x49}));
    EXPECT_EQ(BytesOf(values[19]), (Bytes{0x4A, 0x4B, 0x4C}));
    EXPECT_EQ(BytesOf(values[26]), (Bytes{0x5F, 0x60, 0x61}));
    for (const Variant& value : values)
        EXPECT_EQ(value.GetType(), Variant::TypeBytes);
}

TEST(ProgramSysEx, AMessageThatFailsAnyCheckIsNoDumpAndLeavesTheValuesAlone)
{
    struct Case
    {
        const char* what;
        std::function<void(Bytes&)> change;
    };
    // Indices are into the 107-byte dump: 105 is the last value byte and 106 the F7. Both 0x90 and
    // 0x82 have the top bit set, which no data byte may have.
    const Case cases[] = {
        {"one byte short", [](Bytes& dump) { dump.erase(dump.begin() + 50); }},
        {"one byte long", [](Bytes& dump) { dump.insert(dump.begin() + 50, 0x11); }},
        {"request command", [](Bytes& dump) { dump[4] = 0x66; }},
        {"send command", [](Bytes& dump) { dump[4] = 0x64; }},
        {"other manufacturer", [](Bytes& dump) { dump[1] = 0x41; }},
        {"other model", [](Bytes& dump) { dump[3] = 0x3E; }},
        {"other length bytes", [](Bytes& dump) { dump[6] = 0x62; }},
        {"no F0", [](Bytes& dump) { dump[0] = 0x47; }},
        {"no F7 at the end", [](Bytes& dump) { dump[106] = 0x00; }},
        {"status byte among the values", [](Bytes& dump) { dump[60] = 0x90; }},
        {"F7 among the values", [](Bytes& dump) { dump[105] = 0xF7; }},
        {"program number with the top bit", [](Bytes& dump) { dump[7] = 0x82; }},
        {"empty", [](Bytes& dump) { dump.clear(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Bytes dump = CountingDump();
        c.change(dump);
        EXPECT_FALSE(ProgramSysEx::IsProgramDump(dump));
        std::array<Variant, ProgramSysEx::ParameterCount> values;
        // Marks the output beforehand: value 0 preset to 0x55 and value 1 left empty. A failed
        // parse must leave both as they were, so it writes no value at all.
        values[0] = ByteArray({0x55});
        EXPECT_FALSE(ProgramSysEx::ParseProgramDump(dump, values));
        EXPECT_EQ(BytesOf(values[0]), Bytes{0x55});
        EXPECT_TRUE(values[1].IsEmpty());
    }
    // The program number is not compared with anything.
    Bytes otherProgram = CountingDump();
    otherProgram[7] = 0x04;
    EXPECT_TRUE(ProgramSysEx::IsProgramDump(otherProgram));
}

TEST(ProgramSysEx, TheFactoryProgramIsSentFramedAsTheControllerExpects)
{
    // The message buffer is exactly the message length.
    std::array<uint8_t, ProgramSysEx::ProgramMessageLength> message{};
    ASSERT_TRUE(ProgramSysEx::BuildProgramSend(0, FactoryProgram(), message));
    EXPECT_EQ(Bytes(message.begin(), message.end()), kFactorySendToSlot0);
    for (int32_t program = 1; program <= 4; ++program)
    {
        ASSERT_TRUE(ProgramSysEx::BuildProgramSend(program, FactoryProgram(), message));
        // Slots 1 to 4 differ from slot 0 only in byte 7, the program number.
        Bytes expected = kFactorySendToSlot0;
        expected[7] = uint8_t(program);
        EXPECT_EQ(Bytes(message.begin(), message.end()), expected);
    }
}

TEST(ProgramSysEx, AProgramThatCannotTravelIsRefusedAndNothingIsWritten)
{
    struct Case
    {
        const char* what;
        int32_t program;
        std::function<void(Array<ParamValue>&)> change;
    };
    // These cases require a program number from 0 to 127 and exactly 27 values. Each value must be
    // a non-empty byte array of exactly its id's size, with every byte below 0x80. Id 5 is a
    // 4-byte pad and id 19 a 3-byte knob.
    const Case cases[] = {
        {"program number 128", 128, [](Array<ParamValue>&) {}},
        {"negative program number", -1, [](Array<ParamValue>&) {}},
        {"26 values", 0, [](Array<ParamValue>& values) { values.Remove(26, 1); }},
        {"28 values", 0, [](Array<ParamValue>& values) { values.Append(values.GetAt(0)); }},
        {"a value one byte long", 0,
         [](Array<ParamValue>& values) {
             values.GetAt(5).value = ByteArray({1, 2, 3});
         }},
        {"a value one byte short", 0,
         [](Array<ParamValue>& values) {
             values.GetAt(19).value = ByteArray({1, 2, 3, 4});
         }},
        {"a value that is no byte array", 0,
         [](Array<ParamValue>& values) { values.GetAt(0).value.SetInt16(2); }},
        {"an empty value", 0, [](Array<ParamValue>& values) { values.GetAt(2).value.Clear(); }},
        {"a byte of 0x80", 0,
         [](Array<ParamValue>& values) {
             values.GetAt(3).value = ByteArray({0x80, 0, 0, 0});
         }},
        // The last value byte an F7: sent as it was, it would end the message one byte early.
        {"a last byte of F7", 0,
         [](Array<ParamValue>& values) {
             values.GetAt(26).value = ByteArray({0x07, 0x00, 0xF7});
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Array<ParamValue> values = FactoryProgram();
        c.change(values);
        std::array<uint8_t, ProgramSysEx::ProgramMessageLength> message{};
        // A sentinel in byte 0: if it survives, a refused build wrote nothing, not even the F0.
        message[0] = 0x99;
        EXPECT_FALSE(ProgramSysEx::BuildProgramSend(c.program, values, message));
        EXPECT_EQ(message[0], 0x99);
    }
}

} // namespace
