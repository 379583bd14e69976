/*
 * Turns the notifications a subscription delivers into a list of entries and answers questions
 * over that list. Watch subscribes to an id on a distributor. ReceiveNotification appends one
 * entry per non-null notification, in arrival order. Lines, Ids and Count only read the list.
 */
#include "Support/UiFixture/UiNotificationRecorder.h"

#include "OrbFramework/ControlBase/Control/LValueParam.h"
#include "OrbFramework/Notification/NotificationId.h"

namespace OrbTest
{

using namespace Orb;

void UiNotificationRecorder::Watch(LNotificationDistributor* sender, const char16_t* id)
{
    Subscribe(RCPtr<LNotificationDistributor>(sender), id);
}

int32_t UiNotificationRecorder::ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                                    const RCPtr<LNotification>& notification)
{
    // A null notification leaves no entry.
    if (!notification)
        return 0;
    Entry entry;
    // A control sender gives its name, any other sender gives "?", and a null sender leaves the
    // name "".
    if (const LControl* control = dynamic_cast<const LControl*>(sender.Get()))
        entry.sender = control->GetName().ToUTF8().GetData();
    else if (sender)
        entry.sender = "?";
    entry.id = GetNIDName(notification->GetId()).ToUTF8().GetData();
    entry.parameter = notification->GetParameter();
    // Only an LValueParam parameter fills in value; every other entry keeps 0.0.
    if (const auto* value = dynamic_cast<const LValueParam*>(entry.parameter.Get()))
        entry.value = value->GetNormalizedValue();
    // With no framework application the time stays 0.
    if (IFrameworkApp* app = GetFrameworkApp())
        entry.time = app->GetMilliseconds();
    mEntries.push_back(entry);
    return 0;
}

std::vector<std::string> UiNotificationRecorder::Lines() const
{
    std::vector<std::string> lines;
    for (const Entry& entry : mEntries)
        lines.push_back(entry.sender + ":" + entry.id);
    return lines;
}

std::vector<std::string> UiNotificationRecorder::Ids() const
{
    std::vector<std::string> ids;
    for (const Entry& entry : mEntries)
        ids.push_back(entry.id);
    return ids;
}

size_t UiNotificationRecorder::Count(const std::string& id) const
{
    size_t count = 0;
    // Ids are compared whole, e.g. Count("NID_LEFT_CLICK") counts entries whose id name is exactly
    // that string.
    for (const Entry& entry : mEntries)
        if (entry.id == id)
            ++count;
    return count;
}

} // namespace OrbTest
