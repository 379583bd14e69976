/*
 * Formats each mouse, key and paint callback as one line of text and appends it to calls, so tests
 * can compare the whole sequence of strings. ConstrainClientSize applies the settable size limits.
 */
#include "Platform/Window/Support/RecordingHostClient.h"

#include <algorithm>
#include <cstdio>

namespace Platform::Testing
{

void RecordingHostClient::OnMouseButton(MouseAction action, uint32_t button, uint32_t modifiers,
                                        WindowPoint p)
{
    // Indexed by the enum's value, so this order must follow MouseAction's enumerators.
    static const char* names[] = {"Press", "Release", "DoubleClick"};
    char text[96];
    std::snprintf(text, sizeof text, "%s %u mods=0x%X at %d,%d", names[static_cast<int>(action)], button,
                  modifiers, p.x, p.y);
    calls.push_back(text);
}

void RecordingHostClient::OnMouseMove(WindowPoint p, uint32_t modifiers)
{
    char text[64];
    std::snprintf(text, sizeof text, "Move mods=0x%X at %d,%d", modifiers, p.x, p.y);
    calls.push_back(text);
}

void RecordingHostClient::OnMouseWheel(WindowPoint p, uint32_t modifiers, int32_t direction)
{
    char text[64];
    std::snprintf(text, sizeof text, "Wheel %d mods=0x%X at %d,%d", direction, modifiers, p.x, p.y);
    calls.push_back(text);
}

void RecordingHostClient::OnKey(const HostKey& key)
{
    static const char* kinds[] = {"Key", "Char", "Modifiers"};
    char text[96];
    // The key's kind picks the leading word, and alreadyDown is printed as a number after "down=".
    std::snprintf(text, sizeof text, "%s 0x%X %s down=%u mods=0x%X", kinds[static_cast<int>(key.kind)],
                  key.code, key.pressed ? "press" : "release", key.alreadyDown, key.modifiers);
    calls.push_back(text);
}

// Minimums apply before maximums, so a maximum wins when they conflict. For example, width 30 with
// minWidth 100 and maxWidth 80 becomes 100 and then 80, and the call returns true.
bool RecordingHostClient::ConstrainClientSize(int32_t& width, int32_t& height)
{
    const int32_t w0 = width, h0 = height;
    if (minWidth)
        width = std::max(width, minWidth);
    if (minHeight)
        height = std::max(height, minHeight);
    if (maxWidth)
        width = std::min(width, maxWidth);
    if (maxHeight)
        height = std::min(height, maxHeight);
    // Never lets a side drop below 1, even with no limits: a 0 by 0 request becomes 1 by 1 and
    // counts as a change.
    width = std::max(width, 1);
    height = std::max(height, 1);
    return width != w0 || height != h0;
}

void RecordingHostClient::OnPaint(const WindowRect& r)
{
    char text[64];
    // Gives the form tests expect, such as "Paint 0,0 4x4".
    std::snprintf(text, sizeof text, "Paint %d,%d %dx%d", r.x, r.y, r.width, r.height);
    calls.push_back(text);
}

} // namespace Platform::Testing
