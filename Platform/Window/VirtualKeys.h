// The virtual-key codes that key codes, hot keys and string tables carry, and the key-state flags of
// mouse input. Their values are fixed: stored key bindings name them.
#pragma once

#include <cstdint>

namespace Platform
{

namespace VirtualKey
{
constexpr uint32_t LeftButton = 0x01;
constexpr uint32_t RightButton = 0x02;
constexpr uint32_t Cancel = 0x03;
constexpr uint32_t MiddleButton = 0x04;
constexpr uint32_t Back = 0x08;
constexpr uint32_t Tab = 0x09;
constexpr uint32_t Clear = 0x0C;
constexpr uint32_t Return = 0x0D;
constexpr uint32_t Shift = 0x10;
constexpr uint32_t Control = 0x11;
constexpr uint32_t Menu = 0x12; // Alt
constexpr uint32_t Pause = 0x13;
constexpr uint32_t Capital = 0x14;
constexpr uint32_t Escape = 0x1B;
constexpr uint32_t Space = 0x20;
constexpr uint32_t Prior = 0x21;
constexpr uint32_t Next = 0x22;
constexpr uint32_t End = 0x23;
constexpr uint32_t Home = 0x24;
constexpr uint32_t Left = 0x25;
constexpr uint32_t Up = 0x26;
constexpr uint32_t Right = 0x27;
constexpr uint32_t Down = 0x28;
constexpr uint32_t Select = 0x29;
constexpr uint32_t Print = 0x2A;
constexpr uint32_t Execute = 0x2B;
constexpr uint32_t Snapshot = 0x2C;
constexpr uint32_t Insert = 0x2D;
constexpr uint32_t Delete = 0x2E;
constexpr uint32_t Help = 0x2F;
constexpr uint32_t Digit0 = 0x30;  // '0'..'9' are 0x30..0x39
constexpr uint32_t LetterA = 0x41; // 'A'..'Z' are 0x41..0x5A
constexpr uint32_t LeftWin = 0x5B;
constexpr uint32_t RightWin = 0x5C;
constexpr uint32_t Apps = 0x5D;
constexpr uint32_t Sleep = 0x5F;
constexpr uint32_t Numpad0 = 0x60; // ..Numpad9 0x69
constexpr uint32_t Multiply = 0x6A;
constexpr uint32_t Add = 0x6B;
constexpr uint32_t Separator = 0x6C;
constexpr uint32_t Subtract = 0x6D;
constexpr uint32_t Decimal = 0x6E;
constexpr uint32_t Divide = 0x6F;
constexpr uint32_t F1 = 0x70; // ..F24 0x87
constexpr uint32_t NumLock = 0x90;
constexpr uint32_t Scroll = 0x91;
constexpr uint32_t LeftShift = 0xA0;
constexpr uint32_t RightShift = 0xA1;
constexpr uint32_t LeftControl = 0xA2;
constexpr uint32_t RightControl = 0xA3;
constexpr uint32_t LeftMenu = 0xA4;
constexpr uint32_t RightMenu = 0xA5;
constexpr uint32_t BrowserBack = 0xA6;
constexpr uint32_t BrowserForward = 0xA7;
constexpr uint32_t BrowserRefresh = 0xA8;
constexpr uint32_t BrowserStop = 0xA9;
constexpr uint32_t BrowserSearch = 0xAA;
constexpr uint32_t BrowserFavorites = 0xAB;
constexpr uint32_t BrowserHome = 0xAC;
constexpr uint32_t VolumeMute = 0xAD;
constexpr uint32_t VolumeDown = 0xAE;
constexpr uint32_t VolumeUp = 0xAF;
constexpr uint32_t MediaNextTrack = 0xB0;
constexpr uint32_t MediaPrevTrack = 0xB1;
constexpr uint32_t MediaStop = 0xB2;
constexpr uint32_t MediaPlayPause = 0xB3;
constexpr uint32_t LaunchMail = 0xB4;
constexpr uint32_t LaunchMediaSelect = 0xB5;
constexpr uint32_t LaunchApp1 = 0xB6;
constexpr uint32_t LaunchApp2 = 0xB7;
constexpr uint32_t Oem1 = 0xBA; // ;:
constexpr uint32_t OemPlus = 0xBB;
constexpr uint32_t OemComma = 0xBC;
constexpr uint32_t OemMinus = 0xBD;
constexpr uint32_t OemPeriod = 0xBE;
constexpr uint32_t Oem2 = 0xBF; // /?
constexpr uint32_t Oem3 = 0xC0; // `~
constexpr uint32_t Oem4 = 0xDB; // [{
constexpr uint32_t Oem5 = 0xDC; // \|
constexpr uint32_t Oem6 = 0xDD; // ]}
constexpr uint32_t Oem7 = 0xDE; // '"
} // namespace VirtualKey

// Key-state flags that come with mouse input: the buttons and the two modifier keys held.
namespace MouseKeyFlag
{
constexpr uint32_t LeftButton = 0x0001;
constexpr uint32_t RightButton = 0x0002;
constexpr uint32_t Shift = 0x0004;
constexpr uint32_t Control = 0x0008;
constexpr uint32_t MiddleButton = 0x0010;
} // namespace MouseKeyFlag

// Which modifier keys are down, each side apart: a snapshot taken with every input event so that the
// state read while handling an event is the state at the time of that event.
namespace ModifierKeyDown
{
constexpr uint32_t LeftShift = 0x01;
constexpr uint32_t RightShift = 0x02;
constexpr uint32_t LeftControl = 0x04;
constexpr uint32_t RightControl = 0x08;
constexpr uint32_t LeftAlt = 0x10;
constexpr uint32_t RightAlt = 0x20;
constexpr uint32_t LeftWin = 0x40;
constexpr uint32_t RightWin = 0x80;
constexpr uint32_t AnyShift = LeftShift | RightShift;
constexpr uint32_t AnyControl = LeftControl | RightControl;
constexpr uint32_t AnyAlt = LeftAlt | RightAlt;
constexpr uint32_t AnyWin = LeftWin | RightWin;
} // namespace ModifierKeyDown

// The modifier set the framework passes with every mouse and key event.
namespace ModifierSet
{
constexpr uint32_t Control = 0x01;
constexpr uint32_t LeftControl = 0x02;
constexpr uint32_t RightControl = 0x04;
constexpr uint32_t Shift = 0x08;
constexpr uint32_t LeftShift = 0x10;
constexpr uint32_t RightShift = 0x20;
constexpr uint32_t Alt = 0x40;
constexpr uint32_t LeftAlt = 0x80;
constexpr uint32_t RightAlt = 0x100;
constexpr uint32_t Win = 0x200;
constexpr uint32_t LeftWin = 0x400;
constexpr uint32_t RightWin = 0x800;
} // namespace ModifierSet

// Mouse buttons as the framework numbers them.
namespace MouseButton
{
constexpr uint32_t Left = 1;
constexpr uint32_t Middle = 2;
constexpr uint32_t Right = 4;
} // namespace MouseButton

} // namespace Platform
