// The parameter-module tree of the controller's program: the module base and the interfaces of the root,
// the device, the two bank kinds and the four leaf kinds. The model classes (Src/) and the editor's
// panels implement the same interfaces, so one tree shape serves the model and the screen; every body
// given here is what a panel gets for an operation it does not override.
//
// A module owns a contiguous run of parameter ids counted from the root's first id. Containers number
// their children and find the module that owns an id; leaves know their one id, produce its default
// value and route reads and writes up to the root, which stores every value.
#pragma once

#include "DeviceControl/GeneratedCode/Engine/Inc/ParameterIds.h"
#include "DeviceControl/GeneratedCode/Engine/Inc/SpecialParamTranslator.h"
#include "OrbFramework/Utilities/Storage/ParamDescriptor.h"
#include "OrbFramework/Utilities/Storage/Variant.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>
#include <memory>

class LDeviceCommunicationInterface;
class IDevice;

class LParameterizedModule : public virtual Orb::LRefCountedObject
{
public:
    // Stores parent, first id and index; containers then number their children.
    virtual void SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index);
    // The module that owns the id: a leaf answers itself whatever the id.
    virtual Orb::ConstRCPtr<LParameterizedModule> GetModule(int32_t parameterId) const;
    virtual Orb::RCPtr<LParameterizedModule> GetModule(int32_t parameterId);
    // The same owner as a plain pointer, found without taking or dropping a reference on the way: for
    // walks by a holder of the tree (the root under its store lock), which visit every entry of a set.
    // Containers answer through their held children; the pointer lives as long as the tree holds it.
    virtual LParameterizedModule* FindModule(int32_t parameterId);
    // Leaves hand the write to the parent's SetParamValue (-1 without a parent); containers throw.
    virtual int32_t SetParamValueLocal(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value,
                                       bool localOnly);
    // Leaves read through the parent's GetParamValue (empty without a parent); containers throw.
    virtual Orb::Variant GetParamValueLocal(const Orb::ParamDescriptor& descriptor) const;
    // Up the tree to the root, which stores (-1 without a parent).
    virtual int32_t SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value);
    virtual Orb::Variant GetParamValue(const Orb::ParamDescriptor& descriptor) const;
    virtual Orb::Variant GetParamValueDefault(int32_t parameterId) const;
    // Broadcasts down the tree; leaves do nothing.
    virtual void NotifyConnected();
    virtual void NotifyTree();
    virtual int32_t QueryParamFlag(int32_t flag) const;
    virtual void RelayUpFirst(int32_t first, int32_t second, int32_t third, int32_t fourth);
    virtual void RelayUp(int32_t first, int32_t second, int32_t third, int32_t fourth);
    // Where the forwarding chains end: the root stores and reads its cache (E_FAIL / empty without a
    // parent).
    virtual int32_t StoreParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value);
    virtual Orb::Variant GetStoredParamValue(const Orb::ParamDescriptor& descriptor) const;

    LParameterizedModule* GetParent() const { return mParent; }
    bool IsLeaf() const { return mLeaf != 0; }
    int32_t GetFirstParamID() const { return mFirstParamID; }
    int32_t GetIndex() const { return mIndex; }

    // The module at the top of the parent chain (this module when it has no parent).
    LParameterizedModule* GetTopModule() const;
    // This module's first id minus the top module's.
    int64_t GetOffsetFromTop() const;

protected:
    explicit LParameterizedModule(bool leaf) : mLeaf(leaf ? 1 : 0) {}
    ~LParameterizedModule() override;

    // Implementation classes give their module a translator of special ids when they are built.
    void SetSpecialParamTranslator(std::unique_ptr<LSpecialParamTranslator> translator);
    const LSpecialParamTranslator* GetSpecialParamTranslator() const { return mSpecialParamTranslator.get(); }

    // The leaves' handling of ids from -256 to -129: unless local only, the value goes to the device
    // through the root's device-communication interface; then the translator is asked for one of the
    // module's own parameters. Answers 1 when nothing was translated (nothing is stored), -1 for any
    // other negative id.
    int32_t SetSpecialParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value,
                                 bool localOnly);

    // Declares, for as long as it lives, that this thread walks the tree under top while holding it
    // whole (the root under its store lock, which keeps every module of the tree): forwarding up that
    // tree then needs no references of its own. Scopes nest; another tree is not affected.
    class LHeldTreeScope
    {
    public:
        explicit LHeldTreeScope(const LParameterizedModule* top);
        ~LHeldTreeScope();
        LHeldTreeScope(const LHeldTreeScope&) = delete;
        LHeldTreeScope& operator=(const LHeldTreeScope&) = delete;

    private:
        const LParameterizedModule* mPrevious;
    };

    // The implementation classes' write and read: through the parent, held by a reference of its own for
    // the call (unless the tree is held, see LHeldTreeScope); without a parent the generic answer.
    int32_t ForwardSetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value);
    Orb::Variant ForwardGetParamValue(const Orb::ParamDescriptor& descriptor) const;
    // The leaves' SetParamValueLocal: the own id goes up the tree (the caller's descriptor and value may
    // be the very change element that the write ends in; the root reads them before it overwrites it),
    // another id of 0 or above gives -1, negative ids are special.
    int32_t SetLeafParamValueLocal(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value,
                                   bool localOnly);

private:
    // True inside an LHeldTreeScope of this module's tree on the calling thread.
    bool IsTreeHeld() const;

    LParameterizedModule* mParent = nullptr;
    const int32_t mLeaf;
    int32_t mFirstParamID = 0;
    int32_t mIndex = 0;
    std::unique_ptr<LSpecialParamTranslator> mSpecialParamTranslator;
};

// The top of the tree: numbers the device, finds owners among the 27 ids and receives every stored
// change.
class IRootModule : public LParameterizedModule
{
public:
    using LParameterizedModule::GetModule;

    void SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index) override;
    Orb::RCPtr<LParameterizedModule> GetModule(int32_t parameterId) override;
    LParameterizedModule* FindModule(int32_t parameterId) override;
    void NotifyConnected() override;
    void NotifyTree() override;

    virtual void OnParamValueChanged(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value) = 0;
    virtual Orb::RCPtr<LDeviceCommunicationInterface> GetDeviceCommunicationInterface() = 0;
    // Owners of the special ids: none in this tree.
    virtual Orb::ConstRCPtr<LParameterizedModule> GetSpecialModule(int32_t parameterId) const;
    virtual Orb::RCPtr<LParameterizedModule> GetSpecialModule(int32_t parameterId);
    // The write and read paths that involve the device; here they only store and read.
    virtual int32_t SetParamValueViaInterface(const Orb::ParamDescriptor& descriptor,
                                              const Orb::Variant& value);
    virtual int32_t GetParamValueViaInterface(const Orb::ParamDescriptor& descriptor, Orb::Variant& value);
    virtual Orb::ConstRCPtr<IDevice> GetDevice() const;
    virtual Orb::RCPtr<IDevice> GetDevice() = 0;

protected:
    IRootModule() : LParameterizedModule(false) {}

    // The held device without a reference of its own (by default GetDevice's, which the root keeps);
    // implementations that hold the device directly answer it without the reference.
    virtual IDevice* HeldDevice();
};

class ICommunicationType;
class ITransport;
class IPadBank;
class IKnobBank;
class IPad;
class IHardwareKnob;

// The controller: two communication types (offsets 0, 1), the transport (2), two pad banks (3, 11) and
// the knob bank (19).
class IDevice : public LParameterizedModule
{
public:
    using LParameterizedModule::GetModule;

    void SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index) override;
    Orb::RCPtr<LParameterizedModule> GetModule(int32_t parameterId) override;
    LParameterizedModule* FindModule(int32_t parameterId) override;
    void NotifyConnected() override;
    void NotifyTree() override;

    virtual Orb::ConstRCPtr<ICommunicationType> GetCommunicationType(int32_t index) const;
    virtual Orb::RCPtr<ICommunicationType> GetCommunicationType(int32_t index) = 0;
    virtual Orb::ConstRCPtr<ITransport> GetTransport() const;
    virtual Orb::RCPtr<ITransport> GetTransport() = 0;
    virtual Orb::ConstRCPtr<IPadBank> GetPadBank(int32_t index) const;
    virtual Orb::RCPtr<IPadBank> GetPadBank(int32_t index) = 0;
    virtual Orb::ConstRCPtr<IKnobBank> GetKnobBank() const;
    virtual Orb::RCPtr<IKnobBank> GetKnobBank() = 0;

protected:
    IDevice() : LParameterizedModule(false) {}

    // The held children without references of their own (by default the getters' objects, which the
    // device keeps); implementations that hold them directly answer without the references.
    virtual ICommunicationType* HeldCommunicationType(int32_t index);
    virtual ITransport* HeldTransport();
    virtual IPadBank* HeldPadBank(int32_t index);
    virtual IKnobBank* HeldKnobBank();

private:
    // The children in numbering order, each with its offset and index; null entries are skipped.
    template <class Visit> void ForEachChild(Visit visit);
};

class IPadBank : public LParameterizedModule
{
public:
    using LParameterizedModule::GetModule;

    void SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index) override;
    Orb::RCPtr<LParameterizedModule> GetModule(int32_t parameterId) override;
    LParameterizedModule* FindModule(int32_t parameterId) override;
    void NotifyConnected() override;
    void NotifyTree() override;

    virtual Orb::ConstRCPtr<IPad> GetPad(int32_t index) const;
    virtual Orb::RCPtr<IPad> GetPad(int32_t index) = 0;

protected:
    IPadBank() : LParameterizedModule(false) {}

    // The held pad without a reference of its own (by default GetPad's object, which the bank keeps).
    virtual IPad* HeldPad(int32_t index);
};

class IKnobBank : public LParameterizedModule
{
public:
    using LParameterizedModule::GetModule;

    void SetFirstParamID(LParameterizedModule* parent, int32_t firstParamId, int32_t index) override;
    Orb::RCPtr<LParameterizedModule> GetModule(int32_t parameterId) override;
    LParameterizedModule* FindModule(int32_t parameterId) override;
    void NotifyConnected() override;
    void NotifyTree() override;

    virtual Orb::ConstRCPtr<IHardwareKnob> GetKnob(int32_t index) const;
    virtual Orb::RCPtr<IHardwareKnob> GetKnob(int32_t index) = 0;

protected:
    IKnobBank() : LParameterizedModule(false) {}

    // The held knob without a reference of its own (by default GetKnob's object, which the bank keeps).
    virtual IHardwareKnob* HeldKnob(int32_t index);
};

// The four leaf kinds, one parameter each.
class ICommunicationType : public LParameterizedModule
{
protected:
    ICommunicationType() : LParameterizedModule(true) {}
};

class ITransport : public LParameterizedModule
{
protected:
    ITransport() : LParameterizedModule(true) {}
};

class IPad : public LParameterizedModule
{
protected:
    IPad() : LParameterizedModule(true) {}
};

class IHardwareKnob : public LParameterizedModule
{
protected:
    IHardwareKnob() : LParameterizedModule(true) {}
};
