// The top of the parameter-module tree and the place that stores every value of the program: it owns
// the device module, keeps the values in the parameter cache, sends edits to the device through the
// device-communication interface, receives the sets the device sends, and reports every stored change
// through the change callback that the engine gives it.
//
// The store lock serialises the write path, the read path and the delivery of received sets; the change
// callback runs with it held and must not wait for anything that needs it.
#pragma once

#include "DeviceControl/Cache/LParamCache.h"
#include "DeviceControl/Communication/DeviceCommunicationReceiver.h"
#include "DeviceControl/Communication/LDeviceCommunicationInterface.h"
#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "DeviceControl/GeneratedCode/Engine/Src/Device.h"
#include "OrbFramework/Utilities/Storage/IArray.h"

#include <atomic>
#include <cstdint>
#include <memory>

class LRootModule : public IRootModule, public DeviceCommunicationReceiver
{
public:
    using ChangeCallback = void (*)(void* userData, const Orb::IArray<Orb::ParamValue>& values);

    // The root with its device module; offline until a device connects when offline is set.
    static Orb::RCPtr<LRootModule> Create(bool offline);

    // Takes the callback, the cache and the interface, numbers the tree from firstParamId, loads the 27
    // defaults into the cache without reporting them, and becomes the interface's receiver with delivery
    // on. E_INVALIDARG without a cache or an interface; else 0.
    int32_t Initialize(ChangeCallback callback, void* userData, const Orb::RCPtr<LParamCache>& cache,
                       const Orb::RCPtr<LDeviceCommunicationInterface>& link, int32_t firstParamId);
    // Reconnects the interface to the device. Online on success, when it asks the device for the 27
    // values and the device parameter; offline (writes stay local) on failure. Answers the connect's
    // result.
    int32_t ConnectDevice(const Orb::Variant& device);
    // Turns delivery of received sets off; 0.
    int32_t StopDelivery();
    bool IsOffline() const { return mOffline.load(); }

    int32_t SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value) override;
    Orb::Variant GetParamValue(const Orb::ParamDescriptor& descriptor) const override;
    // Stores a non-empty value that differs from the cached one and reports it; -1 for an id outside
    // the program, else 0.
    int32_t StoreParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value) override;
    // The cached value; empty for an id outside the program.
    Orb::Variant GetStoredParamValue(const Orb::ParamDescriptor& descriptor) const override;

    // Reports one change through the callback.
    void OnParamValueChanged(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value) override;
    Orb::RCPtr<LDeviceCommunicationInterface> GetDeviceCommunicationInterface() override;
    // The engine's write path: -4 is a connection event; offline the value is only stored; otherwise the
    // owner stores it and the device gets it, and the device's answer is returned.
    int32_t SetParamValueViaInterface(const Orb::ParamDescriptor& descriptor,
                                      const Orb::Variant& value) override;
    // Negative ids are asked of the interface; the others are read from the cache (E_FAIL when no module
    // owns the id while online).
    int32_t GetParamValueViaInterface(const Orb::ParamDescriptor& descriptor, Orb::Variant& value) override;
    using IRootModule::GetDevice;
    Orb::RCPtr<IDevice> GetDevice() override;

    virtual Orb::RCPtr<LParamCache> GetParamCache();
    // Reports several changes through the callback.
    virtual void NotifyParamValues(const Orb::IArray<Orb::ParamValue>& values);
    virtual void CreateChildren();

    // A set the device sent, on the delivery thread: owners store and report their values (which are
    // never sent back), other ids are reported as they are, and a true connection state (-2) makes the
    // tree hear NotifyConnected.
    void OnParamValues(const Orb::ParamValues& values) override;
    int32_t OnReceiverQuery(int32_t first, int32_t second, int32_t third) override;

protected:
    explicit LRootModule(bool offline);
    ~LRootModule() override;

    IDevice* HeldDevice() override;

private:
    struct Store;

    // FindModule's answer for an id, from the owners found at initialisation where there is one
    // (under the store lock, which keeps the tree).
    LParameterizedModule* HeldOwner(int32_t parameterId);

    std::atomic<bool> mOffline;
    Orb::RCPtr<LDevice> mDevice;
    ChangeCallback mChangeCallback = nullptr;
    void* mCallbackUserData = nullptr;
    Orb::RCPtr<LDeviceCommunicationInterface> mInterface;
    Orb::RCPtr<LParamCache> mCache;
    std::unique_ptr<Store> mStore;
};
