// A stand-in for the editor application while it does not exist: it registers itself as the application
// services for its lifetime, hands out the engine it is given, answers string-table ids from a map,
// records every message box instead of showing it, and gives the settings manager and user settings
// handle a test sets.
#pragma once

#include "OrbFramework/System/Settings/IIniFileManager.h"
#include "Panel/AppServices/ApplicationServices.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace AppServicesTest
{

inline std::u16string Text(const Orb::WString& text)
{
    return std::u16string(text.GetData(), text.GetLength());
}

class TestApplication : public IApplicationServices
{
public:
    struct MessageBox
    {
        std::u16string text;
        std::u16string caption;
        uint32_t style = 0;
    };

    TestApplication() { mPrevious = SetApplicationServices(this); }
    ~TestApplication() { SetApplicationServices(mPrevious); }
    TestApplication(const TestApplication&) = delete;
    TestApplication& operator=(const TestApplication&) = delete;

    void SetEngine(const Orb::RCPtr<LRootModuleEngine>& engine)
    {
        std::lock_guard guard(mLock);
        mEngine = engine;
    }
    void SetString(const std::u16string& id, const std::u16string& text)
    {
        std::lock_guard guard(mLock);
        mStrings[id] = text;
    }
    // Answers the ids the map does not hold (a real string table, say).
    void SetStringSource(std::function<Orb::WString(const Orb::WString&)> source)
    {
        std::lock_guard guard(mLock);
        mStringSource = std::move(source);
    }
    void SetSettings(Orb::IIniFileManager* settings, int32_t userSettingsHandle)
    {
        std::lock_guard guard(mLock);
        mSettings = settings;
        mUserSettingsHandle = userSettingsHandle;
    }
    // Runs inside every message box once it is recorded, as the box's own loop would run handlers.
    void SetBoxHook(std::function<void()> hook)
    {
        std::lock_guard guard(mLock);
        mBoxHook = std::move(hook);
    }
    std::vector<MessageBox> MessageBoxes() const
    {
        std::lock_guard guard(mLock);
        return mBoxes;
    }

    Orb::RCPtr<LRootModuleEngine> GetEngine() override
    {
        std::lock_guard guard(mLock);
        return mEngine;
    }
    Orb::WString GetAppString(const Orb::WString& id) override
    {
        std::function<Orb::WString(const Orb::WString&)> source;
        {
            std::lock_guard guard(mLock);
            const auto found = mStrings.find(Text(id));
            if (found != mStrings.end())
                return Orb::WString(found->second.c_str());
            source = mStringSource;
        }
        return source ? source(id) : Orb::WString();
    }
    int32_t AppMessageBox(const Orb::WString& text, const Orb::WString& caption, uint32_t style) override
    {
        std::function<void()> hook;
        {
            std::lock_guard guard(mLock);
            mBoxes.push_back(MessageBox{Text(text), Text(caption), style});
            hook = mBoxHook;
        }
        if (hook)
            hook();
        return AppMessageBoxResultOk;
    }
    Orb::IIniFileManager* GetIniFileManager() override
    {
        std::lock_guard guard(mLock);
        return mSettings;
    }
    int32_t GetSettingsHandle(int32_t kind) override
    {
        std::lock_guard guard(mLock);
        return kind == SettingsKindUser ? mUserSettingsHandle : 0;
    }

private:
    mutable std::mutex mLock;
    IApplicationServices* mPrevious = nullptr;
    Orb::RCPtr<LRootModuleEngine> mEngine;
    std::map<std::u16string, std::u16string> mStrings;
    std::vector<MessageBox> mBoxes;
    std::function<void()> mBoxHook;
    std::function<Orb::WString(const Orb::WString&)> mStringSource;
    Orb::IIniFileManager* mSettings = nullptr;
    int32_t mUserSettingsHandle = 0;
};

} // namespace AppServicesTest
