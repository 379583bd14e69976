/*
 * Implements the raster test kit: a GDI renderer read from ManualClock, offscreen and window
 * contexts drawn into memory, pictures rendered as rows of characters, and comparison with
 * reference PNGs. A window context registers the address of mWindowHandle with an in-memory
 * presenter, and the destructor registers nullptr there again. MatchesReference reads its images
 * below ORB_TEST_DATA_DIR, or writes them when ORB_WRITE_REFERENCES is set.
 */
#include "OrbFramework/Renderer/Gdi/Support/RasterTestKit.h"

#include "Platform/Graphics/PngDecoder.h"

#include <cstdlib>

namespace OrbTest
{

// The renderer reads time from ManualClock::now, which tests set directly.
RasterTest::RasterTest() : mRenderer(new Orb::LGDIRenderer(&ManualClock::Read)) {}

RasterTest::~RasterTest()
{
    // Registering nullptr under the handle's address drops any presenter that MakeWindowContext
    // put there.
    Platform::RegisterPresenter(&mWindowHandle, nullptr);
}

Orb::RCPtr<Orb::LRenderContextInfo> RasterTest::MakeOffscreenContext(int32_t width, int32_t height)
{
    Orb::RCPtr<Orb::LRenderContextInfo> context;
    EXPECT_EQ(0, mRenderer->InitRenderContextInfo({0, 0, width, height}, nullptr, 1, context));
    return context;
}

Orb::RCPtr<Orb::LRenderContextInfo> RasterTest::MakeWindowContext(int32_t width, int32_t height)
{
    // The presenter is the same size as the context it shows, and it replaces any window an
    // earlier call made.
    mWindow = std::make_shared<Platform::MemoryPresenter>(width, height);
    Platform::RegisterPresenter(&mWindowHandle, mWindow);
    Orb::RCPtr<Orb::LRenderContextInfo> context;
    EXPECT_EQ(0, mRenderer->InitRenderContextInfo({0, 0, width, height}, &mWindowHandle, 0, context));
    return context;
}

const Platform::ImageSurface& RasterTest::PictureOf(const Orb::RCPtr<Orb::LRenderContextInfo>& context)
{
    // A reference dynamic_cast throws std::bad_cast if the context is not a GDI one.
    return *dynamic_cast<Orb::LGDIRenderContextInfo&>(*context).GetCurrentSurface()->GetPicture();
}

std::vector<std::string> Rows(const Platform::ArgbImage& image, const std::map<uint32_t, char>& legend)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
    {
        std::string row;
        for (int32_t x = 0; x < image.GetWidth(); ++x)
        {
            const uint32_t pixel = image.GetPixel(x, y);
            const auto found = legend.find(pixel);
            // The legend is searched first, so it can name transparent 0 too; only unlisted
            // colours fall back to '.' for 0 and '?' for any other.
            row += found != legend.end() ? found->second : pixel == 0 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Rows(const Platform::ImageSurface& image, const std::map<uint32_t, char>& legend)
{
    return Rows(image.ToArgbImage(), legend);
}

Orb::RCPtr<Orb::LBitmap> MakeBitmap(int32_t width, int32_t height,
                                    const std::function<uint32_t(int, int)>& rule)
{
    Orb::RCPtr<Orb::LBitmap> bitmap =
        Orb::LBitmap::CreateFilledBitmap(Orb::PointT<int32_t>(width, height), Orb::RGBAColor());
    Platform::ArgbImage* pixels = bitmap->GetPixelImage();
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            pixels->SetPixel(x, y, rule(x, y));
    pixels->MarkChanged();
    return bitmap;
}

::testing::AssertionResult MatchesReference(const Platform::ImageSurface& picture, const std::string& name,
                                            int tolerance)
{
    const std::string path =
        std::string(ORB_TEST_DATA_DIR) + "/OrbFramework/Renderer/Gdi/data/" + name + ".png";
    const Platform::ArgbImage actual = picture.ToArgbImage();
    // In writing mode the picture becomes the reference and nothing is compared.
    if (std::getenv("ORB_WRITE_REFERENCES") != nullptr)
    {
        const auto written = Platform::EncodePngFile(path, actual);
        return written.ok ? ::testing::AssertionSuccess() << "written " << path
                          : ::testing::AssertionFailure() << written.error;
    }
    Platform::ArgbImage expected;
    const auto read = Platform::DecodePngFile(path, expected);
    if (!read.ok)
        return ::testing::AssertionFailure() << path << ": " << read.error;
    // Sizes are checked first, because the loop below reads the reference at the coordinates of
    // the actual picture.
    if (expected.GetWidth() != actual.GetWidth() || expected.GetHeight() != actual.GetHeight())
        return ::testing::AssertionFailure()
               << name << ": size " << actual.GetWidth() << "x" << actual.GetHeight() << ", reference "
               << expected.GetWidth() << "x" << expected.GetHeight();
    int differing = 0;
    std::string first;
    for (int32_t y = 0; y < actual.GetHeight(); ++y)
        for (int32_t x = 0; x < actual.GetWidth(); ++x)
        {
            const uint32_t a = actual.GetPixel(x, y), e = expected.GetPixel(x, y);
            // Each of the four 8-bit channels is compared: with tolerance 2, 0xFF102030 against
            // 0xFF102034 differs by 4 in the lowest byte.
            for (int shift = 0; shift < 32; shift += 8)
            {
                if (std::abs(int((a >> shift) & 0xFF) - int((e >> shift) & 0xFF)) > tolerance)
                {
                    if (differing++ == 0)
                        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                    // A pixel counts once however many of its channels differ; `first` keeps the
                    // first one in row order.
                    break;
                }
            }
        }
    if (differing > 0)
        return ::testing::AssertionFailure()
               << name << ": " << differing << " pixels differ, first at " << first;
    return ::testing::AssertionSuccess();
}

} // namespace OrbTest
