/*
 * Checks the byte layouts of the four parameter kinds (channel, transport, pad and knob) apart
 * from any panel. A layout holds a length and a list of fields. ShownFieldValue turns a value's
 * bytes into what one field's child shows, and StoreFieldValue writes a child's setting back into
 * those bytes in place, touching only that field's bytes. FindParamLayout maps each id from 0 to
 * 26 to its layout. FieldsInSetUpOrder and MissingChildName give the order a panel looks its
 * children up in and the name a missing child is reported by.
 */
#include "Panel/UI/PresetEditorCommon/ParamByteLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Orb;

namespace
{
// The field of the child; a missing one fails the case that asks for it (the caller stops there).
const ParamField* Field(const ParamLayout& layout, const char16_t* child)
{
    const ParamField* field = FindParamField(layout, child);
    // Returns null once the failure is recorded; the store test then skips to its next case
    // instead of dereferencing it.
    EXPECT_NE(field, nullptr) << "no such field";
    return field;
}

// shown must have one entry per layout field, which the test checks before comparing; kNoChoice
// marks a byte that no item matches.
struct ShownCase
{
    const char* what;
    const ParamLayout& layout;
    ParamBytes value;
    std::vector<int> shown; // per field, in the layout's order
};

TEST(ParamByteLayout, EachFieldShowsItsBytes)
{
    const ShownCase cases[] = {
        {"channel 4, hidden byte", ChannelParamLayout(), {0x03, 0x02}, {3}},
        {"channel byte no item matches", ChannelParamLayout(), {0x10, 0x00}, {kNoChoice}},
        {"channel byte negative", ChannelParamLayout(), {0xF0, 0x00}, {kNoChoice}},
        {"transport default", TransportParamLayout(), {0, 0, 0, 2, 0, 0x78}, {0, 0, 0, 0, 120}},
        {"transport last items, tempo 200", TransportParamLayout(), {5, 1, 4, 4, 1, 72}, {5, 1, 4, 2, 200}},
        {"tempo 256 shows the top", TransportParamLayout(), {0, 0, 0, 2, 2, 0}, {0, 0, 0, 0, 240}},
        {"tempo 10 shows the bottom", TransportParamLayout(), {0, 0, 0, 2, 0, 0x0A}, {0, 0, 0, 0, 30}},
        {"out-of-range choices",
         TransportParamLayout(),
         {6, 2, 5, 5, 0, 0x78},
         {kNoChoice, kNoChoice, kNoChoice, kNoChoice, 120}},
        {"taps below the first item",
         TransportParamLayout(),
         {0, 0, 0, 1, 0, 0x78},
         {0, 0, 0, kNoChoice, 120}},
        {"pad note 60 toggle", PadParamLayout(), {60, 0, 0, 1}, {60, 0, 0, 1}},
        {"pad byte 0x90 shows the minimum", PadParamLayout(), {0x90, 0x90, 0x7F, 2}, {0, 0, 127, kNoChoice}},
        {"knob limits crossed stay", KnobParamLayout(), {7, 90, 10}, {90, 7, 10}},
    };
    // Tempo is the high byte times 128 plus the low byte, so 1,72 is 200, and it shows within
    // 30..240. The tap byte shows as item byte - 2, so 4 is item 2 and 1 is no item. 0xF0 in the
    // channel byte counts as negative. The knob's fields[0] reads byte 1, so field order is not
    // byte order.
    for (const ShownCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.layout.fields.size(), c.shown.size());
        for (size_t i = 0; i < c.shown.size(); ++i)
            EXPECT_EQ(ShownFieldValue(c.layout.fields[i], c.value), c.shown[i]) << "field " << i;
    }
}

// kept is the value before the edit; sent is the value expected after StoreFieldValue writes
// setting for child.
struct StoreCase
{
    const char* what;
    const ParamLayout& layout;
    const char16_t* child;
    ParamBytes kept;
    int setting;
    ParamBytes sent;
};

TEST(ParamByteLayout, AnEditChangesOnlyItsOwnBytes)
{
    const StoreCase cases[] = {
        {"channel 10 keeps the hidden byte",
         ChannelParamLayout(),
         u"midiChannelComboBox",
         {0x03, 0x02},
         9,
         {0x09, 0x02}},
        {"no channel chosen sends the kept byte",
         ChannelParamLayout(),
         u"midiChannelComboBox",
         {0x10, 0x02},
         kNoChoice,
         {0x10, 0x02}},
        {"tempo 200",
         TransportParamLayout(),
         u"tempoNumericUpDown",
         {0, 0, 0, 2, 0, 0x78},
         200,
         {0, 0, 0, 2, 1, 72}},
        {"tempo 127",
         TransportParamLayout(),
         u"tempoNumericUpDown",
         {0, 0, 0, 2, 0, 0x78},
         127,
         {0, 0, 0, 2, 0, 127}},
        {"tempo 128",
         TransportParamLayout(),
         u"tempoNumericUpDown",
         {0, 0, 0, 2, 0, 0x78},
         128,
         {0, 0, 0, 2, 1, 0}},
        {"four taps",
         TransportParamLayout(),
         u"tapTempComoBox",
         {0, 0, 0, 2, 0, 0x78},
         2,
         {0, 0, 0, 4, 0, 0x78}},
        {"1/32 triplet keeps unmatched siblings",
         TransportParamLayout(),
         u"noteRepeatTimeDivisionComboBox",
         {0, 7, 9, 0, 0x7F, 0x7F},
         5,
         {5, 7, 9, 0, 0x7F, 0x7F}},
        {"swing edit keeps an out-of-range tempo",
         TransportParamLayout(),
         u"swingTypeComboBox",
         {0, 0, 0, 2, 2, 0},
         3,
         {0, 0, 3, 2, 2, 0}},
        {"pad toggle", PadParamLayout(), u"ccTypeComboBox", {40, 3, 11, 0}, 1, {40, 3, 11, 1}},
        {"pad note keeps a wild byte",
         PadParamLayout(),
         u"noteMidiNoteSelector/numericUpDown",
         {0, 0x90, 11, 5},
         61,
         {61, 0x90, 11, 5}},
        {"pad number above the range",
         PadParamLayout(),
         u"ccNumericUpDown",
         {1, 2, 3, 0},
         300,
         {1, 2, 127, 0}},
        {"knob high limit", KnobParamLayout(), u"maxNumericUpDown", {3, 5, 127}, 100, {3, 5, 100}},
        {"knob low above high", KnobParamLayout(), u"minNumericUpDown", {3, 5, 10}, 90, {3, 90, 10}},
    };
    // Traced: tempo 127 fits in the low byte alone and 128 becomes 1,0; 300 for the pad controller
    // is stored as 127; kNoChoice writes nothing, so 0x10 stays; a knob low limit of 90 above a
    // high limit of 10 is stored as given.
    for (const StoreCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ParamField* field = Field(c.layout, c.child);
        if (field == nullptr)
            continue;
        ParamBytes value = c.kept;
        StoreFieldValue(*field, c.setting, value);
        EXPECT_EQ(value, c.sent);
    }
}

TEST(ParamByteLayout, ShownValuesStoredBackGiveTheSameBytes)
{
    // Every field's shown value, stored again, leaves a value the controller's range holds unchanged.
    const std::pair<const ParamLayout*, ParamBytes> values[] = {
        {&ChannelParamLayout(), {15, 2}},
        {&TransportParamLayout(), {3, 1, 2, 3, 1, 112}},
        {&PadParamLayout(), {127, 0, 64, 1}},
        {&KnobParamLayout(), {1, 127, 0}},
    };
    // The transport's tempo bytes 1,112 make 240, the top of its range, and every other byte here
    // lies within its child's range, so each value survives the round trip.
    for (const auto& [layout, bytes] : values)
    {
        ParamBytes again = bytes;
        for (const ParamField& field : layout->fields)
            StoreFieldValue(field, ShownFieldValue(field, bytes), again);
        EXPECT_EQ(again, bytes);
    }
}

// Ids 0 and 1 take the channel layout, 2 the transport, 3 to 18 sixteen pads and 19 to 26 eight
// knobs; the ids just outside, -2 and 27, have no layout.
TEST(ParamByteLayout, TheTwentySevenIdsAndTheirLengths)
{
    const struct
    {
        int32_t first, last;
        const ParamLayout* layout;
        int length;
    } ranges[] = {{0, 1, &ChannelParamLayout(), 2},
                  {2, 2, &TransportParamLayout(), 6},
                  {3, 18, &PadParamLayout(), 4},
                  {19, 26, &KnobParamLayout(), 3}};
    for (const auto& r : ranges)
        for (int32_t id = r.first; id <= r.last; ++id)
        {
            ASSERT_EQ(FindParamLayout(id), r.layout) << id;
            EXPECT_EQ(r.layout->length, r.length);
        }
    EXPECT_EQ(FindParamLayout(-2), nullptr);
    EXPECT_EQ(FindParamLayout(27), nullptr);
}

// The order a panel looks its children up in, by the names a missing one is reported by; every field
// comes once.
TEST(ParamByteLayout, PanelsLookTheirChildrenUpInTheirOwnOrder)
{
    const struct
    {
        const char* what;
        const ParamLayout& layout;
        std::vector<std::u16string> names;
    } cases[] = {
        {"channel", ChannelParamLayout(), {u"midiChannelComboBox"}},
        {"transport",
         TransportParamLayout(),
         {u"noteRepeatTimeDivisionComboBox", u"noteRepeatClockComboBox", u"swingTypeComboBox",
          u"tapTempComoBox", u"tempoNumericUpDown"}},
        {"pad",
         PadParamLayout(),
         {u"ccTypeComboBox", u"noteNumericUpDown", u"ccNumericUpDown", u"programChangeNumericUpDown"}},
        {"knob", KnobParamLayout(), {u"ccNumericUpDown", u"minNumericUpDown", u"maxNumericUpDown"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A knob is set up starting with its controller, while its field list starts with the low
        // limit, so the order comes from FieldsInSetUpOrder; the count check makes sure that order
        // holds each field exactly once.
        const std::vector<const ParamField*> order = FieldsInSetUpOrder(c.layout);
        std::vector<std::u16string> names;
        for (const ParamField* field : order)
            names.push_back(MissingChildName(*field));
        EXPECT_EQ(names, c.names);
        for (const ParamField& field : c.layout.fields)
            EXPECT_EQ(std::count(order.begin(), order.end(), &field), 1);
    }
}

// A one-byte value is too short for the tempo's bytes: reading it gives the bottom of the range,
// 30, and storing 200 leaves the byte untouched.
TEST(ParamByteLayout, ShortValuesAreNeitherReadNorWritten)
{
    ParamBytes shortValue{7};
    const ParamField* field = Field(TransportParamLayout(), u"tempoNumericUpDown");
    ASSERT_NE(field, nullptr);
    const ParamField& tempo = *field;
    EXPECT_EQ(ShownFieldValue(tempo, shortValue), 30);
    StoreFieldValue(tempo, 200, shortValue);
    EXPECT_EQ(shortValue, ParamBytes{7});
}

} // namespace
