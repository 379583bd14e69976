// Keeps the calling thread on a "C" locale of its own while the scope lives: the locale-dependent
// functions it calls (number parsing and printing, character classes) read that locale, never the
// process's global one, which another thread may be changing meanwhile (SDL's video start sets the
// global locale to the user's and back around its input method). The thread's former locale is
// back when the scope ends.
#pragma once

#include <locale.h>

namespace Platform
{

class ThreadLocaleScope
{
public:
    ThreadLocaleScope();
    ~ThreadLocaleScope();
    ThreadLocaleScope(const ThreadLocaleScope&) = delete;
    ThreadLocaleScope& operator=(const ThreadLocaleScope&) = delete;

    // False when no locale of its own could be made: the thread then stays on the one it had.
    bool IsOwn() const { return mOwn != locale_t(0); }

private:
    locale_t mOwn;
    locale_t mFormer = locale_t(0);
};

} // namespace Platform
