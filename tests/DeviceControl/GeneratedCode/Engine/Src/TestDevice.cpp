// The generated module tree: numbering from the device's first id, finding the owner of an id, the 27
// default values, and the logic errors for ids a module does not own.
#include "DeviceControl/GeneratedCode/Engine/Src/Device.h"
#include "DeviceControl/Support/DeviceControlTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>

namespace
{

using DeviceControlTest::Bytes;
using DeviceControlTest::DefaultValue;
using DeviceControlTest::LogicErrorText;

// First id for the shared fixture, so the 27 leaves own 1000 to 1026.
constexpr int32_t kFirst = 1000;

class DeviceTreeTest : public ::testing::Test
{
protected:
    // Numbers the fresh device tree from kFirst, with no parent, before each test.
    void SetUp() override { mDevice->SetFirstParamID(nullptr, kFirst, 0); }

    // These helpers walk the accessors and expect the bank and the knob bank to exist.
    Orb::RCPtr<IPad> Pad(int32_t bank, int32_t pad) { return mDevice->GetPadBank(bank)->GetPad(pad); }
    Orb::RCPtr<IHardwareKnob> Knob(int32_t knob) { return mDevice->GetKnobBank()->GetKnob(knob); }

    Orb::RCPtr<LDevice> mDevice = LDevice::Create();
};

TEST_F(DeviceTreeTest, NumbersEveryModuleFromTheDevicesFirstId)
{
    // One row per module: the module, its first id, and its index among its siblings.
    struct Expected
    {
        LParameterizedModule* module;
        int32_t firstId;
        int32_t index;
    };
    // A container takes its first child's id, so the device and channel 0 both start at 1000. Each
    // pad bank spans eight ids, and the knob bank follows at 1019.
    std::vector<Expected> expected = {{mDevice.Get(), kFirst, 0},
                                      {mDevice->GetCommunicationType(0).Get(), kFirst, 0},
                                      {mDevice->GetCommunicationType(1).Get(), kFirst + 1, 1},
                                      {mDevice->GetTransport().Get(), kFirst + 2, 0},
                                      {mDevice->GetPadBank(0).Get(), kFirst + 3, 0},
                                      {mDevice->GetPadBank(1).Get(), kFirst + 11, 1},
                                      {mDevice->GetKnobBank().Get(), kFirst + 19, 0}};
    // Pad p of bank b is at 1000 + 3 + 8b + p; for example, pad 1.5 is at 1016.
    for (int32_t bank = 0; bank < 2; ++bank)
    {
        for (int32_t pad = 0; pad < 8; ++pad)
            expected.push_back({Pad(bank, pad).Get(), kFirst + 3 + 8 * bank + pad, pad});
    }
    for (int32_t knob = 0; knob < 8; ++knob)
        expected.push_back({Knob(knob).Get(), kFirst + 19 + knob, knob});

    for (const Expected& entry : expected)
    {
        // The ASSERT stops the test before a null module is dereferenced.
        ASSERT_NE(entry.module, nullptr);
        EXPECT_EQ(entry.module->GetFirstParamID(), entry.firstId);
        EXPECT_EQ(entry.module->GetIndex(), entry.index);
    }
    EXPECT_EQ(Pad(1, 5)->GetFirstParamID(), 1016);
    EXPECT_EQ(Knob(7)->GetFirstParamID(), 1026);
    EXPECT_EQ(Pad(1, 5)->GetParent(), mDevice->GetPadBank(1).Get());
    EXPECT_EQ(mDevice->GetPadBank(1)->GetParent(), mDevice.Get());
    // GetTopModule climbs from pad to bank to device, which has no parent.
    EXPECT_EQ(Pad(0, 0)->GetTopModule(), mDevice.Get());
}

TEST_F(DeviceTreeTest, EachOfThe27IdsLeadsToTheLeafThatOwnsIt)
{
    // Each of the 27 ids belongs to a leaf whose first id is that id, so each leaf owns exactly
    // one id.
    for (int32_t id = kFirst; id < kFirst + 27; ++id)
    {
        const Orb::RCPtr<LParameterizedModule> owner = mDevice->GetModule(id);
        ASSERT_TRUE(owner) << id;
        EXPECT_TRUE(owner->IsLeaf());
        EXPECT_EQ(owner->GetFirstParamID(), id);
        // A leaf answers itself, whatever the id.
        EXPECT_EQ(owner->GetModule(id + 5).Get(), owner.Get());
    }
    // Compared through the base pointer; the const overload is checked with 1026.
    EXPECT_EQ(mDevice->GetModule(1016).Get(), static_cast<LParameterizedModule*>(Pad(1, 5).Get()));
    const Orb::ConstRCPtr<LDevice> constant(mDevice);
    EXPECT_EQ(constant->GetModule(1026).Get(), static_cast<const LParameterizedModule*>(Knob(7).Get()));
}

TEST_F(DeviceTreeTest, IdsOutsideTheDevicesRangeHaveNoOwner)
{
    // Ids just below, just above and far above the range miss, as do zero and both int extremes.
    for (const int32_t id : {kFirst - 1, kFirst + 27, kFirst + 1000, 0, -1, INT_MIN, INT_MAX})
        EXPECT_FALSE(mDevice->GetModule(id)) << id;
    // A bank answers only its own eight ids: 1011 is bank 1's first pad, and 1002 is the
    // transport's.
    EXPECT_FALSE(mDevice->GetPadBank(0)->GetModule(kFirst + 3 + 8));
    EXPECT_FALSE(mDevice->GetPadBank(0)->GetModule(kFirst + 2));
    // 1027 is one past the last knob.
    EXPECT_FALSE(mDevice->GetKnobBank()->GetModule(kFirst + 27));
}

TEST_F(DeviceTreeTest, ChildAccessorsGiveNothingForAnIndexOutsideTheirRange)
{
    // There are two channels and two banks, and each bank has eight pads or knobs; an index
    // outside those counts gives an empty pointer.
    EXPECT_FALSE(mDevice->GetCommunicationType(2));
    EXPECT_FALSE(mDevice->GetCommunicationType(-1));
    EXPECT_FALSE(mDevice->GetPadBank(2));
    EXPECT_FALSE(mDevice->GetPadBank(-1));
    EXPECT_FALSE(mDevice->GetPadBank(0)->GetPad(8));
    EXPECT_FALSE(mDevice->GetPadBank(0)->GetPad(-1));
    EXPECT_FALSE(mDevice->GetKnobBank()->GetKnob(8));
    // The const accessors give the children as well.
    const Orb::ConstRCPtr<LDevice> constant(mDevice);
    EXPECT_TRUE(constant->GetCommunicationType(1));
    EXPECT_TRUE(constant->GetTransport());
    EXPECT_TRUE(constant->GetKnobBank());
}

class DefaultValueTest : public ::testing::TestWithParam<int32_t>
{
};

TEST_P(DefaultValueTest, EveryParameterDefaultsToItsBytesWhateverTheFirstId)
{
    // The same checks run for first ids 0, 1000 and -40, so a default depends on the offset and
    // not on the absolute id.
    const int32_t first = GetParam();
    const Orb::RCPtr<LDevice> device = LDevice::Create();
    device->SetFirstParamID(nullptr, first, 0);
    uint32_t total = 0;
    for (int32_t offset = 0; offset < 27; ++offset)
    {
        const Orb::RCPtr<LParameterizedModule> owner = device->GetModule(first + offset);
        ASSERT_TRUE(owner);
        // The default is asked of the owning leaf, using the absolute id.
        const Orb::Variant value = owner->GetParamValueDefault(first + offset);
        EXPECT_EQ(value.GetType(), Orb::Variant::TypeBytes) << offset;
        // DefaultValue(offset) gives the expected bytes for each offset, and every default is of
        // the bytes type.
        EXPECT_EQ(value, DefaultValue(offset)) << offset;
        total += value.GetLength();
    }
    // The 27 defaults add up to 98 bytes.
    EXPECT_EQ(total, 98u);
}

INSTANTIATE_TEST_SUITE_P(FirstIds, DefaultValueTest, ::testing::Values(0, 1000, -40));

TEST_F(DeviceTreeTest, SpotDefaultsOfPadsAndKnobs)
{
    // Pad 0.0 owns 1003 (offset 3), pad 1.7 owns 1018 (3 + 8 + 7), and knob 3 owns 1022 (19 + 3).
    EXPECT_EQ(Pad(0, 0)->GetParamValueDefault(1003), Bytes({0x24, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Pad(1, 7)->GetParamValueDefault(1018), Bytes({0x33, 0x0F, 0x0F, 0x00}));
    EXPECT_EQ(Knob(3)->GetParamValueDefault(1022), Bytes({0x03, 0x00, 0x7F}));
}

// One case: a leaf, the id it owns when the device is numbered from 0, and the class name and
// source path expected in the logic error.
struct ForeignIdCase
{
    const char* name;
    std::function<Orb::RCPtr<LParameterizedModule>(LDevice&)> module;
    int32_t ownId;
    const char* function;
    const char* source;
};

// Cases print as their names in test listings.
void PrintTo(const ForeignIdCase& entry, std::ostream* out)
{
    *out << entry.name;
}

class ForeignIdTest : public ::testing::TestWithParam<ForeignIdCase>
{
};

TEST_P(ForeignIdTest, DefaultAndLocalReadOfAnotherIdAreLogicErrors)
{
    const ForeignIdCase& entry = GetParam();
    const Orb::RCPtr<LDevice> device = LDevice::Create();
    // Numbering from 0 makes ownId equal to the offset. Channel 1 owns 1, the transport 2, pad 0.1
    // owns 3 + 1 = 4, and knob 2 owns 19 + 2 = 21.
    device->SetFirstParamID(nullptr, 0, 0);
    const Orb::RCPtr<LParameterizedModule> module = entry.module(*device);
    ASSERT_TRUE(module);
    const std::string prefix = std::string("Logic Error : ") + entry.function;

    // ownId + 1 for the default and ownId - 1 for the local read are both foreign ids. Each error
    // names the leaf's class, the function and the source path.
    const std::string defaultText = LogicErrorText([&] { module->GetParamValueDefault(entry.ownId + 1); });
    EXPECT_EQ(defaultText.rfind(prefix + "::GetParamValueDefault : " + entry.source + " : Line ", 0), 0u)
        << defaultText;
    const std::string readText =
        LogicErrorText([&] { module->GetParamValueLocal(Orb::ParamDescriptor(entry.ownId - 1)); });
    EXPECT_EQ(readText.rfind(prefix + "::GetParamValueLocal : " + entry.source + " : Line ", 0), 0u)
        << readText;
    // Asking the default of the leaf's own id raises nothing.
    EXPECT_NO_THROW(module->GetParamValueDefault(entry.ownId));
}

INSTANTIATE_TEST_SUITE_P(
    Leaves, ForeignIdTest,
    ::testing::Values(
        ForeignIdCase{"CommunicationType",
                      [](LDevice& d) { return Orb::RCPtr<LParameterizedModule>(d.GetCommunicationType(1)); },
                      1, "LCommunicationType", "DeviceControl/GeneratedCode/Engine/Src/CommunicationType"},
        ForeignIdCase{"Transport",
                      [](LDevice& d) { return Orb::RCPtr<LParameterizedModule>(d.GetTransport()); }, 2,
                      "LTransport", "DeviceControl/GeneratedCode/Engine/Src/Transport"},
        ForeignIdCase{"Pad",
                      [](LDevice& d) { return Orb::RCPtr<LParameterizedModule>(d.GetPadBank(0)->GetPad(1)); },
                      4, "LPad", "DeviceControl/GeneratedCode/Engine/Src/Pad"},
        ForeignIdCase{
            "Knob", [](LDevice& d) { return Orb::RCPtr<LParameterizedModule>(d.GetKnobBank()->GetKnob(2)); },
            21, "LHardwareKnob", "DeviceControl/GeneratedCode/Engine/Src/HardwareKnob"}),
    [](const ::testing::TestParamInfo<ForeignIdCase>& info) { return std::string(info.param.name); });

// One case: a module, the offset from the top's first id to place it at, and whether the placement
// check accepts it.
struct PlacementCase
{
    const char* name;
    std::function<Orb::RCPtr<LParameterizedModule>(LDevice&)> module;
    int32_t offset;
    bool accepted;
};

// Cases print as their names in test listings.
void PrintTo(const PlacementCase& entry, std::ostream* out)
{
    *out << entry.name;
}

class PlacementTest : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(PlacementTest, AModuleAcceptsOnlyItsOwnOffsetsFromTheTop)
{
    const PlacementCase& entry = GetParam();
    const Orb::RCPtr<LDevice> device = LDevice::Create();
    // The device at 1000 is the top, so the offset is the new first id minus 1000.
    device->SetFirstParamID(nullptr, kFirst, 0);
    const Orb::RCPtr<LParameterizedModule> module = entry.module(*device);
    const std::string text =
        LogicErrorText([&] { module->SetFirstParamID(device.Get(), kFirst + entry.offset, 0); });
    // An accepted placement produces no error text.
    if (entry.accepted)
    {
        EXPECT_EQ(text, "");
    }
    else
    {
        EXPECT_EQ(text.rfind("Logic Error : Invalid FirstParamID : ", 0), 0u) << text;
    }
    // The values stay stored even when the check refuses them.
    EXPECT_EQ(module->GetFirstParamID(), kFirst + entry.offset);
}

Orb::RCPtr<LParameterizedModule> TransportOf(LDevice& d)
{
    return d.GetTransport();
}

// Offsets each kind holds: transport 2, channels 0 and 1, pads 3 to 18, pad banks 3 and 11, knobs
// 19 to 26, knob bank 19. So channel 0 at 1, bank 0 at 11 and pad 0.0 at 18 pass. One past a
// range, bank 0 at 4, pad 1.0 at the transport's 2 and the knob bank at 18 fail.
INSTANTIATE_TEST_SUITE_P(
    Offsets, PlacementTest,
    ::testing::Values(
        PlacementCase{"TransportAt2", TransportOf, 2, true},
        PlacementCase{"TransportAt3", TransportOf, 3, false},
        PlacementCase{"TransportAt0", TransportOf, 0, false},
        PlacementCase{"CommunicationTypeAt1",
                      [](LDevice& d) { return Orb::RCPtr<LParameterizedModule>(d.GetCommunicationType(0)); },
                      1, true},
        PlacementCase{"CommunicationTypeAt2",
                      [](LDevice& d) { return Orb::RCPtr<LParameterizedModule>(d.GetCommunicationType(0)); },
                      2, false},
        PlacementCase{"PadAt18",
                      [](LDevice& d) { return Orb::RCPtr<LParameterizedModule>(d.GetPadBank(0)->GetPad(0)); },
                      18, true},
        PlacementCase{"PadAt19",
                      [](LDevice& d) { return Orb::RCPtr<LParameterizedModule>(d.GetPadBank(0)->GetPad(0)); },
                      19, false},
        PlacementCase{"PadAt2",
                      [](LDevice& d) { return Orb::RCPtr<LParameterizedModule>(d.GetPadBank(1)->GetPad(0)); },
                      2, false},
        PlacementCase{"PadBankAt11",
                      [](LDevice& d) { return Orb::RCPtr<LParameterizedModule>(d.GetPadBank(0)); }, 11, true},
        PlacementCase{"PadBankAt4",
                      [](LDevice& d) { return Orb::RCPtr<LParameterizedModule>(d.GetPadBank(0)); }, 4, false},
        PlacementCase{"KnobAt26",
                      [](LDevice& d)
                      { return Orb::RCPtr<LParameterizedModule>(d.GetKnobBank()->GetKnob(0)); },
                      26, true},
        PlacementCase{"KnobAt27",
                      [](LDevice& d)
                      { return Orb::RCPtr<LParameterizedModule>(d.GetKnobBank()->GetKnob(0)); },
                      27, false},
        PlacementCase{"KnobBankAt18",
                      [](LDevice& d) { return Orb::RCPtr<LParameterizedModule>(d.GetKnobBank()); }, 18,
                      false}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST(DevicePlacementTest, AModuleWithoutParentIsItsOwnTop)
{
    // At its own top a module's offset is 0: right for a communication type or a device, wrong for a
    // transport.
    const Orb::RCPtr<LCommunicationType> communication = LCommunicationType::Create();
    // A module without a parent is its own top at offset 0, which a channel may hold.
    EXPECT_NO_THROW(communication->SetFirstParamID(nullptr, 77, 0));
    const Orb::RCPtr<LTransport> transport = LTransport::Create();
    // A transport at offset 0 is refused, because its offset must be 2.
    EXPECT_NE(LogicErrorText([&] { transport->SetFirstParamID(nullptr, 77, 0); }), "");
    const Orb::RCPtr<LDevice> device = LDevice::Create();
    // As the top, a device may start at any id, a negative one included.
    EXPECT_NO_THROW(device->SetFirstParamID(nullptr, -5, 0));
    // A device numbered below another module is refused (by the first child found misplaced).
    const Orb::RCPtr<LDevice> inner = LDevice::Create();
    // Under the device numbered from -5, the inner device's first channel would sit at -2 - (-5) =
    // 3, an offset no channel holds.
    EXPECT_NE(LogicErrorText([&] { inner->SetFirstParamID(device.Get(), -2, 0); }), "");
}

TEST_F(DeviceTreeTest, LeafWritesOfForeignAndNegativeIdsOutsideTheSpecialRange)
{
    // Knob 2 owns 1021 (1019 + 2).
    const Orb::RCPtr<IHardwareKnob> knob = Knob(2);
    // In the loop, 1003 is pad 0.0's id and 1020 knob 1's, while -128 and -257 are each one step
    // outside an end of the special range.
    const Orb::Variant value = Bytes({1, 2, 3});
    // Another module's id, and negative ids outside -256 to -129.
    for (const int32_t id : {1003, 1020, 5000, -50, -128, -257, -2})
        EXPECT_EQ(knob->SetParamValueLocal(Orb::ParamDescriptor(id), value, false), -1) << id;
    // A special id is handled (nothing to translate) and nothing is stored.
    EXPECT_EQ(knob->SetParamValueLocal(Orb::ParamDescriptor(-200), value, true), 1);
    // Both ends, -129 and -256, count as special, so the range is inclusive.
    EXPECT_EQ(knob->SetParamValueLocal(Orb::ParamDescriptor(-129), value, true), 1);
    EXPECT_EQ(knob->SetParamValueLocal(Orb::ParamDescriptor(-256), value, true), 1);
    // Its own id travels up; the device is the top and stores nothing.
    EXPECT_EQ(knob->SetParamValueLocal(Orb::ParamDescriptor(1021), value, false), -1);
    // A read of its own id likewise finds nothing at the top and comes back empty.
    EXPECT_TRUE(knob->GetParamValueLocal(Orb::ParamDescriptor(1021)).IsEmpty());
}

TEST_F(DeviceTreeTest, BroadcastsAndFlagsHaveTheirGenericAnswers)
{
    EXPECT_NO_THROW(mDevice->NotifyConnected());
    EXPECT_NO_THROW(mDevice->NotifyTree());
    // Any flag, on a container or on a leaf, gets the generic answer 1.
    EXPECT_EQ(mDevice->QueryParamFlag(0), 1);
    EXPECT_EQ(Pad(0, 3)->QueryParamFlag(-7), 1);
    // The device is a container without a default of its own: asking for its first id gives an
    // empty value, not an error.
    EXPECT_TRUE(mDevice->GetParamValueDefault(kFirst).IsEmpty());
}

} // namespace
