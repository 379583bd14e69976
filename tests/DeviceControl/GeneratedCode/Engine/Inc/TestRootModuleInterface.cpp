// The generic bodies of the module interfaces, which the editor's panels inherit for every operation
// they do not override: numbering and lookup through the child accessors (skipping missing children),
// the broadcasts, the forwarding up to the parent, and the logic errors of a container asked for a leaf's
// operation. Built on a tree of spy modules that implement only the abstract accessors.
#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "DeviceControl/Support/DeviceControlTestSupport.h"

#include "OrbFramework/objectbase/OrbResult.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{

using DeviceControlTest::LogicErrorText;

// The names of the modules a broadcast reached, in order.
using Log = std::vector<std::string>;

// Leaf spy generic over the interface it stands in for. It overrides only the two broadcasts, so
// every other operation runs the interface's generic body. Each broadcast appends the spy's name
// to the shared log, with "tree " in front for NotifyTree, so a test can read back the order.
template <class Interface> class SpyLeaf : public Interface
{
public:
    SpyLeaf(Log& log, std::string name) : mLog(log), mName(std::move(name)) {}
    void NotifyConnected() override { mLog.push_back(mName); }
    void NotifyTree() override { mLog.push_back("tree " + mName); }

private:
    Log& mLog;
    std::string mName;
};

// Pad-bank container holding eight spy pads named "pad <bank>.<index>". The generic numbering and
// lookup reach them only through GetPad.
class SpyPadBank : public IPadBank
{
public:
    SpyPadBank(Log& log, int32_t bank)
    {
        for (int32_t i = 0; i < 8; ++i)
            mPads[static_cast<size_t>(i)] =
                new SpyLeaf<IPad>(log, "pad " + std::to_string(bank) + "." + std::to_string(i));
    }
    using IPadBank::GetPad;
    Orb::RCPtr<IPad> GetPad(int32_t index) override
    {
        // Any index outside 0 to 7 yields an empty pointer, which the generic code meets as a
        // missing child.
        return index >= 0 && index < 8 ? mPads[static_cast<size_t>(index)] : Orb::RCPtr<IPad>();
    }
    std::array<Orb::RCPtr<IPad>, 8> mPads;
};

// Knob-bank container with eight spy knobs named "knob <index>", reached only through GetKnob.
class SpyKnobBank : public IKnobBank
{
public:
    explicit SpyKnobBank(Log& log)
    {
        for (int32_t i = 0; i < 8; ++i)
            mKnobs[static_cast<size_t>(i)] = new SpyLeaf<IHardwareKnob>(log, "knob " + std::to_string(i));
    }
    using IKnobBank::GetKnob;
    Orb::RCPtr<IHardwareKnob> GetKnob(int32_t index) override
    {
        return index >= 0 && index < 8 ? mKnobs[static_cast<size_t>(index)] : Orb::RCPtr<IHardwareKnob>();
    }
    std::array<Orb::RCPtr<IHardwareKnob>, 8> mKnobs;
};

// Device container whose accessors hand out two channels, one transport, two pad banks and one
// knob bank. The members are public so a test can remove a child by nulling it.
class SpyDevice : public IDevice
{
public:
    explicit SpyDevice(Log& log)
        : mCommunicationTypes{new SpyLeaf<ICommunicationType>(log, "channel 0"),
                              new SpyLeaf<ICommunicationType>(log, "channel 1")},
          mTransport(new SpyLeaf<ITransport>(log, "transport")), mPadBanks{new SpyPadBank(log, 0),
                                                                           new SpyPadBank(log, 1)},
          mKnobBank(new SpyKnobBank(log))
    {
    }
    using IDevice::GetCommunicationType;
    using IDevice::GetKnobBank;
    using IDevice::GetPadBank;
    using IDevice::GetTransport;
    Orb::RCPtr<ICommunicationType> GetCommunicationType(int32_t index) override
    {
        // Only indexes 0 and 1 exist; any other index gives null, like a missing child.
        return index == 0 || index == 1 ? mCommunicationTypes[static_cast<size_t>(index)] : nullptr;
    }
    Orb::RCPtr<ITransport> GetTransport() override { return mTransport; }
    Orb::RCPtr<IPadBank> GetPadBank(int32_t index) override
    {
        return index == 0 || index == 1 ? Orb::RCPtr<IPadBank>(mPadBanks[static_cast<size_t>(index)])
                                        : nullptr;
    }
    Orb::RCPtr<IKnobBank> GetKnobBank() override { return mKnobBank; }

    std::array<Orb::RCPtr<ICommunicationType>, 2> mCommunicationTypes;
    Orb::RCPtr<ITransport> mTransport;
    std::array<Orb::RCPtr<SpyPadBank>, 2> mPadBanks;
    Orb::RCPtr<SpyKnobBank> mKnobBank;
};

// A root that records what reaches it from the tree.
class SpyRoot : public IRootModule
{
public:
    // Root that owns the spy device; the generic code reaches the device only through GetDevice.
    explicit SpyRoot(Log& log) : mDevice(new SpyDevice(log)) {}

    void OnParamValueChanged(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value) override
    {
        changes.emplace_back(descriptor, value);
    }
    Orb::RCPtr<LDeviceCommunicationInterface> GetDeviceCommunicationInterface() override { return nullptr; }
    using IRootModule::GetDevice;
    Orb::RCPtr<IDevice> GetDevice() override { return mDevice; }

    int32_t SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value) override
    {
        writes.emplace_back(descriptor, value);
        // A fixed result of 7 lets a test see that a write started anywhere in the tree ended
        // here.
        return 7;
    }
    Orb::Variant GetParamValue(const Orb::ParamDescriptor& descriptor) const override
    {
        Orb::Variant value;
        // Reads answer twice the id, so a value of 208 can only come from id 104 reaching the
        // root.
        value.SetInt32(descriptor.id * 2);
        return value;
    }
    void RelayUp(int32_t first, int32_t second, int32_t third, int32_t fourth) override
    {
        relayed = {first, second, third, fourth};
    }

    Orb::RCPtr<SpyDevice> mDevice;
    std::vector<Orb::ParamValue> changes;
    std::vector<Orb::ParamValue> writes;
    std::array<int32_t, 4> relayed{};
};

class RootModuleInterfaceTest : public ::testing::Test
{
protected:
    // Numbers the whole tree from 100 with no parent. Channels get 100 and 101, the transport 102,
    // pad bank 0 and its pads 103 to 110, pad bank 1 and its pads 111 to 118, and the knob bank
    // and its knobs 119 to 126.
    void SetUp() override { mRoot->SetFirstParamID(nullptr, 100, 0); }

    Log mLog;
    Orb::RCPtr<SpyRoot> mRoot{new SpyRoot(mLog)};
};

TEST_F(RootModuleInterfaceTest, TheRootNumbersThePanelsThroughTheirAccessors)
{
    SpyDevice& device = *mRoot->mDevice;
    // The root passes itself down as parent, and the device shares its first id with its first
    // child.
    EXPECT_EQ(device.GetParent(), mRoot.Get());
    EXPECT_EQ(device.GetFirstParamID(), 100);
    EXPECT_EQ(device.mCommunicationTypes[1]->GetFirstParamID(), 101);
    EXPECT_EQ(device.mCommunicationTypes[1]->GetIndex(), 1);
    EXPECT_EQ(device.mTransport->GetFirstParamID(), 102);
    // Bank 1 starts after the two channels, the transport and bank 0's eight pads: 100 + 2 + 1 + 8
    // = 111. Its pad 5 is then 111 + 5 = 116.
    EXPECT_EQ(device.mPadBanks[1]->GetFirstParamID(), 111);
    EXPECT_EQ(device.mPadBanks[1]->mPads[5]->GetFirstParamID(), 116);
    EXPECT_EQ(device.mPadBanks[1]->mPads[5]->GetIndex(), 5);
    // Knob 7 is at 119 + 7 = 126, the last of the 27 ids.
    EXPECT_EQ(device.mKnobBank->mKnobs[7]->GetFirstParamID(), 126);
    EXPECT_EQ(device.mKnobBank->mKnobs[7]->GetParent(), device.mKnobBank.Get());
}

TEST_F(RootModuleInterfaceTest, LookupGoesThroughTheAccessorsAndSkipsMissingChildren)
{
    SpyDevice& device = *mRoot->mDevice;
    EXPECT_EQ(mRoot->GetModule(116).Get(), device.mPadBanks[1]->mPads[5].Get());
    EXPECT_EQ(mRoot->GetModule(100).Get(), device.mCommunicationTypes[0].Get());
    // 127 is one past the last id, and 99 is one before the first.
    EXPECT_FALSE(mRoot->GetModule(127));
    EXPECT_FALSE(mRoot->GetModule(99));
    // No module in this tree answers the special id -200.
    EXPECT_FALSE(mRoot->GetSpecialModule(-200));

    // A panel without a transport: numbering skips it and lookup finds nothing at its id.
    device.mTransport = nullptr;
    // With the transport and pad 0.2 removed and the tree renumbered from 0, the missing children
    // still take up their ids. The transport's id 2 and pad 0.2's id 5 stay without an owner.
    device.mPadBanks[0]->mPads[2] = nullptr;
    mRoot->SetFirstParamID(nullptr, 0, 0);
    EXPECT_FALSE(mRoot->GetModule(2));
    EXPECT_FALSE(mRoot->GetModule(5));
    // Pad 0.3 is at 2 channels + 1 transport slot + 3 = 6, which holds only because the absent
    // children kept their ids.
    EXPECT_EQ(mRoot->GetModule(6).Get(), device.mPadBanks[0]->mPads[3].Get());
    EXPECT_EQ(device.mPadBanks[0]->mPads[3]->GetFirstParamID(), 6);
}

TEST_F(RootModuleInterfaceTest, BroadcastsReachEveryModuleInOrder)
{
    // The containers here are not spies, so only the 27 leaves log. The order is the numbering
    // order: channels, transport, bank 0 pads, bank 1 pads, knobs.
    mRoot->NotifyConnected();
    Log expected = {"channel 0", "channel 1", "transport"};
    for (int bank = 0; bank < 2; ++bank)
    {
        for (int pad = 0; pad < 8; ++pad)
            expected.push_back("pad " + std::to_string(bank) + "." + std::to_string(pad));
    }
    for (int knob = 0; knob < 8; ++knob)
        expected.push_back("knob " + std::to_string(knob));
    EXPECT_EQ(mLog, expected);

    mLog.clear();
    // Started from the device instead of the root, NotifyTree still reaches all 27 leaves, from
    // the first channel to the last knob.
    mRoot->mDevice->NotifyTree();
    ASSERT_EQ(mLog.size(), 27u);
    EXPECT_EQ(mLog.front(), "tree channel 0");
    EXPECT_EQ(mLog.back(), "tree knob 7");
}

TEST_F(RootModuleInterfaceTest, ALeafForwardsReadsAndWritesToItsParentChain)
{
    const Orb::RCPtr<IPad> pad = mRoot->mDevice->mPadBanks[0]->mPads[1];
    const Orb::Variant value = DeviceControlTest::Bytes({1, 2, 3, 4});
    // The generic leaf write does not look at the id: it is the panels' own business.
    EXPECT_EQ(pad->SetParamValueLocal(Orb::ParamDescriptor(104), value, true), 7);
    ASSERT_EQ(mRoot->writes.size(), 1u);
    EXPECT_EQ(mRoot->writes[0].descriptor.id, 104);
    EXPECT_EQ(mRoot->writes[0].value, value);
    // 104 * 2 comes from the root's read, so the local read climbed the chain too; the plain read
    // of 9 likewise gives 18.
    EXPECT_EQ(pad->GetParamValueLocal(Orb::ParamDescriptor(104)).GetInt32(), 208);
    EXPECT_EQ(pad->GetParamValue(Orb::ParamDescriptor(9)).GetInt32(), 18);

    pad->RelayUpFirst(1, 2, 3, 4);
    EXPECT_EQ(mRoot->relayed, (std::array<int32_t, 4>{1, 2, 3, 4}));
    // Storing ends at the root, whose generic store has no parent to go to.
    EXPECT_EQ(pad->StoreParamValue(Orb::ParamDescriptor(104), value), Orb::E_FAIL);
    // Nothing was stored, so the stored read comes back empty.
    EXPECT_TRUE(pad->GetStoredParamValue(Orb::ParamDescriptor(104)).IsEmpty());
}

TEST_F(RootModuleInterfaceTest, WithoutAParentTheGenericAnswersAreEmpty)
{
    Log log;
    const Orb::RCPtr<SpyLeaf<IHardwareKnob>> knob(new SpyLeaf<IHardwareKnob>(log, "alone"));
    const Orb::Variant value = DeviceControlTest::Bytes({1});
    // A leaf with no parent has nowhere to forward to: writes answer -1, reads and defaults are
    // empty, and RelayUp does nothing.
    EXPECT_EQ(knob->SetParamValueLocal(Orb::ParamDescriptor(0), value, false), -1);
    EXPECT_TRUE(knob->GetParamValueLocal(Orb::ParamDescriptor(0)).IsEmpty());
    EXPECT_EQ(knob->SetParamValue(Orb::ParamDescriptor(0), value), -1);
    EXPECT_TRUE(knob->GetParamValueDefault(0).IsEmpty());
    EXPECT_NO_THROW(knob->RelayUp(1, 2, 3, 4));
    // The generic flag answer is 1, whatever the flag.
    EXPECT_EQ(knob->QueryParamFlag(3), 1);
    // Without a parent, the module is its own top.
    EXPECT_EQ(knob->GetTopModule(), knob.Get());
}

TEST_F(RootModuleInterfaceTest, AContainerAskedForALeafsLocalValueIsALogicError)
{
    const Orb::RCPtr<IPadBank> bank = mRoot->mDevice->mPadBanks[0];
    // LogicErrorText runs the call and gives back the logic error's text, empty if none is raised.
    // rfind(prefix, 0) == 0 checks that the text starts with the prefix, whatever line number
    // follows.
    const std::string writeText =
        LogicErrorText([&] { bank->SetParamValueLocal(Orb::ParamDescriptor(103), Orb::Variant(), false); });
    // A container such as a pad bank has no local value of its own. Both this write and the root's
    // local read fail in the generic LParameterizedModule code, which names its source path.
    EXPECT_EQ(writeText.rfind("Logic Error : LParameterizedModule::SetParamValueLocal : "
                              "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface : Line ",
                              0),
              0u)
        << writeText;
    const std::string readText =
        LogicErrorText([&] { mRoot->GetParamValueLocal(Orb::ParamDescriptor(103)); });
    EXPECT_EQ(readText.rfind("Logic Error : LParameterizedModule::GetParamValueLocal : "
                             "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface : Line ",
                             0),
              0u)
        << readText;
}

TEST_F(RootModuleInterfaceTest, TheRootsGenericPathsStoreAndRead)
{
    const Orb::Variant value = DeviceControlTest::Bytes({5});
    // The root's interface path goes through its own SetParamValue, which records one write and
    // returns 7.
    EXPECT_EQ(mRoot->SetParamValueViaInterface(Orb::ParamDescriptor(110), value), 7);
    ASSERT_EQ(mRoot->writes.size(), 1u);
    Orb::Variant out;
    // The read returns 0 and fills out with 110 * 2 = 220.
    EXPECT_EQ(mRoot->GetParamValueViaInterface(Orb::ParamDescriptor(110), out), 0);
    EXPECT_EQ(out.GetInt32(), 220);
    // Through a const pointer, the const GetDevice overload gives the same device.
    const Orb::ConstRCPtr<SpyRoot> constant(mRoot);
    EXPECT_EQ(constant->GetDevice().Get(), mRoot->mDevice.Get());
}

} // namespace
