// The frame a top-level window gets from its root control's size limits: a control whose minimum and
// maximum sizes pin it to one size gets a fixed frame (caption, system menu, minimise box); any other
// gets a sizing border, and a maximise box too when neither maximum size limits it.
#pragma once

namespace Orb
{

class LLayoutDescriptor;

struct WindowFrame
{
    bool resizable = true;
    bool maximizable = false;
};

WindowFrame ChooseWindowFrame(const LLayoutDescriptor& layout);

} // namespace Orb
