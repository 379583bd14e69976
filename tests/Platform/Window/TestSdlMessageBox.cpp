// The box reaches SDL with its owner; a box SDL cannot show over its owner is shown without it, and
// one that cannot be shown at all answers as Escape would.
#include "Platform/Window/Sdl/SdlMessageBox.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace Platform;

// Returned by the lookup for window 7; the show calls tell an owned attempt from an unowned one by
// data.window alone.
SDL_Window* const kOwner = reinterpret_cast<SDL_Window*>(0x1000);

// What one call to the show function was given: the window it was to stand over, the title and the
// button count.
struct Attempt
{
    SDL_Window* window;
    std::string title;
    int buttons;
};

TEST(SdlMessageBoxTest, ABoxThatCannotStandOverItsOwnerIsShownWithoutIt)
{
    // Each case decides whether an owned and an unowned showing succeed, and how many attempts and
    // which answer follow. A refused owned box leads to a second, unowned attempt; when that fails
    // too, the answer is Cancel.
    const struct
    {
        const char* what;
        bool ownedWorks;
        bool unownedWorks;
        size_t attempts;
        int32_t answer;
    } cases[] = {
        {"owned box shown", true, true, 1, MessageBoxResult::No},
        {"owned box refused, unowned shown", false, true, 2, MessageBoxResult::No},
        {"no box at all", false, false, 2, MessageBoxResult::Cancel},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<Attempt> attempts;
        // Replaces SDL with two calls. The lookup turns window id 7 into kOwner and any other id
        // into null. The show function records each attempt, fails with -1 where the case says so,
        // and otherwise picks No and returns 0.
        SdlMessageBox box(
            SdlMessageBox::Calls{[](uint32_t windowId) { return windowId == 7 ? kOwner : nullptr; },
                                 [&](const SDL_MessageBoxData& data, int& chosen)
                                 {
                                     attempts.push_back({data.window, data.title, data.numbuttons});
                                     if (data.window != nullptr ? !c.ownedWorks : !c.unownedWorks)
                                         return -1;
                                     chosen = MessageBoxResult::No;
                                     return 0;
                                 }});
        // The box has owner 7, its text, its title and a style with three buttons; the title and
        // the button count must reach every attempt unchanged.
        EXPECT_EQ(box.Show({7, "Replace the program?", "Open Program", MessageBoxStyle::YesNoCancel}),
                  c.answer);
        ASSERT_EQ(attempts.size(), c.attempts);
        // The first attempt always stands over the owner; a second attempt, if there is one, has
        // no owner.
        EXPECT_EQ(attempts[0].window, kOwner);
        for (const Attempt& attempt : attempts)
        {
            EXPECT_EQ(attempt.title, "Open Program");
            EXPECT_EQ(attempt.buttons, 3);
        }
        if (attempts.size() > 1)
            EXPECT_EQ(attempts[1].window, nullptr);
    }
}

TEST(SdlMessageBoxTest, ABoxWithoutOwnerNamesItsIconAloneForTheDialogProgram)
{
    // Without an owner SDL runs the desktop's dialog program, which reads the icon from the flags as a
    // whole: any other flag beside the icon's makes it fall back to the information icon.
    const struct
    {
        uint32_t style;
        uint32_t flags;
    } cases[] = {{MessageBoxStyle::IconError, SDL_MESSAGEBOX_ERROR},
                 {MessageBoxStyle::IconWarning | MessageBoxStyle::YesNo, SDL_MESSAGEBOX_WARNING},
                 {MessageBoxStyle::IconInformation, SDL_MESSAGEBOX_INFORMATION},
                 {MessageBoxStyle::Ok, SDL_MESSAGEBOX_INFORMATION}};
    for (const auto& c : cases)
        for (const uint32_t owner : {0u, 7u})
        {
            SCOPED_TRACE(testing::Message() << "style " << c.style << " owner " << owner);
            std::vector<uint32_t> unowned;
            // This lookup gives kOwner for any id, and the show call refuses every attempt that
            // has a window, so the flags recorded are those of the unowned attempts only.
            SdlMessageBox box(SdlMessageBox::Calls{[](uint32_t) { return kOwner; },
                                                   [&](const SDL_MessageBoxData& data, int& chosen)
                                                   {
                                                       if (data.window != nullptr)
                                                           return -1;
                                                       unowned.push_back(data.flags);
                                                       chosen = MessageBoxResult::Ok;
                                                       return 0;
                                                   }});
            box.Show({owner, "The file cannot be read.", "Open Program", c.style});
            // There must be exactly one unowned attempt, and its flags are the icon's alone. The
            // warning style with Yes/No yields only the warning flag, and a style with no icon
            // yields the information flag.
            EXPECT_EQ(unowned, std::vector<uint32_t>{c.flags});
        }
}

} // namespace
