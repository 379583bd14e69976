// A Corvane Tavik Rededaze played on the virtual MIDI back end, written from the controller's program
// protocol: it answers a program request F0 47 7F 3F 66 00 01 pp F7 with a 107-byte dump of its stored
// program pp, stores what a program send addresses to a slot (1-4) or to the working memory (0), and
// can be told to answer late, never, twice, cut short, lengthened or damaged. It hears the editor on
// its output device and answers through its input device, on the thread that sends to it. Header-only,
// so that the benchmarks can drive it too.
#pragma once

#include "Platform/Midi/VirtualBackEnd.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace MidiTransferTest
{

using Bytes = std::vector<uint8_t>;

class SimulatedTavikController
{
public:
    static constexpr const char* DeviceName = "Corvane Tavik Rededaze";
    static constexpr size_t SlotCount = 5; // the working memory and four stored programs
    static constexpr size_t ProgramSize = 98;
    using Program = std::array<uint8_t, ProgramSize>;

    enum class Answer
    {
        Dump,          // the stored program at once
        Held,          // the dump is kept until ReleaseHeldAnswers (an answer that comes late)
        Never,         // no answer at all
        Twice,         // the dump, then a second dump of SetSecondAnswer's program
        Truncated,     // a dump one value byte short (106 bytes)
        Lengthened,    // a dump with one value byte too many (108 bytes)
        WrongCommand,  // byte 4 is 66 instead of 67
        HighBitByte,   // a driver chunk of 107 bytes with a value byte of 0x80 or more
        Damaged,       // the dump comes back from the driver as a damaged message
        AfterFragment, // a stale unfinished message (F0 and 255 data bytes) first, then the dump
        OtherProgram,  // the dump of program (pp + 1) % 5, numbered as such
    };

    explicit SimulatedTavikController(Platform::Midi::VirtualBackEnd& backEnd, std::string name = DeviceName)
        : mInput(backEnd.AddInputDevice(name)), mOutput(backEnd.AddOutputDevice(name))
    {
        for (size_t slot = 0; slot < SlotCount; ++slot)
            mSlots[slot] = PatternProgram(uint8_t(0x10 * slot));
        mSecondAnswer = PatternProgram(0x40);
        mOutput->SetReceiver([this](const Platform::Midi::VirtualOutputDevice::Message& message)
                             { OnMessage(message); });
    }

    ~SimulatedTavikController() { mOutput->SetReceiver(nullptr); }

    SimulatedTavikController(const SimulatedTavikController&) = delete;
    SimulatedTavikController& operator=(const SimulatedTavikController&) = delete;

    // Value bytes counting up from seed, always below 0x80.
    static Program PatternProgram(uint8_t seed)
    {
        Program program{};
        for (size_t i = 0; i < ProgramSize; ++i)
            program[i] = uint8_t((seed + i) & 0x7F);
        return program;
    }

    static Bytes MakeRequest(uint8_t program)
    {
        return {0xF0, 0x47, 0x7F, 0x3F, 0x66, 0x00, 0x01, program, 0xF7};
    }

    static Bytes MakeDump(uint8_t program, const Program& values, uint8_t command = 0x67)
    {
        Bytes dump;
        dump.reserve(ProgramSize + 9);
        for (uint8_t byte : {uint8_t(0xF0), uint8_t(0x47), uint8_t(0x7F), uint8_t(0x3F), command,
                             uint8_t(0x00), uint8_t(0x63), program})
            dump.push_back(byte);
        for (uint8_t byte : values)
            dump.push_back(byte);
        dump.push_back(0xF7);
        return dump;
    }

    void SetAnswer(Answer answer)
    {
        std::lock_guard lock(mMutex);
        mAnswer = answer;
    }
    void SetSecondAnswer(const Program& program)
    {
        std::lock_guard lock(mMutex);
        mSecondAnswer = program;
    }
    void StoreProgram(size_t slot, const Program& program)
    {
        std::lock_guard lock(mMutex);
        mSlots.at(slot) = program;
    }
    Program StoredProgram(size_t slot) const
    {
        std::lock_guard lock(mMutex);
        return mSlots.at(slot);
    }

    // Runs on the sending thread whenever a program request arrives, before it is answered.
    void SetRequestHook(std::function<void()> hook)
    {
        std::lock_guard lock(mMutex);
        mRequestHook = std::move(hook);
    }

    // Requests answered or held, and program sends stored, so far.
    size_t RequestCount() const
    {
        std::lock_guard lock(mMutex);
        return mRequests;
    }
    size_t StoreCount() const
    {
        std::lock_guard lock(mMutex);
        return mStores;
    }
    // Every message the editor sent, in order (long ones as they came, short ones unpacked).
    std::vector<Bytes> Received() const
    {
        std::vector<Bytes> messages;
        for (const auto& message : mOutput->Received())
            messages.push_back(message.bytes);
        return messages;
    }

    // Sends the held dumps now; false when one found no started capture port.
    bool ReleaseHeldAnswers()
    {
        std::vector<Bytes> held;
        {
            std::lock_guard lock(mMutex);
            held.swap(mHeld);
        }
        bool taken = true;
        for (const Bytes& dump : held)
            taken = mInput->Inject(dump) && taken;
        return taken;
    }
    size_t HeldAnswerCount() const
    {
        std::lock_guard lock(mMutex);
        return mHeld.size();
    }
    // Waits until this many dumps are held; false when they were not within the limit.
    bool WaitForHeldAnswers(size_t count, std::chrono::milliseconds limit) const
    {
        std::unique_lock lock(mMutex);
        return mHeldChanged.wait_for(lock, limit, [&] { return mHeld.size() >= count; });
    }

    Platform::Midi::VirtualInputDevice& Input() { return *mInput; }
    Platform::Midi::VirtualOutputDevice& Output() { return *mOutput; }

private:
    void OnMessage(const Platform::Midi::VirtualOutputDevice::Message& message)
    {
        const Bytes& bytes = message.bytes;
        if (bytes.size() == 9 && std::equal(bytes.begin(), bytes.begin() + 7, MakeRequest(0).begin()) &&
            bytes[8] == 0xF7 && bytes[7] < SlotCount)
        {
            std::function<void()> hook;
            {
                std::lock_guard lock(mMutex);
                hook = mRequestHook;
            }
            if (hook)
                hook();
            AnswerRequest(bytes[7]);
            return;
        }
        static constexpr std::array<uint8_t, 7> sendHeader = {0xF0, 0x47, 0x7F, 0x3F, 0x64, 0x00, 0x63};
        if (bytes.size() == ProgramSize + 9 &&
            std::equal(sendHeader.begin(), sendHeader.end(), bytes.begin()) && bytes.back() == 0xF7 &&
            bytes[7] < SlotCount &&
            std::all_of(bytes.begin() + 1, bytes.end() - 1, [](uint8_t byte) { return byte < 0x80; }))
        {
            std::lock_guard lock(mMutex);
            std::copy(bytes.begin() + 8, bytes.end() - 1, mSlots[bytes[7]].begin());
            ++mStores;
        }
    }

    void AnswerRequest(uint8_t program)
    {
        Bytes dump;
        Bytes second;
        Answer answer;
        {
            std::lock_guard lock(mMutex);
            ++mRequests;
            answer = mAnswer;
            dump = MakeDump(program, mSlots[program]);
            second = MakeDump(program, mSecondAnswer);
            if (answer == Answer::OtherProgram)
            {
                const uint8_t other = uint8_t((program + 1) % SlotCount);
                dump = MakeDump(other, mSlots[other]);
            }
            if (answer == Answer::Held)
            {
                mHeld.push_back(dump);
                mHeldChanged.notify_all();
                return;
            }
        }
        switch (answer)
        {
        case Answer::Dump:
        case Answer::OtherProgram:
            mInput->Inject(dump);
            break;
        case Answer::Twice:
            mInput->Inject(dump);
            mInput->Inject(second);
            break;
        case Answer::Truncated:
            dump.erase(dump.begin() + 50);
            mInput->Inject(dump);
            break;
        case Answer::Lengthened:
            dump.insert(dump.begin() + 50, 0x11);
            mInput->Inject(dump);
            break;
        case Answer::WrongCommand:
            dump[4] = 0x66;
            mInput->Inject(dump);
            break;
        case Answer::HighBitByte:
            dump[60] = 0x85;
            mInput->InjectSysExChunk(dump);
            break;
        case Answer::Damaged:
            mInput->InjectSysExError(dump);
            break;
        case Answer::AfterFragment:
        {
            Bytes fragment(Platform::Midi::kSysExBufferSize, 0x22);
            fragment[0] = 0xF0;
            mInput->InjectSysExChunk(fragment);
            mInput->Inject(dump);
            break;
        }
        case Answer::Held:
        case Answer::Never:
            break;
        }
    }

    const std::shared_ptr<Platform::Midi::VirtualInputDevice> mInput;
    const std::shared_ptr<Platform::Midi::VirtualOutputDevice> mOutput;
    mutable std::mutex mMutex;
    Answer mAnswer = Answer::Dump;
    std::array<Program, SlotCount> mSlots{};
    Program mSecondAnswer{};
    std::vector<Bytes> mHeld;
    mutable std::condition_variable mHeldChanged;
    std::function<void()> mRequestHook;
    size_t mRequests = 0;
    size_t mStores = 0;
};

} // namespace MidiTransferTest
