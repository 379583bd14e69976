// How the editor's panels lay out the controller's 27 parameter values over their child controls.
//
// A panel keeps the bytes it was last given and changes only the bytes of the field being edited: a
// byte the panel cannot show (a hidden byte, a choice no item matches, a number outside the field's
// range) goes back to the engine exactly as it came. The panels only ask this unit what a field shows
// for a value and what a value becomes when one field takes a new setting.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Orb
{

enum class ParamFieldKind
{
    Number, // one byte, a number in [minimum, maximum]
    Choice, // one byte, item index + offset; the items are [minimum, maximum]
    Tempo,  // two bytes, the 7-bit split of a number in [minimum, maximum]: high part first
};

struct ParamField
{
    // Path of the child control below the panel, '/' between names.
    const char16_t* child;
    ParamFieldKind kind;
    int byte;
    int minimum;
    int maximum;
    int offset;
    // The name a missing child is reported by; null: its path.
    const char16_t* missingName = nullptr;
};

// The fields are in the order a panel writes them when a value arrives.
struct ParamLayout
{
    const char16_t* panelClass;
    int length;
    std::span<const ParamField> fields;
    // The fields' indices in the order the panel looks its children up when it is set up, which
    // decides the missing child it reports first; empty: the fields' order.
    std::span<const int> setUpOrder = {};
};

using ParamBytes = std::vector<uint8_t>;

// What a choice field shows when its byte names no item.
inline constexpr int kNoChoice = -1;

const ParamLayout& ChannelParamLayout();
const ParamLayout& TransportParamLayout();
const ParamLayout& PadParamLayout();
const ParamLayout& KnobParamLayout();

// The layout of one of the 27 parameter ids (0..26), or null for any other id.
const ParamLayout* FindParamLayout(int32_t parameterId);

// The layout's fields in the order the panel looks their children up.
std::vector<const ParamField*> FieldsInSetUpOrder(const ParamLayout& layout);

// What a missing child of the field is called in the panel's error.
std::u16string MissingChildName(const ParamField& field);

// The field of a layout shown by the child at that path, or null.
const ParamField* FindParamField(const ParamLayout& layout, std::u16string_view child);

// The value range (linear) a field's control is given when the panel is set up: a number's own range;
// for a choice whose byte is the item index plus an offset, the values that byte takes (the tempo taps'
// items "2", "3", "4" carry 2..4); none for a choice whose byte is the bare item index.
struct ParamValueRange
{
    int minimum;
    int maximum;
};
std::optional<ParamValueRange> FieldValueRange(const ParamField& field);

// What the field shows for a value of the layout's length: a number clamped into the field's range
// (bytes read as signed), a choice index or kNoChoice.
int ShownFieldValue(const ParamField& field, std::span<const uint8_t> value);

// Stores a field's new setting into the kept value; every other byte stays as it is. A choice of
// kNoChoice changes nothing (there is nothing the user chose). A number is stored truncated into the
// field's range.
void StoreFieldValue(const ParamField& field, int setting, ParamBytes& value);

} // namespace Orb
