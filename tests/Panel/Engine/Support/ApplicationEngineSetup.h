// The application's real engine for the MIDI transfer's end-to-end tests: an LRootModuleEngine without
// the device-control library (it keeps values in its cache and reports them, sending nothing), made
// reachable through GetEngine, and a recorder of the value changes it posts to the "application" centre.
#pragma once

#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/Engine/Support/MidiTransferDoubles.h"
#include "OrbFramework/Notification/LNotificationClient.h"

#include <mutex>
#include <vector>

namespace MidiTransferTest
{

struct ReportedValue
{
    int32_t id = -1;
    Bytes bytes;
    bool inCompound = false; // one of three or more values reported together

    bool operator==(const ReportedValue&) const = default;
};

// Keeps every value of the "NID_PARAM_MODULE_STATE_CHANGE" notifications the centre distributes.
class LStateChangeRecorder : public Orb::LNotificationClient
{
public:
    static Orb::RCPtr<LStateChangeRecorder> Create();

    int32_t ReceiveNotification(const Orb::RCPtr<Orb::LNotificationDistributor>& sender,
                                const Orb::RCPtr<Orb::LNotification>& notification) override;

    std::vector<ReportedValue> Take();

private:
    LStateChangeRecorder() = default;

    std::mutex mMutex;
    std::vector<ReportedValue> mValues;
};

class ApplicationEngineSetup
{
public:
    // initialise: false leaves the engine unconnected (it refuses every value).
    explicit ApplicationEngineSetup(bool initialise = true);
    ~ApplicationEngineSetup();

    // Delivers what the engine has posted and returns the values reported since the last call.
    std::vector<ReportedValue> PumpReports();
    // The engine's 27 values in wire order.
    Bytes ProgramBytes() const;
    Bytes ValueBytes(int32_t id) const;

    Orb::RCPtr<LRootModuleEngine> mEngine;

private:
    ScopedApplicationEngine mRegistration;
    Orb::RCPtr<LStateChangeRecorder> mRecorder;
};

} // namespace MidiTransferTest
