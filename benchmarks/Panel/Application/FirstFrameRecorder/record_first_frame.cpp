// Writes down the editor's first frame: the editor's own start routine on the display, its raster
// renderer recording what the main window's first frame draws; the run ends once the main window
// shows. Usage: record_first_frame <recording file>. The start-up benchmark runs it once and hands the
// file to the bare program, which draws the same frame with cairo and pango alone.
#include "Panel/Support/FrameRecordingRenderer.h"

#include "OrbFramework/Notification/LNotification.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "Panel/Application/StartRoutine.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: record_first_frame <recording file>\n");
        return 2;
    }
    const std::string output = argv[1];
    std::vector<std::string> images;
    for (const auto& entry : std::filesystem::directory_iterator(TAVIK_SKIN_IMAGE_DIR))
        if (entry.path().extension() == ".png")
            images.push_back(entry.path().filename().string());
    bool written = false;
    Orb::LFrameworkProcess::Options options;
    // The application puts the raster renderer in place as it is made: the recording one comes after
    // that, before the main window is made.
    options.runStartup = [&](LApplication& app)
    {
        OrbBench::FrameRecordingRenderer::Install(images);
        return app.RunApplicationStartup();
    };
    options.onRunning = [&](LApplication&)
    {
        if (OrbBench::FrameRecordingRenderer* renderer = OrbBench::FrameRecordingRenderer::GetLast())
            renderer->Start(1200, 750,
                            [&](const OrbBench::FrameRecordingRenderer& done)
                            {
                                const OrbBench::RecordedFrame& frame = done.GetFrame();
                                written = frame.Write(output);
                                std::fprintf(stderr,
                                             "first frame: %zu fills, %zu replaced, %zu outlines, %zu lines, "
                                             "%zu bitmaps of %zu images, %zu texts in %zu fonts; %d calls "
                                             "not recorded\n",
                                             frame.Count(OrbBench::RecordedOp::Fill),
                                             frame.Count(OrbBench::RecordedOp::Set),
                                             frame.Count(OrbBench::RecordedOp::Stroke),
                                             frame.Count(OrbBench::RecordedOp::Line),
                                             frame.Count(OrbBench::RecordedOp::Bitmap), frame.images.size(),
                                             frame.Count(OrbBench::RecordedOp::Text), frame.fonts.size(),
                                             done.GetUnrecordedCount());
                            });
        Orb::GetApplicationNotificationCenter()->Post(
            Orb::ConstRCPtr<Orb::LNotification>(Orb::LNotification::Create(u"NID_APP_EXIT_REQ")));
    };
    Orb::LFrameworkProcess(std::move(options)).Main();
    OrbBench::FrameRecordingRenderer::Uninstall();
    if (!written)
        std::fprintf(stderr, "no first frame was recorded to %s\n", output.c_str());
    return written ? 0 : 1;
}
