#include "Platform/Midi/AlsaBackEnd.h"

#include "Platform/Midi/AlsaSequencer_p.h"

#include <unistd.h>

#include <new>
#include <system_error>

namespace Platform::Midi
{

namespace
{

// Where the kernel's sequencer appears once the sound modules are loaded.
constexpr const char* kSequencerDevice = "/dev/snd/seq";

} // namespace

AlsaBackEnd::AlsaBackEnd() = default;

AlsaBackEnd::~AlsaBackEnd() = default;

std::shared_ptr<AlsaSequencer> AlsaBackEnd::Sequencer()
{
    std::lock_guard lock(mMutex);
    if (!mSequencer)
    {
        // A failed open makes the library print a complaint; once is enough. Later uses try again
        // only when the sequencer's device node has appeared (the module was loaded meanwhile).
        if (mOpenFailed && access(kSequencerDevice, F_OK) != 0)
        {
            return nullptr;
        }
        try
        {
            mSequencer = AlsaSequencer::Open();
        }
        catch (const std::system_error&)
        {
            // No thread for the reader: treated like a missing sequencer.
        }
        catch (const std::bad_alloc&)
        {
        }
        mOpenFailed = mSequencer == nullptr;
    }
    return mSequencer;
}

bool AlsaBackEnd::IsSequencerAvailable()
{
    return Sequencer() != nullptr;
}

std::vector<PortInfo> AlsaBackEnd::ListInputPorts()
{
    const auto sequencer = Sequencer();
    return sequencer ? sequencer->ListInputPorts() : std::vector<PortInfo>{};
}

std::vector<PortInfo> AlsaBackEnd::ListOutputPorts()
{
    const auto sequencer = Sequencer();
    return sequencer ? sequencer->ListOutputPorts() : std::vector<PortInfo>{};
}

Result AlsaBackEnd::OpenInputPort(const PortInfo& port, InputHandler& handler,
                                  std::unique_ptr<InputPort>& opened)
{
    opened.reset();
    const auto sequencer = Sequencer();
    if (!sequencer)
    {
        return Result::NoSuchPort;
    }
    try
    {
        return sequencer->OpenInputPort(port, handler, opened);
    }
    catch (const std::system_error&)
    {
    }
    catch (const std::bad_alloc&)
    {
    }
    opened.reset();
    return Result::Refused;
}

Result AlsaBackEnd::OpenOutputPort(const PortInfo& port, OutputHandler& handler,
                                   std::unique_ptr<OutputPort>& opened)
{
    opened.reset();
    const auto sequencer = Sequencer();
    if (!sequencer)
    {
        return Result::NoSuchPort;
    }
    try
    {
        return sequencer->OpenOutputPort(port, handler, opened);
    }
    catch (const std::system_error&)
    {
    }
    catch (const std::bad_alloc&)
    {
    }
    opened.reset();
    return Result::Refused;
}

} // namespace Platform::Midi
