// The desktop's clipboard through SDL, which carries UTF-8 text only.
#include "Platform/Window/Clipboard.h"

#include <SDL2/SDL.h>

namespace Platform
{

namespace
{
class SdlClipboardStore : public ClipboardStore
{
public:
    // SDL_SetClipboardText returns 0 on success, so any other result gives false.
    bool WriteText(const std::string& utf8) override { return SDL_SetClipboardText(utf8.c_str()) == 0; }

    bool ReadText(std::string& utf8) override
    {
        // Null gives false and leaves utf8 unchanged. Otherwise the text is copied, and SDL's
        // buffer is freed with SDL_free.
        char* text = SDL_GetClipboardText();
        if (text == nullptr)
            return false;
        utf8 = text;
        SDL_free(text);
        return true;
    }

    bool HasText() override { return SDL_HasClipboardText() == SDL_TRUE; }
};
} // namespace

std::unique_ptr<ClipboardStore> CreateSdlClipboardStore()
{
    return std::make_unique<SdlClipboardStore>();
}

} // namespace Platform
