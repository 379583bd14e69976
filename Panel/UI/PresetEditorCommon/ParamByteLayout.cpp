/*
 * Holds the four parameter layouts as constant tables, together with the rules that move a field
 * between its bytes and its control's setting. FindParamLayout maps a parameter id to its layout.
 * ShownFieldValue reads one field out of a value, and StoreFieldValue writes a setting into it,
 * touching only that field's one or two bytes. FieldsInSetUpOrder and MissingChildName serve the
 * panel's child lookup and its error text.
 */
#include "Panel/UI/PresetEditorCommon/ParamByteLayout.h"

#include <algorithm>
#include <array>

namespace Orb
{
namespace
{
using K = ParamFieldKind;

// One choice field in a 2-byte layout: byte 1 belongs to no field, so it is only ever sent back as
// it came.
constexpr std::array<ParamField, 1> kChannelFields{{
    {u"midiChannelComboBox", K::Choice, 0, 0, 15, 0},
}};

// Bytes 0 to 3 are choices, and the tempo takes bytes 4 and 5. Only the tempo taps carry an
// offset, so items 0..2 are stored as 2..4.
constexpr std::array<ParamField, 5> kTransportFields{{
    {u"noteRepeatTimeDivisionComboBox", K::Choice, 0, 0, 5, 0},
    {u"noteRepeatClockComboBox", K::Choice, 1, 0, 1, 0},
    {u"swingTypeComboBox", K::Choice, 2, 0, 4, 0},
    {u"tapTempComoBox", K::Choice, 3, 0, 2, 2},
    {u"tempoNumericUpDown", K::Tempo, 4, 30, 240, 0},
}};

// The note field's child sits one level down, and a missing one is reported as "noteNumericUpDown"
// rather than by its path.
constexpr std::array<ParamField, 4> kPadFields{{
    {u"noteMidiNoteSelector/numericUpDown", K::Number, 0, 0, 127, 0, u"noteNumericUpDown"},
    {u"programChangeNumericUpDown", K::Number, 1, 0, 127, 0},
    {u"ccNumericUpDown", K::Number, 2, 0, 127, 0},
    {u"ccTypeComboBox", K::Choice, 3, 0, 1, 0},
}};
// Set up: the mode, the note, the controller, then the program change.
constexpr std::array<int, 4> kPadSetUpOrder{3, 0, 2, 1};

// The low limit is written before the controller number, as the controller's own editor does.
constexpr std::array<ParamField, 3> kKnobFields{{
    {u"minNumericUpDown", K::Number, 1, 0, 127, 0},
    {u"ccNumericUpDown", K::Number, 0, 0, 127, 0},
    {u"maxNumericUpDown", K::Number, 2, 0, 127, 0},
}};
// Set up in the bytes' order: the controller, the low limit, the high limit.
constexpr std::array<int, 3> kKnobSetUpOrder{1, 0, 2};

// The channel and transport layouts have no set-up order, so their children are looked up in field
// order.
const ParamLayout kChannel{u"PresetEditor.ChannelCommType", 2, kChannelFields};
const ParamLayout kTransport{u"PresetEditor.Transport", 6, kTransportFields};
const ParamLayout kPad{u"PresetEditor.Pad", 4, kPadFields, kPadSetUpOrder};
const ParamLayout kKnob{u"PresetEditor.Knob", 3, kKnobFields, kKnobSetUpOrder};

int Signed(uint8_t byte)
{
    // Bytes above 127 read as negative; for example, 200 becomes -56, which a number then clamps
    // to its minimum.
    return static_cast<int8_t>(byte);
}
} // namespace

const ParamLayout& ChannelParamLayout()
{
    return kChannel;
}
const ParamLayout& TransportParamLayout()
{
    return kTransport;
}
const ParamLayout& PadParamLayout()
{
    return kPad;
}
const ParamLayout& KnobParamLayout()
{
    return kKnob;
}

const ParamLayout* FindParamLayout(int32_t parameterId)
{
    // Ids 0 and 1 are the channel, 2 the transport, 3 to 18 the sixteen pad ids, and 19 to 26 the
    // eight knob ids.
    if (parameterId < 0 || parameterId > 26)
        return nullptr;
    if (parameterId <= 1)
        return &kChannel;
    if (parameterId == 2)
        return &kTransport;
    if (parameterId <= 18)
        return &kPad;
    return &kKnob;
}

std::vector<const ParamField*> FieldsInSetUpOrder(const ParamLayout& layout)
{
    std::vector<const ParamField*> fields;
    if (layout.setUpOrder.empty())
    {
        for (const ParamField& field : layout.fields)
            fields.push_back(&field);
        return fields;
    }
    for (const int index : layout.setUpOrder)
        fields.push_back(&layout.fields[static_cast<size_t>(index)]);
    return fields;
}

std::u16string MissingChildName(const ParamField& field)
{
    // A null missingName falls back to the child path.
    return field.missingName != nullptr ? field.missingName : field.child;
}

const ParamField* FindParamField(const ParamLayout& layout, std::u16string_view child)
{
    for (const ParamField& field : layout.fields)
        if (child == field.child)
            return &field;
    return nullptr;
}

std::optional<ParamValueRange> FieldValueRange(const ParamField& field)
{
    // Numbers and the tempo get their own range, such as 30..240 for the tempo.
    if (field.kind != ParamFieldKind::Choice)
        return ParamValueRange{field.minimum, field.maximum};
    if (field.offset == 0)
        return std::nullopt;
    // For the tempo taps: 0+2 to 2+2, so 2..4.
    return ParamValueRange{field.minimum + field.offset, field.maximum + field.offset};
}

int ShownFieldValue(const ParamField& field, std::span<const uint8_t> value)
{
    const int width = field.kind == ParamFieldKind::Tempo ? 2 : 1;
    // A value too short for the field shows the minimum or no item; for example, a 5-byte
    // transport value leaves the tempo at 30.
    if (field.byte + width > static_cast<int>(value.size()))
        return field.kind == ParamFieldKind::Choice ? kNoChoice : field.minimum;
    switch (field.kind)
    {
    case ParamFieldKind::Number:
        return std::clamp(Signed(value[field.byte]), field.minimum, field.maximum);
    case ParamFieldKind::Tempo:
        // High byte times 128 plus the low byte: bytes 1 and 12 give 140, which is then clamped
        // into 30..240.
        return std::clamp(Signed(value[field.byte]) * 128 + Signed(value[field.byte + 1]), field.minimum,
                          field.maximum);
    case ParamFieldKind::Choice:
    {
        // A tap byte of 3 gives item 1, while a byte of 0 gives -2, which is outside 0..2 and so
        // names no item.
        const int index = Signed(value[field.byte]) - field.offset;
        return index >= field.minimum && index <= field.maximum ? index : kNoChoice;
    }
    }
    return kNoChoice;
}

void StoreFieldValue(const ParamField& field, int setting, ParamBytes& value)
{
    const int width = field.kind == ParamFieldKind::Tempo ? 2 : 1;
    // A value too short for the field is left untouched.
    if (field.byte + width > static_cast<int>(value.size()))
        return;
    switch (field.kind)
    {
    case ParamFieldKind::Number:
        value[field.byte] = static_cast<uint8_t>(std::clamp(setting, field.minimum, field.maximum));
        break;
    case ParamFieldKind::Tempo:
    {
        const int tempo = std::clamp(setting, field.minimum, field.maximum);
        // For example, 140 is stored as 1 and 12.
        value[field.byte] = static_cast<uint8_t>(tempo / 128);
        value[field.byte + 1] = static_cast<uint8_t>(tempo % 128);
        break;
    }
    case ParamFieldKind::Choice:
        // An out-of-range setting, including kNoChoice, leaves the byte as it was.
        if (setting >= field.minimum && setting <= field.maximum)
            value[field.byte] = static_cast<uint8_t>(setting + field.offset);
        break;
    }
}

} // namespace Orb
