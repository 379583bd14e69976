// The editor's main window on its own skin and images, drawn in memory: a full repaint (beside the bare
// scene of as many primitives), and a knob edit from the input event (a click on an arrow of the knob's
// maximum field) to the presented frame (the edit goes through the panel to the main control).
#include "OrbFramework/Renderer/Support/BareCairoScene.h"
#include "Panel/UI/Panels/Support/PanelSkin.h"
#include "Support/UiFixture/UiFixture.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace
{

using namespace Orb;

std::string ReadResource(const std::string& name)
{
    std::ifstream file(std::string(TAVIK_RESOURCE_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::unique_ptr<OrbTest::UiFixture> StartEditorWindow(benchmark::State& state)
{
    auto ui = std::make_unique<OrbTest::UiFixture>();
    OrbTest::AddPanelClasses(*ui);
    ui->SetWindowSize(1200, 750);
    ui->SetResourceFolderPrefix(u"::");
    if (!ui->Start(ReadResource("AppSkins.xml"), ReadResource("AppStrings.xml")))
    {
        state.SkipWithError("the editor's skin did not start");
        return nullptr;
    }
    return ui;
}

void BM_MainWindowFullRepaint(benchmark::State& state)
{
    auto ui = StartEditorWindow(state);
    if (!ui)
        return;
    const RCPtr<LControl> root = ui->Root();
    for (auto _ : state)
    {
        root->InvalidateLocal(RectD(0, 0, 1200, 750), false);
        ui->Paint();
    }
}
BENCHMARK(BM_MainWindowFullRepaint)->Unit(benchmark::kMillisecond);

// The yardstick of the repaint above, in the same run: cairo and pango alone drawing as many texts,
// bitmaps and fills into a window-sized picture, with the same scaling work, and copying it to a
// framebuffer.
void BM_BareSameCountsFullRepaint(benchmark::State& state)
{
    OrbBench::BareCairoScene scene;
    for (auto _ : state)
    {
        scene.PaintAll();
        benchmark::DoNotOptimize(scene.Probe());
    }
}
BENCHMARK(BM_BareSameCountsFullRepaint)->Unit(benchmark::kMillisecond);

void BM_KnobEditToFrame(benchmark::State& state)
{
    auto ui = StartEditorWindow(state);
    if (!ui)
        return;
    const std::string field = "viewDevice/knobBank1/knob4/maxNumericUpDown";
    const Orb::PointI up = ui->CenterOf(field + "/buttonUp");
    const Orb::PointI down = ui->CenterOf(field + "/buttonDown");
    const RCPtr<LControl> control = ui->Find(field);
    // Up and down in turn, so that every click changes the value.
    const double before = control->GetValue();
    ui->Click(up);
    ui->Paint();
    if (control->GetValue() == before)
    {
        state.SkipWithError("a click on the arrow did not change the knob's value");
        return;
    }
    bool goUp = false;
    for (auto _ : state)
    {
        ui->Click(goUp ? up : down);
        ui->Paint();
        goUp = !goUp;
    }
}
BENCHMARK(BM_KnobEditToFrame)->Unit(benchmark::kMillisecond);

} // namespace
