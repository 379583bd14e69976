// Records the notifications that reach it, in order: the sender's control name, the notification id
// and the parameter object as it was sent.
#pragma once

#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/Notification/LNotificationClient.h"

#include <string>
#include <vector>

namespace OrbTest
{

class UiNotificationRecorder : public Orb::LNotificationClient
{
public:
    struct Entry
    {
        // The sender's control name, "?" for a sender that is no control, "" for none.
        std::string sender;
        std::string id;
        Orb::ConstRCPtr<Orb::LRefCountedObject> parameter;
        // The normalized value of a "NID_VALUE_CHANGE".
        double value = 0.0;
        // The manual clock when it arrived.
        uint32_t time = 0;
    };

    // Subscribes to the id on the distributor (a control, a root window, a centre).
    void Watch(Orb::LNotificationDistributor* sender, const char16_t* id);
    int32_t ReceiveNotification(const Orb::RCPtr<Orb::LNotificationDistributor>& sender,
                                const Orb::RCPtr<Orb::LNotification>& notification) override;

    // "sender:ID" per entry.
    std::vector<std::string> Lines() const;
    // The ids alone.
    std::vector<std::string> Ids() const;
    size_t Count(const std::string& id) const;
    const std::vector<Entry>& GetEntries() const { return mEntries; }
    void Clear() { mEntries.clear(); }

protected:
    ~UiNotificationRecorder() override = default;

private:
    std::vector<Entry> mEntries;
};

} // namespace OrbTest
