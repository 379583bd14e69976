/*
 * Connects the control base to the running application's control factory and to the notification
 * failure output. Every factory step first fetches the factory from the application and gives null
 * when either is absent, so callers only need to test the result.
 */
#include "OrbFramework/ControlBase/Control/LControlServices_p.h"

#include "OrbFramework/Application/FrameworkAppInterface.h"
#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/Notification/NotificationHandler.h"

namespace Orb
{

namespace
{
LControlFactory* Factory()
{
    IFrameworkApp* app = GetFrameworkApp();
    return app == nullptr ? nullptr : app->GetControlFactory();
}
} // namespace

RCPtr<LStringTable> LookUpControlStringTable(LControl* parent, const WString& name)
{
    LControlFactory* factory = Factory();
    if (factory == nullptr)
        return nullptr;
    // A control without a parent passes a null descriptor to the factory.
    return factory->GetControlStringTable(parent == nullptr ? nullptr : parent->GetDescriptor().Get(), name);
}

WString LookUpString(const LStringTable* table, const WString& id)
{
    WString text;
    // A failed lookup returns a fresh empty string, never text the table may have half written.
    if (table == nullptr || !table->GetString(id.GetData(), text))
        return WString();
    return text;
}

RCPtr<LControlDescriptor> FindTopLevelDescriptor(const WString& name)
{
    LControlFactory* factory = Factory();
    if (factory == nullptr)
        return nullptr;
    return factory->FindSubControlDescriptor(name);
}

RCPtr<LControl> CreateControlFromDescriptor(const RCPtr<LControlDescriptor>& descriptor, LControl* parent)
{
    LControlFactory* factory = Factory();
    if (factory == nullptr || !descriptor)
        return nullptr;
    RCPtr<LControl> control;
    // The result stays null when the factory makes nothing.
    factory->CreateControl<LControl>(control, descriptor, RCPtr<LControl>(parent));
    return control;
}

void ReportRefusedChild(const LControl& parent, const LControl& child)
{
    // Both names are converted to UTF-8 for the message text.
    const std::string text = "LControl: \"" + std::string(parent.GetName().ToUTF8().GetData()) +
                             "\" already has a child named \"" +
                             std::string(child.GetName().ToUTF8().GetData()) +
                             "\"; the control is not added";
    ReportNotificationFailure(text);
}

} // namespace Orb
