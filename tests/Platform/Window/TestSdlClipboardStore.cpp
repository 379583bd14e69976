// The desktop clipboard through SDL, on the dummy video driver (which keeps the text in SDL itself):
// UTF-8 text goes in and comes back whole, and the program's marker leaves empty text for others.
#include "Platform/Window/Clipboard.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

TEST(SdlClipboardStore, TextRoundTripsWholeAndTheMarkerLeavesEmptyText)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    const std::unique_ptr<Platform::ClipboardStore> store = Platform::CreateSdlClipboardStore();
    const std::string text = "Kl\xc3\xa4nge \xe2\x99\xab \"quoted\"";
    EXPECT_TRUE(store->WriteText(text));
    EXPECT_TRUE(store->HasText());
    std::string read;
    EXPECT_TRUE(store->ReadText(read));
    EXPECT_EQ(read, text);

    Platform::Clipboard clipboard(Platform::CreateSdlClipboardStore());
    EXPECT_TRUE(clipboard.SetPrivateMarker());
    EXPECT_TRUE(store->ReadText(read));
    EXPECT_EQ(read, "");
    EXPECT_FALSE(clipboard.HasText());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
