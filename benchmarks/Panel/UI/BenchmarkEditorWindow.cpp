// The editor's main window on its own skin, drawn in memory: a full repaint, and a knob edit from the
// value change to the repainted frame (the edit goes through the panel to the main control).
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

void BM_KnobEditToFrame(benchmark::State& state)
{
    auto ui = StartEditorWindow(state);
    if (!ui)
        return;
    const RCPtr<LControl> field = ui->Find("viewDevice/knobBank1/knob4/maxNumericUpDown");
    int value = 0;
    for (auto _ : state)
    {
        value = (value + 1) % 128;
        field->SetNormalizedValue(field->ValueToNormalized(value));
        ui->Paint();
    }
}
BENCHMARK(BM_KnobEditToFrame)->Unit(benchmark::kMillisecond);

} // namespace
