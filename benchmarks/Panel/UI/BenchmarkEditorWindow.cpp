// The editor's main window on its own skin and images, drawn in memory: a full repaint (beside a bare
// cairo and pango program drawing the very calls of that repaint), and a knob edit from the input event (a
// click on an arrow of the knob's maximum field) to the presented frame (the edit goes through the panel to
// the main control).
#include "Panel/Support/FrameRecordingRenderer.h"
#include "Panel/Support/RecordedFrameReplay.h"
#include "Panel/UI/Panels/Support/PanelSkin.h"
#include "Support/UiFixture/UiFixture.h"

#include <benchmark/benchmark.h>

#include <filesystem>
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

std::vector<std::string> SkinImageNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(TAVIK_SKIN_IMAGE_DIR))
        if (entry.path().extension() == ".png")
            names.push_back(entry.path().filename().string());
    return names;
}

std::unique_ptr<OrbTest::UiFixture> StartEditorWindow(benchmark::State& state, bool recording = false)
{
    auto ui = std::make_unique<OrbTest::UiFixture>();
    if (recording)
        ui->SetRasterRendererCreator(OrbBench::FrameRecordingRenderer::Prepare(SkinImageNames()));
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

// The yardstick of the repaint above, in the same run: the calls of one such repaint, recorded from
// the editor's renderer, drawn by cairo and pango alone into a window-sized picture that is copied to
// a framebuffer. Images scaled to a size of their own and laid-out texts are kept between frames, as
// the editor keeps them; the first drawing (before the timed ones) makes them.
void BM_BareRecordedFullRepaint(benchmark::State& state)
{
    OrbBench::RecordedFrame frame;
    {
        auto ui = StartEditorWindow(state, true);
        OrbBench::FrameRecordingRenderer* renderer = OrbBench::FrameRecordingRenderer::GetLast();
        if (!ui || renderer == nullptr)
            return;
        renderer->Start(1200, 750);
        ui->Root()->InvalidateLocal(RectD(0, 0, 1200, 750), false);
        ui->Paint();
        renderer->Stop();
        frame = renderer->GetFrame();
        state.counters["unrecorded"] = renderer->GetUnrecordedCount();
    }
    state.counters["fills"] =
        double(frame.Count(OrbBench::RecordedOp::Fill) + frame.Count(OrbBench::RecordedOp::Set));
    state.counters["bitmaps"] = double(frame.Count(OrbBench::RecordedOp::Bitmap));
    state.counters["texts"] = double(frame.Count(OrbBench::RecordedOp::Text));
    OrbBench::RecordedFrameReplay replay(frame, TAVIK_SKIN_IMAGE_DIR);
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frame.width, frame.height);
    cairo_surface_t* framebuffer = cairo_image_surface_create(CAIRO_FORMAT_RGB24, frame.width, frame.height);
    auto present = [&]
    {
        cairo_t* window = cairo_create(framebuffer);
        cairo_set_source_surface(window, picture, 0, 0);
        cairo_paint(window);
        cairo_destroy(window);
        cairo_surface_flush(framebuffer);
    };
    replay.Draw(picture);
    present();
    for (auto _ : state)
    {
        replay.Draw(picture);
        present();
        benchmark::DoNotOptimize(cairo_image_surface_get_data(framebuffer)[100]);
    }
    cairo_surface_destroy(framebuffer);
    cairo_surface_destroy(picture);
}
BENCHMARK(BM_BareRecordedFullRepaint)->Unit(benchmark::kMillisecond);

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
