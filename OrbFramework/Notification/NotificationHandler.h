// Handler tables: a class that receives many kinds of notification from many senders maps each
// (sender, id) pair to one of its member functions, and its ReceiveNotification hands every notification
// to its table. Adding a handler also subscribes the owner to the sender. CAutoNotificationDisabler
// silences one handler for the life of a scope.
//
// A table may be read on one thread (the MIDI pool thread delivering a captured dump) while another
// adds and removes entries (the UI thread around each request): the entries have a lock, which is
// released before the member function runs.
#pragma once

#include "OrbFramework/Notification/LNotificationClient.h"
#include "OrbFramework/Notification/LNotificationDistributor.h"
#include "OrbFramework/objectbase/Exception.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string_view>

namespace Orb
{

// The key of a table entry: the sender's address (null for notifications handed over directly) and the
// interned id. Only the addresses count; no reference is held.
struct Receivable
{
    const LNotificationDistributor* sender = nullptr;
    const char16_t* id = nullptr;

    friend bool operator<(const Receivable& a, const Receivable& b)
    {
        const auto senderA = reinterpret_cast<uintptr_t>(a.sender);
        const auto senderB = reinterpret_cast<uintptr_t>(b.sender);
        if (senderA != senderB)
            return senderA < senderB;
        return reinterpret_cast<uintptr_t>(a.id) < reinterpret_cast<uintptr_t>(b.id);
    }
};

// Writes a failure that cannot be thrown (a destructor's) to the debug output.
void ReportNotificationFailure(std::string_view text);

// T is the owning class; it is a LNotificationClient (usually through a base class).
template <class T> class LNotificationHandler : public virtual LRefCountedObject
{
public:
    // A handler returns non-zero when it has dealt with the notification, 0 to let another table try.
    using Handler = int32_t (T::*)(const RCPtr<LNotificationDistributor>& sender,
                                   const RCPtr<LNotification>& notification);

    // The owner is kept as a plain pointer: the owner holds the table, not the other way round.
    explicit LNotificationHandler(T* owner) : mOwner(owner) {}
    ~LNotificationHandler() override { mOwner = nullptr; }

    LNotificationHandler(const LNotificationHandler&) = delete;
    LNotificationHandler& operator=(const LNotificationHandler&) = delete;

    // A new empty table for the owner, held by one reference.
    static RCPtr<LNotificationHandler> Create(T* owner)
    {
        return RCPtr<LNotificationHandler>(new LNotificationHandler(owner));
    }

    T* GetOwner() const { return mOwner; }

    // Subscribes the owner to the sender for the name with the flags and maps (sender, id) to the
    // member. An entry of that key stays as it was (the subscription's flags are replaced all the same).
    // 0; E_INVALIDARG for a null sender; E_FAIL when the subscription fails (empty name).
    int32_t AddHandler(Handler member, const RCPtr<LNotificationDistributor>& sender, const char16_t* name,
                       int32_t flags = 0)
    {
        if (!sender)
            return E_INVALIDARG;
        const char16_t* id = AsClient()->Subscribe(sender, name, flags);
        if (id == nullptr)
            return E_FAIL;
        std::lock_guard lock(mLock);
        mEntries.emplace(Receivable{sender.Get(), id}, member);
        return S_OK;
    }

    // Maps (no sender, id) to the member, for notifications handed to the owner directly; subscribes
    // nowhere. 0, or E_FAIL for an empty name.
    int32_t AddDirectHandler(Handler member, const char16_t* name)
    {
        const char16_t* id = InternNID(name);
        if (id == nullptr)
            return E_FAIL;
        std::lock_guard lock(mLock);
        mEntries.emplace(Receivable{nullptr, id}, member);
        return S_OK;
    }

    // Erases the entry; true when there was one. Does not unsubscribe: an owner whose notifications go
    // through tables overrides Unsubscribe to remove its entries and then unsubscribe.
    bool RemoveHandler(const RCPtr<LNotificationDistributor>& sender, const char16_t* name)
    {
        const char16_t* id = InternNID(name);
        std::lock_guard lock(mLock);
        return mEntries.erase(Receivable{sender.Get(), id}) != 0;
    }

    // The entry's member and the owner's registration flags at the sender: 0, or E_FAIL when there is no
    // entry or no registration (the member is filled all the same when the entry exists).
    int32_t GetHandler(const RCPtr<LNotificationDistributor>& sender, const char16_t* name, Handler& member,
                       int32_t& flags) const
    {
        const char16_t* id = InternNID(name);
        {
            std::lock_guard lock(mLock);
            const auto found = mEntries.find(Receivable{sender.Get(), id});
            if (found == mEntries.end())
                return E_FAIL;
            member = found->second;
        }
        if (!sender)
            return E_FAIL;
        return sender->GetClientFlags(static_cast<const LNotificationClient*>(AsClient()), id, flags);
    }

    // True when an entry for (sender, name) exists.
    bool HasHandler(const RCPtr<LNotificationDistributor>& sender, const char16_t* name) const
    {
        const char16_t* id = InternNID(name);
        std::lock_guard lock(mLock);
        return mEntries.contains(Receivable{sender.Get(), id});
    }

    // Calls the member mapped to (sender, the notification's id) and returns its result; 0 when no entry
    // matches.
    int32_t HandleNotification(const RCPtr<LNotificationDistributor>& sender,
                               const RCPtr<LNotification>& notification)
    {
        if (!notification)
            return 0;
        Handler member = nullptr;
        T* owner;
        {
            std::lock_guard lock(mLock);
            // Ids are interned by construction: the address is the key.
            const auto found = mEntries.find(Receivable{sender.Get(), notification->GetId()});
            if (found == mEntries.end())
                return 0;
            member = found->second;
            owner = mOwner;
        }
        if (owner == nullptr)
            return 0;
        return std::invoke(member, owner, sender, notification);
    }

    size_t GetEntryCount() const
    {
        std::lock_guard lock(mLock);
        return mEntries.size();
    }

private:
    LNotificationClient* AsClient() const { return static_cast<LNotificationClient*>(mOwner); }

    T* mOwner;
    mutable std::mutex mLock;
    std::map<Receivable, Handler> mEntries;
};

// Switches one handler off for its own lifetime: the owner is neither subscribed to the sender for the
// id nor has a handler for it, so a value the owner sets on the sender does not come back to it.
template <class T> class CAutoNotificationDisabler
{
public:
    using Table = LNotificationHandler<T>;

    // Throws the failed result when there is no handler for (sender, name), and when the handler
    // cannot be removed or the owner not unsubscribed.
    CAutoNotificationDisabler(const RCPtr<Table>& table, const RCPtr<LNotificationDistributor>& sender,
                              const char16_t* name)
        : mTable(table), mSender(sender), mId(InternNID(name))
    {
        const int32_t found = mTable->GetHandler(mSender, mId, mMember, mFlags);
        if (found < 0)
            ORB_THROW_FAILED_RESULT(found);
        // The client's own operation, not an override that would clear the tables of other levels too.
        const int32_t unsubscribed = static_cast<LNotificationClient*>(mTable->GetOwner())
                                         ->LNotificationClient::Unsubscribe(mSender, mId);
        const bool removed = mTable->RemoveHandler(mSender, mId);
        if (!removed || unsubscribed < 0)
            ORB_THROW_FAILED_RESULT(removed ? unsubscribed : E_FAIL);
    }

    // Puts the handler and the subscription back with the saved flags. A failure is reported on the debug
    // output: a destructor must not throw.
    ~CAutoNotificationDisabler()
    {
        try
        {
            const int32_t restored = mTable->AddHandler(mMember, mSender, mId, mFlags);
            if (restored < 0)
                ReportNotificationFailure(
                    BuildExceptionText(kFailedResultKind, FormatOrbRESULT(restored), ORB_THROW_SITE));
        }
        catch (const std::exception& failure)
        {
            ReportNotificationFailure(failure.what());
        }
    }

    CAutoNotificationDisabler(const CAutoNotificationDisabler&) = delete;
    CAutoNotificationDisabler& operator=(const CAutoNotificationDisabler&) = delete;

private:
    RCPtr<Table> mTable;
    RCPtr<LNotificationDistributor> mSender;
    const char16_t* mId;
    typename Table::Handler mMember = nullptr;
    int32_t mFlags = 0;
};

} // namespace Orb
