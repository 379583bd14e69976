// What the program costs while it waits: one open window, no input, for ten seconds, on the real
// event loop (33 ms wake-up, idle pump of every notification centre and root window), beside a bare SDL
// loop that only wakes every 33 ms. Both need a display (scripts/bench runs them under Xvfb when there
// is none). Counters: CPU time as a share of one core, idle periods, paints after the first one.
#include "OrbFramework/Application/LApplicationBase.h"
#include "OrbFramework/ControlBase/Control/LControl.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <ctime>

namespace
{

using namespace Orb;

constexpr uint32_t kSeconds = 10;

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

class IdleApplication : public LApplicationBase<IdleApplication>
{
public:
    IdleApplication() : LApplicationBase<IdleApplication>(nullptr, nullptr, NString("")) {}
    WString GetCompanyName() override { return u"Corvane"; }
    WString GetProductName() override { return u"Idle"; }
    WString GetVersion() override { return u"1"; }
    WString GetSettingsVersion() override { return u"1_0_0"; }
    WString GetApplicationName() override { return u"Idle"; }
    WString GetRootControlName() override { return u"mainControl"; }
    uint16_t GetLanguageId() override { return 9; }
    LIniFileManager* GetApplicationIniFileManager() override { return nullptr; }
    int32_t GetSettingsFile(int32_t) override { return 0; }
    RectI GetInitialMainWindowRect() override { return RectI(100, 100, 480, 300); }
};

void IdleFrameworkWindow(benchmark::State& state)
{
    for (auto _ : state)
    {
        RCPtr<IdleApplication> app(new IdleApplication());
        if (app->CreateMainWindow(app->GetRendererType()) < 0)
        {
            state.SkipWithError("no display: run under Xvfb");
            return;
        }
        OSWindow* window = app->GetMainWindow();
        RCPtr<LControl> root(new LControl(nullptr, u"mainControl"));
        window->GetRootWindow()->SetRootControl(root.Get());
        window->Show(kShow);
        window->RedrawNow();
        uint64_t paintsBefore = 0;
        Platform::EventLoop& loop = app->GetEventLoop();
        const uint32_t start = app->GetMilliseconds();
        uint64_t periods = 0;
        loop.SetIdleHandler(
            [&](bool first)
            {
                periods += first ? 1 : 0;
                // By the tenth period the window's first exposure has been painted; from then on nothing
                // changes, so nothing may be painted or presented.
                if (first && periods == 10)
                    paintsBefore = window->GetPaintCount();
                if (first && app->GetMilliseconds() - start >= kSeconds * 1000)
                    loop.PostQuit(0);
                return !app->IsExitRequested() && app->OnIdle(first);
            });
        const double cpuStart = ProcessCpuSeconds();
        loop.Run();
        const double cpu = ProcessCpuSeconds() - cpuStart;
        state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / kSeconds;
        state.counters["idle_periods"] = double(periods);
        state.counters["paints_while_idle"] = double(window->GetPaintCount() - paintsBefore);
        root.Reset();
        app.Reset();
    }
}

void IdleBareSdlLoop(benchmark::State& state)
{
    for (auto _ : state)
    {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        {
            state.SkipWithError("no display: run under Xvfb");
            return;
        }
        SDL_Window* window = SDL_CreateWindow("bare", 100, 100, 480, 300, SDL_WINDOW_SHOWN);
        const uint32_t start = SDL_GetTicks();
        uint32_t nextWake = start + 33;
        uint64_t wakes = 0;
        const double cpuStart = ProcessCpuSeconds();
        while (SDL_GetTicks() - start < kSeconds * 1000)
        {
            const int32_t wait = int32_t(nextWake - SDL_GetTicks());
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, wait > 0 ? wait : 0))
                continue;
            nextWake += 33;
            ++wakes;
        }
        const double cpu = ProcessCpuSeconds() - cpuStart;
        state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / kSeconds;
        state.counters["idle_periods"] = double(wakes);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

BENCHMARK(IdleFrameworkWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(IdleBareSdlLoop)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
