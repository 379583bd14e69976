// The shape every control class of the library shares. A class that handles notifications owns one
// handler table of its own, mapping (sender, notification id) to its member functions. An arriving
// notification tries the most-derived class's table first and goes on to its base class's tables only
// while a handler answers 0, down to the control base's own table; a sender that goes away has its
// entries removed from every table of the chain. Nothing is dispatched before the creator has finished
// the control (the control base's notification gate), so a notification sent while a control is still
// being initialised is dropped.
//
//     class LButton : public LControlClass<LButton, LControl> { ... };
//
// The creator of every class is CreateFrameworkControl<T> (FrameworkControlClasses.h).
#pragma once

#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/Notification/NotificationHandler.h"
#include "OrbFramework/objectbase/Exception.h"

namespace Orb
{

template <class T, class Base> class LControlClass : public Base
{
public:
    using ClassHandler = LNotificationHandler<T>;
    using ClassMember = typename ClassHandler::Handler;

    LControlClass(LControl* parent, const WString& name) : Base(parent, name) {}

    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification) override
    {
        if (!this->AreNotificationsEnabled())
            return 0;
        if (mClassHandler)
        {
            // A handler may drop the last outside reference to the control; the table stays for the call.
            const RCPtr<ClassHandler> table = mClassHandler;
            const RCPtr<LControl> hold(this);
            const int32_t handled = table->HandleNotification(sender, notification);
            if (handled != 0)
                return handled;
        }
        return Base::ReceiveNotification(sender, notification);
    }

    int32_t Unsubscribe(const RCPtr<LNotificationDistributor>& distributor, const char16_t* name) override
    {
        if (mClassHandler)
            mClassHandler->RemoveHandler(distributor, name);
        return Base::Unsubscribe(distributor, name);
    }

    // Null until the class's Initialize made it.
    const RCPtr<ClassHandler>& GetClassHandler() const { return mClassHandler; }

protected:
    ~LControlClass() override = default;

    void CreateClassHandler() { mClassHandler = ClassHandler::Create(static_cast<T*>(this)); }

    // A registration the class cannot do without: its failure throws the failed-result exception
    // naming the class's Initialize.
    void AddRequiredHandler(ClassMember member, const RCPtr<LNotificationDistributor>& sender,
                            const char16_t* name, const ThrowSite& site)
    {
        const int32_t result = mClassHandler->AddHandler(member, sender, name);
        if (result < 0)
            ThrowFailedResult(site, result);
    }
    void AddRequiredDirectHandler(ClassMember member, const char16_t* name, const ThrowSite& site)
    {
        const int32_t result = mClassHandler->AddDirectHandler(member, name);
        if (result < 0)
            ThrowFailedResult(site, result);
    }

    RCPtr<ClassHandler> mClassHandler;
};

} // namespace Orb
