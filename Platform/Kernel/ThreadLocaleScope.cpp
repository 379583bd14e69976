/*
 * Switches this thread to a private "C" locale, and on destruction restores the former locale and
 * frees it.
 */
#include "Platform/Kernel/ThreadLocaleScope.h"

namespace Platform
{

ThreadLocaleScope::ThreadLocaleScope() : mOwn(newlocale(LC_ALL_MASK, "C", locale_t(0)))
{
    if (mOwn != locale_t(0))
        mFormer = uselocale(mOwn);
}

ThreadLocaleScope::~ThreadLocaleScope()
{
    if (mOwn == locale_t(0))
        return;
    uselocale(mFormer);
    freelocale(mOwn);
}

} // namespace Platform
